#include "calibration/qt/frmCalculator.h"
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/qt/WindowRegistry.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"
#include "tables/qt/frmTables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHeaderView>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

#include <gtest/gtest.h>

// The colours the windows give their texts and outlines stay readable in a
// light and in a dark system theme: measured on the pixels the windows draw.
namespace {

double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The same, by a name the fixture's own does not hide.
double ContrastOf(QRgb a, QRgb b) {
    return Contrast(a, b);
}

// The contrast between the most common colour of the control's picture (its
// background) and the colour that stands out most from it (its text or line).
double DrawnContrast(const QImage& image);
double DrawnContrast(QWidget* control) {
    return DrawnContrast(control->grab().toImage());
}

// The same of a picture.
double DrawnContrast(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(background, it.key()));
    return best;
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return dark;
}

class Contrast : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        openDoeJohn().perioVisits(2).tooth(8, 1, u'2', {QStringLiteral("45")}, QStringLiteral("100000"));
        saved = QApplication::palette();
    }
    void TearDown() override {
        UnloadAllWindows();
        QApplication::setPalette(saved);
        UiFixture::TearDown();
    }
    // The window of that name alone on screen, filled as the program fills
    // it; null when there is none.
    static QWidget* shown(const QString& name) {
        UnloadAllWindows();
        settle();
        QWidget* w = WindowsByName::load(name);
        if (!w)
            return nullptr;
        WindowsByName::fillAsShown(w);
        w->show();
        settle();
        return w;
    }
    QPalette saved;
};

} // namespace

TEST_F(Contrast, TextsAndOutlinesOfTheColouredWindowsStayReadableInALightAndADarkTheme) {
    const struct {
        const char* window;
        std::function<void(QWidget*)> prepare;
        QStringList controls; // labels, boxes and outlines to measure
    } windows[] = {
        {"frmDataView",
         [](QWidget* w) { qobject_cast<frmDataView*>(w)->prepare(); },
         {QStringLiteral("visit"), QStringLiteral("visitof"), QStringLiteral("Label1"),
          QStringLiteral("visit_date")}},
        {"frmSialoView",
         [](QWidget* w) { qobject_cast<frmSialoView*>(w)->prepare(); },
         {QStringLiteral("Sialovisit"), QStringLiteral("Sialovisitof"), QStringLiteral("Sialovisit_date")}},
        {"frmTooth",
         [](QWidget* w) { qobject_cast<frmTooth*>(w)->LoadTooth(8, 1); },
         {QStringLiteral("toothname"), QStringLiteral("samplenum"), QStringLiteral("crowncaption")}},
        {"frmCalculator", [](QWidget*) {}, {QStringLiteral("ALU"), QStringLiteral("LblMode")}},
    };
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : saved);
        for (const auto& row : windows) {
            SCOPED_TRACE(std::string(row.window) + (dark ? " dark" : " light"));
            UnloadAllWindows();
            settle();
            QWidget* w = WindowsByName::load(QString::fromLatin1(row.window));
            ASSERT_NE(w, nullptr);
            row.prepare(w);
            w->show();
            settle();
            // QVX_SHOT_DIR keeps a picture of each window, to look at.
            if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty())
                w->grab().save(dir + QLatin1Char('/') + QLatin1String(row.window) +
                               (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
            for (const QString& name : row.controls) {
                QWidget* control = find(w, name);
                if (!control)
                    continue;
                const double ratio = DrawnContrast(control);
                EXPECT_GE(ratio, 4.5) << name.toStdString() << " " << ratio << ":1";
                if (qEnvironmentVariableIsSet("QVX_SHOT_DIR"))
                    std::cout << row.window << (dark ? " dark " : " light ") << name.toStdString() << " "
                              << ratio << ":1\n";
            }
        }
    }
}

namespace {


// The text a control shows, when it shows one.
QString ShownText(QWidget* c) {
    if (auto* label = qobject_cast<QLabel*>(c))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto* button = qobject_cast<QAbstractButton*>(c))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        return edit->text();
    if (auto* box = qobject_cast<QGroupBox*>(c))
        return box->title();
    return {};
}

} // namespace

// Every text of every window, its captions, labels, buttons and boxes, stands
// out from what it is drawn on by at least 4.5:1 in a light and a dark theme:
// a window that paints a face of its own gives its texts their own colour.
TEST_F(Contrast, EveryTextOfEveryWindowIsReadableInALightAndADarkTheme) {
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : saved);
        for (const QString& name : WindowsByName::names()) {
            SCOPED_TRACE(name.toStdString() + (dark ? " dark" : " light"));
            QWidget* w = shown(name);
            ASSERT_NE(w, nullptr);
            // Measured on the window's own picture: a control that paints no
            // face of its own shows what lies beneath it.
            const qreal scale = w->devicePixelRatioF();
            const QImage picture = w->grab().toImage();
            double lowest = 21;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(w) || !c->isEnabled() || c->width() < 4 || c->height() < 4)
                    continue;
                if (ShownText(c).trimmed().isEmpty())
                    continue;
                // A tool button showing only its picture, and the calendar's
                // own parts (measured by the calendar's test), are passed.
                // The program's own pictures ("qvx-caps") are measured.
                if (auto* tool = qobject_cast<QToolButton*>(c);
                    tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                    !tool->icon().name().startsWith(QLatin1String("qvx-")))
                    continue;
                if (c->objectName().startsWith(QLatin1String("qt_calendar_")))
                    continue;
                QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
                // A frame's caption: the strip at its top.
                if (qobject_cast<QGroupBox*>(c))
                    at.setHeight(std::min(at.height(), c->fontMetrics().height() + 2));
                const QRect pixels(QPointF(at.topLeft()).toPoint() * scale, at.size() * scale);
                const double ratio = DrawnContrast(picture.copy(pixels));
                EXPECT_GE(ratio, 4.5) << c->objectName().toStdString() << " \"" << ShownText(c).toStdString()
                                      << "\" " << ratio << ":1";
                lowest = std::min(lowest, ratio);
            }
            // QVX_SHOT_DIR set: the lowest ratio of each window, to report.
            if (qEnvironmentVariableIsSet("QVX_SHOT_DIR"))
                std::cout << name.toStdString() << (dark ? " dark" : " light") << " texts: lowest " << lowest << ":1\n";
        }
    }
}

// Every text of every table and list, its cells and its headers (the score
// grid, the curve window's standards read back and the verdict's companions),
// stands out from its cell by at least 4.5:1 in a light and a dark theme.
TEST_F(Contrast, EveryCellAndHeaderOfEveryTableIsReadableInALightAndADarkTheme) {
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : saved);
        for (const QString& name : WindowsByName::names()) {
            SCOPED_TRACE(name.toStdString() + (dark ? " dark" : " light"));
            QWidget* w = shown(name);
            ASSERT_NE(w, nullptr);
            const qreal scale = w->devicePixelRatioF();
            const QImage picture = w->grab().toImage();
            // The ratio of a text's place on the window, inside the lines
            // around it.
            auto measured = [&](QWidget* on, QRect place) {
                place = place.intersected(on->rect()).adjusted(2, 2, -2, -2);
                if (place.width() < 4 || place.height() < 4)
                    return 0.0;
                const QRect at(on->mapTo(w, place.topLeft()), place.size());
                return DrawnContrast(picture.copy(QRect(QPointF(at.topLeft()).toPoint() * scale, at.size() * scale)));
            };
            for (auto* view : w->findChildren<QAbstractItemView*>()) {
                if (!view->isVisibleTo(w) || !view->model() || qobject_cast<QHeaderView*>(view))
                    continue;
                // The calendar's days are measured by their colours (the
                // calendar's own test): its thin figures drawn at exactly the
                // ratio measure a little under it on pixels.
                if (view->objectName().startsWith(QLatin1String("qt_calendar_")))
                    continue;
                const QAbstractItemModel* model = view->model();
                int cells = 0;
                double lowest = 21;
                for (int r = 0; r < model->rowCount(); ++r)
                    for (int col = 0; col < model->columnCount(); ++col) {
                        const QModelIndex index = model->index(r, col);
                        if (model->data(index).toString().trimmed().isEmpty())
                            continue;
                        const double ratio = measured(view->viewport(), view->visualRect(index));
                        if (ratio == 0.0)
                            continue; // scrolled out of sight
                        ++cells;
                        lowest = std::min(lowest, ratio);
                        EXPECT_GE(ratio, 4.5) << view->objectName().toStdString() << " cell " << r << "," << col
                                              << " \"" << model->data(index).toString().toStdString() << "\" "
                                              << ratio << ":1";
                    }
                auto* table = qobject_cast<QTableView*>(view);
                for (QHeaderView* header :
                     {table ? table->horizontalHeader() : nullptr, table ? table->verticalHeader() : nullptr}) {
                    if (!header || !header->isVisibleTo(w))
                        continue;
                    for (int i = 0; i < header->count(); ++i) {
                        const QString caption = model->headerData(i, header->orientation()).toString();
                        if (caption.trimmed().isEmpty())
                            continue;
                        const QRect place = header->orientation() == Qt::Horizontal
                                                ? QRect(header->sectionViewportPosition(i), 0,
                                                        header->sectionSize(i), header->height())
                                                : QRect(0, header->sectionViewportPosition(i), header->width(),
                                                        header->sectionSize(i));
                        const double ratio = measured(header->viewport(), place);
                        if (ratio == 0.0)
                            continue;
                        EXPECT_GE(ratio, 4.5) << view->objectName().toStdString() << " header \""
                                              << caption.toStdString() << "\" " << ratio << ":1";
                    }
                }
                if (view->objectName() == QLatin1String("grdRecovery")) {
                    EXPECT_GT(cells, 0) << "the standards read back are shown and measured";
                }
                if (qEnvironmentVariableIsSet("QVX_SHOT_DIR"))
                    std::cout << name.toStdString() << (dark ? " dark " : " light ") << view->objectName().toStdString()
                              << ": " << cells << " cells, lowest " << lowest << ":1\n";
            }
        }
    }
}

// The score table's selected cells (Select All), in the highlighted text
// colour on the highlight, in both themes.
TEST_F(Contrast, TheScoreTablesSelectedCellsAreReadable) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? DarkPalette() : saved);
        UnloadAllWindows();
        settle();
        auto* tables = qobject_cast<frmTables*>(WindowsByName::load(QStringLiteral("frmTables")));
        ASSERT_NE(tables, nullptr);
        tables->CmdAverage_Click();
        tables->show();
        settle();
        auto* grid = find<QTableView>(tables, QStringLiteral("FlexGrid"));
        ASSERT_NE(grid, nullptr);
        grid->selectAll();
        settle();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            EXPECT_GE(ContrastOf(grid->palette().color(group, QPalette::Highlight).rgb(),
                                 grid->palette().color(group, QPalette::HighlightedText).rgb()),
                      4.5)
                << "group " << int(group);
    }
}

// The score tables' captions beside the grid, drawn by the window itself.
TEST_F(Contrast, TheScoreTablesCaptionsAreReadableInALightAndADarkTheme) {
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : saved);
        for (const char* caption : {"PPicture", "SPicture"}) {
            SCOPED_TRACE(std::string(caption) + (dark ? " dark" : " light"));
            UnloadAllWindows();
            settle();
            auto* tables = qobject_cast<frmTables*>(WindowsByName::load(QStringLiteral("frmTables")));
            ASSERT_NE(tables, nullptr);
            if (caption == std::string("PPicture"))
                tables->CmdActual_Click();
            else
                tables->CmdSialo_Click();
            tables->show();
            settle();
            QWidget* c = find(tables, QLatin1String(caption));
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(c->isVisible());
            const qreal scale = tables->devicePixelRatioF();
            const QRect at(c->mapTo(tables, QPoint(0, 0)) * scale, c->size() * scale);
            EXPECT_GE(DrawnContrast(tables->grab().toImage().copy(at)), 4.5);
        }
    }
}

// The calendar's weekend days and headers and the days of the months before
// and after stand out from the calendar's face in both themes.
TEST_F(Contrast, TheCalendarsWeekendsAndNeighbouringDaysAreReadable) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? DarkPalette() : saved);
        UnloadAllWindows();
        settle();
        auto* calendar = qobject_cast<frmCalendar*>(WindowsByName::load(QStringLiteral("frmCalendar")));
        ASSERT_NE(calendar, nullptr);
        calendar->OpenFor(Paper::Perio, 1);
        calendar->show();
        settle();
        auto* month = find<QCalendarWidget>(calendar, QStringLiteral("MonthView"));
        ASSERT_NE(month, nullptr);
        QWidget* days = month->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(days, nullptr);
        const QRgb face = days->palette().color(QPalette::Base).rgb();
        for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday, Qt::Monday}) {
            const QTextCharFormat f = month->weekdayTextFormat(day);
            const QColor text = f.foreground().style() == Qt::NoBrush ? days->palette().color(QPalette::Text)
                                                                      : f.foreground().color();
            const QColor back = f.background().style() == Qt::NoBrush ? QColor(face) : f.background().color();
            EXPECT_GE(ContrastOf(back.rgb(), text.rgb()), 4.5) << "day " << int(day);
            // The day's name in the header row, on the header's face: in the
            // day's own colour, or else the header's.
            const QTextCharFormat h = month->headerTextFormat();
            const QColor named = f.foreground().style() != Qt::NoBrush ? f.foreground().color()
                                 : h.foreground().style() != Qt::NoBrush
                                     ? h.foreground().color()
                                     : days->palette().color(QPalette::Text);
            EXPECT_GE(ContrastOf(days->palette().color(QPalette::AlternateBase).rgb(), named.rgb()), 4.5)
                << "the header of day " << int(day);
        }
        const QTextCharFormat header = month->headerTextFormat();
        const QColor headerText = header.foreground().style() == Qt::NoBrush
                                      ? days->palette().color(QPalette::Text)
                                      : header.foreground().color();
        const QColor headerBack = header.background().style() == Qt::NoBrush
                                      ? days->palette().color(QPalette::AlternateBase)
                                      : header.background().color();
        EXPECT_GE(ContrastOf(headerBack.rgb(), headerText.rgb()), 4.5) << "the days' header";
        // The days of the neighbouring months are drawn in the disabled text
        // colour of the calendar's palette.
        const QColor neighbour = days->palette().color(QPalette::Disabled, QPalette::Text);
        EXPECT_GE(ContrastOf(face, neighbour.rgb()), 4.5) << "the neighbouring months' days";
        // The selected day and the bar with the month and year, in the
        // highlighted text colour on the highlight.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (QWidget* part : {days, static_cast<QWidget*>(month)})
                EXPECT_GE(ContrastOf(part->palette().color(group, QPalette::Highlight).rgb(),
                                     part->palette().color(group, QPalette::HighlightedText).rgb()),
                          4.5)
                    << (part == days ? "the selected day" : "the month's bar") << ", group " << int(group);
    }
}
