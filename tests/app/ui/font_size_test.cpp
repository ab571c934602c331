/*
 * Loads the windows that Measured lets through at four desktop font sizes and compares the width
 * each caption needs with the width it has. CaptionRoom answers for a single control and
 * TableRooms for the headers and cells of a table; both speak in Rooms, and a caption passes while
 * needed is not above given. The font is set on the application before a window is loaded, so the
 * window of the round before is unloaded first. The fixture keeps the font it found and puts it
 * back once the windows are gone.
 */
#include "support/UiFixture.h"
#include "support/WindowsByName.h"
#include "tables/qt/frmWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// The windows at the desktop's font: from 9 to 12 points no caption is cut,
// because the layouts grow with the font.
namespace {

// The splash is a picture of fixed texts and the wait box a message of one
// line: neither has a caption that the font could cut.
bool Measured(const QString& window) {
    // Exact names are left out, so a window new to the program is measured without a change here.
    return window != QLatin1String("frmSplash") && window != QLatin1String("frmWait");
}

// The room a control's caption needs, against the room it has; none for a
// control whose caption wraps or that shows a picture.
struct Room {
    // Both are widths in pixels; a caption exactly as wide as its room still fits. Heights are not
    // compared.
    int needed = 0, given = 0;
};

// The kinds are tried in turn, and a control of another kind gives none, which the test takes as
// nothing to measure.
std::optional<Room> CaptionRoom(QWidget* c) {
    const QFontMetrics m(c->font());
    if (auto* label = qobject_cast<QLabel*>(c)) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()))
            return std::nullopt;
        // The widest line decides: a label of two lines, 40 and 70 pixels wide, needs 70.
        int widest = 0;
        for (const QString& line : label->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            widest = std::max(widest, m.horizontalAdvance(line.trimmed()));
        // The contents rectangle already leaves out the frame but not the label's own margin,
        // which is taken off on both sides.
        return Room{widest, label->contentsRect().width() - 2 * label->margin()};
    }
    if (auto* box = qobject_cast<QCheckBox*>(c)) {
        QStyleOptionButton o;
        o.initFrom(box);
        // The square and the gap beside it share the box's width with the caption: with 13 and 6
        // pixels, a caption of 60 needs 79.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, box);
        return Room{indicator + m.horizontalAdvance(box->text()), box->width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(c)) {
        if (button->text().isEmpty())
            return std::nullopt;
        QString text = button->text();
        // The mark of the mnemonic is not drawn, so "&Help" is measured as "Help".
        text.remove(QLatin1Char('&'));
        // The icon takes its width and a gap of 4 pixels: one of 16 adds 20 to what the text
        // needs.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return Room{m.horizontalAdvance(text) + icon, button->width()};
    }
    if (auto* frame = qobject_cast<QGroupBox*>(c)) {
        if (frame->title().isEmpty())
            return std::nullopt;
        return Room{m.horizontalAdvance(frame->title()), frame->width()};
    }
    return std::nullopt;
}

// The room each caption of a table needs and has: its headers' and its
// cells' texts, line by line, with the toolkit's margins.
std::vector<std::pair<std::string, Room>> TableRooms(QTableView* table) {
    std::vector<std::pair<std::string, Room>> rooms;
    const QAbstractItemModel* model = table->model();
    if (!model)
        return rooms;
    // Takes the font with each text, because a model may give a header or a cell a font of its
    // own.
    auto widest = [](const QFont& font, const QString& text) {
        const QFontMetrics m(font);
        int most = 0;
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            most = std::max(most, m.horizontalAdvance(line.trimmed()));
        return most;
    };
    QHeaderView* top = table->horizontalHeader();
    // A hidden header draws nothing, so its captions need no room.
    if (top->isVisibleTo(table)) {
        const int margin = 2 * top->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
        for (int i = 0; i < top->count(); ++i) {
            const QString caption = model->headerData(i, Qt::Horizontal).toString();
            const QVariant font = model->headerData(i, Qt::Horizontal, Qt::FontRole);
            const QFont f = font.isValid() ? font.value<QFont>() : top->font();
            if (!caption.trimmed().isEmpty())
                rooms.push_back({"header \"" + caption.toStdString() + "\"",
                                 Room{widest(f, caption) + margin, top->sectionSize(i)}});
        }
    }
    // The text of a cell stands in by the style's focus margin and one pixel more on either side:
    // a margin of 2 takes 2 * (2 + 1) = 6 pixels of the column.
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = model->data(index).toString();
            const QVariant font = model->data(index, Qt::FontRole);
            const QFont f = font.isValid() ? font.value<QFont>() : table->font();
            // Blank cells are left out, so the number of rooms tells how many captions were really
            // measured.
            if (!text.trimmed().isEmpty())
                rooms.push_back({"cell \"" + text.toStdString() + "\"",
                                 Room{widest(f, text) + margin, table->columnWidth(c)}});
        }
    return rooms;
}

class FontSize : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        openDoeJohn().perioVisits(2).tooth(8, 1, u'2', {QStringLiteral("45")}, QStringLiteral("100000"));
        saved = QApplication::font();
    }
    // The windows go before the font changes back and before the base fixture ends, so none is
    // laid out again in between.
    void TearDown() override {
        UnloadAllWindows();
        QApplication::setFont(saved);
        UiFixture::TearDown();
    }
    QFont saved;
};

} // namespace

TEST_F(FontSize, NoCaptionIsCutFromNineToTwelvePoints) {
    for (const int points : {9, 10, 11, 12}) {
        // The family is fixed so that the widths do not hang on the font the desktop happens to
        // use.
        QFont desktop(QStringLiteral("DejaVu Sans"));
        desktop.setPointSize(points);
        QApplication::setFont(desktop);
        for (const QString& name : WindowsByName::names()) {
            if (!Measured(name))
                continue;
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(points) + " pt");
            UnloadAllWindows();
            settle();
            QWidget* w = WindowsByName::load(name);
            ASSERT_NE(w, nullptr);
            WindowsByName::fillAsShown(w);
            w->show();
            // Widths are only read once the window is shown and its pending events are worked,
            // when the layouts have given the controls their places.
            settle();
            // QVX_SHOT_DIR keeps a picture of each window at each size, to look at.
            if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty())
                w->grab().save(
                    QStringLiteral("%1/%2-%3pt.png").arg(dir, name).arg(points));
            // The tables' headers and cells (the calendar's days are its own).
            for (auto* table : w->findChildren<QTableView*>()) {
                // Visibility is asked relative to the window, so tables on a page not shown are
                // passed over.
                if (!table->isVisibleTo(w) || table->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                const auto rooms = TableRooms(table);
                for (const auto& [what, room] : rooms)
                    EXPECT_LE(room.needed, room.given) << table->objectName().toStdString() << " " << what << " "
                                                       << room.needed << " > " << room.given;
                if (table->objectName() == QLatin1String("grdRecovery")) {
                    // An empty table would pass the loop above without one comparison; this makes
                    // sure that there was something to compare.
                    EXPECT_GT(rooms.size(), 5u) << "the standards read back are shown and measured";
                }
                if (qEnvironmentVariableIsSet("QVX_SHOT_DIR"))
                    std::cout << name.toStdString() << " " << points << " pt " << table->objectName().toStdString() << ": "
                              << rooms.size() << " captions\n";
            }
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(w) || c->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                const std::optional<Room> room = CaptionRoom(c);
                if (!room)
                    continue;
                EXPECT_LE(room->needed, room->given) << c->objectName().toStdString() << " \""
                                                     << c->property("text").toString().toStdString() << "\"";
                // A maximised window is as large as the screen lets it be.
                if (!w->isMaximized()) {
                    // The corner is carried into the window's coordinates, so a control deep in
                    // panels is held against the window: in one 400 wide, a control at 350 that is
                    // 60 wide fails.
                    EXPECT_TRUE(w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())))
                        << c->objectName().toStdString() << " lies outside its window";
                }
            }
        }
    }
}
