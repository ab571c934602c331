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

// Makes window, a window already on screen, the active window, raised.
// A window manager refuses an ordinary request when it has just handed the
// activation elsewhere by its own rule (a box that closed gives it to the
// last normal window, passing over tool windows), so on X11 the request is
// made as a task bar makes it, which it always honours.
void activate(QWidget* window);

// A message box or dialog that window asked has closed: window is made
// active again, and until the program is idle it is the window that the
// next box of the same command belongs to, whatever the window manager
// made active meanwhile.
void returnActivationTo(QWidget* window);

} // namespace platform
