/*
 * Checks which folders the program uses, portable or installed, and which permissions new and
 * replaced files and folders get. SetFolders works out the paths in an AppState from the values
 * passed to it, so made-up paths serve there; SystemUserFolders and SetFoldersForSystem ask the
 * real system instead. PreparePatientDir and WriteFileAtomically are run in temporary folders, and
 * the mode bits on disk are compared afterwards. XDG_STATE_HOME and the creation mask belong to
 * the whole process, so the tests that change them put them back at their end.
 */
#include "kit/AppFolders.h"
#include "kit/AppState.h"
#include "kit/SafeFile.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The permission bits of a file as the system keeps them.
mode_t Mode(const QString& path) {
    struct stat st {};
    // A path that cannot be looked up gives a value with bits outside 07777, which equals no real
    // mode, so a missing file cannot pass for one with mode 0.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// Makes a file with exactly the mode given. The chmod is needed because the creation mask cuts the
// mode a file is created with: under 022 a file meant to be 0664 would lose its group write bit.
// An ASSERT that fails here leaves only this helper; the calling test is marked failed but goes
// on.
void Put(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// An unreadable file gives a marker text instead of nothing, so that it differs from an empty
// file.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The user folders passed in must be ignored: /home/u turns up in no expected path. The endings
// differ by field and code that appends a name relies on them: AppDir, HelpDir, ExportDir and
// RecoveryDir end in a slash, PatientDir and ReportDir do not.
TEST(AppFolders, APortableProgramKeepsEverythingBesideItself) {
    AppState s;
    SetFolders(s, QStringLiteral("/opt/q"), true, UserFolders{QStringLiteral("/home/u/.local/share/Q"),
                                                               QStringLiteral("/home/u/Documents")});
    EXPECT_TRUE(s.FilesBesideProgram);
    EXPECT_EQ(s.AppDir, QStringLiteral("/opt/q/"));
    EXPECT_EQ(s.HelpDir, QStringLiteral("/opt/q/Help/"));
    EXPECT_EQ(s.PatientDir, QStringLiteral("/opt/q/Patient Files"));
    EXPECT_EQ(s.ExportDir, QStringLiteral("/opt/q/"));
    EXPECT_EQ(s.ReportDir, QStringLiteral("/opt/q/Reports"));
    EXPECT_EQ(s.RecoveryDir, QStringLiteral("/opt/q/Recovery/"));
    EXPECT_TRUE(s.UserDataDir.isEmpty());
}

TEST(AppFolders, AnInstalledProgramKeepsTheUsersFilesInTheUsersFolders) {
    AppState s;
    // Documents is given with a slash at its end and the other two without, so both forms must be
    // joined with exactly one slash.
    SetFolders(s, QStringLiteral("/usr/lib/quorvatex"), false,
               UserFolders{QStringLiteral("/home/u/.local/share/Quorvatex Professional"),
                           QStringLiteral("/home/u/Documents/"),
                           QStringLiteral("/home/u/.local/state/Quorvatex Professional")});
    EXPECT_FALSE(s.FilesBesideProgram);
    // The program's own files stay where they were installed.
    EXPECT_EQ(s.AppDir, QStringLiteral("/usr/lib/quorvatex/"));
    EXPECT_EQ(s.HelpDir, QStringLiteral("/usr/lib/quorvatex/Help/"));
    EXPECT_EQ(s.UserDataDir, QStringLiteral("/home/u/.local/share/Quorvatex Professional/"));
    EXPECT_EQ(s.PatientDir, QStringLiteral("/home/u/Documents/Patient Files"));
    EXPECT_EQ(s.ExportDir, QStringLiteral("/home/u/Documents/"));
    EXPECT_EQ(s.ReportDir, QStringLiteral("/home/u/Documents/Quorvatex Reports"));
    EXPECT_EQ(s.RecoveryDir, QStringLiteral("/home/u/.local/state/Quorvatex Professional/Recovery/"));

    // Back to a portable folder: nothing of the installed choice is left.
    SetFolders(s, QStringLiteral("/media/stick/q"));
    // The call with two arguments means portable. It reuses the same AppState, so UserDataDir has
    // to be cleared, not merely left unset.
    EXPECT_TRUE(s.FilesBesideProgram);
    EXPECT_TRUE(s.UserDataDir.isEmpty());
    EXPECT_EQ(s.PatientDir, QStringLiteral("/media/stick/q/Patient Files"));
    EXPECT_EQ(s.ReportDir, QStringLiteral("/media/stick/q/Reports"));
    EXPECT_EQ(s.RecoveryDir, QStringLiteral("/media/stick/q/Recovery/"));
}

// The state folder follows XDG_STATE_HOME when it names a folder by its full
// path, and is ~/.local/state otherwise.
TEST(AppFolders, TheStateFolderFollowsXdgStateHome) {
    // qgetenv gives an empty value both for a variable that is not set and for one set to nothing;
    // the flag keeps the two apart for putting it back.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    const bool had = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    struct Case {
        const char* value; // null: not set
        QString expected;
    };
    const QString home = QDir::homePath();
    const Case cases[] = {
        {nullptr, home + QStringLiteral("/.local/state/Quorvatex Professional")},
        {"/var/tmp/st", QStringLiteral("/var/tmp/st/Quorvatex Professional")},
        {"relative/st", home + QStringLiteral("/.local/state/Quorvatex Professional")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "not set");
        if (c.value)
            qputenv("XDG_STATE_HOME", c.value);
        else
            qunsetenv("XDG_STATE_HOME");
        // The variable has to be read anew at each call: a folder remembered from the first case
        // would fail the second.
        EXPECT_EQ(SystemUserFolders().stateDir, c.expected);
    }
    if (had)
        qputenv("XDG_STATE_HOME", before);
    else
        qunsetenv("XDG_STATE_HOME");
}

// SetFoldersForSystem gets only the program's folder and finds out the rest. The marker file
// outweighs a folder that can be written in, and without a marker a folder that cannot be written
// in counts as installed too.
TEST(AppFolders, TheSystemChoiceFollowsTheMarkerAndWhetherTheFolderMayBeWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString app = dir.path();
    const UserFolders user = SystemUserFolders();
    EXPECT_TRUE(user.dataDir.endsWith(QStringLiteral("/Quorvatex Professional"))) << user.dataDir.toStdString();
    EXPECT_FALSE(user.documentsDir.isEmpty());

    struct Case {
        const char* name;
        // The last case names a folder that does not exist instead of one with its write bits off,
        // so it also holds for root, whom those bits do not stop.
        QString folder;
        bool marker;
        bool beside;
    };
    const Case cases[] = {
        {"a folder of its own", app, false, true},
        {"an installed folder, even one this user may write in", app, true, false},
        {"a folder that cannot be written in", app + QStringLiteral("/not-there"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.marker)
            Put(app + QLatin1Char('/') + QLatin1String(InstalledMarkerName), "installed\n", 0644);
        AppState s;
        SetFoldersForSystem(s, c.folder);
        EXPECT_EQ(s.FilesBesideProgram, c.beside);
        EXPECT_EQ(s.AppDir, c.folder + QLatin1Char('/'));
        EXPECT_EQ(s.UserDataDir, c.beside ? QString() : user.dataDir + QLatin1Char('/'));
        EXPECT_EQ(s.PatientDir, c.beside ? c.folder + QStringLiteral("/Patient Files")
                                         : user.documentsDir + QStringLiteral("/Patient Files"));
        // The cases share one temporary folder, so a marker left behind would turn a later case in
        // that folder into an installed one. Where none was made, the call merely returns false.
        QFile::remove(app + QLatin1Char('/') + QLatin1String(InstalledMarkerName));
    }
}

// quorvatex(1) names, under FILES, every folder of the user's that an
// installed program writes in.
TEST(AppFolders, TheManualPageNamesEveryFolderOfAnInstalledProgram) {
    QFile page(QStringLiteral(QVX_SOURCE_DIR "/resources/man/quorvatex.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(page.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n.SH FILES\n"));
    ASSERT_GE(start, 0);
    // The search starts one character on, because the FILES heading itself begins with the text
    // looked for.
    const qsizetype end = text.indexOf(QStringLiteral("\n.SH "), start + 1);
    // A manual page writes a plain minus as a backslash and a minus; this turns it back so that
    // the text compares with real paths.
    const QString files = text.mid(start, end - start).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    AppState s;
    const QString home = QStringLiteral("/home/u");
    SetFolders(s, QStringLiteral("/usr/lib/quorvatex"), false,
               UserFolders{home + QStringLiteral("/.local/share/Quorvatex Professional"),
                           home + QStringLiteral("/Documents"),
                           home + QStringLiteral("/.local/state/Quorvatex Professional")});
    struct Folder {
        const char* what;
        QString path;
    } folders[] = {
        {"calibrations", s.UserDataDir},
        {"patient files", s.PatientDir},
        {"reports", s.ReportDir},
        {"unsaved readings", s.RecoveryDir},
    };
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.what);
        // The home folder becomes a tilde: /home/u has 7 characters, so /home/u/Documents/Patient
        // Files gives ~/Documents/Patient Files.
        QString shown = QLatin1Char('~') + f.path.mid(home.size());
        // PatientDir and ReportDir come without a slash. With it, a longer folder name in the page
        // that merely begins the same does not match.
        if (!shown.endsWith(QLatin1Char('/')))
            shown += QLatin1Char('/');
        EXPECT_TRUE(files.contains(shown)) << shown.toStdString();
    }
}

TEST(AppFolders, TheInstalledPatientFolderIsMadeOnFirstUseForItsOwnerOnly) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    AppState s;
    SetFolders(s, QStringLiteral("/usr/lib/quorvatex"), false,
               UserFolders{home.filePath(QStringLiteral("data")), home.filePath(QStringLiteral("Documents"))});
    // SetFolders only works out the path. The test makes no Documents folder either, so
    // PreparePatientDir has to make the missing parent as well.
    ASSERT_FALSE(QFileInfo::exists(s.PatientDir));
    EXPECT_TRUE(PreparePatientDir(s));
    EXPECT_TRUE(QFileInfo(s.PatientDir).isDir());
    EXPECT_EQ(Mode(s.PatientDir), mode_t(0700));

    // A folder that is there already is left as its owner set it.
    ASSERT_EQ(::chmod(QFile::encodeName(s.PatientDir).constData(), 0750), 0);
    EXPECT_TRUE(PreparePatientDir(s));
    EXPECT_EQ(Mode(s.PatientDir), mode_t(0750));

    // A portable program never makes its folder.
    AppState portable;
    SetFolders(portable, home.filePath(QStringLiteral("portable")));
    // True here does not promise that the folder exists, only that nothing went wrong.
    EXPECT_TRUE(PreparePatientDir(portable));
    EXPECT_FALSE(QFileInfo::exists(portable.PatientDir));
}

// Health records stay private on a shared computer: a new file is its
// owner's alone, while a file that is replaced keeps its permissions.
TEST(SafeFile, NewFilesAreTheOwnersAloneAndReplacedFilesKeepTheirMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A fixed mask makes the results independent of the shell the tests run in. Under 022 an
    // ordinary new file would be 0644, so 0600 shows that the owner-only access narrows it
    // further, and a replaced file that is still 0664 shows that the mask was not applied to it.
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* name;
        // Counts only for a new file: the 0640 file stays 0640 under either access.
        NewFileAccess access;
        mode_t before; // 0: no file yet
        mode_t after;
    };
    const Case cases[] = {
        {"new file, owner only", NewFileAccess::OwnerOnly, 0, 0600},
        {"new file, readable by all", NewFileAccess::ReadableByAll, 0, 0644},
        {"replaced 0640 file, owner only", NewFileAccess::OwnerOnly, 0640, 0640},
        {"replaced 0640 file, readable by all", NewFileAccess::ReadableByAll, 0640, 0640},
        {"replaced 0664 file", NewFileAccess::OwnerOnly, 0664, 0664},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a name of its own, so a case for a new file never finds one left by an
        // earlier case.
        const QString path = dir.filePath(QStringLiteral("file%1.txt").arg(++n));
        if (c.before)
            Put(path, "old", c.before);
        QString error;
        ASSERT_TRUE(WriteFileAtomically(path, "new bytes", &error, c.access)) << error.toStdString();
        EXPECT_EQ(Contents(path), QByteArray("new bytes"));
        EXPECT_EQ(Mode(path), c.after) << std::oct << Mode(path);
    }
    // The creation mask of the process is as it was.
    EXPECT_EQ(::umask(oldMask), mode_t(022));
}

// The export writes its text file with the same call and no access named, as
// its window will: a new export file is its owner's alone and a file it
// replaces keeps its mode. (The export window is tested on its own branch.)
TEST(SafeFile, AnExportFileIsTheOwnersAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Doe John.txt"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "\"Visit\",\"Date\"\r\n", &error)) << error.toStdString();
    EXPECT_EQ(Mode(path), mode_t(0600));
    // 0640 differs from the 0600 a new file gets, so finding it after the second write shows that
    // the mode came from the file replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "again\r\n", &error)) << error.toStdString();
    EXPECT_EQ(Mode(path), mode_t(0640));
    EXPECT_EQ(Contents(path), QByteArray("again\r\n"));
}
