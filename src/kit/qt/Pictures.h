#pragma once

#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The pictures of the toolbar keys: the freedesktop icon theme "Tango" (the
// tango-icon-theme package), the same on every desktop, and a few pictures
// drawn here for commands of this program that no theme has (the tooth of
// the perio samples, the drop of the sialo samples, the capitals of Caps
// Toggle). A picture has a greyed form for a disabled key.
namespace Pictures {

// The theme every picture is looked up in.
inline const QString Theme = QStringLiteral("Tango");

// Where the icon themes are looked for: qtPaths (where Qt looks already; the
// desktop's theme may say), then the icon folders of the user's and the
// desktop's data folders (dataIconDirs: XDG_DATA_HOME and XDG_DATA_DIRS, by
// default /usr/local/share and /usr/share), which not every platform gives
// Qt, then, for a copy installed in appDir (<prefix>/lib/quorvatex, marked
// installed), <prefix>/share/icons, where its package puts the program's own
// icon, even when the desktop names other data folders. Only folders that
// exist, each once.
QStringList IconSearchPaths(const QStringList& qtPaths, const QStringList& dataIconDirs, const QString& appDir);

// Sets the icon theme once (theme, fallback and IconSearchPaths for this
// process); every icon() call does it.
void useTheme();

// The picture named name: "qvx-tooth", "qvx-drop" and "qvx-caps" are drawn,
// any other name is a freedesktop icon name looked up in the theme. Null
// when the theme has no such picture.
QIcon icon(const QString& name);

// The program's own icon: "quorvatex" from the hicolor theme's folders of
// fixed sizes in the icon search paths, where an installed program has it,
// or else the same drawing at its usual sizes as built into the program (a
// portable copy, or a theme without it).
QIcon ProgramIcon();

// The program's icon for title bars: ProgramIcon() drawn at the title bar,
// task bar and window switcher sizes, at most 48 pixels. Each window hands
// every size of its icon to the window manager (as pixels, with every
// window made), so the large ones stay in the icon theme and the desktop
// entry, where the menus and software centres look.
QIcon TitleBarIcon();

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
