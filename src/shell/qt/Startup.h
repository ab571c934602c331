#pragma once

#include "patient/RecoveryCopy.h"
#include "shell/qt/InstanceChannel.h"

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QApplication;

// The name the installation in appDir (or another folder the lock guards)
// goes by in the instance lock and the channel to the copy that runs.
QString InstanceKey(const QString& appDir);

// The running-instance lock of the installation in appDir (or of the files in
// another folder); null when another copy holds it. A lock left behind by a run that
// crashed is taken over.
std::unique_ptr<QLockFile> AcquireInstanceLock(const QString& appDir);

// The start-up sequence after the instance check: folders, splash, colours,
// the cleared record, and the main window's load and show. With a keeper,
// unsaved readings a run that did not end properly kept are then offered back,
// and the keeper keeps the copy of the readings from then on.
void StartProgram(const QString& executableDir, const std::function<void()>& pump,
                  Recovery::Keeper* keeper = nullptr);

// A later start's request, taken by the copy that runs: the window the user
// works in comes to the front and a file named opens as File, Open opens one
// (after the questions of Close when a patient is open). Waits while a box
// or dialog waits for an answer.
void TakeHandedRequest(const InstanceChannel::Request& request);

// The parts of the program's start, in the order main() takes them. A test
// build of the program takes the same parts with its own services and
// folder in place of the command line's.

// --help, --version and a mistake in the command line, answered before the
// toolkit needs a display: the exit code once answered, none when the program
// is to run.
std::optional<int> AnswerBeforeToolkit(int argc, char** argv);

// The toolkit's application, named as the program. argc must outlive it.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);

// What the command line asks once the toolkit took its own options: a
// patient file to open (absolute, empty when none), or the exit code after a
// mistake was printed.
struct ProgramCommand {
    QString file;
    std::optional<int> exitCode;
};
ProgramCommand ReadProgramCommand(int argc, char** argv);

// The program keeps running with no window shown, and the platform services
// (message boxes, dialogs, printer, clock, settings) are the toolkit's. A
// test build installs scripted ones after this.
void InstallProgramServices();

// The one copy that runs for an installation's files: the instance lock and
// the channel later starts hand their requests through.
struct RunningCopy {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<InstanceChannel::Server> laterStarts;
};

// Sets the folders for the program in appDir and takes the instance lock of
// the files it writes (the installation's or, for an installed program that
// keeps each user's files apart, the user's). When another copy holds it,
// that copy is handed the file (or comes to the front and the user is told)
// and the result is null: this start ends.
std::unique_ptr<RunningCopy> BecomeRunningCopy(const QString& appDir, const QString& file);

// The copy of unsaved readings, kept for as long as the program runs, with
// the typed input too when the program is ended from outside; when the
// desktop session ends, unsaved readings are not dropped without the Exit
// question.
std::unique_ptr<Recovery::Keeper> KeepUnsavedReadings(QApplication& app);

// How the start lets the splash be seen while it waits: the events are
// handled and the thread sleeps 20 ms.
void WaitWithSplash();

// A patient file named on the command line (none when empty) opens, from
// the event loop, as File, Open opens one.
void OpenFromCommandLine(const QString& file);
