#pragma once

#include "kit/qt/Pictures.h"

#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QString>
#include <QToolBar>

#include <initializer_list>

class QAction;
class QLabel;
class QStatusBar;
class QTimer;

// The toolbar and status bar of the windows that have them (the main window
// and the notes window).
namespace BarKit {

// One toolbar key: its key (the action is named "tb" + key), tooltip, picture
// (a name for Pictures::icon) and the window's handler; a key without a
// handler runs the window's key handler.
template <class W> struct ToolKey {
    const char* key;
    const char* tooltip;
    const char* picture;
    void (W::*handler)() = nullptr;
};

// The window's fixed toolbar "Toolbar1": not movable, icons only, of the
// given icon size in pixels and height in twips.
QToolBar* addToolbar(QMainWindow* window, int iconSize, int heightTwips);

// Adds the keys to bar and records each key's action under its key. A key
// with a handler runs it; one without runs onKey(key). A separator follows
// the key named separatorAfter.
template <class W>
void addKeys(W* window, QToolBar* bar, QHash<QString, QAction*>& actions, std::initializer_list<ToolKey<W>> keys,
             void (W::*onKey)(const QString&) = nullptr, const char* separatorAfter = nullptr);

// The window's status bar "StatusBar1", without size grip, of the given
// height in twips.
QStatusBar* addStatusBar(QMainWindow* window, int heightTwips);
// A panel (label) named name in bar: stretching with the given factor, or
// kept at the right when permanent.
QLabel* addPanel(QStatusBar* bar, const QString& name, const QString& text, int stretch = 0,
                 bool permanent = false);

} // namespace BarKit

// Keeps status-bar panels showing the date and the time of the program's
// clock (platform::clock()), in the user's short forms, brought up to date
// every second. Either panel may be null.
class StatusClock : public QObject {
    Q_OBJECT
public:
    StatusClock(QObject* parent, QLabel* datePanel, QLabel* timePanel);
    // Reads the clock and writes the panels now.
    void refresh();

private:
    QLabel* date_;
    QLabel* time_;
    QTimer* timer_;
};

template <class W>
void BarKit::addKeys(W* window, QToolBar* bar, QHash<QString, QAction*>& actions,
                     std::initializer_list<ToolKey<W>> keys, void (W::*onKey)(const QString&),
                     const char* separatorAfter) {
    for (const ToolKey<W>& k : keys) {
        const QString key = QLatin1String(k.key);
        QAction* a = bar->addAction(Pictures::icon(QLatin1String(k.picture)), key);
        a->setObjectName(QStringLiteral("tb") + key);
        a->setToolTip(QString::fromUtf8(k.tooltip));
        if (k.handler)
            QObject::connect(a, &QAction::triggered, window, k.handler);
        else if (onKey)
            QObject::connect(a, &QAction::triggered, window, [window, onKey, key] { (window->*onKey)(key); });
        actions.insert(key, a);
        if (separatorAfter && key == QLatin1String(separatorAfter))
            bar->addSeparator();
    }
}
