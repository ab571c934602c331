/*
 * Runs the dialog in which the user picks one of two paper types and opens the standard curve
 * window for it. The two check boxes act as an either-or choice: paperClicked lets one be ticked
 * at a time and enables the calibrate button only while one is. Cmdcal_Click passes the choice to
 * frmCurve and connects that window's calibrationSaved signal to markSaved. From then on saved_
 * turns the cancel button from closing the dialog into ending the program, and ending_ tells
 * closeEvent that the whole program is going down.
 */
#include "calibration/qt/frmCalibrate.h"

#include "calibration/CalibrationTexts.h"
#include "calibration/qt/frmCurve.h"
#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"
#include "patient/PatientCommands.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

using namespace platform;


namespace {
using ControlKit::Face;
using ControlKit::Kind;

// The dialog's controls (twips), in the order they are made.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmCalibrate", .title = "Quorvatex Professional Calibration", .width = 6915, .height = 4380};
// Controls with .in are placed from the corner of their frame, the others from the corner of the
// window. The last button ends at 5340 + 1455 = 6795, the same right edge as the frames (2040 +
// 4755), which leaves 120 of the window's 6915 as margin. The constructor and wireButtons look
// controls up by these names, so a rename has to be made in both places.
const ControlKit::Control kControls[] = {
    {.name = "Image1", .kind = Kind::Cell, .at = {120, 120, 1800, 3480}},
    {.name = "fra_paper", .kind = Kind::Frame, .at = {2040, 120, 4755, 1095}, .caption = "Calibrate for:"},
    {.name = "ChkPeriocal", .kind = Kind::Check, .at = {240, 315, 4200, 315}, .caption = "Crevicore/Gingistrip", .tip = "Calibrate for Perio", .in = "fra_paper"},
    {.name = "ChkSialo", .kind = Kind::Check, .at = {240, 675, 4200, 315}, .caption = "Salistrip", .tip = "Calibrate for Sialo", .in = "fra_paper"},
    {.name = "fra_frame", .kind = Kind::Frame, .at = {2040, 1335, 4755, 2265}, .caption = "Notice", .face = Face{0, true}},
    {.name = "lbl_notice", .kind = Kind::Label, .at = {180, 330, 4395, 1815}, .in = "fra_frame", .face = Face{0, false}, .align = Qt::AlignLeft | Qt::AlignTop},
    {.name = "Cmdcal", .kind = Kind::Button, .at = {2040, 3780, 1455, 465}, .caption = "Calibrate", .tip = "Begin Calibration"},
    {.name = "Cmdcancel", .kind = Kind::Button, .at = {3690, 3780, 1455, 465}, .caption = "Cancel", .tip = "Return to Menu"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {5340, 3780, 1455, 465}, .caption = "Help", .tip = "Show Calibration Help"},
};
// clang-format on

// The illustration at the left: a collection strip taking up a drop.
QPixmap Illustration(int width, int height) {
    // Every measure is a share of the given size, so the picture keeps its layout at any size. For
    // 100 by 200 the strip starts at x 35, y 60 and is 30 by 124, its coloured head is 31 high,
    // and the drop runs from y 12 to about 35, clear of the strip.
    QPixmap picture(width, height);
    picture.fill(QColor(224, 236, 248));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF strip(width * 0.35, height * 0.30, width * 0.30, height * 0.62);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(strip);
    p.setBrush(QColor(255, 230, 150));
    p.drawRect(QRectF(strip.left(), strip.top(), strip.width(), strip.height() * 0.25));
    QPainterPath drop;
    const double cx = width * 0.5;
    const double top = height * 0.06;
    const double r = width * 0.09;
    drop.moveTo(cx, top);
    drop.cubicTo(cx + r * 0.4, top + r, cx + r, top + r * 1.6, cx, top + r * 2.6);
    // The second curve mirrors the first and ends at the starting point, which closes the outline
    // for filling.
    drop.cubicTo(cx - r, top + r * 1.6, cx - r * 0.4, top + r, cx, top);
    p.setBrush(QColor(60, 120, 220));
    p.setPen(Qt::NoPen);
    p.drawPath(drop);
    return picture;
}
} // namespace

frmCalibrate::frmCalibrate() {
    Navigator::setKind(this, Navigator::Kind::Calibrate);
    WindowKit::makeWindow(this, kWindow);

    const ControlKit::Form form(this, kControls);
    Image1 = form.get<QLabel>(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // The picture is drawn at the size of its label, so the scaling set above has little to
    // stretch.
    const QSize picture = form.rect(QStringLiteral("Image1")).size();
    Image1->setPixmap(Illustration(picture.width(), picture.height()));
    fra_paper = form.get<QGroupBox>(QStringLiteral("fra_paper"));
    ChkPeriocal = form.get<QCheckBox>(QStringLiteral("ChkPeriocal"));
    ChkSialo = form.get<QCheckBox>(QStringLiteral("ChkSialo"));
    // The state, however it changed (a click, Space, a screen reader's toggle).
    connect(ChkPeriocal, &QCheckBox::toggled, this, &frmCalibrate::ChkPeriocal_Click);
    connect(ChkSialo, &QCheckBox::toggled, this, &frmCalibrate::ChkSialo_Click);
    fra_frame = form.get<QGroupBox>(QStringLiteral("fra_frame"));
    lbl_notice = form.get<QLabel>(QStringLiteral("lbl_notice"));
    lbl_notice->setWordWrap(true);
    wireButtons(form);

    // Load
    WindowKit::centre(this);
    lbl_notice->setText(
        QStringLiteral("To ensure accurate conversions to microliters, this unit needs to be calibrated.") +
        QStringLiteral("  Using the above paper types, Quorvatex Scores are obtained and used to generate a "
                       "standard curve.") +
        QStringLiteral(
            "  It is recommended that a microliter syringe, such as a Hamilton syringe containing") +
        QStringLiteral(" saliva supernatant, be used to calibrate the Quorvatex unit."));
    // Neither box is ticked yet, so there is no paper to calibrate; paperClicked enables the
    // button.
    Cmdcal->setEnabled(false);
}

void frmCalibrate::wireButtons(const ControlKit::Form& form) {
    Cmdcal = form.get<QPushButton>(QStringLiteral("Cmdcal"));
    Cmdcancel = form.get<QPushButton>(QStringLiteral("Cmdcancel"));
    cmdHelp = form.get<QPushButton>(QStringLiteral("cmdHelp"));
    // Enter leaves the dialog by default, as the calibrate button starts out disabled.
    Cmdcancel->setDefault(true);
    // Escape closes the dialog as its window frame does: it never ends the
    // program, as "Done" does once a calibration was saved.
    WindowKit::declareKeys(this, {.defaultButton = Cmdcancel, .escape = WindowKit::EscapeKey::Close});
    connect(Cmdcal, &QPushButton::clicked, this, &frmCalibrate::Cmdcal_Click);
    connect(Cmdcancel, &QPushButton::clicked, this, &frmCalibrate::Cmdcancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmCalibrate::cmdHelp_Click);
}

void frmCalibrate::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (WindowKit::activatedAnew(this, event, lostToMessage_))
        Form_Activate();
}

void frmCalibrate::Form_Activate() {
    Cmdcal->setText(QStringLiteral("Calibrate"));
}

// Ticking one box greys the other, so to change paper the user must first untick the chosen one.
// With Salistrip ticked and SialoCalibrated set, the button is enabled and reads "Recalibrate";
// unticking brings back a disabled "Calibrate".
void frmCalibrate::paperClicked(QCheckBox* chosen, QCheckBox* other, bool calibrated) {
    if (chosen->isChecked()) {
        Cmdcal->setEnabled(true);
        // Enabling or disabling a box does not toggle it, so this does not call the other box's
        // handler.
        other->setEnabled(false);
        if (calibrated)
            Cmdcal->setText(QStringLiteral("Recalibrate"));
    } else {
        Cmdcal->setEnabled(false);
        other->setEnabled(true);
        Cmdcal->setText(QStringLiteral("Calibrate"));
    }
}

void frmCalibrate::ChkPeriocal_Click() {
    paperClicked(ChkPeriocal, ChkSialo, State().Calibration.PerioCalibrated);
}

void frmCalibrate::ChkSialo_Click() {
    paperClicked(ChkSialo, ChkPeriocal, State().Calibration.SialoCalibrated);
}

void frmCalibrate::Cmdcal_Click() {
    Navigator::open<frmCurve>(this, [this](frmCurve& curve) {
        // One test is enough: the button works only while a box is ticked, and the two cannot be
        // ticked together.
        curve.prepare(ChkPeriocal->isChecked() ? Paper::Perio : Paper::Sialo);
        // The unique connection keeps one save from calling markSaved twice if the same window is
        // set up again.
        connect(&curve, &frmCurve::calibrationSaved, this, &frmCalibrate::markSaved, Qt::UniqueConnection);
    });
}

void frmCalibrate::markSaved() {
    // Nothing in this class clears the flag, so the button keeps its "Done" behaviour while the
    // dialog lives.
    saved_ = true;
    Cmdcancel->setText(QStringLiteral("Done"));
    // HelpDir is joined to the name as it stands, so it must end with a separator. A picture that
    // cannot be loaded gives an empty icon, and the button still shows its text.
    Cmdcancel->setIcon(QIcon(QPixmap(State().HelpDir + QStringLiteral("exit.bmp"))));
    Cmdcal->setText(QStringLiteral("Re-Calibrate"));
}

void frmCalibrate::Cmdcancel_Click() {
    if (!saved_) {
        close();
        return;
    }
    // The program ends so that the next start builds the lookup tables from
    // the new calibration. Unsaved readings of an open patient are offered
    // for saving first; a save that does not happen keeps the program running.
    AppState& s = State();
    // A refusal here or below leaves the dialog open with saved_ still set, so Done can be pressed
    // again.
    if (!Session().settleInput())
        return;
    if (s.PatientChanged && PatientCommands::OfferToSave(s) == PatientCommands::SaveOffer::NotSaved)
        return;
    tell(QStringLiteral("Quorvatex Professional Needs to Be Restarted!"),
         QStringLiteral("Quorvatex Professional"), Icon::Exclamation);
    // Must be set before endProgram, so that closing this dialog on the way out is not reported to
    // the Navigator as a return from it.
    ending_ = true;
    Navigator::endProgram();
}

void frmCalibrate::cmdHelp_Click() {
    OpenHelp(QStringLiteral("011.htm"));
}


void frmCalibrate::closeEvent(QCloseEvent* event) {
    // The base class goes first because it may refuse the close; only an accepted one is passed on
    // to the Navigator.
    QDialog::closeEvent(event);
    if (!event->isAccepted() || ending_)
        return;
    Navigator::windowClosed(this);
}
