#include "shell/qt/frmMain.h"

#include "calibration/CalibrationStartup.h"
#include "calibration/qt/frmCalculator.h"
#include "calibration/qt/frmCalibrate.h"
#include "charts/qt/frmChartTabs.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSialoView.h"
#include "export/qt/frmexport.h"
#include "help/qt/HelpRule.h"
#include "help/qt/frmAbout.h"
#include "kit/AppInfo.h"
#include "kit/AppState.h"
#include "kit/FileName.h"
#include "kit/PatientSession.h"
#include "kit/qt/BarKit.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientCommands.h"
#include "patient/PatientSummary.h"
#include "patient/RecoveryCopy.h"
#include "patient/WebAddress.h"
#include "patient/qt/frmNotes.h"
#include "patient/qt/frmPatient.h"
#include "patient/qt/frmSelect.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/qt/frmSplash.h"
#include "tables/qt/frmTables.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using namespace platform;
using ControlKit::Kind;
using WindowKit::tw;

namespace {
// Commands that follow the patient state; everything else is always enabled.
struct EnablingRow {
    const char* key;
    bool noPatient, patientOpen, newPatient;
};
constexpr EnablingRow kEnabling[] = {
    {"New", true, false, false},     {"Open", true, false, false},   {"Close", false, true, true},
    {"Save", false, true, true},     {"SaveAs", false, true, true},  {"Export", false, true, false},
    {"Print", false, true, true},    {"Info", false, true, true},    {"Notes", false, true, true},
    {"Perio", false, true, true},    {"Sialo", false, true, true},   {"Charts", false, true, true},
    {"Tables", false, true, true},
};

constexpr int kWidth = 5910, kHeight = 3255;
// How far the summary's text stands in from its edges (twips).
constexpr int kSummaryInset = 120;

// The window's one placed control (twips): the summary, filling the area
// between the toolbar and the status bar (where this platform's menu bar and
// bars leave it); the window's layout gives it that area.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmMain", .width = kWidth, .height = kHeight, .frame = WindowKit::Frame::TaskBar};
const ControlKit::Control kControls[] = {
    {.name = "lblSummary", .kind = Kind::Label, .at = {0, 705, 5910, 2280}, .align = Qt::AlignLeft | Qt::AlignTop},
};
// clang-format on

} // namespace


frmMain::frmMain() {
    Navigator::setKind(this, Navigator::Kind::Main);
    WindowKit::makeWindow(this, kWindow);
    setWindowTitle(AppInfo::Title);
    buildMenus();
    buildToolbar();
    // Escape never asks to end the program; the main window has no default
    // button.
    WindowKit::declareKeys(this, {.escape = WindowKit::EscapeKey::Ignore});
    buildStatusBar();
    // The middle of the window: who is open and where things stand,
    // read-only, kept up to date every second and whenever the window comes
    // back.
    summary_ = ControlKit::Form(this, kControls).get<QLabel>(QStringLiteral("lblSummary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setMargin(tw(kSummaryInset));
    summary_->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(summary_);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &frmMain::refreshSummary);
    timer->start(1000);
    refreshSummary();
    followSession();
    // A patient file dropped on the window opens as File, Open would.
    setAcceptDrops(true);
}

void frmMain::followSession() {
    PatientSession& session = Session();
    // A patient opened, made or restored: the caption names it; a patient
    // never written to a file cannot be exported yet.
    connect(&session, &PatientSession::opened, this, [this](PatientSession::Start how) {
        const bool unwritten = how == PatientSession::Start::Created ||
                               (how == PatientSession::Start::Restored && State().PatientFilePath.isEmpty());
        SetPatientCaption();
        ApplyEnabling(unwritten ? Enabling::NewPatient : Enabling::PatientOpen);
    });
    // Save As names the file: the caption follows and Export becomes
    // available; a plain Save changes neither.
    connect(&session, &PatientSession::saved, this, [this](bool newPath) {
        if (!newPath)
            return;
        SetPatientCaption();
        ApplyEnabling(Enabling::PatientOpen);
    });
    connect(&session, &PatientSession::closed, this, [this] {
        ApplyEnabling(Enabling::NoPatient);
        setWindowTitle(AppInfo::Title);
    });
    connect(&session, &PatientSession::changed, this, &frmMain::refreshSummary);
}

void frmMain::refreshSummary() {
    if (!summary_)
        return;
    const QString text = PatientSummary::Lines(State()).join(QLatin1Char('\n'));
    if (summary_->text() != text)
        summary_->setText(text);
}

void frmMain::buildMenus() {
    auto addMenu = [this](const QString& name, const QString& title,
                          std::initializer_list<WindowKit::MenuItem<frmMain>> items) {
        WindowKit::addMenu(this, menus_, name, title, items);
    };
    addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"),
            {{"New", "New", &frmMain::mnuNew_Click},
             {"Open", "&Open...", &frmMain::mnuOpen_Click},
             {"Close", "&Close", &frmMain::mnuClose_Click},
             {"-", "", nullptr},
             {"Save", "&Save", &frmMain::mnuSave_Click},
             {"SaveAs", "Save &As...", &frmMain::mnuSaveAs_Click},
             {"-", "", nullptr},
             {"Export", "&Export", &frmMain::mnuExport_Click},
             {"Print", "&Print", &frmMain::mnuPrint_Click},
             {"-", "", nullptr},
             {"Exit", "E&xit", &frmMain::mnuExit_Click}});
    addMenu(QStringLiteral("mnuPatient"), QStringLiteral("&Patient"),
            {{"Info", "&Information", &frmMain::mnuInfo_Click},
             {"Notes", "&Notes", &frmMain::mnuNotes_Click},
             {"-", "", nullptr},
             {"Perio", "&Perio Samples", &frmMain::mnuPerio_Click},
             {"Sialo", "&Sialo Samples", &frmMain::mnuSialo_Click},
             {"-", "", nullptr},
             {"Charts", "&Charts", &frmMain::mnuCharts_Click},
             {"Tables", "&Tables", &frmMain::mnuTables_Click}});
    addMenu(QStringLiteral("mnuOnLine"), QStringLiteral("&On-Line"),
            {{"Browser", "&Web Browser", &frmMain::mnuWeb_Click}});
    addMenu(QStringLiteral("mnuSystem"), QStringLiteral("&System"),
            {{"Calc", "&RezudEdev", &frmMain::mnuCalc_Click}, {"Calibrate", "&Calibrate", &frmMain::mnuCalibrate_Click}});
    addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"),
            {{"Help", "&Contents", &frmMain::mnuContents_Click},
             {"-", "", nullptr},
             {"About", "&About ", &frmMain::mnuAbout_Click}});
    // The standard shortcuts, shown in the menus beside the captions.
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"New", QKeySequence(Qt::CTRL | Qt::Key_N)},  {"Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Save", QKeySequence(Qt::CTRL | Qt::Key_S)}, {"Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Help", QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [key, keys] : shortcuts)
        menus_.value(QLatin1String(key))->setShortcut(keys);
}

void frmMain::buildToolbar() {
    QToolBar* bar = BarKit::addToolbar(this, 16, 420);
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px; margin: 0px; }"));
    bar->setContentsMargins(0, 0, 0, 0);
    BarKit::addKeys<frmMain>(
        this, bar, tools_,
        {
            {"New", "Create New Patient", "document-new", &frmMain::mnuNew_Click},
            {"Open", "Open Patient File", "document-open", &frmMain::mnuOpen_Click},
            {"Save", "Save Patient Info", "document-save", &frmMain::mnuSave_Click},
            {"Close", "Close Patient File", "process-stop", &frmMain::mnuClose_Click},
            {"Export", "Export Patient Info", "document-save-as", &frmMain::mnuExport_Click},
            {"Print", "Print Charts and Tables", "document-print", &frmMain::mnuPrint_Click},
            {"Info", "Enter/Edit Patient Info", "x-office-address-book", &frmMain::mnuInfo_Click},
            {"Notes", "Enter/Edit Patient Notes", "accessories-text-editor", &frmMain::mnuNotes_Click},
            {"Perio", "Enter/Edit Perio Samples", "qvx-tooth", &frmMain::mnuPerio_Click},
            {"Sialo", "Enter/Edit Sialo Samples", "qvx-drop", &frmMain::mnuSialo_Click},
            {"Charts", "Show Perio and Sialo Charts", "utilities-system-monitor", &frmMain::mnuCharts_Click},
            {"Tables", "Show Perio and Sialo Tables", "x-office-spreadsheet", &frmMain::mnuTables_Click},
            {"Calc", "Start RezudEdev", "accessories-calculator", &frmMain::mnuCalc_Click},
            {"Browser", "Go On-Line", "internet-web-browser", &frmMain::mnuWeb_Click},
            {"Help", "Display Help", "help-browser", &frmMain::mnuContents_Click},
            {"Exit", "Click to Exit Professional", "system-log-out", &frmMain::mnuExit_Click},
        },
        nullptr, "Print");
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = BarKit::addStatusBar(this, 270);
    BarKit::addPanel(bar, QStringLiteral("StatusPanel"), QStringLiteral("Status"), 1);
    QLabel* date = BarKit::addPanel(bar, QStringLiteral("DatePanel"), QString(), 0, true);
    QLabel* time = BarKit::addPanel(bar, QStringLiteral("TimePanel"), QString(), 0, true);
    new StatusClock(this, date, time);
}

void frmMain::setCommandEnabled(const QString& key, bool enabled) {
    if (QAction* a = menus_.value(key))
        a->setEnabled(enabled);
    if (QAction* a = tools_.value(key))
        a->setEnabled(enabled);
}

void frmMain::ApplyEnabling(Enabling set) {
    for (const EnablingRow& row : kEnabling) {
        const bool on = set == Enabling::NoPatient ? row.noPatient
                        : set == Enabling::PatientOpen ? row.patientOpen
                                                       : row.newPatient;
        setCommandEnabled(QLatin1String(row.key), on);
    }
    refreshSummary();
}

void frmMain::SetPatientCaption() {
    setWindowTitle(PatientCommands::PatientCaption(State()));
    refreshSummary();
}

int frmMain::Time_Expired(const QString& interval, const QDateTime& first, const QDateTime& second) {
    const qint64 secs = first.secsTo(second);
    if (interval == QLatin1String("s"))
        return int(secs);
    if (interval == QLatin1String("n"))
        return int(secs / 60);
    if (interval == QLatin1String("h"))
        return int(secs / 3600);
    return int(first.date().daysTo(second.date()));
}

void frmMain::Form_Load(const std::function<void()>& pump) {
    State().PatientChanged = false;
    WindowKit::centre(this);
    ApplyEnabling(Enabling::NoPatient);
    LoadCalibrations(State());
    // The splash stays up until the one-second clock has moved on by three.
    auto wholeSecond = [] {
        QDateTime t = platform::clock().now();
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    };
    const QDateTime start = wholeSecond();
    while (Time_Expired(QStringLiteral("s"), start, wholeSecond()) <= 2)
        pump();
    if (QWidget* splash = Navigator::find<frmSplash>())
        splash->close();
}

void frmMain::OfferUnsavedReadings() {
    // Readings offered back take the place of whatever is open: its typed
    // input and unsaved changes are answered for first. The caption and
    // enabling follow the session (as after Open, or, for a patient never
    // saved, as after New and Done).
    if (Recovery::Find(State()).kind == Recovery::Found::Kind::Readable && !endPatient())
        return;
    Recovery::OfferBack(State());
}

void frmMain::ShowRecoveryTrouble(const QString& text) {
    auto* panel = findChild<QLabel*>(QStringLiteral("StatusPanel"));
    if (!panel)
        return;
    panel->setText(text.isEmpty() ? QStringLiteral("Status") : text);
    panel->setToolTip(text);
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        refreshSummary();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        State().TablesFromCharts = false;
    }
    QMainWindow::changeEvent(event);
}

// --- Patient commands ------------------------------------------------------

// New and Open are offered only while no patient is open; should one be open
// all the same (or a new one be typed), it is answered for as Close would.
void frmMain::mnuNew_Click() {
    if (!endPatient())
        return;
    Navigator::open<frmPatient>(this);
}

void frmMain::mnuOpen_Click() {
    if (!endPatient())
        return;
    // Caption and enabling follow the session.
    PatientCommands::Open(State());
}

void frmMain::OpenPatientFile(const QString& path) {
    // A file that cannot be read leaves the open patient as it is.
    if (!PatientCommands::Readable(path) || !endPatient())
        return;
    PatientCommands::OpenFile(State(), path);
}

namespace {
// The one local file a drag brings, or empty; its name keeps the bytes the
// file manager gave ("M%FCller.pdf" from an older disk).
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QUrl url = data->urls().first();
    if (!url.host().isEmpty())
        return url.toLocalFile();
    return DecodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}
} // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over, so the source of the drag is not kept
    // waiting by the questions.
    QTimer::singleShot(0, this, [this, file] { OpenPatientFile(file); });
}

void frmMain::mnuSave_Click() {
    PatientCommands::Save(State());
}

void frmMain::mnuSaveAs_Click() {
    PatientCommands::SaveAs(State());
}

void frmMain::mnuClose_Click() {
    if (!endPatient())
        return;
    show();
}

bool frmMain::endPatient() {
    // Typed input not yet in the record is answered for first, so the save
    // question below knows of every change.
    if (!Session().settleInput())
        return false;
    AppState& s = State();
    if (!s.PatientOpen)
        return true;
    bool askClose = true;
    if (s.PatientChanged) {
        const auto offer = PatientCommands::OfferToSave(s);
        if (offer == PatientCommands::SaveOffer::NotSaved)
            return false;
        askClose = offer == PatientCommands::SaveOffer::Declined;
    }
    if (askClose) {
        const Answer a = ui().ask(Message{QStringLiteral("Close Current Patient?"),
                                          QStringLiteral("Quorvatex Professional Closing Patient"), Icon::Question,
                                          Buttons::YesNo, Answer::No});
        if (a == Answer::No)
            return false;
    }
    // Every window of the patient goes; the caption and enabling follow.
    Session().close();
    return true;
}

bool frmMain::confirmDiscard() {
    const bool changed = State().PatientChanged;
    const Answer a = ui().ask(Message{changed ? QStringLiteral("Some Patient Information Has Changed!\r\nAny Changes Will Be Lost - Continue?")
                                              : QStringLiteral("Are You Sure You Want to Exit?"),
                                      QStringLiteral("Quorvatex Professional Exit"),
                                      changed ? Icon::Information : Icon::Question, Buttons::YesNo, Answer::No});
    return a != Answer::No;
}

bool frmMain::offerToSaveBeforeEnd(bool askWithoutChanges) {
    if (!Session().settleInput())
        return false;
    // Unsaved changes are offered for saving first, as Close offers them:
    // saved, the program ends without another question; a save cancelled or
    // failed keeps it running; declined, the Exit question follows.
    if (State().PatientChanged) {
        const auto offer = PatientCommands::OfferToSave(State());
        if (offer == PatientCommands::SaveOffer::Saved)
            return true;
        if (offer == PatientCommands::SaveOffer::NotSaved)
            return false;
        return confirmDiscard();
    }
    return !askWithoutChanges || confirmDiscard();
}

bool frmMain::QueryEndSession() {
    if (!offerToSaveBeforeEnd(false))
        return false;
    // The user chose to end: the close that follows asks nothing more.
    if (auto* main = qobject_cast<frmMain*>(Navigator::mainWindow()))
        main->exitConfirmed_ = true;
    return true;
}

void frmMain::mnuExit_Click() {
    if (!offerToSaveBeforeEnd(true))
        return;
    exitConfirmed_ = true;
    close();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The close button asks nothing, unless readings would be lost: then it
    // offers to save them as Exit does.
    if (!exitConfirmed_ && !offerToSaveBeforeEnd(false)) {
        event->ignore();
        return;
    }
    exitConfirmed_ = true;
    event->accept();
    Form_Unload();
}

void frmMain::Form_Unload() {
    if (unloading_)
        return;
    unloading_ = true;
    WindowRegistry::instance().unloadAfter(this);
    // The program ends by the user's choice: unsaved readings were offered
    // for saving or dropped knowingly, so their copy goes.
    if (auto* keeper = Recovery::Keeper::active())
        keeper->discard();
    if (!isMinimized()) {
        const QRect g = frameGeometry();
        Settings& st = settings();
        const QString section = QStringLiteral("Settings");
        st.setValue(section, QStringLiteral("MainLeft"), QString::number(WindowKit::toTwips(g.left())));
        st.setValue(section, QStringLiteral("MainTop"), QString::number(WindowKit::toTwips(g.top())));
        st.setValue(section, QStringLiteral("MainWidth"), QString::number(WindowKit::toTwips(g.width())));
        st.setValue(section, QStringLiteral("MainHeight"), QString::number(WindowKit::toTwips(g.height())));
    }
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void frmMain::Terminate() {
    exitConfirmed_ = true;
    close();
}

// --- Window commands -------------------------------------------------------

void frmMain::mnuExport_Click() {
    Navigator::open<frmexport>(this);
}

void frmMain::mnuPrint_Click() {
    Navigator::open<frmSelect>(this);
}

void frmMain::mnuInfo_Click() {
    AppState& s = State();
    if (!s.PatientOpen) {
        tell(QStringLiteral("No Patient Selected! \r\nPlease Open or Add Patient"), QStringLiteral("Missing Patient"),
             Icon::Exclamation);
        return;
    }
    Navigator::open<frmPatient>(
        this, [&s](frmPatient& patient) { patient.prepareInformation(s.PatientFileTitle); });
    SetPatientCaption();
}

void frmMain::mnuNotes_Click() {
    Navigator::openFor<frmNotes>(this, Navigator::Main);
}

// Perio and Sialo Samples open their view on visit 1: the view paints each
// tooth or site from its colour code and sets its visit, count and date
// labels; the caption names the patient.
void frmMain::mnuPerio_Click() {
    Navigator::open<frmDataView>(this, [](frmDataView& view) { view.prepare(); });
}

void frmMain::mnuSialo_Click() {
    Navigator::open<frmSialoView>(this, [](frmSialoView& view) { view.prepare(); });
}

void frmMain::mnuCharts_Click() {
    Navigator::openFor<frmChartTabs>(this, Navigator::Main);
}

void frmMain::mnuTables_Click() {
    Navigator::open<frmTables>(this);
}

void frmMain::mnuWeb_Click() {
    const QString url = WebAddress(settings().value(QStringLiteral("Settings"), QStringLiteral("WebHost"),
                                                    QString::fromLatin1(DefaultWebHost)));
    if (!url.isEmpty())
        shell().openUrl(url);
}

void frmMain::mnuCalc_Click() {
    Navigator::open<frmCalculator>(this);
}

void frmMain::mnuCalibrate_Click() {
    hide();
    Navigator::open<frmCalibrate>(this);
}

void frmMain::mnuContents_Click() { OpenHelp(QStringLiteral("000.htm")); }

void frmMain::mnuAbout_Click() {
    Navigator::open<frmAbout>(this);
}
