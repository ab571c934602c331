/*
 * Tests the dialog that picks a paper, prepares the curve window for it and leads back to the main
 * window. The CalibrateDialog tests cover the check boxes, the captions and what the curve window
 * is given. CalibrateDone first carries a whole perio calibration through both windows, which
 * turns the Cmdcancel button into "Done", and then tests how that button ends the program. Message
 * boxes are recorded in ui->messages, and an answer has to be queued with ui->answer before the
 * click that raises the question.
 */
#include "calibration/qt/frmCalibrate.h"
#include "calibration/qt/frmCurve.h"
#include "kit/qt/WindowKit.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace platform;

namespace {

class CalibrateDialog : public UiFixture {
protected:
    // The window is loaded through the registry, as the program's own windows are, and shown at
    // once because the tests click its buttons and check its visibility.
    frmCalibrate* open() {
        auto* dialog = WindowRegistry::instance().load<frmCalibrate>();
        dialog->show();
        return dialog;
    }
    QPushButton* button(QWidget* w, const char* name) { return find<QPushButton>(w, QLatin1String(name)); }
    QCheckBox* check(QWidget* w, const char* name) { return find<QCheckBox>(w, QLatin1String(name)); }
};

TEST_F(CalibrateDialog, LoadsWithItsNoticeAndNoPaperChosen) {
    frmCalibrate* d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Quorvatex Professional Calibration"));
    EXPECT_EQ(text(d, QStringLiteral("lbl_notice")),
              QStringLiteral(
                  "To ensure accurate conversions to microliters, this unit needs to be calibrated.  Using "
                  "the above paper types, Quorvatex Scores are obtained and used to generate a standard "
                  "curve.  It is recommended that a microliter syringe, such as a Hamilton syringe "
                  "containing saliva supernatant, be used to calibrate the Quorvatex unit."));
    EXPECT_EQ(find<QGroupBox>(d, QStringLiteral("fra_paper"))->title(), QStringLiteral("Calibrate for:"));
    EXPECT_EQ(find<QGroupBox>(d, QStringLiteral("fra_frame"))->title(), QStringLiteral("Notice"));
    EXPECT_TRUE(find<QGroupBox>(d, QStringLiteral("fra_frame"))->font().bold());
    EXPECT_EQ(check(d, "ChkPeriocal")->text(), QStringLiteral("Crevicore/Gingistrip"));
    EXPECT_EQ(check(d, "ChkPeriocal")->toolTip(), QStringLiteral("Calibrate for Perio"));
    EXPECT_EQ(check(d, "ChkSialo")->text(), QStringLiteral("Salistrip"));
    EXPECT_EQ(check(d, "ChkSialo")->toolTip(), QStringLiteral("Calibrate for Sialo"));
    // Nothing can be calibrated until a paper is ticked, so the button starts disabled, and Cancel
    // is the default button that Enter presses.
    EXPECT_FALSE(button(d, "Cmdcal")->isEnabled());
    EXPECT_EQ(button(d, "Cmdcal")->text(), QStringLiteral("Calibrate"));
    EXPECT_EQ(button(d, "Cmdcal")->toolTip(), QStringLiteral("Begin Calibration"));
    EXPECT_EQ(button(d, "Cmdcancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(button(d, "Cmdcancel")->toolTip(), QStringLiteral("Return to Menu"));
    EXPECT_TRUE(button(d, "Cmdcancel")->isDefault());
    EXPECT_EQ(button(d, "cmdHelp")->toolTip(), QStringLiteral("Show Calibration Help"));
    EXPECT_NE(find<QLabel>(d, QStringLiteral("Image1")), nullptr);
}

TEST_F(CalibrateDialog, PaperCheckBoxesExcludeEachOther) {
    // Set before the dialog opens; the flag is what turns the caption to "Recalibrate" once the
    // perio box is ticked.
    state.Calibration.PerioCalibrated = true;
    frmCalibrate* d = open();
    QCheckBox* perio = check(d, "ChkPeriocal");
    QCheckBox* sialo = check(d, "ChkSialo");
    QPushButton* cal = button(d, "Cmdcal");

    // The boxes exclude each other by disabling, not by unticking: ticking one locks the other,
    // and only unticking it frees the other again and disables Cmdcal.
    perio->click();
    EXPECT_TRUE(cal->isEnabled());
    EXPECT_FALSE(sialo->isEnabled());
    EXPECT_EQ(cal->text(), QStringLiteral("Recalibrate"));
    perio->click();
    EXPECT_FALSE(cal->isEnabled());
    EXPECT_TRUE(sialo->isEnabled());
    EXPECT_EQ(cal->text(), QStringLiteral("Calibrate"));

    // Sialo is not calibrated: the caption stays.
    sialo->click();
    EXPECT_TRUE(cal->isEnabled());
    EXPECT_FALSE(perio->isEnabled());
    EXPECT_EQ(cal->text(), QStringLiteral("Calibrate"));
    sialo->click();
    EXPECT_TRUE(perio->isEnabled());
    EXPECT_FALSE(cal->isEnabled());
}

TEST_F(CalibrateDialog, PreparesTheCurveWindowForEachPaper) {
    frmCalibrate* d = open();
    check(d, "ChkSialo")->click();
    button(d, "Cmdcal")->click();
    auto* curve = WindowRegistry::instance().find<frmCurve>();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isVisible());
    EXPECT_EQ(find<QGroupBox>(curve, QStringLiteral("fra_paper"))->title(), QStringLiteral("Salistrip"));
    // Six sialo standards in steps of 0.50 µL, against five perio ones in steps of 0.25 µL further
    // down. The labels count from 1 and the list from 0, hence i - 1.
    const QStringList sialo{"0.50", "1.00", "1.50", "2.00", "2.50", "3.00"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(find<QLabel>(curve, QStringLiteral("lbl_paper_%1").arg(i))->text(), sialo.at(i - 1));
    EXPECT_TRUE(find<QLineEdit>(curve, QStringLiteral("persial_val_6"))->isVisible());
    EXPECT_EQ(curve->paper(), Paper::Sialo);

    // The same window, now for perio: row 6 goes away again.
    check(d, "ChkSialo")->click();
    check(d, "ChkPeriocal")->click();
    button(d, "Cmdcal")->click();
    // The registry still holds the same window, so whatever the sialo run changed (title, volumes,
    // row 6, paper) must be set anew and not just left at its defaults.
    EXPECT_EQ(WindowRegistry::instance().find<frmCurve>(), curve);
    EXPECT_EQ(find<QGroupBox>(curve, QStringLiteral("fra_paper"))->title(),
              QStringLiteral("Crevicore/Gingistrip"));
    const QStringList perio{"0.25", "0.50", "0.75", "1.00", "1.25"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(find<QLabel>(curve, QStringLiteral("lbl_paper_%1").arg(i))->text(), perio.at(i - 1));
    EXPECT_FALSE(find<QLineEdit>(curve, QStringLiteral("persial_val_6"))->isVisible());
    EXPECT_FALSE(find<QLabel>(curve, QStringLiteral("lbl_paper_6"))->isVisible());
    EXPECT_EQ(curve->paper(), Paper::Perio);
}

TEST_F(CalibrateDialog, ActivationSetsCalibrateCaption) {
    state.Calibration.PerioCalibrated = true;
    frmCalibrate* d = open();
    check(d, "ChkPeriocal")->click();
    // A caption the dialog does not set itself in these tests, so that the check below can pass
    // only if activation rewrote it. The result is "Calibrate" although perio is calibrated and
    // ticked.
    button(d, "Cmdcal")->setText(QStringLiteral("Re-Calibrate"));
    // Another window has to take the activation first; activating a window that is already active
    // would bring no activation event. It has no parent, so WA_DeleteOnClose frees it.
    auto* other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(d));
    EXPECT_EQ(button(d, "Cmdcal")->text(), QStringLiteral("Calibrate"));
    other->close();
}

TEST_F(CalibrateDialog, CancelClosesAndBringsBackTheMainWindow) {
    QPointer<frmMain> main = WindowRegistry::instance().load<frmMain>();
    // Hidden beforehand, so that its being visible at the end proves that Cancel showed it.
    main->hide();
    QPointer<frmCalibrate> d = open();
    button(d, "Cmdcancel")->click();
    settle();
    EXPECT_TRUE(d.isNull());
    ASSERT_FALSE(main.isNull());
    EXPECT_TRUE(main->isVisible());
    // Without a saved calibration the button only closes the dialog: no restart message and no
    // save question.
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(CalibrateDialog, HelpOpensItsPage) {
    frmCalibrate* d = open();
    button(d, "cmdHelp")->click();
    EXPECT_EQ(state.HelpPage, QStringLiteral("011.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
}

// After a saved calibration, "Done" ends the program with the restart message.
// The calibration is saved as the user saves it: the paper chosen, the curve
// window's scores typed, fitted and saved with its Done.
class CalibrateDone : public CalibrateDialog {
protected:
    // Each step is asserted, because the tests below make sense only from this state: calibration
    // saved, curve window gone, button reading "Done". A fatal failure here keeps the test body
    // from running.
    void SetUp() override {
        CalibrateDialog::SetUp();
        main = WindowRegistry::instance().load<frmMain>();
        main->hide();
        dialog = open();
        check(dialog, "ChkPeriocal")->click();
        button(dialog, "Cmdcal")->click();
        QPointer<frmCurve> curve = find<frmCurve>();
        ASSERT_FALSE(curve.isNull());
        // One score for each perio standard, 0.25 to 1.25 µL in order; they rise with the volume.
        const char* scores[] = {"57", "80", "110", "150", "190"};
        for (int i = 1; i <= 5; ++i)
            find<QLineEdit>(curve, QStringLiteral("persial_val_%1").arg(i))->setText(QLatin1String(scores[i - 1]));
        // Lookup by object name is case-sensitive: cmdcal is the fit button of the curve window,
        // Cmdcal the button of the dialog that opened it.
        button(curve, "cmdcal")->click();
        button(curve, "Cmdone")->click();
        settle();
        ASSERT_TRUE(curve.isNull());
        // The tests address messages by index, so the list must be empty here for index 0 to be
        // the first one raised by "Done".
        ASSERT_TRUE(ui->messages.empty());
        ASSERT_TRUE(dialog->saved());
        ASSERT_EQ(button(dialog, "Cmdcancel")->text(), QStringLiteral("Done"));
    }
    // The end of the program is seen by the main window being destroyed, which clears the
    // QPointer. Pending events are run first so that deferred deletions take place.
    bool programEnded() {
        settle();
        return main.isNull();
    }
    // The size check keeps a missing message from being read out of bounds. Being an ASSERT in a
    // helper, it leaves only the helper; the calling test goes on.
    void expectRestartMessage(std::size_t index) {
        ASSERT_GT(ui->messages.size(), index);
        const Message& m = ui->messages[index];
        EXPECT_EQ(m.text, QStringLiteral("Quorvatex Professional Needs to Be Restarted!"));
        EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional"));
        EXPECT_EQ(m.icon, Icon::Exclamation);
        EXPECT_EQ(m.buttons, Buttons::Ok);
    }
    void expectSaveQuestion(std::size_t index) {
        ASSERT_GT(ui->messages.size(), index);
        const Message& m = ui->messages[index];
        EXPECT_EQ(m.text,
                  QStringLiteral("Some Patient Information Has Changed!\r\nDo You Wish to Save Changes?"));
        EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional Close Patient - Save"));
        EXPECT_EQ(m.icon, Icon::Information);
        EXPECT_EQ(m.buttons, Buttons::YesNo);
        EXPECT_EQ(m.defaultAnswer, Answer::Yes);
    }
    QPointer<frmMain> main;
    QPointer<frmCalibrate> dialog;
};

TEST_F(CalibrateDone, EndsTheProgramWithTheRestartMessage) {
    // No patient is open, so no save question comes and the restart message is the only one.
    button(dialog, "Cmdcancel")->click();
    ASSERT_EQ(ui->messages.size(), 1u);
    expectRestartMessage(0);
    EXPECT_TRUE(programEnded());
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(CalibrateDone, UnsavedReadingsAreOfferedForSavingFirst) {
    state.PatientOpen = true;
    state.PatientChanged = true;
    // Answering No drops the changes and does not stop the restart; the question must still come
    // before the restart message.
    ui->answer(Answer::No);
    button(dialog, "Cmdcancel")->click();
    ASSERT_EQ(ui->messages.size(), 2u);
    expectSaveQuestion(0);
    expectRestartMessage(1);
    EXPECT_TRUE(programEnded());
}

TEST_F(CalibrateDone, ASaveThatDoesNotHappenKeepsTheProgramRunning) {
    // The patient's file cannot be written: the folder does not exist.
    state.PatientOpen = true;
    state.PatientChanged = true;
    state.PatientSaved = true;
    state.PatientFilePath = appPath(QStringLiteral("no such folder/Smith John.pdf"));
    ui->answer(Answer::Yes);
    button(dialog, "Cmdcancel")->click();
    // The failed save may raise messages of its own, so only the first one is pinned, and the loop
    // makes sure that no restart message is among them.
    ASSERT_GE(ui->messages.size(), 1u);
    expectSaveQuestion(0);
    for (const Message& m : ui->messages)
        EXPECT_NE(m.text, QStringLiteral("Quorvatex Professional Needs to Be Restarted!"));
    EXPECT_FALSE(programEnded());
    EXPECT_FALSE(dialog.isNull());
    // The readings still count as unsaved, so the user can try to save them elsewhere.
    EXPECT_TRUE(state.PatientChanged);
}

} // namespace
