#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

// The one keyboard rule of every window. A window declares its keys once and
// never handles Enter or Escape itself:
//
// - Enter works the focused button (or a control that takes Enter itself,
//   such as a colour box whose click opens something); otherwise it works the
//   default button exactly as a click on it would: the button takes the focus
//   first, so the box being left is checked (FocusLeave), and a refused entry
//   keeps the focus in its box and the button unworked. A multi-line text box
//   and a grid cell being edited keep Enter for themselves, and so does a
//   window without a default button.
// - Escape works the cancel or done button; a window that has neither closes
//   as its close box would, and a window whose Escape is Ignore (the main
//   window) does nothing, so Escape never asks to end the program.
// - When the window is first shown the focus goes to firstFocus, else to the
//   control the window gave it while it was built, else to the default
//   button; its focus ring shows from the start.
namespace WindowKit {

enum class EscapeKey {
    Cancel, // works the cancel button
    Close,  // closes the window as its close box would
    Ignore, // does nothing
};

struct Keys {
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* cancelButton = nullptr;
    QWidget* firstFocus = nullptr;
    EscapeKey escape = EscapeKey::Cancel; // Cancel without a cancel button closes
};

// Declares window's keys; call once after its controls are built.
void declareKeys(QWidget* window, const Keys& keys);

// What window declared; null when it declared nothing.
struct DeclaredKeys {
    QPointer<QAbstractButton> defaultButton;
    QPointer<QAbstractButton> cancelButton;
    QPointer<QWidget> firstFocus;
    EscapeKey escape = EscapeKey::Cancel;
};
const DeclaredKeys* declaredKeys(const QWidget* window);

// A control that is no button but takes Enter for itself while it has the
// focus (its keyPressEvent handles Enter as a click); takes false gives
// Enter back to the window's rule.
void takesEnter(QWidget* control, bool takes = true);

// A control whose click does nothing: it takes no focus, by Tab or by click.
void takesNoFocus(QWidget* control);

// A score box: it selects its whole text whenever it gets the focus, so that
// a typed score replaces the one shown. The selection never undoes a key
// typed once the focus is in the box.
void selectAllOnFocus(QLineEdit* box);

} // namespace WindowKit
