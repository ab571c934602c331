#include "app/qt/Navigator.h"

#include "app/AppState.h"
#include "app/qt/WindowKit.h"

#include <QApplication>
#include <QHash>
#include <QTimer>

namespace Navigator {

QString windowForMarker(const QString& marker) {
    static const QHash<QString, QString> windows{
        {Main, QStringLiteral("frmMain")},          {Print, QStringLiteral("frmSelect")},
        {DataView, QStringLiteral("frmDataView")},  {SialoView, QStringLiteral("frmSialoView")},
        {Patient, QStringLiteral("frmPatient")},    {Charts, QStringLiteral("frmChartTabs")},
        {Tables, QStringLiteral("frmTables")},      {Volume, QStringLiteral("frmVolume")},
        {SialoAll, QStringLiteral("frmSialoAll")},
    };
    return windows.value(marker);
}

QWidget* find(const QString& name) { return WindowRegistry::instance().find(name); }

QWidget* mainWindow() { return find(QStringLiteral("frmMain")); }

void focus(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void showMain() { focus(mainWindow()); }

void showMainBehind() {
    QWidget* main = mainWindow();
    if (!main || main->isVisible())
        return;
    QWidget* active = QApplication::activeWindow();
    main->show();
    if (active && active != main)
        focus(active);
}

void hideMain() {
    if (QWidget* main = mainWindow())
        main->hide();
}

QWidget* open(const QString& name) {
    QWidget* w = WindowRegistry::instance().load(name);
    focus(w);
    return w;
}

QWidget* openFor(const QString& name, const QString& callerMarker) {
    State().CallerMarker = callerMarker;
    return open(name);
}

QWidget* reopen(const QString& name) {
    if (QWidget* old = find(name)) {
        old->close();
        if (find(name) == old)
            delete old;
    }
    return open(name);
}

QWidget* returnToCaller() {
    AppState& s = State();
    const QString name = windowForMarker(s.CallerMarker);
    s.CallerMarker.clear();
    if (name.isEmpty())
        return nullptr;
    QWidget* w = find(name);
    focus(w);
    return w;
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
