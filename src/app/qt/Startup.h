#pragma once

// Program entry: the single-instance rule, the folders, the splash window,
// the main window and the event loop. Returns the exit code.
int RunApplication(int argc, char** argv);
