#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// The running-instance lock of the installation in appDir (or of the files in
// another folder); null when another copy holds it. A lock left behind by a run that
// crashed is taken over.
std::unique_ptr<QLockFile> AcquireInstanceLock(const QString& appDir);

// The start-up sequence after the instance check: folders, splash, colours,
// the cleared record, and the main window's load and show.
void StartProgram(const QString& executableDir, const std::function<void()>& pump);

// Program entry. Returns the exit code.
int RunApplication(int argc, char** argv);
