#pragma once

class QWidget;

// Which window of the program is active. When the program itself becomes
// inactive (another program is used) the last active window is kept, so that
// dialogs can be given to the window that opened them and a window activated
// again can tell whether the activation changed within the program or the
// program merely came back to it.
namespace platform {

// Starts following the program's active window (calling it again does nothing).
void trackActivation();
// The active window of the program, or when the program is not active the
// window that was active last; null when there is none.
QWidget* lastActiveWindow();
// True when the activation just seen found window active before it, with
// only other programs in between.
bool activationCameBackTo(const QWidget* window);

} // namespace platform
