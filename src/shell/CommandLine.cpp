/*
 * Turns the program's arguments into a CommandLine holding an action and either a file to open or
 * a text to print. WithoutToolkitOptions is a filter that can run first, so that ReadCommandLine
 * does not reject options meant for the toolkit. Neither function prints, exits or keeps state
 * between calls; acting on the result is left to the caller.
 */
#include "shell/CommandLine.h"

#include "kit/AppInfo.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <initializer_list>

// Walks the arguments once and copies what it does not recognise, in order, so a mistyped option
// still reaches ReadCommandLine and is reported there. For example, quorvatex -platform offscreen
// -style=fusion a.dat becomes quorvatex a.dat.
QStringList WithoutToolkitOptions(const QStringList& arguments) {
    // The toolkit's own options, with one dash or two; those of the first
    // list take a value, as the next argument or after "=".
    static const std::initializer_list<QLatin1StringView> withValue = {
        QLatin1StringView("platform"),    QLatin1StringView("platformpluginpath"),
        QLatin1StringView("platformtheme"), QLatin1StringView("plugin"),
        QLatin1StringView("qmljsdebugger"), QLatin1StringView("qwindowgeometry"),
        QLatin1StringView("qwindowicon"), QLatin1StringView("qwindowtitle"),
        QLatin1StringView("session"),     QLatin1StringView("style"),
        QLatin1StringView("stylesheet"),  QLatin1StringView("display"),
        QLatin1StringView("geometry"),    QLatin1StringView("title"),
        QLatin1StringView("name"),        QLatin1StringView("visual"),
        QLatin1StringView("dialogs"),     QLatin1StringView("fontengine"),
        QLatin1StringView("qwindowcursor"), QLatin1StringView("widgetcount")};
    static const std::initializer_list<QLatin1StringView> alone = {
        QLatin1StringView("reverse"), QLatin1StringView("nograb"), QLatin1StringView("dograb"),
        QLatin1StringView("sync"), QLatin1StringView("testability")};
    QStringList out;
    bool files = false; // after "--" every argument is a file
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Kept as they are: the program's name, everything after "--", plain words, and a single
        // "-", which has no option name to look up.
        if (i == 0 || files || !arg.startsWith(QLatin1Char('-')) || arg.size() < 2) {
            out << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            files = true;
            out << arg;
            continue;
        }
        // Cuts the dashes and any "=value" for the lookup only: "--style=fusion" gives "style",
        // while arg stays whole in case it has to be kept.
        QStringView name = QStringView(arg).mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueAttached = equals >= 0;
        if (valueAttached)
            name = name.first(equals);
        const auto is = [&name](const std::initializer_list<QLatin1StringView>& names) {
            for (const QLatin1StringView n : names)
                if (name == n)
                    return true;
            return false;
        };
        if (is(withValue)) {
            // Skips the next argument whatever it looks like. When the option comes last, i runs
            // past the end and the loop stops.
            if (!valueAttached)
                ++i; // its value
            continue;
        }
        // An option of this list with a value attached, such as "-reverse=1", does not match and
        // is kept.
        if (!valueAttached && is(alone))
            continue;
        out << arg;
    }
    return out;
}

// The checks run in a fixed order: help, version, parse error, then file count. Help therefore
// wins over version, and over too many files.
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
    // parse() only reports failure, where process() would print and end the program itself. An
    // unknown option makes it false, so "--help --bogus" gives an Error and not the help.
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
    // value(0) gives an empty string when no file was named, and action is still Run from its
    // default.
    out.file = files.value(0);
    return out;
}
