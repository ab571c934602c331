#include "shell/qt/Startup.h"

#include "kit/AppFolders.h"
#include "kit/AppInfo.h"
#include "kit/AppState.h"
#include "kit/FileName.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/OutsideEnd.h"
#include "patient/RecoveryCopy.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/qt/ActiveWindow.h"
#include "platform/qt/QtServices.h"
#include "shell/CommandLine.h"
#include "shell/qt/InstanceChannel.h"
#include "shell/qt/frmMain.h"
#include "shell/qt/frmSplash.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSessionManager>
#include <QThread>
#include <QTimer>

#include <climits>
#include <cstdio>

#include <unistd.h>

QString InstanceKey(const QString& appDir) {
    return QLatin1String(QCryptographicHash::hash(QDir::cleanPath(appDir).toUtf8(), QCryptographicHash::Sha1)
                             .toHex()
                             .left(16));
}

std::unique_ptr<QLockFile> AcquireInstanceLock(const QString& appDir) {
    auto lock = std::make_unique<QLockFile>(
        QDir::temp().filePath(QStringLiteral("quorvatex-%1.lock").arg(InstanceKey(appDir))));
    // Never stale by age; a lock whose process is gone is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void StartProgram(const QString& executableDir, const std::function<void()>& pump, Recovery::Keeper* keeper) {
    AppState& s = State();
    SetFoldersForSystem(s, executableDir);
    Navigator::open<frmSplash>(nullptr);
    pump();
    SetColors(s);
    ClearPatientRecord(s);
    auto* main = Navigator::open<frmMain>(nullptr, [&pump](frmMain& window) { window.Form_Load(pump); });
    if (!keeper)
        return;
    main->OfferUnsavedReadings();
    keeper->onTrouble = [window = QPointer<frmMain>(main)](const QString& text) {
        if (window)
            window->ShowRecoveryTrouble(text);
    };
    keeper->start();
}

namespace {
// TakeHandedRequest, told whether the box or dialog that keeps the request
// waiting was brought to the front already (once is enough: the user may
// have gone on to another program since).
void TakeRequestWhenFree(const InstanceChannel::Request& request, bool waitingShown) {
    auto* main = qobject_cast<frmMain*>(Navigator::mainWindow());
    // While the program is starting or a box or dialog waits for an answer,
    // the request waits: a file opened under a question would pull the
    // patient away from the command that asked it.
    if (!main || QApplication::activeModalWidget() || !main->isEnabled()) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !waitingShown)
            platform::activate(modal);
        const bool shown = waitingShown || modal;
        QTimer::singleShot(250, qApp, [request, shown] { TakeRequestWhenFree(request, shown); });
        return;
    }
    // The window the user was working in comes to the front.
    QWidget* front = platform::lastActiveWindow();
    if (!front || !front->isVisible())
        front = main->isVisible() ? main : nullptr;
    if (front)
        platform::activate(front);
    if (request.file.isEmpty())
        return;
    main->OpenPatientFile(request.file);
    if (main->isVisible())
        platform::activate(main);
}
} // namespace

void TakeHandedRequest(const InstanceChannel::Request& request) { TakeRequestWhenFree(request, false); }

namespace {
// The arguments the toolkit left of argv, with file names kept as the
// bytes the system gave (QCoreApplication::arguments() loses a name that is
// not valid in the locale's encoding).
QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeFileName(QByteArray(argv[i]));
    return arguments;
}

// A file named on the command line, made absolute: the copy that runs may
// have another working folder. Text only, so that a name's undecoded bytes
// stay as they are.
QString AbsoluteFileName(const QString& file) {
    if (file.isEmpty() || file.startsWith(QLatin1Char('/')))
        return file.isEmpty() ? file : QDir::cleanPath(file);
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here))
        return QDir::cleanPath(QDir::current().absoluteFilePath(file));
    return QDir::cleanPath(DecodeFileName(QByteArray(here)) + QLatin1Char('/') + file);
}

// Hands a second start's request to the copy that runs; false when no copy
// took it.
bool HandToRunningCopy(const QString& installationKey, const QString& file) {
    return InstanceChannel::Send(InstanceChannel::SocketPath(installationKey),
                                 InstanceChannel::Request{file});
}

// Prints text to standard output (or standard error) and returns code.
int Print(const QString& text, int code) {
    std::fputs(text.toLocal8Bit().constData(), code == 0 ? stdout : stderr);
    std::fflush(code == 0 ? stdout : stderr);
    return code;
}
} // namespace

std::optional<int> AnswerBeforeToolkit(int argc, char** argv) {
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const CommandLine early = ReadCommandLine(WithoutToolkitOptions(raw));
    if (early.action == CommandLine::Action::Run)
        return std::nullopt;
    return Print(early.text, early.action == CommandLine::Action::Error ? 2 : 0);
}

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(AppInfo::Title);
    return app;
}

ProgramCommand ReadProgramCommand(int argc, char** argv) {
    const CommandLine command = ReadCommandLine(ProgramArguments(argc, argv));
    if (command.action == CommandLine::Action::Error)
        return {.file = {}, .exitCode = Print(command.text, 2)};
    return {.file = AbsoluteFileName(command.file), .exitCode = std::nullopt};
}

void InstallProgramServices() {
    QApplication::setQuitOnLastWindowClosed(false);
    platform::InstallQtServices();
}

std::unique_ptr<RunningCopy> BecomeRunningCopy(const QString& appDir, const QString& file) {
    // One copy per installation and, for an installed program that keeps each
    // user's files apart, per user: the lock guards the files the program writes.
    SetFoldersForSystem(State(), appDir);
    const QString lockedFolder = State().FilesBesideProgram ? appDir : State().UserDataDir;
    auto lock = AcquireInstanceLock(lockedFolder);
    if (!lock) {
        // The copy that runs opens the file; without one it comes to the
        // front and the user is told, as ever.
        if (HandToRunningCopy(InstanceKey(lockedFolder), file) && !file.isEmpty())
            return nullptr;
        platform::tell(QStringLiteral("Only One Instance of Quorvatex Professional\r Can Be Running At One Time!"),
                       QStringLiteral("Quorvatex Professional Initialize Error"), platform::Icon::Critical);
        return nullptr;
    }
    // Later starts hand their file to this copy.
    auto copy = std::make_unique<RunningCopy>();
    copy->lock = std::move(lock);
    copy->laterStarts = std::make_unique<InstanceChannel::Server>(TakeHandedRequest);
    copy->laterStarts->listen(InstanceChannel::SocketPath(InstanceKey(lockedFolder)));
    return copy;
}

std::unique_ptr<Recovery::Keeper> KeepUnsavedReadings(QApplication& app) {
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return;
        const bool allow = frmMain::QueryEndSession();
        manager.release();
        if (!allow)
            manager.cancel();
    });
    auto keeper = std::make_unique<Recovery::Keeper>(Session());
    OutsideEnd::install();
    return keeper;
}

void WaitWithSplash() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
}

void OpenFromCommandLine(const QString& file) {
    if (file.isEmpty())
        return;
    QTimer::singleShot(0, qApp, [file] {
        if (auto* main = qobject_cast<frmMain*>(Navigator::mainWindow()))
            main->OpenPatientFile(file);
    });
}
