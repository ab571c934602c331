/*
 * Shows one sialo site of one visit in a small entry window and writes the typed score and its
 * colour code into the patient's SialoData. LoadSite must come first, because the other methods
 * index the record through the site and visit it keeps. Leaving the score box checks the text and
 * stores the score alone; Done repeats that step, adds the colour code, announces it with
 * siteCoded and closes. The record as it would have been written at loading is kept, so that typed
 * input can be told from a site merely opened when the patient is about to go.
 */
#include "entry/frmSaliva.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/FocusLeave.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/Pictures.h"
#include "app/qt/WindowKit.h"
#include "base/TextNumber.h"
#include "entry/SampleEntry.h"
#include "entry/ScoreBands.h"
#include "help/qt/HelpRule.h"
#include "patient/PatientSession.h"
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
using WindowKit::tw;
using WindowKit::twRect;

namespace {
// The decorative picture: a tooth under the instrument's paper strip.
class TreatmentPicture : public QWidget {
public:
    explicit TreatmentPicture(QWidget* parent) : QWidget(parent) {}

protected:
    // The strip is drawn after the tooth so that it lies on top. Its place is a fraction of the
    // widget's size (58% to 70% across, 4% to 46% down), so it keeps its position at any scale.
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
    setObjectName(QStringLiteral("frmSaliva"));
    setWindowTitle(QStringLiteral("Quorvatex Professional - Sialo"));
    WindowKit::makeFixedWindow(this, 5160, 2460);

    auto* picture = new TreatmentPicture(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(twRect(120, 180, 1200, 1500));

    auto* frame = new QGroupBox(QStringLiteral("Sialo Entry"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { font-weight: bold; }"));
    frame->setGeometry(twRect(1440, 120, 2100, 1260));
    LblSaliva_ = ControlKit::makeLabel(frame, QStringLiteral("LblSaliva"), QStringLiteral("Site "), 180, 480,
                                       900, 300);
    LblSaliva_->setFont(ControlKit::pointFont(8.25, false));
    txtsaliva_ = new QLineEdit(frame);
    txtsaliva_->setObjectName(QStringLiteral("txtsaliva"));
    txtsaliva_->setGeometry(twRect(1080, 450, 780, 345));
    leave_ = new FocusLeave(this, [this](QWidget*) { txtsaliva_LostFocus(); });
    leave_->watch(txtsaliva_);
    WindowKit::selectAllOnFocus(txtsaliva_);

    struct Button {
        const char* name;
        const char* caption;
        const char* tip;
        void (frmSaliva::*slot)();
    };
    const Button buttons[] = {
        {"cmdok", "Done", "Save Sialo Entry", &frmSaliva::cmdok_Click},
        {"cmdcancel", "Cancel", "Return Without Saving", &frmSaliva::cmdcancel_Click},
        {"cmdreset", "Clear", "Click to Clear Entry", &frmSaliva::cmdreset_Click},
        {"cmdHelp", "Help", "Click for Help", &frmSaliva::cmdHelp_Click},
    };
    // The buttons start at 180, 720, 1260 and 1800 twips. With a height of 420 the last ends at
    // 2220, inside the window's 2460; a fifth row would not fit.
    int top = 180;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    for (const auto& b : buttons) {
        auto* button =
            ControlKit::makeButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                                   QString::fromLatin1(b.tip), 3720, top, 1260, 420);
        connect(button, &QPushButton::clicked, this, b.slot);
        // Done and Cancel are recognised by their slot, not their place in the table, so rows can
        // be reordered. Both rows must stay, since ok is used without a null check below.
        if (b.slot == &frmSaliva::cmdok_Click)
            ok = button;
        if (b.slot == &frmSaliva::cmdcancel_Click)
            cancel = button;
        top += 540;
    }
    // Enter is Done, Escape is Cancel; F1 is Help.
    ok->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = ok, .cancelButton = cancel, .firstFocus = txtsaliva_});
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &frmSaliva::cmdHelp_Click);
    // Ctrl+Enter stores the site and goes on to the next one.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &frmSaliva::cmdokNext_Click);
    // The site belongs to the open patient: a score typed and not yet
    // stored is answered for before that patient goes, and the window goes
    // with the patient.
    PatientBound::follow(this);
    PatientBound::guard(this, [this] { return settleInput(); });
    WindowKit::centre(this);
}

// Builds the record without storing it. The stored record supplies the old code, which matters
// only without a score: "C" then gives "0", any other code "5". A typed 45 gives " 45" with code
// "3".
SialoRecord frmSaliva::recordToWrite() const {
    return SialoRecordWithScore(State().Patient.SialoData[site_][visit_], txtsaliva_->text().trimmed());
}

// Compares with loaded_ instead of the stored record, because leaving the box may already have
// stored the typed score. The test of site_ and visit_ comes first, so that recordToWrite never
// indexes with a number below 1.
bool frmSaliva::settleInput() {
    if (site_ < 1 || visit_ < 1 || recordToWrite() == loaded_)
        return true;
    return PatientBound::askAboutInput(
        this,
        QStringLiteral("The Sample Value for ") + SialoSiteNumberName(site_) +
            QStringLiteral(" Has Not Been Saved!\r\nDo You Wish to Save It?"),
        QStringLiteral("Quorvatex Professional - Sialo"), [this] { cmdok_Click(); },
        [this] { cmdcancel_Click(); });
}

// The order matters: recordToWrite reads site_, visit_ and the text box, so loaded_ can only be
// taken once all three are set.
void frmSaliva::LoadSite(int site, int visit) {
    site_ = site;
    visit_ = visit;
    txtsaliva_->setText(SialoSiteField(State().Patient.SialoData[site][visit]).toString());
    LblSaliva_->setText(SialoSiteNumberName(site));
    txtsaliva_->setAccessibleName(SialoSiteNumberName(site) + QStringLiteral(" score"));
    // What the box holds as loaded: anything else was typed here.
    loaded_ = recordToWrite();
}

void frmSaliva::Form_Activate() {
    txtsaliva_->setText(txtsaliva_->text().trimmed());
    txtsaliva_->setFocus(Qt::OtherFocusReason);
}

// Returns false when the score is refused, which cmdok_Click relies on to stop. An empty text
// passes and blanks the stored score.
bool frmSaliva::txtsaliva_LostFocus() {
    const QString text = txtsaliva_->text().trimmed();
    // The text is set only when trimming changed it, as setText drops the selection and the undo
    // history.
    if (text != txtsaliva_->text())
        txtsaliva_->setText(text);
    // The value is checked before the length: "250" is out of range, while "0150" has a valid
    // value but is too long.
    const EntryFault fault = CheckSialoScoreText(text);
    if (fault != EntryFault::None) {
        // The hold lasts to the end of this block, so it spans both the message and the return of
        // the focus to the box.
        const auto held = leave_->hold();
        ui().ask(SialoEntryMessage(fault));
        txtsaliva_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    AppState& s = State();
    SialoRecord& record = s.Patient.SialoData[site_][visit_];
    const SialoRecord before = record;
    // Only the score positions are replaced, "45" becoming " 45"; the colour code keeps its old
    // value until Done.
    record.replace(SialoScoreStart, SialoScoreField(text));
    if (!(record == before))
        MarkPatientChanged(s);
    return true;
}

void frmSaliva::cmdok_Click() {
    // The box is checked (and its score stored) whether or not it still has
    // the focus, so nothing refused is ever coloured.
    if (!txtsaliva_LostFocus())
        return;
    AppState& s = State();
    SialoRecord& record = s.Patient.SialoData[site_][visit_];
    // Taken after txtsaliva_LostFocus has stored the score and marked any change to it, so the
    // comparison below can only find a changed colour code.
    const SialoRecord before = record;
    record = recordToWrite();
    // The view shows the new colour only when it still shows this visit.
    Q_EMIT siteCoded(site_, visit_, StoredCode(record));
    if (!(record == before))
        MarkPatientChanged(s);
    close();
}

// A refused score leaves the window loaded, so nextWanted is not sent and the user stays on this
// site.
void frmSaliva::cmdokNext_Click() {
    cmdok_Click();
    // Stored and closed: the view opens the next site.
    if (!Navigator::isLoaded(this))
        Q_EMIT nextWanted();
}

void frmSaliva::cmdcancel_Click() {
    close();
}

// Writes to the record at once and leaves the window open. The "C" is what makes a following Done
// with an empty box code the site "0" instead of "5".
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
    Q_EMIT closing();
}

// ActivationChange arrives on losing activation as well as on gaining it; the isActiveWindow test
// keeps the box from taking the focus when the user leaves the window.
void frmSaliva::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

void frmSaliva::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Activate();
}
