#include "app/qt/Startup.h"

#include "app/AppFolders.h"
#include "app/AppInfo.h"
#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/frmSplash.h"
#include "app/qt/Navigator.h"
#include "app/qt/OutsideEnd.h"
#include "patient/RecoveryCopy.h"
#include "patient/frmMain.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QSessionManager>
#include <QThread>
#include <QTimer>

#include <cstdio>

std::unique_ptr<QLockFile> AcquireInstanceLock(const QString& appDir) {
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(appDir).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    auto lock = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("quorvatex-%1.lock").arg(QLatin1String(key))));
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
// Prints text to standard output (or standard error) and returns code.
int Print(const QString& text, int code) {
    std::fputs(text.toLocal8Bit().constData(), code == 0 ? stdout : stderr);
    std::fflush(code == 0 ? stdout : stderr);
    return code;
}
} // namespace

int RunApplication(int argc, char** argv, const ProgramHooks& hooks) {
    // --help and --version are answered before the toolkit needs a display.
    if (hooks.commandLine) {
        QStringList raw;
        for (int i = 0; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        const CommandLine early = ReadCommandLine(raw);
        if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version)
            return Print(early.text, 0);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::Title);
    // The rest of the command line, once the toolkit took its own options.
    CommandLine command;
    if (hooks.commandLine) {
        command = ReadCommandLine(QCoreApplication::arguments());
        if (command.action == CommandLine::Action::Error)
            return Print(command.text, 2);
        if (!command.file.isEmpty())
            command.file = QFileInfo(command.file).absoluteFilePath();
    }
    QApplication::setQuitOnLastWindowClosed(false);
    platform::InstallQtServices();
    if (hooks.servicesInstalled)
        hooks.servicesInstalled();

    const QString exeDir = hooks.appDir.isEmpty() ? QCoreApplication::applicationDirPath() : hooks.appDir;
    // One copy per installation and, for an installed program that keeps each
    // user's files apart, per user: the lock guards the files the program writes.
    SetFoldersForSystem(State(), exeDir);
    const auto lock = AcquireInstanceLock(State().FilesBesideProgram ? exeDir : State().UserDataDir);
    if (!lock) {
        platform::tell(QStringLiteral("Only One Instance of Quorvatex Professional\r Can Be Running At One Time!"),
                       QStringLiteral("Quorvatex Professional Initialize Error"), platform::Icon::Critical);
        return 0;
    }

    // When the desktop session ends, unsaved readings are not dropped without
    // the Exit question.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return;
        const bool allow = frmMain::QueryEndSession();
        manager.release();
        if (!allow)
            manager.cancel();
    });

    // The copy of unsaved readings, kept for as long as the program runs,
    // with the typed input too when the program is ended from outside.
    Recovery::Keeper keeper(Session());
    OutsideEnd::install();
    StartProgram(
        exeDir,
        [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        },
        &keeper);
    // A patient file named on the command line opens as File, Open opens one.
    if (!command.file.isEmpty())
        QTimer::singleShot(0, &app, [file = command.file] {
            if (auto* main = qobject_cast<frmMain*>(Navigator::mainWindow()))
                main->OpenPatientFile(file);
        });
    if (hooks.started)
        QTimer::singleShot(0, &app, hooks.started);
    return app.exec();
}
