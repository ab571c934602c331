#pragma once

#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <QString>

// The pictures of the toolbar keys: the freedesktop icon theme "Tango" (the
// tango-icon-theme package), the same on every desktop, and a few pictures
// drawn here for commands of this program that no theme has (the tooth of
// the perio samples, the drop of the sialo samples, the capitals of Caps
// Toggle). A picture has a greyed form for a disabled key.
namespace Pictures {

// The theme every picture is looked up in.
inline const QString Theme = QStringLiteral("Tango");

// Sets the icon theme once (theme and fallback); every icon() call does it.
void useTheme();

// The picture named name: "qvx-tooth", "qvx-drop" and "qvx-caps" are drawn,
// any other name is a freedesktop icon name looked up in the theme. Null
// when the theme has no such picture.
QIcon icon(const QString& name);

// The program's own icon: "quorvatex" from the icon theme, where an installed
// program has it (hicolor), or else the same drawing at its usual sizes as
// built into the program (a portable copy, or a theme without it).
QIcon ProgramIcon();

// Gives every window the program's icon (title bar, task bar, window
// switcher) and names the desktop entry the windows belong to; once. Every
// window that the window kit sets up calls it.
void UseProgramIcon();

// The outline of a tooth (crown up, two roots) filling a w by h box: the
// program's one drawing of a tooth, for the toolbar and the entry windows.
QPainterPath ToothOutline(double w, double h);

// The two looks of the printer picture: Bold, with a heavy outline, a light
// body and two lines on its sheet, for the score tables' Print button; Fine,
// with a thin outline, a darker body and three grey lines, for the print
// dialog of the conversion view.
enum class PrinterLook { Bold, Fine };

// A small printer with a sheet coming out, filling a size by size picture:
// the program's one drawing of a printer.
QPixmap PrinterPicture(int size, PrinterLook look);

// The program's picture, as used by the splash window and the About box.
QPixmap LogoPicture(int size);

} // namespace Pictures
