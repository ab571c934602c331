#pragma once

#include <QString>
#include <QStringList>

// What the program's command line asks for: quorvatex [--help] [--version]
// [FILE]. A patient file named there is opened once the program is up, as
// File, Open would open it.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file; // Run: the patient file to open, or empty
    QString text; // Help, Version, Error: what to print
};

// Reads the arguments (the program's name first). Options the toolkit takes
// for itself (-platform, -style, ...) are an Error here; read them again once
// the toolkit has taken its own.
CommandLine ReadCommandLine(const QStringList& arguments);

// The arguments without the options the toolkit takes for itself
// (-platform NAME, -style=NAME, -reverse, ...), as the toolkit would leave
// them: what ReadCommandLine can read before the toolkit (and its display)
// is started, so that a mistake is told without a display.
QStringList WithoutToolkitOptions(const QStringList& arguments);
