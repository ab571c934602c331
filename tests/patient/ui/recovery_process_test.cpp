// The program ended without warning: a test build of the program (the
// program's own start, with scripted dialogs and entry steps) runs as a child
// process on a scratch home and application folder, enters readings, and is
// killed with SIGKILL; started again, it offers the readings back, and after
// Yes and Save the patient file holds every one of them. Ended from outside
// in the ways a desktop ends a program (a signal, the display gone), it also
// keeps what was typed and not yet finished in any window.
#include "entry/SampleEntry.h"
#include "patient/PatientFile.h"
#include "support/Files.h"
#include "support/Waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

#ifdef QVX_SCRIPTED_PROGRAM

using namespace testfiles;

namespace {

constexpr int kWaitMs = waits::kLongMs; // a sanitized build on a busy machine starts slowly

// The program's lines "KEY=value" (line ends inside a value escaped).
struct Said {
    QStringList lines;
    QStringList values(const QString& key) const {
        QStringList out;
        for (const QString& line : lines)
            if (line.startsWith(key + QLatin1Char('=')))
                out << line.mid(key.size() + 1)
                           .replace(QStringLiteral("\\r"), QStringLiteral("\r"))
                           .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        return out;
    }
};

class Program {
public:
    // display: the X display to run on; offscreen without one.
    Program(const QString& home, const QStringList& args, const QString& display = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), display.isEmpty() ? QStringLiteral("offscreen")
                                                                        : QStringLiteral("xcb"));
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("DISPLAY"), display);
            // The X keyboard library reads a counted string past its end
            // with strndup, which strict string checks take for an overflow;
            // and a program the platform ends mid-run leaves its windows.
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        }
        // Dates and times in one form on every machine.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(QVX_SCRIPTED_PROGRAM), args);
    }
    ~Program() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }
    // Reads the program's lines until one is line; false when it ended or
    // the wait ran out first.
    bool waitFor(const QString& line) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // What it wrote before it ended counts too.
            take();
            if (said.lines.contains(line))
                return true;
            if (process.state() == QProcess::NotRunning || timer.elapsed() > kWaitMs)
                return false;
            process.waitForReadyRead(1000);
        }
    }
    // Waits for the end; true for a normal exit with status code.
    bool finish(int code = 0) {
        const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(kWaitMs);
        take();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == code;
    }
    QString errors() { return QString::fromLocal8Bit(process.readAllStandardError()); }

    QProcess process;
    Said said;

private:
    void take() {
        buffer_ += process.readAllStandardOutput();
        for (qsizetype end; (end = buffer_.indexOf('\n')) >= 0; buffer_.remove(0, end + 1))
            said.lines << QString::fromUtf8(buffer_.left(end));
    }
    QByteArray buffer_;
};

// A private X server of its own for one test, on the first free display,
// ended when the test wants the display gone.
class PrivateDisplay {
public:
    PrivateDisplay() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        // The server writes the display it took to the descriptor named.
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        QElapsedTimer timer;
        timer.start();
        QByteArray out;
        while (!out.contains('\n') && server.state() != QProcess::NotRunning && timer.elapsed() < kWaitMs) {
            server.waitForReadyRead(1000);
            out += server.readAllStandardOutput();
        }
        if (out.contains('\n'))
            display = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
    }
    ~PrivateDisplay() { end(); }
    void end() {
        if (server.state() == QProcess::NotRunning)
            return;
        // Ended as a server is stopped, so that it leaves no lock behind.
        server.terminate();
        if (!server.waitForFinished(kWaitMs)) {
            server.kill();
            server.waitForFinished(kWaitMs);
        }
    }
    QProcess server;
    QString display; // empty when no server could be started
};

// The patient file that the runs below work on, in a scratch application
// folder beside a scratch home.
struct Scratch {
    Scratch() {
        EXPECT_TRUE(dir.isValid());
        home = dir.filePath(QStringLiteral("home"));
        app = dir.filePath(QStringLiteral("app"));
        EXPECT_TRUE(QDir().mkpath(home));
        EXPECT_TRUE(QDir().mkpath(app + QStringLiteral("/Patient Files")));
        patientFile = app + QStringLiteral("/Patient Files/Doe John.pdf");
        copy = app + QStringLiteral("/Recovery/Unsaved readings.pdf");
        record.FirstName = QStringLiteral("John");
        record.LastName = QStringLiteral("Doe");
        record.PerioDates[1] = QStringLiteral("12/01/26");
        record.SialoDates[1] = QStringLiteral("12/02/26");
        QString error;
        EXPECT_TRUE(WritePatientFile(patientFile, record, error)) << error.toStdString();
    }
    QTemporaryDir dir;
    QString home, app, patientFile, copy;
    PatientRecord record;
};

} // namespace

// Ended from outside with input typed and left in three windows (a tooth's
// score without Done, notes not saved, the patient's details without Done):
// all three are in the copy, and the next start gives them back.
TEST(RecoveryProcess, TypedInputOfEveryWindowOutlivesAnEndFromOutside) {
    struct Way {
        const char* name;
        int signal;    // 0: the display goes
        int exitCode;  // of the program that was ended
        bool asking = false; // a real question is up, waiting for an answer
    };
    const Way ways[] = {
        {"SIGTERM", SIGTERM, 128 + SIGTERM},
        {"SIGHUP", SIGHUP, 128 + SIGHUP},
        {"SIGINT", SIGINT, 128 + SIGINT},
        {"SIGTERM while Close asks about the tooth's scores", SIGTERM, 128 + SIGTERM, true},
        {"the display lost", 0, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Scratch scratch;
        PatientRecord expected = scratch.record;
        expected.PerioData[5][1] = QStringLiteral("1000003120 "); // one site, 120: band 81..120
        expected.PatientNotes = QStringLiteral("Bleeding on probing");
        expected.DoctorName = QStringLiteral("Dr. Wells");
        {
            PrivateDisplay display;
            if (way.signal == 0 && display.display.isEmpty()) {
                ADD_FAILURE() << "Xvfb could not be started (scripts/deps installs it)";
                continue;
            }
            Program typing(scratch.home,
                           {scratch.app, way.asking ? QStringLiteral("type-asking") : QStringLiteral("type"),
                            scratch.patientFile},
                           way.signal == 0 ? display.display : QString());
            if (!typing.waitFor(way.asking ? QStringLiteral("ASKING=1") : QStringLiteral("TYPED=1"))) {
                ADD_FAILURE() << typing.said.lines.join(QLatin1Char('|')).toStdString() << "\n"
                              << typing.errors().toStdString();
                continue;
            }
            EXPECT_TRUE(typing.said.values(QStringLiteral("MESSAGE")).isEmpty());
            // Nothing was finished, so nothing was kept yet.
            EXPECT_EQ(typing.said.values(QStringLiteral("COPY")), QStringList{QStringLiteral("0")});
            if (way.signal != 0)
                ASSERT_EQ(::kill(pid_t(typing.process.processId()), way.signal), 0);
            else
                display.end();
            EXPECT_TRUE(typing.finish(way.exitCode))
                << typing.process.exitCode() << " " << typing.errors().toStdString();
            EXPECT_TRUE(typing.said.values(QStringLiteral("MESSAGE")).isEmpty())
                << "no question while ending";
        }
        EXPECT_EQ(Contents(scratch.patientFile), WritePatientBytes(scratch.record))
            << "nothing saved unasked";
        if (!QFileInfo::exists(scratch.copy)) {
            ADD_FAILURE() << "no copy of the unsaved readings was left";
            continue;
        }
        EXPECT_EQ(Contents(scratch.copy), WritePatientBytes(expected));

        Program again(scratch.home, {scratch.app, QStringLiteral("restore"), scratch.patientFile});
        ASSERT_TRUE(again.finish()) << again.errors().toStdString();
        EXPECT_EQ(again.said.values(QStringLiteral("MESSAGE")).size(), 1);
        EXPECT_EQ(Contents(scratch.patientFile), WritePatientBytes(expected));
        EXPECT_FALSE(QFileInfo::exists(scratch.copy));
    }
}

TEST(RecoveryProcess, ReadingsOfAKilledRunComeBackAndAreSavedWhole) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString app = scratch.filePath(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/Patient Files")));
    const QString patientFile = app + QStringLiteral("/Patient Files/Doe John.pdf");
    PatientRecord record;
    record.FirstName = QStringLiteral("John");
    record.LastName = QStringLiteral("Doe");
    record.PerioDates[1] = QStringLiteral("12/01/26");
    record.SialoDates[1] = QStringLiteral("12/02/26");
    QString error;
    ASSERT_TRUE(WritePatientFile(patientFile, record, error));

    // What the entry steps make of it.
    PatientRecord expected = record;
    expected.PerioData[5][1] = QStringLiteral("1010002120     35  "); // (120 + 35) / 2 = 78, band 41..80
    expected.PerioVisitCount = 2;
    expected.PerioData[5][2] = QStringLiteral("1010005"); // Auto Fill
    expected.PerioDates[2] = VisitDateText(QDate(2026, 12, 15), QLocale::c());
    expected.SialoData[3][1] = QStringLiteral(" 882");
    expected.PatientNotes = QStringLiteral("Bleeding on probing");
    expected.DoctorName = QStringLiteral("Dr. Wells");
    const QString copy = app + QStringLiteral("/Recovery/Unsaved readings.pdf");

    {
        Program first(home, {app, QStringLiteral("enter"), patientFile});
        ASSERT_TRUE(first.waitFor(QStringLiteral("ENTERED=1"))) << first.errors().toStdString();
        EXPECT_TRUE(first.said.values(QStringLiteral("MESSAGE")).isEmpty());
        EXPECT_EQ(Contents(copy), WritePatientBytes(expected));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0600));

        // A second copy of the program still only refuses to start.
        Program second(home, {app, QStringLiteral("second")});
        EXPECT_TRUE(second.finish()) << second.errors().toStdString();
        EXPECT_EQ(second.said.values(QStringLiteral("MESSAGE")),
                  QStringList{QStringLiteral("Only One Instance of Quorvatex Professional\r Can Be Running At One Time!")});

        // Ended without warning: nothing of the program's own runs.
        ASSERT_EQ(::kill(pid_t(first.process.processId()), SIGKILL), 0);
        ASSERT_TRUE(first.process.waitForFinished(kWaitMs));
        EXPECT_EQ(first.process.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(Contents(patientFile), WritePatientBytes(record)) << "the patient file changes only by Save";
    ASSERT_TRUE(QFileInfo::exists(copy));

    Program again(home, {app, QStringLiteral("restore"), patientFile});
    ASSERT_TRUE(again.finish()) << again.errors().toStdString();
    const QStringList messages = again.said.values(QStringLiteral("MESSAGE"));
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral(
        "Quorvatex Professional did not end properly. Unsaved readings of John Doe, from 12/15/26 10:00")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(", were kept. Restore them?")));
    EXPECT_EQ(again.said.values(QStringLiteral("CAPTION")), QStringList{QStringLiteral("Quorvatex Professional - Doe John")});
    EXPECT_EQ(again.said.values(QStringLiteral("FILE")), QStringList{patientFile});
    // Restored unsaved, then saved.
    EXPECT_EQ(again.said.values(QStringLiteral("CHANGED")), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(again.said.values(QStringLiteral("COPY")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Contents(patientFile), WritePatientBytes(expected));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

#endif
