#pragma once

#include "app/qt/WindowRegistry.h"

#include <QString>
#include <QWidget>

// Who opens whom and who gets the focus back. Windows never reach the main
// window or their callers directly: they ask the Navigator.
//
// A caller marker names the window a shared window goes back to when it
// closes: "MAIN", "PRINT", "DATAVIEW", "SIALOVIEW", "PATIENT", "CHARTS",
// "TABLES", "VOLUME", "SIALOALL". The marker is kept in State().CallerMarker.
namespace Navigator {

// Marker texts.
inline const QString Main = QStringLiteral("MAIN");
inline const QString Print = QStringLiteral("PRINT");
inline const QString DataView = QStringLiteral("DATAVIEW");
inline const QString SialoView = QStringLiteral("SIALOVIEW");
inline const QString Patient = QStringLiteral("PATIENT");
inline const QString Charts = QStringLiteral("CHARTS");
inline const QString Tables = QStringLiteral("TABLES");
inline const QString Volume = QStringLiteral("VOLUME");
inline const QString SialoAll = QStringLiteral("SIALOALL");

// The window class a marker names ("MAIN" -> "frmMain"); empty when none.
QString windowForMarker(const QString& marker);

// The main window, or null when it is not loaded.
QWidget* mainWindow();
// Shows the main window, raises it and gives it the focus.
void showMain();
// Shows the main window behind the active window, without taking the focus.
void showMainBehind();
void hideMain();

// Brings a loaded window to the front and gives it the focus.
void focus(QWidget* window);

// Loads the window named name (its class name) when it is not loaded, shows
// it and gives it the focus; null when the program has no such window.
QWidget* open(const QString& name);
// The same, with the caller marker set first, so the window knows where to
// go back to.
QWidget* openFor(const QString& name, const QString& callerMarker);
template <class T> T* open() {
    T* w = WindowRegistry::instance().load<T>();
    focus(w);
    return w;
}

// Closes the window named name when it is loaded and loads it afresh, shown
// and focused. Used where a window must start from its load again.
QWidget* reopen(const QString& name);

// Gives the focus back to the window the caller marker names (the main
// window is shown first when it is the one) and clears the marker. Returns
// the window, or null when it is not loaded.
QWidget* returnToCaller();

// The loaded window named name, or null.
QWidget* find(const QString& name);
template <class T> T* find() { return WindowRegistry::instance().find<T>(); }

// Closes the loaded window of class T (without asking anything) and loads a
// new one, not yet shown, so the caller can prepare it before it is shown
// with focus(). Used where a window serves one item at a time (the tooth,
// the site, the visit date).
template <class T> T* loadAfresh() {
    auto& registry = WindowRegistry::instance();
    if (T* old = registry.find<T>()) {
        // A closed window is unloaded at once; it is deleted now rather
        // than later, so that the new one is the only one.
        old->close();
        delete old;
    }
    return registry.load<T>();
}

// --- The main window's commands, for the windows that change the patient ---

// Which commands of the main window are enabled.
enum class Enabling { NoPatient, PatientOpen, NewPatient };

// What the main window does for the others; the main window (frmMain)
// implements it, so the Navigator need not know the window's class.
class MainCommands {
public:
    virtual void ApplyEnabling(Enabling set) = 0;
    virtual void SetPatientCaption() = 0;
    // Unloads the main window (and so the program) without asking anything.
    virtual void Terminate() = 0;

protected:
    ~MainCommands() = default;
};

void setMainEnabling(Enabling set);
// Writes the open patient's caption into the main window's title.
void refreshMainCaption();
// Centres window over the main window (on the screen when there is none).
void centreOnMain(QWidget* window);
// Ends the program without further questions: every window is unloaded,
// most recently loaded first, the main window's placement is written.
void endProgram();

} // namespace Navigator
