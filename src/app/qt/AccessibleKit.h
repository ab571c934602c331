#pragma once

class QWidget;

// What a screen reader hears of the program's windows: each window is a
// dialog (the main window a frame) named by its caption, and no label's or
// box's name carries a line break of its text.
namespace AccessibleKit {

// Puts the program's accessible interfaces in place (calling it again does
// nothing) and marks window as one of the program's windows.
void useFor(QWidget* window);

} // namespace AccessibleKit
