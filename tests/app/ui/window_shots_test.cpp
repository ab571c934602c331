#include "app/qt/WindowRegistry.h"
#include "calibration/frmCurve.h"
#include "charts/frmChartTabs.h"
#include "conversion/frmSialoOne.h"
#include "conversion/frmToothView.h"
#include "entry/frmCalendar.h"
#include "entry/frmDataView.h"
#include "entry/frmSaliva.h"
#include "entry/frmSialoView.h"
#include "entry/frmTooth.h"
#include "patient/frmPatient.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"
#include "tables/frmTables.h"
#include "tables/frmWait.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStyleHints>

#include <functional>

#include <gtest/gtest.h>

// Every window of the program with a full patient open, as a picture: with
// QVX_SHOT_DIR set each picture is written there as <window>.png, so the
// windows can be looked at, and two builds' pictures compared pixel by pixel
// (ImageMagick: compare -metric AE a/frmTooth.png b/frmTooth.png null:).
// Without it the pictures are still taken: every window shows something.
namespace {

struct ShotRow {
    const char* window;
    // Fills the window once loaded, as the program would before showing it.
    std::function<void(QWidget*)> prepare = {};
};

const ShotRow kWindows[] = {
    {"frmAbout"},
    {"frmBrowser"},
    {"frmCalculator"},
    {"frmCalendar", [](QWidget* w) { qobject_cast<frmCalendar*>(w)->OpenFor(Paper::Perio, 2); }},
    {"frmCalibrate"},
    {"frmChartTabs", [](QWidget* w) { qobject_cast<frmChartTabs*>(w)->CmdActual_Click(); }},
    {"frmCurve", [](QWidget* w) { qobject_cast<frmCurve*>(w)->prepare(Paper::Perio); }},
    {"frmDataView", [](QWidget* w) { qobject_cast<frmDataView*>(w)->prepare(); }},
    {"frmMain"},
    {"frmNotes"},
    {"frmPatient", [](QWidget* w) { qobject_cast<frmPatient*>(w)->prepareInformation(QStringLiteral("Doe John")); }},
    {"frmSaliva", [](QWidget* w) { qobject_cast<frmSaliva*>(w)->LoadSite(5, 2); }},
    {"frmSelect"},
    {"frmSialoAll"},
    {"frmSialoOne", [](QWidget* w) { qobject_cast<frmSialoOne*>(w)->LoadSite(5, 2); }},
    {"frmSialoView", [](QWidget* w) { qobject_cast<frmSialoView*>(w)->prepare(); }},
    {"frmSplash"},
    {"frmTables", [](QWidget* w) { qobject_cast<frmTables*>(w)->CmdActual_Click(); }},
    {"frmTooth", [](QWidget* w) { qobject_cast<frmTooth*>(w)->LoadTooth(8, 2); }},
    {"frmToothView", [](QWidget* w) { qobject_cast<frmToothView*>(w)->LoadTooth(8, 2); }},
    {"frmVolPrint"},
    {"frmVolume"},
    {"frmWait", [](QWidget* w) { qobject_cast<frmWait*>(w)->ShowMessage(QStringLiteral("Please Wait...")); }},
    {"frmexport"},
};

class WindowShots : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A cursor that never blinks: a box with the focus looks the same in
        // every picture.
        flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        PatientBuilder b = openDoeJohn();
        b.perioVisits(3).sialoVisits(3).numberedDates();
        const QChar codes[] = {u'1', u'2', u'3', u'4', u'5'};
        for (int visit = 1; visit <= 3; ++visit) {
            for (int t = 1; t <= 32; ++t)
                b.tooth(t, visit, codes[(t + visit) % 5],
                        {QString::number((t * 7 + visit * 13) % 200), QString::number((t * 11) % 190),
                         QString::number((t * 3 + visit) % 150), QString::number((t * 5) % 120),
                         QString::number((t * 13 + visit) % 180), QString::number((t + visit * 17) % 160)});
            for (int s = 1; s <= 18; ++s)
                b.sialoSite(s, visit, codes[(s + visit) % 5], (s * 9 + visit * 7) % 140);
        }
        PatientRecord& p = state.Patient;
        p.PatientNumber = QStringLiteral("10482");
        p.Address1 = QStringLiteral("12 Harbour Street");
        p.Address2 = QStringLiteral("Flat 3");
        p.Town = QStringLiteral("Springfield");
        p.State = QStringLiteral("IL");
        p.Zip = QStringLiteral("62704");
        p.HomePhone = QStringLiteral("(217) 555-0142");
        p.BusPhone = QStringLiteral("(217) 555-0199");
        p.DoctorName = QStringLiteral("Dr. Ann Able");
        p.PatientNotes = QStringLiteral("Sensitive lower left molars.\r\nRecall in six months.");
    }
    void TearDown() override {
        QApplication::setCursorFlashTime(flashTime);
        UiFixture::TearDown();
    }
    int flashTime = 0;
};

} // namespace

TEST_F(WindowShots, EveryWindowOpensOnAFullPatientAndIsKeptAsAPicture) {
    const QString dir = qEnvironmentVariable("QVX_SHOT_DIR");
    if (!dir.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    QStringList shot;
    for (const ShotRow& row : kWindows) {
        SCOPED_TRACE(row.window);
        UnloadAllWindows();
        settle();
        QWidget* w = WindowsByName::load(QString::fromLatin1(row.window));
        ASSERT_NE(w, nullptr);
        if (row.prepare)
            row.prepare(w);
        w->show();
        settle();
        const QImage picture = w->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(picture.width(), 50);
        EXPECT_GT(picture.height(), 20);
        if (!dir.isEmpty()) {
            EXPECT_TRUE(picture.save(dir + QLatin1Char('/') + QLatin1String(row.window) + QStringLiteral(".png")));
        }
        shot.append(QString::fromLatin1(row.window));
    }
    // Every window the program has.
    shot.sort();
    EXPECT_EQ(shot, WindowsByName::names());
}
