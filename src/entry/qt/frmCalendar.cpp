#include "entry/qt/frmCalendar.h"

#include "entry/SampleEntry.h"
#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/ReadableColour.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QTextCharFormat>
#include <QPushButton>
#include <QShortcut>

namespace {
using ControlKit::Kind;

// The window's controls (twips).
// clang-format off
const WindowKit::Window kWindow = {.name = "frmCalendar", .title = "Quorvatex Professional Calendar", .width = 4500, .height = 4020};
const ControlKit::Control kControls[] = {
    {.name = "MonthView", .kind = Kind::Own, .at = {60, 60, 4380, 3240}, .tip = "Click to Select Date"},
    {.name = "cmdCancel", .kind = Kind::Button, .at = {600, 3420, 1395, 450}, .caption = "Cancel", .tip = "Return to Menu Without Date"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {2505, 3420, 1395, 450}, .caption = "Help", .tip = "Show Calendar Help"},
};
// clang-format on
} // namespace

frmCalendar::frmCalendar() {
    Navigator::setKind(this, Navigator::Kind::Calendar);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);

    // The month calendar is made before the buttons, as its row comes first,
    // so that it also comes first in the focus chain.
    MonthView_ = new QCalendarWidget(this);
    ControlKit::Form form(this, kControls);
    form.place(MonthView_, QStringLiteral("MonthView"));
    MonthView_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    nameCalendarParts();
    colourDays();
    // activated() is a double click on a day or Enter.
    connect(MonthView_, &QCalendarWidget::activated, this, [this] { MonthView_DateDblClick(); });
    auto* cancel = form.get<QPushButton>(QStringLiteral("cmdCancel"));
    connect(cancel, &QPushButton::clicked, this, &frmCalendar::cmdCancel_Click);
    connect(form.get<QPushButton>(QStringLiteral("cmdHelp")), &QPushButton::clicked, this,
            &frmCalendar::cmdHelp_Click);

    // Enter on a day picks it (there is no default button), Escape is Cancel;
    // F1 is Help.
    WindowKit::declareKeys(this, {.cancelButton = cancel, .firstFocus = MonthView_});
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &frmCalendar::cmdHelp_Click);

    // Each opening starts at today's date.
    MonthView_->setSelectedDate(platform::clock().now().date());
    WindowKit::centre(this);
}

void frmCalendar::OpenFor(Paper paper, int visit) {
    paper_ = paper;
    visit_ = visit;
}

void frmCalendar::nameCalendarParts() {
    MonthView_->setAccessibleName(QStringLiteral("Visit date"));
    // The toolkit's own names of the calendar's parts.
    const std::pair<const char*, const char*> parts[] = {
        {"qt_calendar_prevmonth", "Previous month"},
        {"qt_calendar_nextmonth", "Next month"},
        {"qt_calendar_calendarview", "Days of the month"},
        {"qt_calendar_monthbutton", "Month"},
        {"qt_calendar_yearbutton", "Year"},
        {"qt_calendar_yearedit", "Year"},
    };
    for (const auto& [part, name] : parts)
        if (auto* w = MonthView_->findChild<QWidget*>(QLatin1String(part)))
            w->setAccessibleName(QLatin1String(name));
}

void frmCalendar::colourDays() {
    QWidget* days = MonthView_->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    if (!days)
        return;
    const QPalette shown = days->palette();
    const QColor face = shown.color(QPalette::Base);
    const QColor header = shown.color(QPalette::AlternateBase);
    // Weekends in red, as the toolkit shows them, made as dark or light as the
    // face needs; headers stand on the alternate face.
    const QColor weekend = ReadableOn(Qt::red, {face, header});
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        QTextCharFormat f = MonthView_->weekdayTextFormat(day);
        f.setForeground(weekend);
        MonthView_->setWeekdayTextFormat(day, f);
    }
    QTextCharFormat heading = MonthView_->headerTextFormat();
    heading.setForeground(ReadableOn(shown.color(QPalette::Text), {header}));
    MonthView_->setHeaderTextFormat(heading);
    // The days of the months before and after are drawn in the disabled
    // text colour.
    QPalette own = days->palette();
    own.setColor(QPalette::Disabled, QPalette::Text,
                 ReadableOn(shown.color(QPalette::Disabled, QPalette::Text), {face}));
    // The selected day and the bar with the month and year keep the theme's
    // text colour on the theme's highlight, made as dark or light as that
    // text needs.
    // The theme's own highlight, not one made readable before the theme
    // changed.
    const QPalette theme = QApplication::palette(MonthView_);
    QPalette bar = MonthView_->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor highlight = ReadableOn(theme.color(group, QPalette::Highlight),
                                            {shown.color(group, QPalette::HighlightedText)});
        own.setColor(group, QPalette::Highlight, highlight);
        bar.setColor(group, QPalette::Highlight, highlight);
    }
    MonthView_->setPalette(bar);
    days->setPalette(own);
}

void frmCalendar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange && MonthView_)
        colourDays();
}

void frmCalendar::MonthView_DateDblClick() {
    StoreVisitDate(State(), paper_, visit_, VisitDateText(MonthView_->selectedDate(), QLocale::system()));
    close();
}

void frmCalendar::cmdCancel_Click() {
    close();
}

void frmCalendar::cmdHelp_Click() {
    OpenHelp(QStringLiteral("010.htm"));
}

void frmCalendar::closeEvent(QCloseEvent* event) {
    State().HelpFromSubWindow = false;
    event->accept();
    // Back to the view that opened the calendar, which shows the stored date.
    Q_EMIT closing();
}
