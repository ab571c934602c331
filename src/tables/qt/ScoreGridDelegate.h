#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>

class QTextLayout;

// Draws the data cells of a ScoreGridModel the way the standard delegate
// does, from laid-out texts it keeps: a table shows a few hundred distinct
// texts (scores and their padding) over and over, so each is shaped and laid
// out once for its cell size instead of at every paint. Data cells never wrap
// or elide: a score always fits its column. A selected cell, or the one with
// the focus, and any index of another model are drawn by the standard
// delegate.
class ScoreGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ScoreGridDelegate(QObject* parent = nullptr);
    ~ScoreGridDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The number of laid-out texts kept.
    int cachedTexts() const { return int(texts_.size()); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    struct Key {
        QString text;
        int align = 0;
        bool bold = false;
        QSize size;
        friend bool operator==(const Key&, const Key&) = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept {
        return qHashMulti(seed, key.text, key.align, key.bold, key.size.width(), key.size.height());
    }
    struct Laid {
        std::shared_ptr<const QTextLayout> layout;
        QPointF offset;  // of the paint position from the cell's top left
        QRect textRect;  // the text's room, from the cell's top left
    };
    const Laid& laidOut(const Key& key, const QStyleOptionViewItem& option) const;

    mutable QHash<Key, Laid> texts_;
    mutable QFont viewFont_;
    mutable std::optional<QFont> modelFont_;
    mutable QFont fonts_[2]; // the cells' font, plain and bold, resolved against the view's
    mutable bool haveFonts_ = false;
};
