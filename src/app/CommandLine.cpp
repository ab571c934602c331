/*
 * Turns the argument list into an action with its text, or a patient file to open, and leaves
 * printing and exiting to the caller. Help is tested before version, and both before the count of
 * files, so "-h -v a b" gives the help.
 */
#include "app/CommandLine.h"

#include "app/AppInfo.h"

#include <QCommandLineParser>
#include <QRegularExpression>

CommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Patient records, instrument calibration and score conversion for perio and sialo readings."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A patient file to open."),
                                 QStringLiteral("[file]"));
    CommandLine out;
    // Unlike process(), parse() neither prints nor exits; it only returns false on, say, an
    // unknown option. Help and version both need it to succeed, so "--help --bogus" ends as an
    // error. The list must start with the program's name, which the parser skips.
    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(help)) {
        out.action = CommandLine::Action::Help;
        // The program's own name, whatever the toolkit calls it before it runs.
        out.text = parser.helpText().replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                                             QStringLiteral("Usage: quorvatex"));
        return out;
    }
    if (parsed && parser.isSet(version)) {
        out.action = CommandLine::Action::Version;
        out.text = AppInfo::Title + QLatin1Char(' ') + AppInfo::VersionText() + QLatin1Char('\n');
        return out;
    }
    if (!parsed) {
        out.action = CommandLine::Action::Error;
        out.text = parser.errorText() + QStringLiteral("\nTry 'quorvatex --help'.\n");
        return out;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        out.action = CommandLine::Action::Error;
        out.text =
            QStringLiteral("Only one patient file can be opened at a time.\nTry 'quorvatex --help'.\n");
        return out;
    }
    // With no file given, value(0) yields an empty string where an index would be out of range;
    // the action keeps its default.
    out.file = files.value(0);
    return out;
}
