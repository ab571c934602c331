#include "entry/qt/frmTooth.h"

#include "base/TextNumber.h"
#include "entry/SampleEntry.h"
#include "entry/ScoreBands.h"
#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/FocusLeave.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using namespace platform;

namespace {
const QString kBlankScore = QStringLiteral("    ");

using ControlKit::Face;
using ControlKit::Kind;

// The keys of the check boxes and of Done are named on their tips.
const char* const kSiteTip = "Click to Select/Deselect (or Type the Score)";
const char* const kDoneTip =
    "Return to Mouth View and Save Selections (Enter; Ctrl+Enter Goes On to the Next Tooth)";
constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

// The window's controls (twips). Each site keeps its number inside the
// crown outline and its check box with its score box below it around the
// outline, in record order: Facial left, Facial Mesial upper left, Lingual
// Mesial upper right, Lingual right, Lingual Distal lower right, Facial
// Distal lower left. "SSTab1" is a plain panel, not a tab strip: the box
// the site controls stand in keeps the name its design gives it, as every
// control does.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmTooth", .title = "Site Selection", .width = 7920, .height = 3720};
const ControlKit::Control kControls[] = {
    {.name = "SSTab1", .kind = Kind::Panel, .at = {120, 120, 5280, 3360}, .tip = "Select Sites & Enter Sample Values"},
    {.name = "crown", .kind = Kind::Oval, .at = {1740, 960, 1800, 1440}, .in = "SSTab1"},
    {.name = "crowncaption", .kind = Kind::Label, .at = {2040, 1380, 1200, 240}, .caption = "Tooth Crown ", .in = "SSTab1", .align = Qt::AlignCenter},
    {.name = "sitenumber_1", .kind = Kind::Label, .at = {1830, 1620, 180, 240}, .caption = "1", .in = "SSTab1", .align = Qt::AlignCenter},
    {.name = "Check_1", .kind = Kind::Check, .at = {120, 1440, 1500, 300}, .tip = kSiteTip, .in = "SSTab1"},
    {.name = "vals_1", .kind = Kind::Edit, .at = {420, 1770, 720, 330}, .in = "SSTab1"},
    {.name = "sitenumber_2", .kind = Kind::Label, .at = {2160, 1200, 180, 240}, .caption = "2", .in = "SSTab1", .align = Qt::AlignCenter},
    {.name = "Check_2", .kind = Kind::Check, .at = {120, 240, 1740, 300}, .tip = kSiteTip, .in = "SSTab1"},
    {.name = "vals_2", .kind = Kind::Edit, .at = {420, 570, 720, 330}, .in = "SSTab1"},
    {.name = "sitenumber_3", .kind = Kind::Label, .at = {2940, 1200, 180, 240}, .caption = "3", .in = "SSTab1", .align = Qt::AlignCenter},
    {.name = "Check_3", .kind = Kind::Check, .at = {3420, 240, 1740, 300}, .tip = kSiteTip, .in = "SSTab1"},
    {.name = "vals_3", .kind = Kind::Edit, .at = {3720, 570, 720, 330}, .in = "SSTab1"},
    {.name = "sitenumber_4", .kind = Kind::Label, .at = {3270, 1620, 180, 240}, .caption = "4", .in = "SSTab1", .align = Qt::AlignCenter},
    {.name = "Check_4", .kind = Kind::Check, .at = {3660, 1440, 1500, 300}, .tip = kSiteTip, .in = "SSTab1"},
    {.name = "vals_4", .kind = Kind::Edit, .at = {3960, 1770, 720, 330}, .in = "SSTab1"},
    {.name = "sitenumber_5", .kind = Kind::Label, .at = {2940, 2040, 180, 240}, .caption = "5", .in = "SSTab1", .align = Qt::AlignCenter},
    {.name = "Check_5", .kind = Kind::Check, .at = {3420, 2580, 1740, 300}, .tip = kSiteTip, .in = "SSTab1"},
    {.name = "vals_5", .kind = Kind::Edit, .at = {3720, 2910, 720, 330}, .in = "SSTab1"},
    {.name = "sitenumber_6", .kind = Kind::Label, .at = {2160, 2040, 180, 240}, .caption = "6", .in = "SSTab1", .align = Qt::AlignCenter},
    {.name = "Check_6", .kind = Kind::Check, .at = {120, 2580, 1740, 300}, .tip = kSiteTip, .in = "SSTab1"},
    {.name = "vals_6", .kind = Kind::Edit, .at = {420, 2910, 720, 330}, .in = "SSTab1"},
    {.name = "toothname", .kind = Kind::Label, .at = {5520, 240, 1140, 420}, .face = Face{12, true}},
    // The visit the window stores into, beside the tooth name.
    {.name = "toothvisit", .kind = Kind::Label, .at = {6660, 300, 1140, 300}, .face = Face{8.25, false}, .align = kRightAligned},
    {.name = "samplenum", .kind = Kind::Label, .at = {5520, 840, 2280, 300}, .face = Face{8.25, true}},
    {.name = "threshold", .kind = Kind::Label, .at = {5520, 1260, 2280, 540}, .face = Face{8.25, true}},
    {.name = "average", .kind = Kind::Label, .at = {5520, 1920, 2280, 540}, .face = Face{8.25, true}},
    {.name = "cmdok", .kind = Kind::Button, .at = {5520, 2640, 1080, 420}, .caption = "Done", .tip = kDoneTip},
    {.name = "cmdcancel", .kind = Kind::Button, .at = {6720, 2640, 1080, 420}, .caption = "Cancel", .tip = "Return to Mouth View Without Saving"},
    {.name = "cmdreset", .kind = Kind::Button, .at = {5520, 3180, 1080, 420}, .caption = "Clear", .tip = "To Clear Selected Sites"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {6720, 3180, 1080, 420}, .caption = "Help", .tip = "Show Site Selection Help"},
};
// clang-format on
} // namespace

frmTooth::frmTooth() {
    Navigator::setKind(this, Navigator::Kind::Tooth);
    WindowKit::makeWindow(this, kWindow);
    WindowKit::useClassicColours(this);
    leave_ = new FocusLeave(this, [this](QWidget* box) { vals_LostFocus(boxNumber(box)); });
    leave_->onEnter([this](QWidget* box) { vals_GotFocus(boxNumber(box)); });
    const ControlKit::Form form(this, kControls);
    for (int k = 1; k <= SitesPerTooth; ++k) {
        Check_[k] = form.get<QCheckBox>(QStringLiteral("Check_%1").arg(k));
        vals_[k] = form.get<QLineEdit>(QStringLiteral("vals_%1").arg(k));
    }
    toothname_ = form.get<QLabel>(QStringLiteral("toothname"));
    toothvisit_ = form.get<QLabel>(QStringLiteral("toothvisit"));
    samplenum_ = form.get<QLabel>(QStringLiteral("samplenum"));
    threshold_ = form.get<QLabel>(QStringLiteral("threshold"));
    average_ = form.get<QLabel>(QStringLiteral("average"));
    wireSites();
    wireButtons(form);

    // The tooth belongs to the open patient: scores typed and not yet
    // written are answered for before that patient goes, and the window goes
    // with the patient.
    PatientBound::follow(this);
    PatientBound::guard(this, [this] { return settleInput(); }, [this] { return keepInput(); });
    WindowKit::centre(this);
    Navigator::hideMain();
}

void frmTooth::wireSites() {
    for (int k = 1; k <= SitesPerTooth; ++k) {
        Check_[k]->setText(PerioSiteName(k));
        QLineEdit* box = vals_[k];
        box->setAccessibleName(PerioSiteName(k) + QStringLiteral(" score"));
        box->setVisible(false);
        box->setEnabled(false);
        leave_->watch(box);
        connect(Check_[k], &QCheckBox::toggled, this, [this, k] { Check_Click(k); });
        connect(box, &QLineEdit::textChanged, this, [this, k] { vals_Change(k); });
        WindowKit::selectAllOnFocus(box);
        Check_[k]->installEventFilter(this);
    }
    samplenum_->setText(SampleCountLoadingText());
    threshold_->setText(ThresholdText(0));
    average_->setText(AverageText(0));
}

void frmTooth::wireButtons(const ControlKit::Form& form) {
    auto* ok = form.get<QPushButton>(QStringLiteral("cmdok"));
    auto* cancel = form.get<QPushButton>(QStringLiteral("cmdcancel"));
    auto* reset = form.get<QPushButton>(QStringLiteral("cmdreset"));
    auto* help = form.get<QPushButton>(QStringLiteral("cmdHelp"));
    ok->setDefault(true);
    done_ = ok;
    lastButton_ = help;
    connect(ok, &QPushButton::clicked, this, &frmTooth::cmdok_Click);
    connect(cancel, &QPushButton::clicked, this, &frmTooth::cmdcancel_Click);
    connect(reset, &QPushButton::clicked, this, &frmTooth::cmdreset_Click);
    connect(help, &QPushButton::clicked, this, &frmTooth::cmdHelp_Click);

    // The chain walks the sites in order, each check box followed by its own
    // score box (skipped while the site is not selected), then the buttons.
    // Shift+Tab walks it backwards; Tab skips the check box of a selected
    // site (focusNextPrevChild), so the scores of an Auto-Filled visit are
    // one Tab apart.
    QWidget* previous = nullptr;
    auto chain = [this, &previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (int k = 1; k <= SitesPerTooth; ++k) {
        chain(Check_[k]);
        chain(vals_[k]);
    }
    for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel), static_cast<QWidget*>(reset),
                       static_cast<QWidget*>(help)})
        chain(w);
    // Enter is Done, Escape is Cancel; F1 is Help.
    WindowKit::declareKeys(this, {.defaultButton = ok, .cancelButton = cancel});
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &frmTooth::cmdHelp_Click);
    // Ctrl+Enter stores the tooth and goes on to the next one, so a whole
    // visit is typed without leaving the keys.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &frmTooth::cmdokNext_Click);
}

void frmTooth::LoadTooth(int tooth, int visit) {
    // Moving the focus while the tooth is loaded leaves no box to check.
    const auto held = leave_->hold();
    if (tooth_ != 0)
        clearSites();
    tooth_ = tooth;
    visit_ = visit;
    const ToothRecord record = State().Patient.PerioData[tooth][visit];
    for (int k = 1; k <= SitesPerTooth; ++k) {
        Check_[k]->setChecked(SiteSelected(record, k));
        vals_[k]->setText(PerioSiteField(record, k).toString());
        vals_[k]->setVisible(Check_[k]->isChecked());
        vals_[k]->setEnabled(Check_[k]->isChecked());
    }
    toothname_->setText(NumeralToothName(tooth));
    toothvisit_->setText(VisitOfText(visit, State().Patient.PerioVisitCount));
    // What the boxes hold as loaded: anything else was typed here.
    loaded_ = recordToWrite();
    // The focus starts on the first selected site's score box, or on the
    // first site's check box when none is selected yet; never on Done, where
    // Space or Enter would close the window at once.
    stop(FirstSiteStop(selection()))->setFocus(Qt::OtherFocusReason);
}

void frmTooth::clearSites() {
    // As the window stood when it was made: no site, no score, the labels'
    // first texts, and the focus in none of the boxes, so that the next
    // tooth's first box gets it afresh (its score trimmed and selected).
    setFocus(Qt::OtherFocusReason);
    clearingSites_ = true;
    for (int k = 1; k <= SitesPerTooth; ++k) {
        Check_[k]->setChecked(false);
        vals_[k]->setText(kBlankScore);
    }
    clearingSites_ = false;
    selectedSiteCount_ = 0;
    sampleAverage_ = 0;
    samplenum_->setText(SampleCountLoadingText());
    threshold_->setText(ThresholdText(0));
    average_->setText(AverageText(0));
}

SiteSelection frmTooth::selection() const {
    SiteSelection selected{};
    for (int k = 1; k <= SitesPerTooth; ++k)
        selected[std::size_t(k - 1)] = Check_[k]->isChecked();
    return selected;
}

QWidget* frmTooth::stop(SiteStop at) const {
    return at.score ? static_cast<QWidget*>(vals_[at.site]) : static_cast<QWidget*>(Check_[at.site]);
}

bool frmTooth::focusNextPrevChild(bool next) {
    QWidget* focus = focusWidget();
    if (!focus)
        return QWidget::focusNextPrevChild(next);
    if (!next)
        return focusPreviousStop(focus);
    std::optional<SiteStop> to;
    if (focus == lastButton_)
        to = SiteStopAfterButtons(selection());
    for (int k = 1; k <= SitesPerTooth && !to; ++k)
        if (focus == Check_[k] || focus == vals_[k]) {
            to = NextSiteStop(selection(), {k, focus == vals_[k]});
            if (!to)
                return QWidget::focusNextPrevChild(next); // on to the buttons
        }
    if (!to)
        return QWidget::focusNextPrevChild(next);
    stop(*to)->setFocus(Qt::TabFocusReason);
    return true;
}

bool frmTooth::focusPreviousStop(QWidget* focus) {
    // Shift+Tab walks back exactly the way Tab came.
    std::optional<SiteStop> to;
    if (focus == done_)
        to = SiteStopBeforeButtons(selection());
    for (int k = 1; k <= SitesPerTooth && !to; ++k)
        if (focus == Check_[k] || focus == vals_[k]) {
            to = PreviousSiteStop(selection(), {k, focus == vals_[k]});
            if (!to) {
                lastButton_->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
    if (!to)
        return QWidget::focusNextPrevChild(false);
    stop(*to)->setFocus(Qt::BacktabFocusReason);
    return true;
}

void frmTooth::Check_Click(int k) {
    if (!Check_[k]->isChecked()) {
        if (clearingSites_) {
            vals_[k]->setText(kBlankScore);
        } else {
            const Answer a = ui().ask(
                {QStringLiteral("Unselecting This Site Will Also \r\nClear Sample.  Is That What You Want?"),
                 QStringLiteral("Unselecting Site"), Icon::Question, Buttons::YesNo, Answer::No});
            if (a == Answer::Yes)
                vals_[k]->setText(kBlankScore);
            else
                Check_[k]->setChecked(true);
        }
    }
    int count = 0;
    for (int i = 1; i <= SitesPerTooth; ++i) {
        const bool on = Check_[i]->isChecked();
        vals_[i]->setVisible(on);
        vals_[i]->setEnabled(on);
        count += on ? 1 : 0;
    }
    selectedSiteCount_ = count;
    recompute();
    samplenum_->setText(SampleCountText(count));
}

void frmTooth::vals_Change(int) {
    recompute();
}

void frmTooth::recompute() {
    std::array<QString, SitesPerTooth> texts;
    for (int k = 1; k <= SitesPerTooth; ++k)
        texts[k - 1] = vals_[k]->text();
    const SampleSummary summary = SummariseSamples(texts, selectedSiteCount_);
    sampleAverage_ = summary.average;
    average_->setText(AverageText(summary.average));
    threshold_->setText(ThresholdText(summary.aboveThreshold));
}

void frmTooth::vals_GotFocus(int k) {
    if (k < 1 || k > SitesPerTooth)
        return;
    vals_[k]->setText(vals_[k]->text().trimmed());
}

bool frmTooth::vals_LostFocus(int k) {
    if (k < 1 || k > SitesPerTooth)
        return true;
    return checkEntry(k, true);
}

bool frmTooth::checkEntry(int k, bool markChanged) {
    QLineEdit* box = vals_[k];
    const QString text = box->text().trimmed();
    if (text != box->text())
        box->setText(text);
    const EntryFault fault = CheckScoreText(text);
    if (fault == EntryFault::None) {
        if (markChanged)
            MarkPatientChanged(State());
        return true;
    }
    {
        const auto held = leave_->hold();
        ui().ask(ToothEntryMessage(fault));
    }
    // A range error leaves the focus where the user put it, unless on Done
    // (a click or Enter), which would only refuse the score again.
    if (fault != EntryFault::OutOfRange || focusWidget() == done_)
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

int frmTooth::focusedBox() const {
    for (int k = 1; k <= SitesPerTooth; ++k)
        if (vals_[k]->hasFocus())
            return k;
    return 0;
}

int frmTooth::boxNumber(const QWidget* box) const {
    for (int k = 1; k <= SitesPerTooth; ++k)
        if (vals_[k] == box)
            return k;
    return 0;
}

void frmTooth::cmdok_Click() {
    if (writeTooth())
        close();
}

bool frmTooth::writeTooth() {
    // The box being typed in is checked as if it were left; then every box in
    // use, so that nothing refused is ever written.
    const int focused = focusedBox();
    if (focused != 0 && !checkEntry(focused, true)) {
        vals_[focused]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    for (int k = 1; k <= SitesPerTooth; ++k) {
        if (!Check_[k]->isChecked() || k == focused)
            continue;
        if (!checkEntry(k, false)) {
            vals_[k]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }

    AppState& s = State();
    ToothRecord& record = s.Patient.PerioData[tooth_][visit_];
    const ToothRecord before = record;
    record = recordToWrite();
    const QChar code = StoredCode(record);
    // A record that changed must not be lost silently on Close.
    if (!(record == before))
        MarkPatientChanged(s);
    // The view shows the new colour only when it still shows this visit.
    Q_EMIT toothCoded(tooth_, visit_, code);
    return true;
}

void frmTooth::cmdokNext_Click() {
    if (!writeTooth())
        return;
    // The view loads the next tooth of its route into this same window,
    // which keeps the keyboard: the keys typed next go to the next tooth at
    // once, with no window to wait for. After the route's last tooth nothing
    // was loaded: the window closes and the view has the keyboard back.
    const int tooth = tooth_;
    const int visit = visit_;
    Q_EMIT nextWanted(tooth, visit);
    if (tooth_ == tooth && visit_ == visit)
        close();
}

void frmTooth::cmdcancel_Click() {
    close();
}

bool frmTooth::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool digit =
            text.size() == 1 && text.at(0).isDigit() && !(key->modifiers() & ~Qt::KeypadModifier);
        for (int k = 1; digit && k <= SitesPerTooth; ++k) {
            if (watched != Check_[k])
                continue;
            // As Space would, then the score begins with the digit: the
            // score box takes the focus as Tab gives it (its text selected),
            // and the key itself goes on to it, typed there as any other.
            if (!Check_[k]->isChecked())
                Check_[k]->setChecked(true);
            if (!Check_[k]->isChecked())
                return true;
            vals_[k]->setFocus(Qt::TabFocusReason);
            vals_[k]->selectAll();
            QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                            key->nativeVirtualKey(), key->nativeModifiers(), text, key->isAutoRepeat(),
                            key->count());
            QCoreApplication::sendEvent(vals_[k], &typed);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ToothRecord frmTooth::recordToWrite() const {
    std::array<bool, SitesPerTooth> selected{};
    std::array<QString, SitesPerTooth> texts;
    bool any = false;
    for (int k = 1; k <= SitesPerTooth; ++k) {
        selected[k - 1] = Check_[k]->isChecked();
        // A box is written as its entry check leaves it: without blanks
        // around the number.
        texts[k - 1] = vals_[k]->text().trimmed();
        any = any || selected[k - 1];
    }
    const QChar code = PerioToothCode(int(sampleAverage_), any);
    ToothRecord record = State().Patient.PerioData[tooth_][visit_];
    WriteToothRecord(record, selected, texts, code);
    return record;
}

bool frmTooth::settleInput() {
    if (tooth_ < 1 || visit_ < 1 || recordToWrite() == loaded_)
        return true;
    return PatientBound::askAboutInput(
        this,
        QStringLiteral("The Sample Values for ") + NumeralToothName(tooth_) +
            QStringLiteral(" Have Not Been Saved!\r\nDo You Wish to Save Them?"),
        QStringLiteral("Site Selection"), [this] { cmdok_Click(); }, [this] { cmdcancel_Click(); });
}

bool frmTooth::keepInput() {
    if (tooth_ < 1 || visit_ < 1 || recordToWrite() == loaded_)
        return false;
    // Only what Done would take: a refused score cannot be stored.
    for (int k = 1; k <= SitesPerTooth; ++k)
        if (Check_[k]->isChecked() && CheckScoreText(vals_[k]->text().trimmed()) != EntryFault::None)
            return false;
    AppState& s = State();
    s.Patient.PerioData[tooth_][visit_] = recordToWrite();
    MarkPatientChanged(s);
    return true;
}

void frmTooth::cmdreset_Click() {
    AppState& s = State();
    const Answer a = ui().ask(
        {QStringLiteral("Sample Values and Site Selections Will\r\nBe Cleared! Is That What You Want?"),
         QStringLiteral("Reset Sample Values"), Icon::Question, Buttons::YesNo, Answer::No});
    if (a == Answer::Yes) {
        clearingSites_ = true;
        for (int k = 1; k <= SitesPerTooth; ++k) {
            Check_[k]->setChecked(false);
            vals_[k]->setVisible(false);
            vals_[k]->setText(kBlankScore);
        }
        sampleAverage_ = 0;
        selectedSiteCount_ = 0;
        threshold_->setText(ThresholdText(0));
        average_->setText(AverageText(0));
        MarkPatientChanged(s);
    }
    clearingSites_ = false;
    update();
}

void frmTooth::cmdHelp_Click() {
    OpenHelp(QStringLiteral("023.htm"));
}

void frmTooth::closeEvent(QCloseEvent* event) {
    State().HelpFromSubWindow = false;
    event->accept();
    // Accepted scores mark the patient changed before Done: closed without
    // them, a record that is again as it was saved has nothing to save.
    Session().recheckChanged();
    // Back to the mouth view, which comes to the front with the focus and
    // shows the main window behind itself.
    Q_EMIT closing();
    Navigator::windowClosed(this);
}
