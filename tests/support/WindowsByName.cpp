#include "support/WindowsByName.h"

#include "app/qt/WindowRegistry.h"
#include "app/frmSplash.h"
#include "calibration/frmCalculator.h"
#include "calibration/frmCalibrate.h"
#include "calibration/frmCurve.h"
#include "charts/frmChartTabs.h"
#include "conversion/frmSialoAll.h"
#include "conversion/frmSialoOne.h"
#include "conversion/frmToothView.h"
#include "conversion/frmVolume.h"
#include "entry/frmCalendar.h"
#include "entry/frmDataView.h"
#include "entry/frmSaliva.h"
#include "entry/frmSialoView.h"
#include "entry/frmTooth.h"
#include "export/frmexport.h"
#include "help/frmAbout.h"
#include "help/frmBrowser.h"
#include "patient/frmMain.h"
#include "patient/frmNotes.h"
#include "patient/frmPatient.h"
#include "patient/frmSelect.h"
#include "reports/frmVolPrint.h"
#include "tables/frmTables.h"
#include "tables/frmWait.h"

#include <map>

namespace {

using Factory = std::function<QWidget*()>;

template <class T> QWidget* make() { return WindowRegistry::instance().load<T>(); }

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
    return it == factories().end() ? nullptr : it->second();
}

} // namespace WindowsByName
