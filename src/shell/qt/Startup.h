#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

namespace Recovery {
class Keeper;
}

namespace InstanceChannel {
struct Request;
}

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

// What a test build of the program changes of its start. The program itself
// runs with none of these (main() passes nothing).
struct ProgramHooks {
    // The application folder; the executable's folder when empty.
    QString appDir;
    // Runs once the platform services are installed: a test build installs
    // scripted ones in their place.
    std::function<void()> servicesInstalled;
    // Runs from the event loop once the main window is up.
    std::function<void()> started;
    // How the start lets the splash be seen while it waits; when empty, the
    // events are handled and the thread sleeps 20 ms. A build that measures
    // the start without the splash's wait passes one that does not sleep.
    std::function<void()> pump;
    // Whether the program's command line (--help, --version, a patient file)
    // is read; a test build reads its own arguments instead.
    bool commandLine = true;
};

// Program entry. Returns the exit code.
int RunApplication(int argc, char** argv, const ProgramHooks& hooks = {});
