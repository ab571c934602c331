#include "app/AppInfo.h"
#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

TEST(CommandLineTest, ReadsAFileToOpenHelpVersionAndMistakes) {
    using Action = CommandLine::Action;
    const struct {
        QStringList arguments;
        Action action;
        QString file;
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

#ifdef QVX_PROGRAM
// Help and version need no display: the program answers them before it
// starts its windows.
TEST(CommandLineTest, HelpAndVersionWorkWithoutADisplay) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QVX_PROGRAM), {QString::fromLatin1(option)});
        ASSERT_TRUE(program.waitForFinished(120000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QLatin1String(option) == QLatin1String("--help")
                                       ? QStringLiteral("Usage: quorvatex [options] [file]")
                                       : AppInfo::Title + QLatin1Char(' ') + AppInfo::VersionText()))
            << out.toStdString();
    }
}
#endif
