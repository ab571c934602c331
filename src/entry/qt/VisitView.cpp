#include "entry/qt/VisitView.h"

#include "charts/qt/frmChartTabs.h"
#include "entry/SampleEntry.h"
#include "entry/qt/frmCalendar.h"
#include "help/qt/HelpRule.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowRegistry.h"
#include "platform/Services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

using namespace platform;

VisitView::VisitView(VisitViewKind kind)
    : kind_(std::move(kind)), boxes_(std::size_t(VisitRecordsOf(kind_.paper).boxes) + 1, nullptr) {
    for (int box = 1; box < int(boxes_.size()); ++box)
        order_.push_back(box);
    // Shows the open patient's visits: goes when that patient goes.
    PatientBound::follow(this);
    // The visit arrows answer Page Up (next visit) and Page Down (previous).
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
            [this] { UpDown1_Change(1); });
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
            [this] { UpDown1_Change(0); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &VisitView::helpClicked);
    // Alt+A adds a visit and Alt+D opens the calendar, from anywhere in the
    // view.
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), this), &QShortcut::activated, this,
            &VisitView::cmdaddvisit_Click);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_D), this), &QShortcut::activated, this,
            &VisitView::calendarClicked);
}

void VisitView::useControls(QLabel* visit, QLabel* visitCount, QLabel* visitDate, QCheckBox* autoFill) {
    visit_ = visit;
    visitCount_ = visitCount;
    visitDate_ = visitDate;
    autoFill_ = autoFill;
}

void VisitView::useBox(int box, CodeBox* control) {
    if (box < 1 || box >= int(boxes_.size()))
        return;
    boxes_[std::size_t(box)] = control;
    // The lambda keeps the box number, as the signal carries only the step.
    connect(control, &CodeBox::step, this, [this, box](int delta) { stepFocus(box, delta); });
}

void VisitView::useBoxOrder(std::vector<int> order) {
    order_ = std::move(order);
}

void VisitView::focusBox(int box) {
    if (box >= 1 && box < int(boxes_.size()) && boxes_[std::size_t(box)])
        boxes_[std::size_t(box)]->setFocus(Qt::OtherFocusReason);
}

// A box that is not in the order leaves the focus where it is.
void VisitView::stepFocus(int box, int delta) {
    const auto at = std::find(order_.begin(), order_.end(), box);
    if (at == order_.end())
        return;
    const int n = int(order_.size());
    // In C++ the remainder of a negative number is negative, hence the added n: with 6 boxes, a
    // step of -1 from place 0 gives (-1 + 6) % 6 = 5, the last box.
    const int next = ((int(at - order_.begin()) + delta) % n + n) % n;
    focusBox(order_[std::size_t(next)]);
}

void VisitView::prepare() {
    AppState& s = State();
    // CurrentVisit returns a reference, so this sets the shared state; it must come before
    // ShowVisit(), which reads the visit from there.
    CurrentVisit(s, kind_.paper) = 1;
    ShowVisit();
    setWindowTitle(QStringLiteral("Patient Chart - ") + s.PatientFileTitle);
    if (!order_.empty())
        focusBox(order_.front());
}

void VisitView::PaintBox(int box, QChar code) {
    if (box < 1 || box >= int(boxes_.size()))
        return;
    ControlKit::PaintCodeBox(boxes_[std::size_t(box)], code);
    // A screen reader says what the colour shows: the tooth or site, its
    // score and its colour.
    if (CodeBox* control = boxes_[std::size_t(box)])
        control->setAccessibleName(
            BoxDescription(State(), kind_.paper, box, CurrentVisit(State(), kind_.paper)));
}

void VisitView::setVisitLabels() {
    const AppState& s = State();
    const int v = CurrentVisit(State(), kind_.paper);
    visit_->setText(VisitText(v));
    visitCount_->setText(VisitCountText(VisitCount(s, kind_.paper)));
    visitDate_->setText(VisitDate(s, kind_.paper, v).text());
}

void VisitView::ShowVisit() {
    const AppState& s = State();
    const int v = CurrentVisit(State(), kind_.paper);
    for (int box = 1; box < int(boxes_.size()); ++box)
        PaintBox(box, VisitCode(s, kind_.paper, box, v));
    setVisitLabels();
}

void VisitView::Form_Activate() {
    const AppState& s = State();
    visitDate_->setText(VisitDate(s, kind_.paper, CurrentVisit(State(), kind_.paper)).text());
}

void VisitView::UpDown1_Change(int value) {
    AppState& s = State();
    std::uint8_t& current = CurrentVisit(s, kind_.paper);
    // The new visit is written through the reference before ShowVisit() reads it again. A value of
    // 1 asks for the next visit and 0 for the previous one, as the shortcuts pass them.
    current = std::uint8_t(StepVisit(current, VisitCount(s, kind_.paper), value));
    ShowVisit();
}

void VisitView::cmdaddvisit_Click() {
    AppState& s = State();
    if (!AddVisit(s, kind_.paper, autoFill_->isChecked())) {
        setVisitLabels();
        return;
    }
    // The view goes to the new visit, so that what is typed next goes into
    // it and not over the visit before, and the keyboard to the first box of
    // the route, where the new visit begins.
    CurrentVisit(s, kind_.paper) = std::uint8_t(VisitCount(s, kind_.paper));
    ShowVisit();
    if (!order_.empty()) {
        lastBox_ = order_.front();
        focusBox(lastBox_);
    }
}

void VisitView::boxClicked(int box) {
    // Set before the date check, so that entryClosed() returns the focus to this box after the
    // calendar as well as after an entry window.
    lastBox_ = box;
    focusBox(box);
    AppState& s = State();
    const int v = CurrentVisit(s, kind_.paper);
    if (VisitDate(s, kind_.paper, v).text().trimmed().isEmpty()) {
        Navigator::hideMain();
        const Answer a = ui().ask({QStringLiteral("Visit Has No Date!\rDo You Wish to Enter One?"),
                                   QStringLiteral("Quorvatex Professional Date Entry"), Icon::Question,
                                   Buttons::YesNo, kind_.noDateDefault});
        if (a == Answer::Yes)
            openCalendar();
        // Even after Yes the entry window is not opened; the box has to be clicked again once the
        // visit has a date.
        return;
    }
    openEntry(box, v);
}

int VisitView::nextEntryBox(int box) const {
    const auto at = std::find(order_.begin(), order_.end(), box);
    if (at == order_.end() || std::next(at) == order_.end())
        return 0;
    return *std::next(at);
}

void VisitView::entryMovedOn(int box) {
    lastBox_ = box;
    focusBox(box);
}

void VisitView::entryCoded(int box, int visit, QChar code) {
    // The view may have moved on while the entry window was open: a code for visit 2 arriving
    // while visit 3 is shown must not colour visit 3's box.
    if (CurrentVisit(State(), kind_.paper) == visit)
        PaintBox(box, code);
}

void VisitView::entryClosed(bool mainBehind) {
    // A view closed meanwhile is no longer there to come back to.
    if (!Navigator::isLoaded(this))
        return;
    Form_Activate();
    // Before any box has been clicked lastBox_ is 0, which focusBox() ignores.
    focusBox(lastBox_);
    if (mainBehind)
        Navigator::showMainBehind(this);
    else
        Navigator::focusBack(this);
}

void VisitView::calendarClicked() {
    const AppState& s = State();
    Navigator::hideMain();
    if (!VisitDate(s, kind_.paper, CurrentVisit(State(), kind_.paper)).isBlank()) {
        const Answer a =
            ui().ask({QStringLiteral("Date Already Set - Change It?"),
                      QStringLiteral("Quorvatex Professional"), Icon::Question, Buttons::YesNo, Answer::Yes});
        // Any answer but Yes leaves the stored date alone.
        if (a != Answer::Yes)
            return;
    }
    openCalendar();
}

void VisitView::openCalendar() {
    AppState& s = State();
    // A calendar already open serves another visit or view: start afresh.
    auto* calendar = Navigator::loadAfresh<frmCalendar>(this);
    calendar->OpenFor(kind_.paper, CurrentVisit(s, kind_.paper));
    connect(calendar, &frmCalendar::closing, this, [this] { entryClosed(); });
    Navigator::focus(calendar);
}

void VisitView::chartClicked() {
    Navigator::openFor<frmChartTabs>(this, kind_.callerMarker);
}

void VisitView::helpClicked() {
    OpenHelp(kind_.helpPage);
}

void VisitView::closeEvent(QCloseEvent* event) {
    // The tooth or sialo entry window opened from here closes with the view:
    // scores typed there are answered for first (unless the patient or the
    // program is going, which asked already).
    const bool program = PatientBound::closingForPatient() || WindowRegistry::instance().unloading();
    if (!program && !Navigator::mayClose(this)) {
        event->ignore();
        return;
    }
    AppState& s = State();
    s.HelpFromSubWindow = false;
    event->accept();
    Navigator::windowClosed(this);
}

void VisitView::changeEvent(QEvent* event) {
    // This event comes both when the window gains and when it loses activation; only the gain
    // refreshes the date label.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}
