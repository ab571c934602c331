/*
 * Runs the window that exports the open patient's scores to a text file, with its controls laid
 * out in a table. The constructor creates the controls, fetches them by name into members,
 * connects them and only then sets their starting state. From there the box handlers drive
 * everything: a checked box locks the other side's frame, and that lock later tells
 * Cmdexport_Click and Options which kind of export is wanted. A press of Export validates the
 * boxes, asks for a path, writes and closes.
 */
#include "export/qt/frmexport.h"
#include "kit/AppFolders.h"

#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/SafeFile.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using WindowKit::tw;

namespace {
// Shared by the two refusals and by the message about a failed write.
const QString kErrorTitle = QStringLiteral("Quorvatex Professional Export Error");

using ControlKit::Kind;

// The window's size, and the side of its picture, in twips.
constexpr int kWidthTwips = 5880;
// The lowest control is the picture, ending at 3060 + 600 = 3660, which leaves 270 twips below it.
// A further row has to raise this height.
constexpr int kHeightTwips = 3930;
// A third of an inch, at 1440 twips to the inch, or 32 pixels at 96 dots per inch. It fits the 600
// twip label Image1 with 120 to spare.
constexpr int kPictureTwips = 480;

// The frames the option boxes stand in.
constexpr const char* kPerio = "Perioframe";
// Has to be the same text as the name of the frame's own row in kControls, as must kPerio, because
// the boxes refer to their frame by it.
constexpr const char* kSialo = "Sialoframe";

// The window's controls (twips): the two frames of options, each box a row
// below the one before, then the picture and the buttons.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmexport", .title = "Quorvatex Professional - Export", .width = kWidthTwips, .height = kHeightTwips};
// The names are keys: the constructor, wireBoxes and wireButtons look the controls up by these
// strings, so a renamed row must be renamed there as well. Positions of boxes count from their
// frame, which is why both sides start at 240, 360. Rows are 390 apart and 300 high, so a seventh
// perio box would start at 2700 and run past the frame's height of 2760.
const ControlKit::Control kControls[] = {
    {.name = "Perioframe", .kind = Kind::Frame, .at = {120, 120, 2655, 2760}, .caption = "Perio Export Options"},
    {.name = "Sialoframe", .kind = Kind::Frame, .at = {3000, 120, 2655, 2760}, .caption = "Sialo Export Options"},
    // Perio side: information, layout, conversions, then the two score kinds.
    {.name = "ChkPerioinfo", .kind = Kind::Check, .at = {240, 360, 2280, 300}, .caption = "Patient Information", .tip = "Click to Export Patient Info", .in = kPerio},
    {.name = "ChkPeriocomma", .kind = Kind::Check, .at = {240, 750, 2280, 300}, .caption = "Comma Delineated", .tip = "Click to Comma Delineate", .in = kPerio},
    {.name = "ChkPeriouL", .kind = Kind::Check, .at = {240, 1140, 2280, 300}, .caption = "Volume in \u00b5L's", .tip = "Click to Export uL", .in = kPerio},
    {.name = "ChkPerioum", .kind = Kind::Check, .at = {240, 1530, 2280, 300}, .caption = "Thickness in \u00b5m's", .tip = "Click to Export um", .in = kPerio},
    {.name = "ChkActual", .kind = Kind::Check, .at = {240, 1920, 2280, 300}, .caption = "Actual Scores", .tip = "Click to Export Actual Scores", .in = kPerio},
    {.name = "ChkAverage", .kind = Kind::Check, .at = {240, 2310, 2280, 300}, .caption = "Average Scores", .tip = "Click to Export Average Scores", .in = kPerio},
    // Sialo side: the same options and the one score kind.
    {.name = "ChkSialoinfo", .kind = Kind::Check, .at = {240, 360, 2280, 300}, .caption = "Patient Information", .tip = "Click to Export Patient Info", .in = kSialo},
    {.name = "ChkSialocomma", .kind = Kind::Check, .at = {240, 750, 2280, 300}, .caption = "Comma Delineated", .tip = "Click to Comma Delineate", .in = kSialo},
    {.name = "ChkSialoul", .kind = Kind::Check, .at = {240, 1140, 2280, 300}, .caption = "Volume in \u00b5L's", .tip = "Click to Export uL", .in = kSialo},
    {.name = "ChkSialoum", .kind = Kind::Check, .at = {240, 1530, 2280, 300}, .caption = "Thickness  in \u00b5m's", .tip = "Click to Export um", .in = kSialo},
    {.name = "ChkSialo", .kind = Kind::Check, .at = {240, 1920, 2280, 300}, .caption = "Sialo Scores", .tip = "Click to Export Sialo Scores", .in = kSialo},
    {.name = "Image1", .kind = Kind::Label, .at = {240, 3060, 600, 600}},
    {.name = "Cmdexport", .kind = Kind::Button, .at = {1920, 3120, 1200, 435}, .caption = "Export", .tip = "Click to Begin Export"},
    {.name = "CmdCancel", .kind = Kind::Button, .at = {3240, 3120, 1200, 435}, .caption = "Cancel", .tip = "Return to Menu Without Exporting"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {4560, 3120, 1200, 435}, .caption = "Help", .tip = "Click for Export Help"},
};
// clang-format on
} // namespace

frmexport::frmexport() {
    Navigator::setKind(this, Navigator::Kind::Export);
    // Exports the open patient: goes when that patient goes.
    PatientBound::follow(this);
    WindowKit::makeWindow(this, kWindow);

    // Lives only as long as the constructor. What is needed later is kept in members, so a control
    // that is not fetched here or in the two wire methods has no pointer afterwards.
    const ControlKit::Form form(this, kControls);
    Perioframe = form.get<QGroupBox>(QStringLiteral("Perioframe"));
    Sialoframe = form.get<QGroupBox>(QStringLiteral("Sialoframe"));
    // The frames' titles are bold and the boxes in them plain, by style sheet
    // (a bold font of the frames' own would draw their titles smaller).
    setStyleSheet(QStringLiteral("QGroupBox#Perioframe, QGroupBox#Sialoframe { font-weight: bold; }"));
    Image1 = form.get<QLabel>(QStringLiteral("Image1"));
    Image1->setPixmap(
        style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(tw(kPictureTwips), tw(kPictureTwips)));
    // The order matters: Form_Load below uses the box pointers that this call stores.
    wireBoxes(form);
    wireButtons(form);

    Form_Load();
    WindowKit::centre(this, Navigator::mainWindow());
}

// Fills the eleven box members from one table, each row tying a member, a control name and a
// handler together. A box missing from the table would leave its member unset, and Form_Load,
// ChkBox_Clear and Options use those members without a test.
void frmexport::wireBoxes(const ControlKit::Form& form) {
    using F = frmexport;
    const struct {
        // A pointer to member rather than an address, so the table does not depend on an object;
        // this->*b.box picks the field in this window.
        QCheckBox* F::*box;
        const char* name;
        void (F::*handler)();
    } boxes[] = {
        {&F::ChkPerioinfo, "ChkPerioinfo", &F::ChkPerioinfo_Click},
        {&F::ChkPeriocomma, "ChkPeriocomma", &F::ChkPeriocomma_Click},
        {&F::ChkPeriouL, "ChkPeriouL", &F::ChkPeriouL_Click},
        {&F::ChkPerioum, "ChkPerioum", &F::ChkPerioum_Click},
        {&F::ChkActual, "ChkActual", &F::ChkActual_Click},
        {&F::ChkAverage, "ChkAverage", &F::ChkAverage_Click},
        {&F::ChkSialoinfo, "ChkSialoinfo", &F::ChkSialoinfo_Click},
        {&F::ChkSialocomma, "ChkSialocomma", &F::ChkSialocomma_Click},
        {&F::ChkSialoul, "ChkSialoul", &F::ChkSialoul_Click},
        {&F::ChkSialoum, "ChkSialoum", &F::ChkSialoum_Click},
        {&F::ChkSialo, "ChkSialo", &F::ChkSialo_Click},
    };
    for (const auto& b : boxes) {
        QCheckBox* box = form.get<QCheckBox>(QLatin1String(b.name));
        this->*b.box = box;
        // The box states its own weight, so its caption does not depend on the bold of the frame
        // around it.
        box->setStyleSheet(QStringLiteral("font-weight: normal;"));
        // Like the click of a classic check box, the rule runs whenever the
        // value changes, also when another rule sets it.
        connect(box, &QCheckBox::toggled, this, b.handler);
    }
}

// The buttons carry no rules between them, so each is fetched and connected directly. The default
// and cancel buttons are declared here because both pointers must be set first.
void frmexport::wireButtons(const ControlKit::Form& form) {
    Cmdexport = form.get<QPushButton>(QStringLiteral("Cmdexport"));
    CmdCancel = form.get<QPushButton>(QStringLiteral("CmdCancel"));
    cmdHelp = form.get<QPushButton>(QStringLiteral("cmdHelp"));
    connect(Cmdexport, &QPushButton::clicked, this, &frmexport::Cmdexport_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmexport::CmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmexport::cmdHelp_Click);
    Cmdexport->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = Cmdexport, .cancelButton = CmdCancel});
}

// Disables the volume and thickness boxes of a side that has no calibration. Disabling emits no
// toggled, so none of the side rules run while the window is being built.
void frmexport::Form_Load() {
    const CalibrationState& c = State().Calibration;
    ChkPeriouL->setEnabled(c.PerioCalibrated);
    ChkPerioum->setEnabled(c.PerioCalibrated);
    ChkSialoul->setEnabled(c.SialoCalibrated);
    ChkSialoum->setEnabled(c.SialoCalibrated);
}

// Switches the side named by OType, which callers give as the opposite of the side clicked. OFF
// always locks it; ON opens it only if the clicked side has nothing checked. Unknown text in
// either argument is ignored.
void frmexport::ChkBox_Clear(const QString& OType, const QString& Clear) {
    const bool perio = OType == QLatin1String("PERIO");
    if (!perio && OType != QLatin1String("SIALO"))
        return;
    QGroupBox* frame = perio ? Perioframe : Sialoframe;
    const QList<QCheckBox*> side =
        perio ? QList<QCheckBox*>{ChkPerioinfo, ChkPeriocomma, ChkPeriouL, ChkPerioum, ChkActual, ChkAverage}
              : QList<QCheckBox*>{ChkSialoinfo, ChkSialocomma, ChkSialoul, ChkSialoum, ChkSialo};
    if (Clear == QLatin1String("OFF")) {
        // Options and Cmdexport_Click read the frame's state to learn the chosen side, so
        // disabling the boxes alone would not be enough.
        frame->setEnabled(false);
        for (QCheckBox* box : side)
            box->setEnabled(false);
        return;
    }
    if (Clear != QLatin1String("ON"))
        return;
    // The side that was clicked is the other one; it must be all unchecked.
    const QList<QCheckBox*> other =
        perio ? QList<QCheckBox*>{ChkSialoinfo, ChkSialocomma, ChkSialoul, ChkSialoum, ChkSialo}
              : QList<QCheckBox*>{ChkPerioinfo, ChkPeriocomma, ChkPeriouL, ChkPerioum, ChkActual, ChkAverage};
    // For example, with ChkSialocomma and ChkSialo checked, unchecking ChkSialo asks for the perio
    // side to be opened, but ChkSialocomma is found here and the perio side stays locked.
    for (QCheckBox* box : other)
        if (box->isChecked())
            return;
    // Read anew from the state at each opening, and for the side being opened, so an uncalibrated
    // side comes back with its two conversion boxes still disabled.
    const bool calibrated = perio ? State().Calibration.PerioCalibrated : State().Calibration.SialoCalibrated;
    frame->setEnabled(true);
    if (perio) {
        for (QCheckBox* box : {ChkPerioinfo, ChkPeriocomma, ChkActual, ChkAverage})
            box->setEnabled(true);
        ChkPeriouL->setEnabled(calibrated);
        ChkPerioum->setEnabled(calibrated);
    } else {
        for (QCheckBox* box : {ChkSialoinfo, ChkSialocomma, ChkSialo})
            box->setEnabled(true);
        ChkSialoul->setEnabled(calibrated);
        ChkSialoum->setEnabled(calibrated);
    }
}

// Only the clicked box is looked at here. Whether other perio boxes are still checked matters just
// for ON, and ChkBox_Clear finds that out itself.
void frmexport::perioBoxClicked(QCheckBox* box) {
    ChkBox_Clear(QStringLiteral("SIALO"), box->isChecked() ? QStringLiteral("OFF") : QStringLiteral("ON"));
}

// The counterpart for the sialo side. As every box change comes through one of these two, checked
// boxes never stand on both sides at once.
void frmexport::sialoBoxClicked(QCheckBox* box) {
    ChkBox_Clear(QStringLiteral("PERIO"), box->isChecked() ? QStringLiteral("OFF") : QStringLiteral("ON"));
}

// Information, volume and thickness need the sialo scores: checking one
// checks them, unchecking the last of the three unchecks them.
void frmexport::sialoOptionClicked(QCheckBox* box) {
    sialoBoxClicked(box);
    // With ChkSialoinfo and ChkSialoul checked, unchecking ChkSialoinfo leaves ChkSialo alone
    // because ChkSialoul still needs it; unchecking ChkSialoul then clears it. Each setChecked
    // that changes the value runs ChkSialo_Click, which settles the perio side again.
    if (box->isChecked())
        ChkSialo->setChecked(true);
    else if (!ChkSialoinfo->isChecked() && !ChkSialoul->isChecked() && !ChkSialoum->isChecked())
        ChkSialo->setChecked(false);
}

// These four obey only the lock between the sides. toggled's argument is dropped, as the handlers
// take none, so each passes its box along to be read.
void frmexport::ChkPerioinfo_Click() { perioBoxClicked(ChkPerioinfo); }
void frmexport::ChkPeriocomma_Click() { perioBoxClicked(ChkPeriocomma); }
void frmexport::ChkPeriouL_Click() { perioBoxClicked(ChkPeriouL); }
void frmexport::ChkPerioum_Click() { perioBoxClicked(ChkPerioum); }

void frmexport::ChkActual_Click() {
    perioBoxClicked(ChkActual);
    // The lock between the sides is settled first; this part deals with the pair inside the perio
    // side. Checking ChkActual shuts ChkAverage, and unchecking it gives ChkAverage back.
    if (ChkActual->isChecked()) {
        ChkAverage->setChecked(false);
        ChkAverage->setEnabled(false);
    } else {
        ChkAverage->setEnabled(true);
    }
}

// Must stay the mirror of ChkActual_Click: Options reports only average, so both boxes checked at
// once would export as average.
void frmexport::ChkAverage_Click() {
    perioBoxClicked(ChkAverage);
    if (ChkAverage->isChecked()) {
        ChkActual->setChecked(false);
        ChkActual->setEnabled(false);
    } else {
        ChkActual->setEnabled(true);
    }
}

void frmexport::ChkSialoinfo_Click() { sialoOptionClicked(ChkSialoinfo); }
void frmexport::ChkSialocomma_Click() { sialoBoxClicked(ChkSialocomma); }
void frmexport::ChkSialoul_Click() { sialoOptionClicked(ChkSialoul); }
void frmexport::ChkSialoum_Click() { sialoOptionClicked(ChkSialoum); }
// Lets the user uncheck the scores while an option that needs them is still checked;
// Cmdexport_Click checks them again before the export.
void frmexport::ChkSialo_Click() { sialoBoxClicked(ChkSialo); }

// Turns the boxes into the options for ExportBytes. ChkSialo has no field because choosing the
// sialo paper already implies its scores, and average keeps its default there.
ExportOptions frmexport::Options() const {
    ExportOptions o;
    if (Sialoframe->isEnabled()) {
        o.paper = Paper::Sialo;
        o.patientInfo = ChkSialoinfo->isChecked();
        o.comma = ChkSialocomma->isChecked();
        o.volume = ChkSialoul->isChecked();
        o.thickness = ChkSialoum->isChecked();
    } else {
        o.paper = Paper::Perio;
        o.patientInfo = ChkPerioinfo->isChecked();
        o.comma = ChkPeriocomma->isChecked();
        o.volume = ChkPeriouL->isChecked();
        o.thickness = ChkPerioum->isChecked();
        o.average = ChkAverage->isChecked();
    }
    return o;
}

// One of the two refusals: shown with the main window out of the way, then
// the window stays open with the focus on the box to look at.
void frmexport::refuse(const QString& text, QCheckBox* focus) {
    Navigator::hideMain();
    platform::tell(text, kErrorTitle, platform::Icon::Information);
    Navigator::showMainBehind();
    Navigator::focus(this);
    // Comes after the window itself has been given the focus, so that the box is the last to
    // receive it.
    focus->setFocus();
}

void frmexport::Cmdexport_Click() {
    bool any = false;
    // Looks at all boxes below the window, not at a list, so a box added to the table counts here
    // without a change.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        any = any || box->isChecked();
    if (!any) {
        refuse(QStringLiteral("Must Export Something!\rPlease Select an Export Option."), ChkPerioinfo);
        return;
    }
    // A checked sialo box has disabled this frame, so the test concerns perio exports alone. Comma
    // and patient information without a score kind end here.
    if (Perioframe->isEnabled() && !ChkActual->isChecked() && !ChkAverage->isChecked()) {
        refuse(QStringLiteral("Must Select A Quorvatex Score Type!"), ChkActual);
        return;
    }
    if (Sialoframe->isEnabled() && !ChkSialo->isChecked())
        ChkSialo->setChecked(true);

    // Set after the refusals, which leave the flag as it was; it becomes true only when the save
    // dialog returns no path.
    bCancel = false;
    // The dialog starts in the folder only when it is there.
    PrepareExportDir(State());
    CommonDialog1.initialDir = State().ExportDir;
    CommonDialog1.defaultExt = QStringLiteral("txt");
    CommonDialog1.fileName = State().PatientFileTitle;
    CommonDialog1.filter = QStringLiteral("Export Files (*.txt)|*.txt");
    // The user confirms a replacement in the dialog, because nothing later in this method asks.
    CommonDialog1.overwritePrompt = true;
    CommonDialog1.hideReadOnly = true;
    const std::optional<QString> chosen = platform::ui().saveFile(CommonDialog1);
    // No path means the dialog was dismissed. That ends the whole window, not just the dialog, and
    // no file is written.
    if (!chosen) {
        bCancel = true;
        close();
        return;
    }
    // The options are read from the boxes inside this call, so it has to come before close. The
    // window closes whether or not the write succeeded.
    write(*chosen);
    close();
}

// Writes the file whole or not at all; a failure is reported with the
// system's reason, and an earlier file of that name stays as it was.
void frmexport::write(const QString& path) {
    QString error;
    // ExportBytes finishes before WriteFileAtomically is entered, and error is used only when that
    // call reports failure.
    if (WriteFileAtomically(path, ExportBytes(State(), Options()), &error))
        return;
    platform::tell(QStringLiteral("The export file \"") + path + QStringLiteral("\" could not be written:\r\n") +
                       error + QStringLiteral("\r\nNothing was exported."),
                   kErrorTitle, platform::Icon::Exclamation);
}

// Leaves without writing; the clean-up is in closeEvent, which close triggers.
void frmexport::CmdCancel_Click() { close(); }

void frmexport::cmdHelp_Click() { OpenHelp(QStringLiteral("017.htm")); }

// Common end of every way out of the window. The help flag in the shared state is cleared before
// Navigator hears of the closing, so whatever it does next finds the flag false.
void frmexport::closeEvent(QCloseEvent* event) {
    State().HelpFromSubWindow = false;
    event->accept();
    Navigator::windowClosed(this);
}
