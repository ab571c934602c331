#include "entry/qt/frmSaliva.h"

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
#include "kit/qt/Pictures.h"
#include "kit/qt/WindowKit.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>

using namespace platform;

namespace {
using ControlKit::Face;
using ControlKit::Kind;

// Done's tip names its keys.
const char* const kDoneTip = "Save Sialo Entry (Enter; Ctrl+Enter Goes On to the Next Site)";

// The window's controls (twips).
// clang-format off
const WindowKit::Window kWindow = {.name = "frmSaliva", .title = "Quorvatex Professional - Sialo", .width = 5160, .height = 2460};
const ControlKit::Control kControls[] = {
    {.name = "Picture1", .kind = Kind::Own, .at = {120, 180, 1200, 1500}},
    {.name = "Frame1", .kind = Kind::Frame, .at = {1440, 120, 2100, 1260}, .caption = "Sialo Entry"},
    {.name = "LblSaliva", .kind = Kind::Label, .at = {180, 480, 900, 300}, .caption = "Site ", .in = "Frame1", .face = Face{8.25, false}},
    {.name = "txtsaliva", .kind = Kind::Edit, .at = {1080, 450, 780, 345}, .in = "Frame1"},
    // The visit the window stores into.
    {.name = "sitevisit", .kind = Kind::Label, .at = {180, 900, 1800, 270}, .in = "Frame1", .face = Face{8.25, false}},
    {.name = "cmdok", .kind = Kind::Button, .at = {3720, 180, 1260, 420}, .caption = "Done", .tip = kDoneTip},
    {.name = "cmdcancel", .kind = Kind::Button, .at = {3720, 720, 1260, 420}, .caption = "Cancel", .tip = "Return Without Saving"},
    {.name = "cmdreset", .kind = Kind::Button, .at = {3720, 1260, 1260, 420}, .caption = "Clear", .tip = "Click to Clear Entry"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {3720, 1800, 1260, 420}, .caption = "Help", .tip = "Click for Help"},
};
// clang-format on

// The decorative picture: a tooth under the instrument's paper strip.
class TreatmentPicture : public QWidget {
public:
    explicit TreatmentPicture(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        p.fillRect(rect(), QColor(225, 240, 255));
        p.setPen(QPen(Qt::darkGray, 1.5));
        p.setBrush(Qt::white);
        p.drawPath(Pictures::ToothOutline(w, h));
        // The collection strip held at the gum line.
        p.setPen(QPen(QColor(120, 90, 30), 1));
        p.setBrush(QColor(250, 220, 140));
        p.drawRect(QRectF(w * 0.58, h * 0.04, w * 0.12, h * 0.42));
    }
};
} // namespace

frmSaliva::frmSaliva() {
    Navigator::setKind(this, Navigator::Kind::Saliva);
    WindowKit::makeWindow(this, kWindow);

    ControlKit::Form form(this, kControls);
    form.place(new TreatmentPicture(this), QStringLiteral("Picture1"));
    form.get<QGroupBox>(QStringLiteral("Frame1"))
        ->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { font-weight: bold; }"));
    LblSaliva_ = form.get<QLabel>(QStringLiteral("LblSaliva"));
    txtsaliva_ = form.get<QLineEdit>(QStringLiteral("txtsaliva"));
    sitevisit_ = form.get<QLabel>(QStringLiteral("sitevisit"));
    leave_ = new FocusLeave(this, [this](QWidget*) { txtsaliva_LostFocus(); });
    leave_->watch(txtsaliva_);
    WindowKit::selectAllOnFocus(txtsaliva_);
    wireButtons(form);
    // The site belongs to the open patient: a score typed and not yet
    // stored is answered for before that patient goes, and the window goes
    // with the patient.
    PatientBound::follow(this);
    PatientBound::guard(this, [this] { return settleInput(); }, [this] { return keepInput(); });
    WindowKit::centre(this);
}

void frmSaliva::wireButtons(const ControlKit::Form& form) {
    auto* ok = form.get<QPushButton>(QStringLiteral("cmdok"));
    auto* cancel = form.get<QPushButton>(QStringLiteral("cmdcancel"));
    connect(ok, &QPushButton::clicked, this, &frmSaliva::cmdok_Click);
    connect(cancel, &QPushButton::clicked, this, &frmSaliva::cmdcancel_Click);
    connect(form.get<QPushButton>(QStringLiteral("cmdreset")), &QPushButton::clicked, this,
            &frmSaliva::cmdreset_Click);
    connect(form.get<QPushButton>(QStringLiteral("cmdHelp")), &QPushButton::clicked, this,
            &frmSaliva::cmdHelp_Click);
    // Enter is Done, Escape is Cancel; F1 is Help.
    ok->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = ok, .cancelButton = cancel, .firstFocus = txtsaliva_});
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &frmSaliva::cmdHelp_Click);
    // Ctrl+Enter stores the site and goes on to the next one.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &frmSaliva::cmdokNext_Click);
}

SialoRecord frmSaliva::recordToWrite() const {
    return SialoRecordWithScore(State().Patient.SialoData[site_][visit_], txtsaliva_->text().trimmed());
}

bool frmSaliva::settleInput() {
    if (site_ < 1 || visit_ < 1 || recordToWrite() == loaded_)
        return true;
    return PatientBound::askAboutInput(
        this,
        QStringLiteral("The Sample Value for ") + SialoSiteNumberName(site_) +
            QStringLiteral(" Has Not Been Saved!\r\nDo You Wish to Save It?"),
        QStringLiteral("Quorvatex Professional - Sialo"), [this] { cmdok_Click(); },
        [this] {
            putBack();
            cmdcancel_Click();
        });
}

void frmSaliva::putBack() {
    AppState& s = State();
    SialoRecord& record = s.Patient.SialoData[site_][visit_];
    if (record == asLoaded_)
        return;
    record = asLoaded_;
    MarkPatientChanged(s);
}

bool frmSaliva::keepInput() {
    if (site_ < 1 || visit_ < 1 || recordToWrite() == loaded_ ||
        CheckSialoScoreText(txtsaliva_->text().trimmed()) != EntryFault::None)
        return false;
    AppState& s = State();
    s.Patient.SialoData[site_][visit_] = recordToWrite();
    MarkPatientChanged(s);
    return true;
}

void frmSaliva::LoadSite(int site, int visit) {
    const bool again = site_ != 0;
    site_ = site;
    visit_ = visit;
    txtsaliva_->setText(SialoSiteField(State().Patient.SialoData[site][visit]).toString());
    LblSaliva_->setText(SialoSiteNumberName(site));
    sitevisit_->setText(VisitOfText(visit, State().Patient.SialoVisitCount));
    txtsaliva_->setAccessibleName(SialoSiteNumberName(site) + QStringLiteral(" score"));
    // What the box holds as loaded: anything else was typed here.
    loaded_ = recordToWrite();
    asLoaded_ = State().Patient.SialoData[site][visit];
    if (again) {
        // Going on from the site before, in the same window: the box takes
        // the score afresh, as a window just opened gives it.
        const auto held = leave_->hold();
        Form_Activate();
        txtsaliva_->selectAll();
    }
}

void frmSaliva::Form_Activate() {
    txtsaliva_->setText(txtsaliva_->text().trimmed());
    txtsaliva_->setFocus(Qt::OtherFocusReason);
}

bool frmSaliva::txtsaliva_LostFocus() {
    const QString text = txtsaliva_->text().trimmed();
    if (text != txtsaliva_->text())
        txtsaliva_->setText(text);
    const EntryFault fault = CheckSialoScoreText(text);
    if (fault != EntryFault::None) {
        const auto held = leave_->hold();
        ui().ask(SialoEntryMessage(fault));
        txtsaliva_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    AppState& s = State();
    SialoRecord& record = s.Patient.SialoData[site_][visit_];
    const SialoRecord before = record;
    record.replace(SialoScoreStart, SialoScoreField(text));
    if (!(record == before))
        MarkPatientChanged(s);
    return true;
}

void frmSaliva::cmdok_Click() {
    if (storeSite())
        close();
}

bool frmSaliva::storeSite() {
    // The box is checked (and its score stored) whether or not it still has
    // the focus, so nothing refused is ever coloured.
    if (!txtsaliva_LostFocus())
        return false;
    AppState& s = State();
    SialoRecord& record = s.Patient.SialoData[site_][visit_];
    const SialoRecord before = record;
    record = recordToWrite();
    // The view shows the new colour only when it still shows this visit.
    Q_EMIT siteCoded(site_, visit_, StoredCode(record));
    if (!(record == before))
        MarkPatientChanged(s);
    return true;
}

void frmSaliva::cmdokNext_Click() {
    if (!storeSite())
        return;
    // The view loads the next site of its route into this same window, which
    // keeps the keyboard; after the route's last site nothing was loaded: the
    // window closes and the view has the keyboard back.
    const int site = site_;
    const int visit = visit_;
    Q_EMIT nextWanted(site, visit);
    if (site_ == site && visit_ == visit)
        close();
}

void frmSaliva::cmdcancel_Click() {
    close();
}

void frmSaliva::cmdreset_Click() {
    AppState& s = State();
    txtsaliva_->clear();
    SialoRecord& record = s.Patient.SialoData[site_][visit_];
    record.replace(SialoScoreStart, QString(SialoScoreWidth, QLatin1Char(' ')));
    record.replace(SialoCodePosition, QStringLiteral("C"));
    MarkPatientChanged(s);
}

void frmSaliva::cmdHelp_Click() {
    OpenHelp(QStringLiteral("028.htm"));
}

void frmSaliva::closeEvent(QCloseEvent* event) {
    event->accept();
    // A record that is again as it was saved has nothing to save.
    Session().recheckChanged();
    Q_EMIT closing();
}

void frmSaliva::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

void frmSaliva::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Activate();
}
