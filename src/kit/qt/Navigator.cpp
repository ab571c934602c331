#include "kit/qt/Navigator.h"

#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "kit/qt/WindowKit.h"
#include "platform/qt/ActiveWindow.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace Navigator {

namespace {
const char* const kKindProperty = "qvxNavigatorKind";

// The loaded window of kind kind, or null.
QWidget* loadedWindow(Kind kind) {
    for (QWidget* w : WindowRegistry::instance().loaded())
        if (kindOf(w) == kind)
            return w;
    return nullptr;
}

bool is(const QWidget* window, Kind kind) { return kindOf(window) == kind; }

// Where the chart and notes windows send the focus when they close, by the
// caller marker that was set when they were opened.
struct CallerRow {
    QString marker;
    Kind opened[2]; // the windows it is set for (Kind::Other: none more)
    Kind caller;    // the window that gets the focus back
};

QWidget* caller(const QWidget* closing, const QString& marker) {
    static const CallerRow rows[] = {
        {Main, {Kind::Charts, Kind::Notes}, Kind::Main},
        {Print, {Kind::Charts, Kind::Other}, Kind::Main},
        {DataView, {Kind::Charts, Kind::Other}, Kind::DataView},
        {SialoView, {Kind::Charts, Kind::Other}, Kind::SialoView},
        {Patient, {Kind::Notes, Kind::Other}, Kind::Patient},
    };
    for (const CallerRow& row : rows)
        if (row.marker == marker)
            for (Kind opened : row.opened)
                if (opened != Kind::Other && is(closing, opened))
                    return loadedWindow(row.caller);
    return nullptr;
}

// Who opened each loaded window.
QHash<const QWidget*, QPointer<QWidget>>& Openers() {
    static QHash<const QWidget*, QPointer<QWidget>> openers;
    return openers;
}

// The windows that serve the window that opened them and nothing else: they
// close with it.
bool servesItsOpener(const QWidget* window) {
    switch (kindOf(window)) {
    case Kind::Volume:
    case Kind::ToothView:
    case Kind::SialoAll:
    case Kind::SialoOne:
    case Kind::VolPrint:
    case Kind::Wait:
    case Kind::Tooth:
    case Kind::Saliva:
    case Kind::Calendar:
        return true;
    default:
        return false;
    }
}

// The loaded windows opened by window that close with it, most recently
// loaded first.
QList<QWidget*> servants(const QWidget* window) {
    QList<QWidget*> out;
    const QList<QWidget*> loaded = WindowRegistry::instance().loaded();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it)
        if (*it != window && servesItsOpener(*it) && openerOf(*it) == window)
            out << *it;
    return out;
}
} // namespace

void setKind(QWidget* window, Kind kind) { window->setProperty(kKindProperty, static_cast<int>(kind)); }

Kind kindOf(const QWidget* window) {
    if (!window)
        return Kind::Other;
    bool ok = false;
    const int kind = window->property(kKindProperty).toInt(&ok);
    return ok ? static_cast<Kind>(kind) : Kind::Other;
}

void setOpener(QWidget* window, QWidget* opener) {
    if (!window)
        return;
    auto& openers = Openers();
    if (!openers.contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { Openers().remove(window); });
    openers.insert(window, opener);
}

QWidget* openerOf(const QWidget* window) {
    QWidget* opener = Openers().value(window);
    return isLoaded(opener) ? opener : nullptr;
}

QString callerMarkerOf(const QWidget* window) {
    return window ? window->property("qvxCallerMarker").toString() : QString();
}

bool mayClose(QWidget* window) {
    for (QWidget* servant : servants(window))
        if (!Session().settleInputOf(servant))
            return false;
    return true;
}

QWidget* mainWindow() {
    for (QWidget* w : WindowRegistry::instance().loaded())
        if (dynamic_cast<MainCommands*>(w))
            return w;
    return nullptr;
}

bool isLoaded(const QWidget* window) { return window && WindowRegistry::instance().loaded().contains(window); }

void setCallerMarker(const QString& marker) { State().CallerMarker = marker; }

void windowClosed(QWidget* window) {
    if (!window)
        return;
    // What served the window alone goes with it.
    for (QWidget* servant : servants(window))
        servant->close();
    AppState& s = State();
    QWidget* opener = openerOf(window);
    switch (kindOf(window)) {
    case Kind::Charts:
    case Kind::Notes: {
        // Each window goes back by the marker it was opened with, whatever
        // was opened since; the shared marker is cleared.
        QString marker = callerMarkerOf(window);
        if (marker.isEmpty())
            marker = s.CallerMarker;
        s.CallerMarker.clear();
        focusBack(caller(window, marker));
        break;
    }
    case Kind::Tables: {
        // From the chart window with the chart window gone meanwhile, the
        // main window comes back rather than leaving no window on screen.
        QWidget* charts = loadedWindow(Kind::Charts);
        const bool fromCharts = s.TablesFromCharts || (charts && opener == charts);
        if (fromCharts && charts)
            focusBack(charts);
        else
            showMain();
        break;
    }
    case Kind::Tooth:
    case Kind::Saliva:
        // Their view comes to the front itself (it shows what they stored);
        // without one the main window takes the focus.
        if (!opener)
            showMain();
        break;
    case Kind::Calendar:
        // Its view comes to the front itself.
        break;
    case Kind::Curve:
        // Back to the calibration dialog that opened it, while it is up.
        if (opener && opener->isVisible())
            focusBack(opener);
        break;
    case Kind::Browser:
        // Help opened from a window other than the main window leaves the
        // focus with that window.
        if (!s.HelpFromSubWindow)
            showMain();
        break;
    case Kind::About:
    case Kind::Export:
    case Kind::Patient:
    case Kind::DataView:
    case Kind::SialoView:
    case Kind::Calibrate:
        showMain();
        break;
    case Kind::Volume:
        // The conversion views and the print choice: back to the window
        // that opened them.
        focusBack(opener ? opener : loadedWindow(Kind::Tables));
        break;
    case Kind::VolPrint:
        focusBack(opener ? opener : loadedWindow(Kind::Volume));
        break;
    case Kind::ToothView:
    case Kind::SialoAll:
    case Kind::SialoOne:
    case Kind::Wait:
        focusBack(opener);
        break;
    case Kind::Main:
    case Kind::Other:
        break;
    }
    // A window kept when closed is unloaded now (the others once Qt takes
    // their close).
    WindowRegistry::instance().closed(window);
}

void focus(QWidget* window) {
    if (!window)
        return;
    window->show();
    // A window on screen already is activated so that the window manager
    // takes it even when it has just passed the activation on by its own
    // rule; a new one is activated when it is mapped.
    platform::activate(window);
}

void focusBack(QWidget* window) {
    if (!window)
        return;
    focus(window);
    // A closing window is hidden only after its close handlers ran.
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible())
            focus(window);
    });
}

void showMain() { focus(mainWindow()); }

void showMainBehind(QWidget* front) {
    QWidget* main = mainWindow();
    if (main && !main->isVisible()) {
        // Shown without activation, so a window manager neither focuses it
        // nor lets it take the front from the window coming back.
        const bool was = main->testAttribute(Qt::WA_ShowWithoutActivating);
        main->setAttribute(Qt::WA_ShowWithoutActivating, true);
        main->show();
        main->setAttribute(Qt::WA_ShowWithoutActivating, was);
    }
    if (front && front != main)
        focusBack(front);
}

void hideMain() {
    if (QWidget* main = mainWindow())
        main->hide();
}

static MainCommands* mainCommands() { return dynamic_cast<MainCommands*>(mainWindow()); }

void centreOnMain(QWidget* window) { WindowKit::centre(window, mainWindow()); }

void endProgram() {
    if (MainCommands* main = mainCommands())
        main->Terminate();
    else
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace Navigator
