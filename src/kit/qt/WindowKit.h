#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <initializer_list>

#include "kit/qt/KeyRule.h"

class QWidget;
class QLabel;
class QPushButton;

// Small helpers shared by the windows.
namespace WindowKit {

// Twips (1/1440 inch) to pixels: 15 twips a pixel at 96 dpi, scaled for the
// screen's logical dpi.
int tw(int twips);
QRect twRect(int left, int top, int width, int height);
// Pixels back to twips, for the settings store.
int toTwips(int pixels);

// A fixed tool window of the given size in twips, without minimise or
// maximise buttons. taskBar: whether it is shown in the task bar.
void makeFixedWindow(QWidget* window, int widthTwips, int heightTwips, bool taskBar = false);
// How a window is framed: a fixed window (makeFixedWindow), the same shown in
// the task bar, a sizable one whose size is kept (makeSizableWindow), or a
// frame the window sets up itself (the splash, the quick converter, the
// maximised chart window).
enum class Frame { Fixed, TaskBar, Sizable, Own };
// A window's own row, at the head of its layout table: its name (the
// objectName), its title (none: the window sets it itself), its size in
// twips, its frame, and for a sizable window the settings key its size is
// kept under.
struct Window {
    const char* name;
    const char* title = "";
    int width = 0;
    int height = 0;
    Frame frame = Frame::Fixed;
    const char* sizeKey = "";
};
// Names window, gives it its title and frames it at its size, as its row
// says.
void makeWindow(QWidget* window, const Window& row);
// A window the user may resize and maximise, no smaller than its laid-out
// size, whose size is kept in the settings store under keyPrefix + "Width",
// "Height" and "Maximized" when it closes (saveSize) and taken again when it
// is made.
void makeSizableWindow(QWidget* window, int widthTwips, int heightTwips, const QString& keyPrefix);
void saveSize(const QWidget* window, const QString& keyPrefix);
// Centres window on the screen, or on owner when given.
void centre(QWidget* window, const QWidget* owner = nullptr);

// The button face the program's own colours are chosen against (the light
// grey of the classic desktop): the colour of a box or cell without a colour
// code.
QColor buttonFace();
// For a window that colours its texts, boxes or shapes (the mouth and site
// views, the tooth window, the conversion views, the quick converter): its
// background is the button face and its texts black, whatever the system's
// theme, so that those colours keep their contrast in a dark theme too.
void useClassicColours(QWidget* window);

// For a window's changeEvent: true when the window has become active anew,
// that is when the active window changed within the program. Coming back
// from one of its own message boxes is no new activation (Qt gives the
// activation back to the window when the box closes), and neither is the
// program becoming active again on the window that was active when the user
// went to another program. lostToMessage keeps the message state from one
// event to the next.
bool activatedAnew(const QWidget* window, const QEvent* event, bool& lostToMessage);

// One menu item: its command key (the action is named "mnu" + key; "-" makes
// a separator), its caption and the window's handler.
template <class W> struct MenuItem {
    const char* key;
    const char* caption;
    void (W::*handler)();
};

// Adds a menu named name with the given items to the window's menu bar and
// records each item's action under its key.
template <class W>
QMenu* addMenu(W* window, QHash<QString, QAction*>& actions, const QString& name, const QString& title,
               std::initializer_list<MenuItem<W>> items);

} // namespace WindowKit

template <class W>
QMenu* WindowKit::addMenu(W* window, QHash<QString, QAction*>& actions, const QString& name, const QString& title,
                          std::initializer_list<MenuItem<W>> items) {
    QMenu* menu = window->menuBar()->addMenu(title);
    menu->setObjectName(name);
    for (const MenuItem<W>& it : items) {
        if (QLatin1String(it.key) == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(it.caption));
        a->setObjectName(QStringLiteral("mnu") + QLatin1String(it.key));
        QObject::connect(a, &QAction::triggered, window, it.handler);
        actions.insert(QLatin1String(it.key), a);
    }
    return menu;
}
