/*
 * Brings the program up in a fixed order and ends early when the toolkit is not needed, the
 * command line already gives an exit code, or no running copy is obtained, which returns 0.
 */
#include "shell/qt/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (const auto answered = AnswerBeforeToolkit(argc, argv))
        return *answered;
    const auto app = MakeApplication(argc, argv);
    const ProgramCommand command = ReadProgramCommand(argc, argv);
    if (command.exitCode)
        return *command.exitCode;
    InstallProgramServices();
    const QString appDir = QCoreApplication::applicationDirPath();
    const auto copy = BecomeRunningCopy(appDir, command.file);
    if (!copy)
        return 0;
    // Held here until exec returns, since StartProgram receives only a raw pointer to it.
    const auto keeper = KeepUnsavedReadings(*app);
    StartProgram(appDir, WaitWithSplash, keeper.get());
    OpenFromCommandLine(command.file);
    return app->exec();
}
