#include "kit/AppFolders.h"

#include "kit/AppInfo.h"
#include "kit/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSeparator(QString dir) {
    dir = QDir::fromNativeSeparators(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace

UserFolders SystemUserFolders() {
    UserFolders user;
    // The program's own data folder (what QStandardPaths::AppDataLocation
    // gives the program), named after the title rather than after whatever
    // name the running executable gave itself, so that the program and its
    // tools share it.
    user.dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
                   AppInfo::Title;
    user.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (user.documentsDir.isEmpty())
        user.documentsDir = QDir::homePath();
    // This Qt has no state location of its own: XDG_STATE_HOME when it names
    // a folder by its full path, ~/.local/state otherwise.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    user.stateDir = state + QLatin1Char('/') + AppInfo::Title;
    return user;
}

bool IsInstalledAppFolder(const QString& dir) {
    return QFileInfo(QDir(dir).filePath(QLatin1String(InstalledMarkerName))).isFile();
}

bool MayWriteIn(const QString& dir) {
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

void SetFolders(AppState& s, const QString& executableDir, bool filesBesideProgram, const UserFolders& user) {
    SetFolders(s, executableDir);
    if (filesBesideProgram)
        return;
    s.FilesBesideProgram = false;
    s.UserDataDir = withSeparator(user.dataDir);
    const QString documents = withSeparator(user.documentsDir);
    s.PatientDir = documents + QStringLiteral("Patient Files");
    s.ExportDir = documents;
    s.ReportDir = documents + QStringLiteral("Quorvatex Reports");
    // Without a state folder of its own the user's data folder serves.
    s.RecoveryDir = withSeparator(user.stateDir.isEmpty() ? user.dataDir : user.stateDir) + QStringLiteral("Recovery/");
}

void SetFoldersForSystem(AppState& s, const QString& executableDir) {
    const bool beside = !IsInstalledAppFolder(executableDir) && MayWriteIn(executableDir);
    SetFolders(s, executableDir, beside, beside ? UserFolders{} : SystemUserFolders());
}

bool MakeOwnerOnlyDir(const QString& dir) {
    if (QFileInfo(dir).isDir())
        return true;
    if (!QDir().mkpath(dir))
        return false;
    return QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool PreparePatientDir(const AppState& s) { return s.FilesBesideProgram || MakeOwnerOnlyDir(s.PatientDir); }

bool PrepareReportDir(const AppState& s) { return MakeOwnerOnlyDir(s.ReportDir); }

bool PrepareExportDir(const AppState& s) {
    return QFileInfo(s.ExportDir).isDir() || QDir().mkpath(s.ExportDir);
}
