#include "app/qt/Navigator.h"

#include "app/AppState.h"
#include "app/qt/WindowKit.h"

#include <QApplication>
#include <QTimer>

namespace Navigator {

namespace {
// Windows are named (objectName) after their class.
// The loaded window named name, or null.
QWidget* loadedWindow(const char* name) { return WindowRegistry::instance().find(QLatin1String(name)); }

bool is(const QWidget* window, const char* name) { return window->objectName() == QLatin1String(name); }

// Where the chart and notes windows send the focus when they close, by the
// caller marker that was set when they were opened.
struct CallerRow {
    QString marker;
    const char* opened[2]; // the windows it is set for (null: none more)
    const char* caller;    // the window that gets the focus back
};

QWidget* caller(const QWidget* closing, const QString& marker) {
    static const CallerRow rows[] = {
        {Main, {"frmChartTabs", "frmNotes"}, "frmMain"},
        {Print, {"frmChartTabs", nullptr}, "frmMain"},
        {DataView, {"frmChartTabs", nullptr}, "frmDataView"},
        {SialoView, {"frmChartTabs", nullptr}, "frmSialoView"},
        {Patient, {"frmNotes", nullptr}, "frmPatient"},
    };
    for (const CallerRow& row : rows)
        if (row.marker == marker)
            for (const char* opened : row.opened)
                if (opened && is(closing, opened))
                    return loadedWindow(row.caller);
    return nullptr;
}
} // namespace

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
    AppState& s = State();
    if (is(window, "frmChartTabs") || is(window, "frmNotes")) {
        QWidget* back = caller(window, s.CallerMarker);
        s.CallerMarker.clear();
        focus(back);
    } else if (is(window, "frmTables")) {
        // From the chart window with the chart window gone meanwhile, the
        // main window comes back rather than leaving no window on screen.
        QWidget* charts = s.TablesFromCharts ? loadedWindow("frmChartTabs") : nullptr;
        if (charts)
            focus(charts);
        else
            showMain();
    } else if (is(window, "frmVolume")) {
        focus(loadedWindow("frmTables"));
    } else if (is(window, "frmVolPrint")) {
        focus(loadedWindow("frmVolume"));
    }
}

void focus(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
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

void setMainEnabling(Enabling set) {
    if (MainCommands* main = mainCommands())
        main->ApplyEnabling(set);
}

void refreshMainCaption() {
    if (MainCommands* main = mainCommands())
        main->SetPatientCaption();
}

void centreOnMain(QWidget* window) { WindowKit::centre(window, mainWindow()); }

void endProgram() {
    if (MainCommands* main = mainCommands())
        main->Terminate();
    else
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace Navigator
