/*
 * Paints score cells from text layouts kept between paints. paint first decides whether a cell can
 * take the quick way; the rest go to the standard delegate, which calls initStyleOption. On the
 * quick way paint brings the fonts up to date, then asks laidOut for the layout matching the
 * cell's text, alignment, boldness and size, and draws it at the cell's place. The kept fonts and
 * layouts are mutable state that the const paint changes, and the fonts must be current before
 * laidOut reads them.
 */
#include "tables/qt/ScoreGridDelegate.h"

#include "tables/ScoreGrids.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace {

// More distinct texts than any table holds: a bound on the memory kept.
constexpr int kMaxCachedTexts = 4096;

} // namespace

ScoreGridDelegate::ScoreGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

ScoreGridDelegate::~ScoreGridDelegate() = default;

// Reached only through the standard delegate's own work, so a selected or focused cell is kept
// from wrapping or eliding just as the quick way does.
void ScoreGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features &= ~QStyleOptionViewItem::WrapText;
    option->textElideMode = Qt::ElideNone;
}

const ScoreGridDelegate::Laid& ScoreGridDelegate::laidOut(const Key& key, const QStyleOptionViewItem& option) const {
    if (auto it = texts_.constFind(key); it != texts_.constEnd())
        return *it;
    // At the limit everything is dropped at once. Cell size is part of the key, so resized cells
    // add new entries for the same texts.
    if (texts_.size() >= kMaxCachedTexts)
        texts_.clear();
    // Laid out as the style lays out an item's text: in the text's room of
    // the cell, less the focus frame's margin on either side, one line,
    // aligned within the room's width; the paint position puts the text's
    // bounding box where the cell's vertical alignment says.
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem opt = option;
    // Measured from the origin, so cells with equal keys share one layout wherever they stand.
    opt.rect = QRect(QPoint(0, 0), key.size);
    opt.text = key.text;
    opt.features |= QStyleOptionViewItem::HasDisplay;
    opt.features &= ~QStyleOptionViewItem::WrapText;
    opt.displayAlignment = Qt::Alignment(key.align);
    opt.font = fonts_[key.bold ? 1 : 0];
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);

    Laid laid;
    auto layout = std::make_shared<QTextLayout>(key.text, opt.font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    layout->setTextOption(textOption);
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(room.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                             layout->boundingRect().size().toSize(), room);
    laid.layout = std::move(layout);
    // Only the top comes from the placed box: the lines already align the text across the room's
    // width, so taking its left as well would shift the text twice.
    laid.offset = QPointF(room.x(), placed.top());
    laid.textRect = room;
    // The reference points into the hash and holds only until the next insert or clear.
    return *texts_.insert(key, std::move(laid));
}

void ScoreGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ScoreGridModel*>(index.model());
    const ScoreGrid* grid = model ? &model->grid() : nullptr;
    const bool plain = !(option.state & (QStyle::State_Selected | QStyle::State_HasFocus));
    // The grid counts a fixed row and column that the model leaves out: with 5 grid rows, model
    // row 3 is grid row 4 and is drawn here, while model row 4 is out of range.
    if (!grid || !plain || !index.isValid() || index.row() + 1 >= grid->rows() || index.column() + 1 >= grid->cols()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const GridCell& cell = grid->cell(index.row() + 1, index.column() + 1);
    if (cell.text.contains(QLatin1Char('\r')) || cell.text.contains(QLatin1Char('\n'))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cells' fonts as the standard delegate takes them: the model's,
    // bold where the cell is, over the view's.
    if (!haveFonts_ || viewFont_ != option.font || modelFont_ != model->cellFont()) {
        viewFont_ = option.font;
        modelFont_ = model->cellFont();
        QFont bold = modelFont_.value_or(QFont());
        bold.setBold(true);
        fonts_[0] = modelFont_ ? modelFont_->resolve(option.font) : option.font;
        fonts_[1] = bold.resolve(option.font);
        texts_.clear();
        haveFonts_ = true;
    }

    painter->save();
    // Text is not elided, so the clip keeps a long one out of the neighbouring cells.
    painter->setClipRect(option.rect);
    if (cell.tint.isValid())
        painter->fillRect(option.rect, cell.tint);
    if (!cell.text.isEmpty()) {
        const Key key{cell.text, int(CellAlignment(cell.align)), cell.bold, option.rect.size()};
        const Laid& laid = laidOut(key, option);
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : !(option.state & QStyle::State_Active) ? QPalette::Inactive
                                                                                     : QPalette::Normal;
        // Tinted cells take black text whatever the theme's text colour.
        painter->setPen(cell.tint.isValid() ? QColor(Qt::black) : option.palette.color(group, QPalette::Text));
        laid.layout->draw(painter, QPointF(option.rect.topLeft()) + laid.offset);
    }
    painter->restore();
}
