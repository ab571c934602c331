#pragma once

#include "kit/qt/WindowRegistry.h"

#include <QString>
#include <QWidget>

#include <type_traits>

// Who opens whom and who gets the focus back. Windows never reach the main
// window or their callers directly: they open others by type and tell the
// Navigator when they close; where the focus then returns is one table here.
//
// A caller marker (State().CallerMarker) names the window that opened the
// chart or the notes window, which the focus goes back to when that window
// closes; the score tables window goes back by State().TablesFromCharts.
namespace Navigator {

// Caller markers, and who sets them:
//   "MAIN"      the main window's Charts and Notes
//   "PRINT"     the print selection's Charts
//   "DATAVIEW"  the perio mouth view's Chart
//   "SIALOVIEW" the sialo site view's Chart
//   "PATIENT"   the patient window's Notes
inline const QString Main = QStringLiteral("MAIN");
inline const QString Print = QStringLiteral("PRINT");
inline const QString DataView = QStringLiteral("DATAVIEW");
inline const QString SialoView = QStringLiteral("SIALOVIEW");
inline const QString Patient = QStringLiteral("PATIENT");

// What a window is to the Navigator. Each window sets its kind when it is
// made; the tables below go by it, so that a window's class or object name
// can change without changing where the focus goes.
enum class Kind {
    Other, // a window the Navigator has no rule for
    Main,
    Charts,
    Notes,
    Patient,
    DataView,
    SialoView,
    Tooth,
    Saliva,
    Calendar,
    Tables,
    Wait,
    Volume,
    ToothView,
    SialoAll,
    SialoOne,
    VolPrint,
    Curve,
    Calibrate,
    Browser,
    About,
    Export,
};
void setKind(QWidget* window, Kind kind);
// The kind window set (Kind::Other when none, or for null).
Kind kindOf(const QWidget* window);

// The main window, or null when it is not loaded.
QWidget* mainWindow();
// Shows the main window, raises it and gives it the focus.
void showMain();
// Shows the main window (when it is hidden) without giving it the focus, and
// brings front, when given, to the front with the focus: a view coming back
// after its entry window closed stays on top of the main window. Without
// front the active window keeps the focus.
void showMainBehind(QWidget* front = nullptr);
void hideMain();

// Brings a loaded window to the front and gives it the focus.
void focus(QWidget* window);
// The same for a window the focus goes back to while another closes: asked
// again once the closing window is hidden, because a window manager passes
// the focus on by its own rule when the active window goes away.
void focusBack(QWidget* window);

// Records that opener opened window (null: no window did, as at start-up).
// The window goes back to its opener when it closes, and the windows that
// serve their opener only (see windowClosed) close with it.
void setOpener(QWidget* window, QWidget* opener);
// The window that opened window, while it is loaded; null otherwise.
QWidget* openerOf(const QWidget* window);

// Loads the window of class T when it is not loaded, shows it and gives it
// the focus; opener is the window asking.
template <class T> T* open(QWidget* opener) {
    T* w = WindowRegistry::instance().load<T>();
    setOpener(w, opener);
    focus(w);
    return w;
}

// The same, with prepare(window) called between loading and showing, so the
// window is shown already filled (a view on its first visit, a tooth). A
// prepare that returns false leaves the window loaded and filled but not
// shown (a tooth without a reading).
template <class T, class Prepare> T* open(QWidget* opener, Prepare&& prepare) {
    T* w = WindowRegistry::instance().load<T>();
    setOpener(w, opener);
    if constexpr (std::is_same_v<decltype(prepare(*w)), bool>) {
        if (!prepare(*w))
            return w;
    } else {
        prepare(*w);
    }
    focus(w);
    return w;
}

void setCallerMarker(const QString& marker);
// The caller marker window was opened with ("" when none).
QString callerMarkerOf(const QWidget* window);
// The same, with the caller marker set first, so that the window goes back
// to its caller when it closes. The window keeps its own marker: a marker
// set later for another window changes nothing of its way back.
template <class T> T* openFor(QWidget* opener, const QString& callerMarker) {
    setCallerMarker(callerMarker);
    T* w = WindowRegistry::instance().load<T>();
    w->setProperty("qvxCallerMarker", callerMarker);
    setOpener(w, opener);
    focus(w);
    return w;
}

// The loaded window of class T, or null.
template <class T> T* find() { return WindowRegistry::instance().find<T>(); }

// True while window is loaded (its close not yet accepted).
bool isLoaded(const QWidget* window);

// Closes the loaded window of class T (without asking anything) and loads a
// new one for opener, not yet shown, so the caller can prepare it before it
// is shown with focus(). Used where a window serves one item at a time (the
// tooth, the site, the visit date).
template <class T> T* loadAfresh(QWidget* opener) {
    auto& registry = WindowRegistry::instance();
    if (T* old = registry.find<T>()) {
        // A closed window is unloaded at once; it is deleted now rather
        // than later, so that the new one is the only one.
        old->close();
        delete old;
    }
    T* w = registry.load<T>();
    setOpener(w, opener);
    return w;
}

// Before window closes: the windows it opened that close with it answer for
// the input they hold (the patient session's guards); false keeps window.
bool mayClose(QWidget* window);

// A window has closed: the windows that serve it alone close with it (the
// conversion views, single-tooth and single-site views, the print choice and
// the wait box it opened; the tooth, sialo entry and calendar windows of a
// view), then the focus goes to the window it goes back to.
//   chart and notes windows: by their own caller marker, and the shared one
//     is cleared:
//     "MAIN" and "PRINT" the main window (shown), "DATAVIEW" the perio mouth
//     view, "SIALOVIEW" the sialo site view, "PATIENT" the patient window;
//   score tables: the chart window when opened from it (TablesFromCharts)
//     and still loaded, else the main window (shown);
//   perio conversion view, sialo conversion views, a tooth's conversion
//     view and the print choice: the window that opened them, when loaded;
//   tooth and sialo entry windows: their view brings itself to the front;
//     without a view, the main window (shown);
//   standard curve: the calibration dialog that opened it, while it is up;
//   help browser: the main window (shown), unless help was opened from
//     another window (HelpFromSubWindow);
//   About box, export, patient window, the two visit views and the
//     calibration dialog: the main window (shown).
// Any other window, or a caller that is gone, leaves the focus where it is.
// Every window calls this once its close is accepted.
void windowClosed(QWidget* window);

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

// Centres window over the main window (on the screen when there is none).
void centreOnMain(QWidget* window);
// Ends the program without further questions: every window is unloaded,
// most recently loaded first, the main window's placement is written.
void endProgram();

} // namespace Navigator
