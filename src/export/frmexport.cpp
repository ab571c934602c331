/*
 * Builds the window that exports the open patient's perio or sialo scores to a text file, and
 * keeps its choices consistent. Each box's handler goes through ChkBox_Clear, which locks the
 * opposite side while a box is checked. The enabled state of the two frames is therefore the
 * record of which side is chosen: Cmdexport_Click tests it and Options reads it. Cmdexport_Click
 * completes or refuses the choice, asks for a path, lets write produce the file and closes the
 * window.
 */
#include "export/frmexport.h"
#include "app/AppFolders.h"

#include "app/AppState.h"
#include "app/SafeFile.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "help/qt/HelpRule.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using WindowKit::tw;
using WindowKit::twRect;

namespace {
const QString kErrorTitle = QStringLiteral("Quorvatex Professional Export Error");
// Both frames share this width: the left one ends at 120 + 2655 = 2775 and the right one starts at
// 3000, which leaves 225 twips between them.
constexpr int kFrameWidth = 2655;
constexpr int kBoxLeft = 240;
constexpr int kBoxWidth = 2280;
constexpr int kBoxHeight = 300;
// Top of row 0 inside a frame. Row 5, the last on the perio side, starts at 360 + 5 * 390 = 2310
// and ends at 2610, within the frame's height of 2760.
constexpr int kFirstBox = 360;
// Must stay above kBoxHeight or the rows overlap; 390 - 300 leaves a gap of 90.
constexpr int kBoxStep = 390;
} // namespace


// Every widget gets the window or one of its frames as parent, so Qt deletes them with the window
// and the member pointers are not owners.
frmexport::frmexport() {
    // Exports the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setObjectName(QStringLiteral("frmexport"));
    setWindowTitle(QStringLiteral("Quorvatex Professional - Export"));
    WindowKit::makeFixedWindow(this, 5880, 3930);

    Perioframe = new QGroupBox(QStringLiteral("Perio Export Options"), this);
    Perioframe->setObjectName(QStringLiteral("Perioframe"));
    Perioframe->setGeometry(twRect(120, 120, kFrameWidth, 2760));
    Sialoframe = new QGroupBox(QStringLiteral("Sialo Export Options"), this);
    Sialoframe->setObjectName(QStringLiteral("Sialoframe"));
    Sialoframe->setGeometry(twRect(3000, 120, kFrameWidth, 2760));
    // The selectors go by object name, so a frame renamed above loses its bold title unless this
    // text changes too.
    setStyleSheet(QStringLiteral("QGroupBox#Perioframe, QGroupBox#Sialoframe { font-weight: bold; }"));

    using F = frmexport;
    // Perio side: information, layout, conversions, then the two score kinds.
    ChkPerioinfo = makeBox(Perioframe, "ChkPerioinfo", "Patient Information", "Click to Export Patient Info", 0,
                           &F::ChkPerioinfo_Click);
    ChkPeriocomma = makeBox(Perioframe, "ChkPeriocomma", "Comma Delineated", "Click to Comma Delineate", 1,
                            &F::ChkPeriocomma_Click);
    ChkPeriouL = makeBox(Perioframe, "ChkPeriouL", "Volume in \u00b5L's", "Click to Export uL", 2, &F::ChkPeriouL_Click);
    ChkPerioum =
        makeBox(Perioframe, "ChkPerioum", "Thickness in \u00b5m's", "Click to Export um", 3, &F::ChkPerioum_Click);
    ChkActual = makeBox(Perioframe, "ChkActual", "Actual Scores", "Click to Export Actual Scores", 4,
                        &F::ChkActual_Click);
    ChkAverage = makeBox(Perioframe, "ChkAverage", "Average Scores", "Click to Export Average Scores", 5,
                         &F::ChkAverage_Click);
    // Sialo side: the same options and the one score kind.
    ChkSialoinfo = makeBox(Sialoframe, "ChkSialoinfo", "Patient Information", "Click to Export Patient Info", 0,
                           &F::ChkSialoinfo_Click);
    ChkSialocomma = makeBox(Sialoframe, "ChkSialocomma", "Comma Delineated", "Click to Comma Delineate", 1,
                            &F::ChkSialocomma_Click);
    ChkSialoul = makeBox(Sialoframe, "ChkSialoul", "Volume in \u00b5L's", "Click to Export uL", 2, &F::ChkSialoul_Click);
    ChkSialoum =
        makeBox(Sialoframe, "ChkSialoum", "Thickness  in \u00b5m's", "Click to Export um", 3, &F::ChkSialoum_Click);
    ChkSialo = makeBox(Sialoframe, "ChkSialo", "Sialo Scores", "Click to Export Sialo Scores", 4, &F::ChkSialo_Click);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twRect(240, 3060, 600, 600));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(tw(480), tw(480)));

    struct Button {
        // Address of the member that receives the button made from this row.
        QPushButton** control;
        const char* name;
        const char* caption;
        const char* tip;
        void (frmexport::*handler)();
        int left;
    };
    const Button buttons[] = {
        {&Cmdexport, "Cmdexport", "Export", "Click to Begin Export", &F::Cmdexport_Click, 1920},
        {&CmdCancel, "CmdCancel", "Cancel", "Return to Menu Without Exporting", &F::CmdCancel_Click, 3240},
        {&cmdHelp, "cmdHelp", "Help", "Click for Export Help", &F::cmdHelp_Click, 4560},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setGeometry(twRect(b.left, 3120, 1200, 435));
        connect(button, &QPushButton::clicked, this, b.handler);
        *b.control = button;
    }
    Cmdexport->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = Cmdexport, .cancelButton = CmdCancel});

    // Has to come after the makeBox calls, since it uses the box pointers they return.
    Form_Load();
    WindowKit::centre(this, Navigator::mainWindow());
}

QCheckBox* frmexport::makeBox(QGroupBox* frame, const char* name, const char* caption, const char* tip, int row,
                              void (frmexport::*handler)()) {
    // The caption is read as UTF-8 because two captions on each side hold the micro sign, which
    // takes two bytes there; names and tips are plain ASCII.
    auto* box = new QCheckBox(QString::fromUtf8(caption), frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    box->setGeometry(twRect(kBoxLeft, kFirstBox + row * kBoxStep, kBoxWidth, kBoxHeight));
    box->setStyleSheet(QStringLiteral("font-weight: normal;"));
    // Like the click of a classic check box, the rule runs whenever the value
    // changes, also when another rule sets it.
    connect(box, &QCheckBox::toggled, this, handler);
    return box;
}

// Volume and thickness can be chosen only on a calibrated side. This sets the starting state, and
// ChkBox_Clear repeats the test whenever it opens a side again, so a change to the rule belongs in
// both.
void frmexport::Form_Load() {
    const CalibrationState& c = State().Calibration;
    ChkPeriouL->setEnabled(c.PerioCalibrated);
    ChkPerioum->setEnabled(c.PerioCalibrated);
    ChkSialoul->setEnabled(c.SialoCalibrated);
    ChkSialoum->setEnabled(c.SialoCalibrated);
}

// OType names the side to switch, not the side that was clicked; Clear is OFF to lock it or ON to
// open it. Any other text in either argument changes nothing.
void frmexport::ChkBox_Clear(const QString& OType, const QString& Clear) {
    const bool perio = OType == QLatin1String("PERIO");
    if (!perio && OType != QLatin1String("SIALO"))
        return;
    QGroupBox* frame = perio ? Perioframe : Sialoframe;
    const QList<QCheckBox*> side =
        perio ? QList<QCheckBox*>{ChkPerioinfo, ChkPeriocomma, ChkPeriouL, ChkPerioum, ChkActual, ChkAverage}
              : QList<QCheckBox*>{ChkSialoinfo, ChkSialocomma, ChkSialoul, ChkSialoum, ChkSialo};
    if (Clear == QLatin1String("OFF")) {
        frame->setEnabled(false);
        // Qt keeps a box that was disabled by itself disabled when its frame is enabled again,
        // which is why the ON branch has to enable the boxes one by one.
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
    // One box still checked on the clicked side keeps this side locked. With ChkPerioinfo and
    // ChkActual checked, unchecking ChkPerioinfo stops here at ChkActual; unchecking ChkActual as
    // well gets past the loop and opens the sialo side.
    for (QCheckBox* box : other)
        if (box->isChecked())
            return;
    const bool calibrated = perio ? State().Calibration.PerioCalibrated : State().Calibration.SialoCalibrated;
    frame->setEnabled(true);
    if (perio) {
        // ChkActual and ChkAverage can both be opened because a locked perio side has nothing
        // checked, so neither excludes the other at this point.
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

// The box already holds its new value when toggled arrives. Checking it locks the sialo side at
// once, while unchecking it only asks for the sialo side to be opened.
void frmexport::perioBoxClicked(QCheckBox* box) {
    ChkBox_Clear(QStringLiteral("SIALO"), box->isChecked() ? QStringLiteral("OFF") : QStringLiteral("ON"));
}

void frmexport::sialoBoxClicked(QCheckBox* box) {
    ChkBox_Clear(QStringLiteral("PERIO"), box->isChecked() ? QStringLiteral("OFF") : QStringLiteral("ON"));
}

// Information, volume and thickness need the sialo scores: checking one
// checks them, unchecking the last of the three unchecks them.
void frmexport::sialoOptionClicked(QCheckBox* box) {
    // Runs before ChkSialo is touched. When the last option is unchecked, ChkSialo is still
    // checked here and the perio side stays locked; the setChecked(false) below then fires
    // ChkSialo_Click, which opens it unless ChkSialocomma is checked.
    sialoBoxClicked(box);
    if (box->isChecked())
        ChkSialo->setChecked(true);
    else if (!ChkSialoinfo->isChecked() && !ChkSialoul->isChecked() && !ChkSialoum->isChecked())
        ChkSialo->setChecked(false);
}

void frmexport::ChkPerioinfo_Click() { perioBoxClicked(ChkPerioinfo); }
void frmexport::ChkPeriocomma_Click() { perioBoxClicked(ChkPeriocomma); }
void frmexport::ChkPeriouL_Click() { perioBoxClicked(ChkPeriouL); }
void frmexport::ChkPerioum_Click() { perioBoxClicked(ChkPerioum); }

// Actual and average scores exclude each other: the checked one keeps the other unchecked and
// disabled until it is unchecked itself. ChkAverage_Click is the mirror image, so change them
// together.
void frmexport::ChkActual_Click() {
    perioBoxClicked(ChkActual);
    if (ChkActual->isChecked()) {
        // Emits toggled only if ChkAverage was checked, so the two handlers cannot call each other
        // without end.
        ChkAverage->setChecked(false);
        ChkAverage->setEnabled(false);
    } else {
        ChkAverage->setEnabled(true);
    }
}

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
// The comma option does not bring the scores with it as its neighbours do; Cmdexport_Click adds
// them if it is the only box checked.
void frmexport::ChkSialocomma_Click() { sialoBoxClicked(ChkSialocomma); }
void frmexport::ChkSialoul_Click() { sialoOptionClicked(ChkSialoul); }
void frmexport::ChkSialoum_Click() { sialoOptionClicked(ChkSialoum); }
void frmexport::ChkSialo_Click() { sialoBoxClicked(ChkSialo); }

ExportOptions frmexport::Options() const {
    ExportOptions o;
    // Both frames are enabled only while no box is checked, and Cmdexport_Click refuses that case
    // before the options are read, so this test tells the sides apart.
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
        // No field is filled from ChkActual: average being false stands for actual scores, as
        // Cmdexport_Click lets a perio export through only with one of the two checked.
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
    focus->setFocus();
}

void frmexport::Cmdexport_Click() {
    bool any = false;
    // findChildren searches the whole tree below the window, so it reaches the boxes although
    // their parents are the frames.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        any = any || box->isChecked();
    if (!any) {
        refuse(QStringLiteral("Must Export Something!\rPlease Select an Export Option."), ChkPerioinfo);
        return;
    }
    // Catches a perio choice without scores, such as ChkPeriocomma alone. ChkActual can take the
    // focus then, because it is disabled on this side only while ChkAverage is checked.
    if (Perioframe->isEnabled() && !ChkActual->isChecked() && !ChkAverage->isChecked()) {
        refuse(QStringLiteral("Must Select A Quorvatex Score Type!"), ChkActual);
        return;
    }
    // The sialo side has one score kind, so it is filled in rather than asked for, also when the
    // user unchecked it by hand and left an option checked.
    if (Sialoframe->isEnabled() && !ChkSialo->isChecked())
        ChkSialo->setChecked(true);

    bCancel = false;
    // The dialog starts in the folder only when it is there.
    PrepareExportDir(State());
    CommonDialog1.initialDir = State().ExportDir;
    CommonDialog1.defaultExt = QStringLiteral("txt");
    CommonDialog1.fileName = State().PatientFileTitle;
    CommonDialog1.filter = QStringLiteral("Export Files (*.txt)|*.txt");
    // The question about replacing a file is left to the dialog, since write asks nothing.
    CommonDialog1.overwritePrompt = true;
    CommonDialog1.hideReadOnly = true;
    const std::optional<QString> chosen = platform::ui().saveFile(CommonDialog1);
    if (!chosen) {
        bCancel = true;
        close();
        return;
    }
    // Must precede close, because write still reads the boxes through Options. It returns no
    // result, so the window closes after a failed write too, once the message has been given.
    write(*chosen);
    close();
}

// Writes the file whole or not at all; a failure is reported with the
// system's reason, and an earlier file of that name stays as it was.
void frmexport::write(const QString& path) {
    QString error;
    // The arguments are evaluated first, so the whole content exists in memory before the file is
    // touched.
    if (WriteFileAtomically(path, ExportBytes(State(), Options()), &error))
        return;
    platform::tell(QStringLiteral("The export file \"") + path + QStringLiteral("\" could not be written:\r\n") +
                       error + QStringLiteral("\r\nNothing was exported."),
                   kErrorTitle, platform::Icon::Exclamation);
}

void frmexport::CmdCancel_Click() { close(); }

void frmexport::cmdHelp_Click() { OpenHelp(QStringLiteral("017.htm")); }

// Export, Cancel and the window's own close button all end here. The event is accepted in every
// case, so nothing in this window can hold up the closing.
void frmexport::closeEvent(QCloseEvent* event) {
    State().HelpFromSubWindow = false;
    event->accept();
    Navigator::windowClosed(this);
}
