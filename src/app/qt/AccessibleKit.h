#pragma once

// What a screen reader hears of the program's windows: each window is a
// dialog (the main window a frame) named by its caption, and no label's or
// box's name carries a line break of its text.
namespace AccessibleKit {

// Puts the program's accessible interfaces in place (calling it again does
// nothing); the program's windows are those named after their class
// ("frmTooth").
void install();

} // namespace AccessibleKit
