#include "app/qt/Startup.h"
#include "patient/frmMain.h"
#include "support/UiFixture.h"

#include <QLockFile>

TEST(InstanceLock, RefusesASecondCopyOfTheSameInstallation) {
    const QString dir = QStringLiteral("/tmp/quorvatex-lock-test-a");
    auto first = AcquireInstanceLock(dir);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireInstanceLock(dir), nullptr);
    // Another installation runs side by side.
    auto other = AcquireInstanceLock(QStringLiteral("/tmp/quorvatex-lock-test-b"));
    EXPECT_NE(other, nullptr);
    first.reset();
    EXPECT_NE(AcquireInstanceLock(dir), nullptr);
}

class StartupTest : public UiFixture {};

TEST_F(StartupTest, ShowsTheMainWindowAfterTheSplashWithAnEmptyRecord) {
    clock->stepMs = 1000;
    state.Patient.PerioData[3][2].set(QStringLiteral("x"));
    bool splashSeen = false;
    StartProgram(QStringLiteral("/opt/quorvatex"), [&] {
        splashSeen = splashSeen || WindowRegistry::instance().find(QStringLiteral("frmSplash")) != nullptr;
    });
    EXPECT_TRUE(splashSeen);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmSplash")), nullptr);
    auto* main = WindowRegistry::instance().find<frmMain>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(state.AppDir, QStringLiteral("/opt/quorvatex/"));
    EXPECT_EQ(state.PatientDir, QStringLiteral("/opt/quorvatex/Patient Files"));
    EXPECT_EQ(state.Patient.PerioData[3][2].text(), QString(31, QLatin1Char(' ')));
    EXPECT_EQ(state.ColorOrange, QColor(255, 100, 0));
    EXPECT_FALSE(state.Calibration.PerioCalibrated);
}
