/*
 * Turns window class names into loaded windows, so that a test can go through the windows from a
 * list of strings. One table pairs each name with a function that loads that class, and both the
 * listing and the lookup read it, so the two cannot disagree. A caller takes a name, loads the
 * window by it, then has it filled with sample content before showing it. Filling goes by the
 * window's real type, not by its name.
 */
#include "support/WindowsByName.h"

#include "calibration/qt/frmCalculator.h"
#include "calibration/qt/frmCalibrate.h"
#include "calibration/qt/frmCurve.h"
#include "charts/qt/frmChartTabs.h"
#include "conversion/qt/frmSialoAll.h"
#include "conversion/qt/frmSialoOne.h"
#include "conversion/qt/frmToothView.h"
#include "conversion/qt/frmVolume.h"
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "export/qt/frmexport.h"
#include "help/qt/frmAbout.h"
#include "help/qt/frmBrowser.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/qt/frmNotes.h"
#include "patient/qt/frmPatient.h"
#include "patient/qt/frmSelect.h"
#include "reports/qt/frmVolPrint.h"
#include "shell/qt/frmMain.h"
#include "shell/qt/frmSplash.h"
#include "tables/qt/frmTables.h"
#include "tables/qt/frmWait.h"

#include <map>

namespace {

using Factory = std::function<QWidget*()>;

// Gives each window class a function of the same signature, returning the common base QWidget, so
// that all of them fit in one map. The window stays in the registry's care; callers must not take
// it as theirs to delete.
template <class T> QWidget* make() { return WindowRegistry::instance().load<T>(); }

// A window class without a line here is missing from names() and gives null from load(). The map
// orders by character code, capitals before small letters, so frmWait comes before frmexport.
// Building the table stores functions only and loads no window.
const std::map<QString, Factory>& factories() {
    static const std::map<QString, Factory> table = {
        {QStringLiteral("frmAbout"), make<frmAbout>},
        {QStringLiteral("frmBrowser"), make<frmBrowser>},
        {QStringLiteral("frmCalculator"), make<frmCalculator>},
        {QStringLiteral("frmCalendar"), make<frmCalendar>},
        {QStringLiteral("frmCalibrate"), make<frmCalibrate>},
        {QStringLiteral("frmChartTabs"), make<frmChartTabs>},
        {QStringLiteral("frmCurve"), make<frmCurve>},
        {QStringLiteral("frmDataView"), make<frmDataView>},
        {QStringLiteral("frmMain"), make<frmMain>},
        {QStringLiteral("frmNotes"), make<frmNotes>},
        {QStringLiteral("frmPatient"), make<frmPatient>},
        {QStringLiteral("frmSaliva"), make<frmSaliva>},
        {QStringLiteral("frmSelect"), make<frmSelect>},
        {QStringLiteral("frmSialoAll"), make<frmSialoAll>},
        {QStringLiteral("frmSialoOne"), make<frmSialoOne>},
        {QStringLiteral("frmSialoView"), make<frmSialoView>},
        {QStringLiteral("frmSplash"), make<frmSplash>},
        {QStringLiteral("frmTables"), make<frmTables>},
        {QStringLiteral("frmTooth"), make<frmTooth>},
        {QStringLiteral("frmToothView"), make<frmToothView>},
        {QStringLiteral("frmVolPrint"), make<frmVolPrint>},
        {QStringLiteral("frmVolume"), make<frmVolume>},
        {QStringLiteral("frmWait"), make<frmWait>},
        {QStringLiteral("frmexport"), make<frmexport>},
    };
    return table;
}

} // namespace

namespace WindowsByName {

QStringList names() {
    QStringList all;
    for (const auto& [name, factory] : factories())
        all.append(name);
    return all;
}

QWidget* load(const QString& name) {
    const auto it = factories().find(name);
    // The match is exact and minds the case: "frmExport" finds nothing, as the class is frmexport.
    return it == factories().end() ? nullptr : it->second();
}

// A cast gives null for a window of another class and for a null window, so at most one branch
// runs and a null window passes through untouched. Only the calendar and the tooth and site
// windows use visit; the other branches ignore it.
void fillAsShown(QWidget* window, int visit) {
    if (auto* w = qobject_cast<frmCalendar*>(window))
        w->OpenFor(Paper::Perio, visit);
    else if (auto* w = qobject_cast<frmCurve*>(window))
        w->prepare(Paper::Perio);
    else if (auto* w = qobject_cast<frmDataView*>(window))
        w->prepare();
    else if (auto* w = qobject_cast<frmSialoView*>(window))
        w->prepare();
    else if (auto* w = qobject_cast<frmSaliva*>(window))
        w->LoadSite(5, visit);
    else if (auto* w = qobject_cast<frmSialoOne*>(window))
        w->LoadSite(5, visit);
    else if (auto* w = qobject_cast<frmTables*>(window))
        w->CmdActual_Click();
    else if (auto* w = qobject_cast<frmTooth*>(window))
        w->LoadTooth(8, visit);
    else if (auto* w = qobject_cast<frmToothView*>(window))
        w->LoadTooth(8, visit);
    else if (auto* w = qobject_cast<frmWait*>(window))
        w->ShowMessage(QStringLiteral("Please Wait..."));
}

} // namespace WindowsByName
