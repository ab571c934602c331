#include "calibration/qt/frmCalibrate.h"
#include "calibration/qt/frmCurve.h"
#include "kit/qt/WindowRegistry.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// Only a change of the active window within the program is an activation of
// the calibration windows; the program becoming active again is not.
class CalibrationActivation : public UiFixture {
protected:
    // The user goes to another program: a window that is not one of the
    // program's widgets takes the activation, so the program has no active
    // window.
    void leaveProgram() {
        outside.resize(200, 100);
        outside.show();
        outside.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&outside, waits::kLongMs));
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
    }
    frmCalibrate* openDialog(bool perio) {
        auto* dialog = WindowRegistry::instance().load<frmCalibrate>();
        EXPECT_TRUE(activate(dialog));
        find<QCheckBox>(dialog, perio ? QStringLiteral("ChkPeriocal") : QStringLiteral("ChkSialo"))->click();
        return dialog;
    }
    QWindow outside;
};

TEST_F(CalibrationActivation, ReturningFromAnotherProgramKeepsTheTypedCalibration) {
    frmCalibrate* dialog = openDialog(true);
    click(dialog, QStringLiteral("Cmdcal"));
    auto* curve = WindowRegistry::instance().find<frmCurve>();
    ASSERT_NE(curve, nullptr);
    ASSERT_TRUE(activate(curve));
    const QStringList scores{"20", "45", "75", "110", "150"};
    for (int i = 1; i <= 5; ++i)
        find<QLineEdit>(curve, QStringLiteral("persial_val_%1").arg(i))->setText(scores.at(i - 1));
    click(curve, QStringLiteral("cmdcal"));
    auto* done = find<QPushButton>(curve, QStringLiteral("Cmdone"));
    ASSERT_TRUE(done->isEnabled());

    leaveProgram();
    ASSERT_TRUE(activate(curve));
    EXPECT_TRUE(done->isEnabled());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(find<QLineEdit>(curve, QStringLiteral("persial_val_%1").arg(i))->text(), scores.at(i - 1)) << i;

    // Going to the calibration dialog and back is an activation: the stored
    // calibration comes back and Done is disabled.
    ASSERT_TRUE(activate(dialog));
    ASSERT_TRUE(activate(curve));
    EXPECT_FALSE(done->isEnabled());
    EXPECT_EQ(find<QLineEdit>(curve, QStringLiteral("persial_val_1"))->text(), QStringLiteral("0"));
}

TEST_F(CalibrationActivation, ReturningFromAnotherProgramKeepsTheDialogCaption) {
    state.Calibration.PerioCalibrated = true;
    frmCalibrate* dialog = openDialog(true);
    auto* cal = find<QPushButton>(dialog, QStringLiteral("Cmdcal"));
    ASSERT_EQ(cal->text(), QStringLiteral("Recalibrate"));

    leaveProgram();
    ASSERT_TRUE(activate(dialog));
    EXPECT_EQ(cal->text(), QStringLiteral("Recalibrate"));

    // Another window of the program and back: Activate sets "Calibrate".
    auto* other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(activate(other));
    leaveProgram();
    ASSERT_TRUE(activate(dialog));
    EXPECT_EQ(cal->text(), QStringLiteral("Calibrate"));
    other->close();
}

} // namespace
