/*
 * Checks how the program reads its command line, first by calling the two functions directly and
 * then, where QVX_PROGRAM is defined, by running the program itself. ReadCommandLine turns an
 * argument list into an action, a file name and a text, while WithoutToolkitOptions takes Qt's
 * options out of such a list and keeps the rest in order. The process tests start the program with
 * the display variables taken out of its environment and look at how it ends and what it prints.
 * SCOPED_TRACE names the current case, so a failure inside a loop shows which arguments caused it.
 */
#include "kit/AppInfo.h"
#include "shell/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

// The first argument is the program's own name, as in argv, and does not count as a file: the case
// that has nothing else expects Run with no file.
TEST(CommandLineTest, ReadsAFileToOpenHelpVersionAndMistakes) {
    using Action = CommandLine::Action;
    const struct {
        QStringList arguments;
        Action action;
        // Left empty where no file may be passed on: "-h x.pdf" gives Help without x.pdf, and two
        // files give an error with neither of them.
        QString file;
        // Only the start of the text is compared, so a case that leaves this out accepts whatever
        // text comes back.
        QString textStart;
    } cases[] = {
        {{QStringLiteral("quorvatex")}, Action::Run, {}, {}},
        {{QStringLiteral("quorvatex"), QStringLiteral("Doe John.pdf")},
         Action::Run,
         QStringLiteral("Doe John.pdf"),
         {}},
        // A file whose name starts with a dash, after "--".
        {{QStringLiteral("quorvatex"), QStringLiteral("--"), QStringLiteral("-odd.pdf")},
         Action::Run,
         QStringLiteral("-odd.pdf"),
         {}},
        {{QStringLiteral("quorvatex"), QStringLiteral("--help")},
         Action::Help,
         {},
         QStringLiteral("Usage: quorvatex")},
        {{QStringLiteral("/usr/lib/quorvatex/quorvatex"), QStringLiteral("-h"), QStringLiteral("x.pdf")},
         Action::Help,
         {},
         QStringLiteral("Usage: quorvatex [options] [file]")},
        {{QStringLiteral("quorvatex"), QStringLiteral("--version")},
         Action::Version,
         {},
         AppInfo::Title + QLatin1Char(' ') + AppInfo::VersionText()},
        {{QStringLiteral("quorvatex"), QStringLiteral("--bogus")},
         Action::Error,
         {},
         QStringLiteral("Unknown option 'bogus'.")},
        {{QStringLiteral("quorvatex"), QStringLiteral("a.pdf"), QStringLiteral("b.pdf")},
         Action::Error,
         {},
         QStringLiteral("Only one patient file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine got = ReadCommandLine(c.arguments);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.file, c.file);
        EXPECT_TRUE(got.text.startsWith(c.textStart)) << got.text.toStdString();
    }
}

// The toolkit's own options are left out before the program reads its
// command line without the toolkit; everything else stays for it to judge.
TEST(CommandLineTest, TheToolkitsOwnOptionsAreLeftOutForAnEarlyReading) {
    // The whole list is compared, so the program name and the order must survive. In the second
    // case --style=Fusion goes alone because it carries its value, -reverse goes alone because it
    // has none, and -qwindowgeometry takes 640x480 with it. In the last case -reverse=1 gives a
    // value to an option without one, so it stays for the program to judge.
    const struct {
        QStringList arguments, left;
    } cases[] = {
        {{QStringLiteral("quorvatex"), QStringLiteral("-platform"), QStringLiteral("offscreen"),
          QStringLiteral("a.pdf")},
         {QStringLiteral("quorvatex"), QStringLiteral("a.pdf")}},
        {{QStringLiteral("quorvatex"), QStringLiteral("--style=Fusion"), QStringLiteral("-reverse"),
          QStringLiteral("-qwindowgeometry"), QStringLiteral("640x480"), QStringLiteral("--bogus")},
         {QStringLiteral("quorvatex"), QStringLiteral("--bogus")}},
        // A value that looks like an option is still the option's value.
        {{QStringLiteral("quorvatex"), QStringLiteral("-display"), QStringLiteral("-odd"),
          QStringLiteral("--version")},
         {QStringLiteral("quorvatex"), QStringLiteral("--version")}},
        // After "--" a name is a file, whatever it looks like.
        {{QStringLiteral("quorvatex"), QStringLiteral("--"), QStringLiteral("-style")},
         {QStringLiteral("quorvatex"), QStringLiteral("--"), QStringLiteral("-style")}},
        {{QStringLiteral("quorvatex"), QStringLiteral("-reverse=1")},
         {QStringLiteral("quorvatex"), QStringLiteral("-reverse=1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(WithoutToolkitOptions(c.arguments), c.left);
    }
}

#ifdef QVX_PROGRAM
// Help and version need no display: the program answers them before it
// starts its windows.
TEST(CommandLineTest, HelpAndVersionWorkWithoutADisplay) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run under "offscreen" would hand that setting on to the
        // program, which could then start its windows without a display and hide a late answer.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QVX_PROGRAM), {QString::fromLatin1(option)});
        // The limit is two minutes, in milliseconds. A program that could not be started also
        // gives false here, so the test ends before it asks for an exit status.
        ASSERT_TRUE(program.waitForFinished(120000)) << "the program did not end";
        // The exit code means something only after a normal end, so a crash is told apart first.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QLatin1String(option) == QLatin1String("--help")
                                       ? QStringLiteral("Usage: quorvatex [options] [file]")
                                       : AppInfo::Title + QLatin1Char(' ') + AppInfo::VersionText()))
            << out.toStdString();
    }
}

// A mistake on the command line is told the same way without a display: the
// usage error on standard error and exit status 2, not an abort for want of a
// display.
TEST(CommandLineTest, AMistakeIsToldWithoutADisplay) {
    const struct {
        // Without the program's name in front, unlike the lists above: QProcess supplies that
        // itself.
        QStringList arguments;
        const char* said;
    } cases[] = {
        {{QStringLiteral("--bogus")}, "Unknown option 'bogus'."},
        {{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}, "Only one patient file can be opened at a time."},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--bogus")},
         "Unknown option 'bogus'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QVX_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(120000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // The message must come first, so a toolkit warning printed ahead of it fails the check as
        // well.
        EXPECT_TRUE(err.startsWith(QLatin1String(c.said))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Try 'quorvatex --help'."))) << err.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}
#endif
