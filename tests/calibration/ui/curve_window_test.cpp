/*
 * Drives the standard curve window through its widgets and checks what each action leaves in the
 * application state, the chart, the recorded messages and the files on disk. The fixture's open()
 * chooses a paper in the calibration dialog and returns the window, and its helpers reach the
 * controls by object name. The cases follow the order the window needs: scores are typed, the fit
 * stores coefficients and enables Done, and Done writes the file and marks the paper as
 * calibrated. Other cases leave that path early, through a rejected entry, a missing score, a lost
 * activation, a failed write or Cancel.
 */
#include "base/TextNumber.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationTexts.h"
#include "calibration/Conversion.h"
#include "calibration/CurveFit.h"
#include "calibration/qt/frmCalibrate.h"
#include "calibration/qt/frmCurve.h"
#include "kit/AppFolders.h"
#include "kit/qt/WindowKit.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QValueAxis>

#include <cmath>

using namespace platform;

namespace {

// Volumes for the five Perio scores, in the order of the entries. They match the chart's
// categories without the leading 0, so a fit made here can be compared with the window's own.
const std::vector<double> kPerioVolumes{0.25, 0.50, 0.75, 1.00, 1.25};

class CurveWindow : public UiFixture {
protected:
    // Opens the standard curve window from the calibration dialog, as the
    // user does, and makes it the active window.
    frmCurve* open(Paper paper) {
        dialog = WindowRegistry::instance().load<frmCalibrate>();
        dialog->show();
        auto* perio = find<QCheckBox>(dialog, QStringLiteral("ChkPeriocal"));
        auto* sialo = find<QCheckBox>(dialog, QStringLiteral("ChkSialo"));
        // Both boxes are cleared first because click() toggles: on a box that was already checked,
        // the final click would clear it. click() also emits clicked, which setChecked() does not.
        if (perio->isChecked())
            perio->click();
        if (sialo->isChecked())
            sialo->click();
        (paper == Paper::Perio ? perio : sialo)->click();
        click(dialog, QStringLiteral("Cmdcal"));
        frmCurve* curve = WindowRegistry::instance().find<frmCurve>();
        // gtest's fatal ASSERT macros need a function returning void, so this helper can only
        // record a failure and carry on.
        EXPECT_NE(curve, nullptr);
        EXPECT_TRUE(activate(curve));
        return curve;
    }
    // Entries count from 1: up to 5 for Perio and up to 6 for Sialo.
    QLineEdit* entry(QWidget* curve, int i) {
        return find<QLineEdit>(curve, QStringLiteral("persial_val_%1").arg(i));
    }
    QPushButton* button(QWidget* w, const char* name) { return find<QPushButton>(w, QLatin1String(name)); }
    QString poly(QWidget* curve) { return text(curve, QStringLiteral("lbl_poly")); }
    // Entry 1 gets the first score, and entries beyond the list keep their text. setText() does
    // not move the focus, so typing this way does not set off the check that runs when an entry
    // loses it.
    void type(QWidget* curve, const QStringList& scores) {
        for (int i = 1; i <= scores.size(); ++i)
            entry(curve, i)->setText(scores.at(i - 1));
    }
    // The measured scores on the chart, origin first.
    static std::vector<double> chartValues(frmCurve* curve) {
        // The series is picked by its object name, so another series on the same chart does not
        // mix into the result. The cast is unchecked and relies on that name belonging to a line
        // series. The y values come back in point order.
        auto* view = curve->findChild<QChartView*>(QStringLiteral("Curve_Chart"));
        std::vector<double> values;
        for (QAbstractSeries* series : view->chart()->series())
            if (series->objectName() == QStringLiteral("Chart_Series"))
                for (const QPointF& p : static_cast<QLineSeries*>(series)->points())
                    values.push_back(p.y());
        return values;
    }
    // A QPointer becomes null when the dialog is deleted, so it cannot dangle.
    QPointer<frmCalibrate> dialog;
};

TEST_F(CurveWindow, ShowsTheStoredCalibrationWithItsControls) {
    // The state is filled before open(), so the window finds these values as stored ones when it
    // comes up.
    state.Calibration.PerioCalScores = {57, 80, 110, 150, 190};
    state.Calibration.PerioCoefficients = {12.345f, 0.5f, -3.2f, 123.456f, 0};
    frmCurve* curve = open(Paper::Perio);
    EXPECT_EQ(curve->windowTitle(), QStringLiteral("Quorvatex Professional Standard Curve"));
    const QStringList shown{"57", "80", "110", "150", "190"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(entry(curve, i)->text(), shown.at(i - 1));
    // The stored line shows at most two decimals and adds no padding: 12.345 becomes 12.35 and
    // 123.456 becomes 123.46, while 0.5 and 0 stay short.
    EXPECT_EQ(poly(curve), QStringLiteral("a0=   12.35   a1= 0.5   a2= -3.2   a3= 123.46   a4= 0"));
    // A stored calibration is not enough to enable Done; it takes a fit made in this window.
    EXPECT_FALSE(button(curve, "Cmdone")->isEnabled());
    EXPECT_TRUE(button(curve, "cmdcal")->isDefault());

    EXPECT_EQ(button(curve, "cmdcal")->text(), QStringLiteral("Calibrate"));
    EXPECT_EQ(button(curve, "cmdcal")->toolTip(), QStringLiteral("Calculate Standard Curve"));
    EXPECT_EQ(button(curve, "Cmdone")->text(), QStringLiteral("Done"));
    EXPECT_EQ(button(curve, "Cmdcancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(button(curve, "Cmdcancel")->toolTip(), QStringLiteral("Ignore Changes"));
    EXPECT_EQ(button(curve, "Cmdhelp")->text(), QStringLiteral("Help"));
    EXPECT_EQ(button(curve, "Cmdhelp")->toolTip(), QStringLiteral("Show Curve Help"));
    EXPECT_EQ(find<QGroupBox>(curve, QStringLiteral("fra_poly"))->title(), QStringLiteral("Coefficients:"));
    EXPECT_NE(find<QLineEdit>(curve, QStringLiteral("noname")), nullptr);

    auto* view = find<QChartView>(curve, QStringLiteral("Curve_Chart"));
    QChart* chart = view->chart();
    EXPECT_EQ(chart->title(), QStringLiteral("Standard Calibration Curve"));
    const auto bottom = chart->axes(Qt::Horizontal);
    const auto left = chart->axes(Qt::Vertical);
    // These stop the test on a wrong count, because first() on an empty list is undefined.
    ASSERT_EQ(bottom.size(), 1);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(bottom.first()->titleText(), QStringLiteral("microliters"));
    EXPECT_EQ(left.first()->titleText(), QStringLiteral("Quorvatex Score"));
    EXPECT_EQ(static_cast<QBarCategoryAxis*>(bottom.first())->categories(),
              (QStringList{"0", "0.25", "0.50", "0.75", "1.00", "1.25"}));
    EXPECT_EQ(chartValues(curve), (std::vector<double>{0, 57, 80, 110, 150, 190}));
}

TEST_F(CurveWindow, SialoShowsSevenChartRowsAndANeverCalibratedPaperShowsZeros) {
    frmCurve* curve = open(Paper::Sialo);
    // Without a stored calibration the six entries hold "0" rather than being blank.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(entry(curve, i)->text(), QStringLiteral("0"));
    EXPECT_EQ(poly(curve), QStringLiteral("a0=   0   a1= 0   a2= 0   a3= 0   a4= 0"));
    auto* chart = find<QChartView>(curve, QStringLiteral("Curve_Chart"))->chart();
    EXPECT_EQ(static_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first())->categories(),
              (QStringList{"0", "0.50", "1.00", "1.50", "2.00", "2.50", "3.00"}));
    // The origin plus six scores makes seven points, one for each category from 0 to 3.00.
    EXPECT_EQ(chartValues(curve).size(), 7u);
}

TEST_F(CurveWindow, ScoreChecksWhenTheFocusLeavesAnEntry) {
    const QString invalid = QStringLiteral("Invalid Character(s) Entered in Quorvatex Score!");
    const QString tooLong =
        QStringLiteral("Too Many Characters Entered for Quorvatex Score!\r\nLength Cannot Exceed 3!");
    const QString range =
        QStringLiteral("Incorrect Range Specified in Quorvatex Score!\r\nMust Be Between 0 and 200!");
    struct Row {
        // The text set in the entry, and below it the text expected there once the focus has been
        // moved away.
        const char* typed;
        const char* kept;
        QString message; // empty: accepted, the focus moves on
    };
    // Outer blanks are trimmed on acceptance, and both 0 and 200 are inside the range. An empty
    // entry passes here and is caught at the fit. "0057" is within range as a number but has four
    // characters, so the length message appears. " 5 7" fails on its inner blank and stays exactly
    // as typed.
    const Row rows[] = {
        {" 57 ", "57", {}},    {"200", "200", {}},        {"0", "0", {}},        {"", "", {}},
        {"201", "201", range}, {"0057", "0057", tooLong}, {"5x", "5x", invalid}, {" 5 7", "5 7", invalid},
    };
    frmCurve* curve = open(Paper::Perio);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Messages pile up over the rows, so without this the count of one below would fail from
        // the second rejected row on.
        ui->messages.clear();
        QLineEdit* box = entry(curve, 2);
        // The entry must hold the focus first, since the check runs on losing it.
        box->setFocus();
        EXPECT_TRUE(box->hasFocus());
        box->setText(QString::fromLatin1(row.typed));
        // Moving to the next entry is what sets off the check of the one being tested.
        entry(curve, 3)->setFocus();
        EXPECT_EQ(box->text(), QString::fromLatin1(row.kept));
        if (row.message.isEmpty()) {
            EXPECT_TRUE(ui->messages.empty());
            EXPECT_TRUE(entry(curve, 3)->hasFocus());
            continue;
        }
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, row.message);
        EXPECT_EQ(ui->messages[0].icon, Icon::Information);
        // Invalid characters have a title of their own; the length and range messages share the
        // other one.
        EXPECT_EQ(ui->messages[0].title, row.message == invalid ? QStringLiteral("Invalid Information")
                                                                : QStringLiteral("Quorvatex Professional"));
        // A rejected entry takes the focus back, so the user cannot move on from it this way.
        EXPECT_TRUE(box->hasFocus());
    }
}

TEST_F(CurveWindow, AMissingScoreStopsTheFitAtTheFirstEmptyEntry) {
    frmCurve* curve = open(Paper::Perio);
    // Entries 3 and 5 are both empty. One message appears and the focus goes to 3, so the search
    // stops at the first gap.
    type(curve, {"10", "20", "", "40", ""});
    button(curve, "cmdcal")->click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Cannot Calibrate - Missing Quorvatex Scores!"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Quorvatex Professional Calibration!"));
    EXPECT_EQ(ui->messages[0].icon, Icon::Information);
    EXPECT_TRUE(entry(curve, 3)->hasFocus());
    EXPECT_FALSE(button(curve, "Cmdone")->isEnabled());
    // The coefficients still have their initial zeros, so a refused fit stores nothing.
    EXPECT_EQ(state.Calibration.PerioCoefficients, (std::array<float, 5>{}));
}

TEST_F(CurveWindow, FitStoresTheCoefficientsAndShowsThem) {
    frmCurve* curve = open(Paper::Perio);
    type(curve, {"18", "45", "80", "122", "170"});
    button(curve, "cmdcal")->click();
    // The same function computes the expected values, so this checks that the window passes on the
    // right volumes and scores, not the mathematics of the fit. Equal inputs give equal floats,
    // which is why the exact comparison below holds.
    const auto expected = FitStandardCurve(kPerioVolumes, {18, 45, 80, 122, 170});
    EXPECT_EQ(state.Calibration.PerioCoefficients, expected);
    EXPECT_EQ(state.Calibration.SialoCoefficients, (std::array<float, 5>{}));
    // Right after a fit the line has its own format, in which a zero reads .00; the line for
    // stored coefficients shows the same zero as 0.
    EXPECT_EQ(poly(curve), FittedCoefficientLine(expected));
    EXPECT_TRUE(button(curve, "Cmdone")->isEnabled());
    EXPECT_EQ(chartValues(curve), (std::vector<double>{0, 18, 45, 80, 122, 170}));
    EXPECT_TRUE(ui->messages.empty());

    // All zero: five zero coefficients, each shown as a point and two zeros.
    type(curve, {"0", "0", "0", "0", "0"});
    button(curve, "cmdcal")->click();
    EXPECT_EQ(state.Calibration.PerioCoefficients, (std::array<float, 5>{}));
    EXPECT_EQ(poly(curve), QStringLiteral("a0=   .00  a1=   .00  a2=   .00  a3=   .00  a4=   .00  "));
}

TEST_F(CurveWindow, ReturningToTheWindowDropsUnsavedScoresAndDisablesDone) {
    frmCurve* curve = open(Paper::Sialo);
    type(curve, {"20", "45", "75", "110", "150", "195"});
    button(curve, "cmdcal")->click();
    ASSERT_TRUE(button(curve, "Cmdone")->isEnabled());
    // Leaving the window and coming back is what makes it reload its entries. Both steps are
    // asserted because the checks below mean nothing if either activation fails.
    ASSERT_TRUE(activate(dialog));
    ASSERT_TRUE(activate(curve));
    EXPECT_FALSE(button(curve, "Cmdone")->isEnabled());
    // The typed 195 is gone and the stored score, still 0, is back.
    EXPECT_EQ(entry(curve, 6)->text(), QStringLiteral("0"));
    // The fit stays in the state, unsaved, and the line shows it rounded.
    EXPECT_EQ(poly(curve), StoredCoefficientLine(state.Calibration.SialoCoefficients));
    EXPECT_FALSE(state.Calibration.SialoCalibrated);
}

TEST_F(CurveWindow, SavedCalibrationConvertsScoresAlongTheFittedCurve) {
    frmCurve* curve = open(Paper::Perio);
    // The leading zero tells the two copies of a score apart: the state keeps the number 57, the
    // file the text 057.
    type(curve, {"057", "80", "110", "150", "190"});
    button(curve, "cmdcal")->click();
    // This is a copy of the array, kept for comparison with the coefficients that are read back
    // from the file.
    const auto fitted = state.Calibration.PerioCoefficients;
    // The window is deleted after a successful save, and the guard shows this without touching the
    // freed object.
    QPointer<frmCurve> guard(curve);
    button(curve, "Cmdone")->click();
    // The streamed text is evaluated only when the assertion fails, so messages[0] is not read
    // from an empty list.
    ASSERT_TRUE(ui->messages.empty()) << ui->messages[0].text.toStdString();

    EXPECT_TRUE(state.Calibration.PerioCalibrated);
    EXPECT_EQ(state.FileTypeTag.text(), QStringLiteral("GDF"));
    EXPECT_EQ(state.Calibration.PerioCalScores, (std::array<float, 5>{57, 80, 110, 150, 190}));
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("Cmdcancel"))->text(), QStringLiteral("Done"));
    EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("Cmdcancel"))->icon().isNull());
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("Cmdcal"))->text(), QStringLiteral("Re-Calibrate"));
    settle();
    EXPECT_TRUE(guard.isNull());

    // The file keeps the entry as typed.
    QFile file(appPath(QStringLiteral("PerioCal.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("ps0 = 057\r\n"));

    // A fresh start reads it back and converts along the fitted curve.
    AppState restart;
    // The order matters: the folders tell the read where the file is, and the lookup table needs
    // the calibration that was read.
    SetFolders(restart, appDir.path());
    ReadCalibrationFile(restart, Paper::Perio);
    BuildLookupTable(restart, Paper::Perio);
    ASSERT_TRUE(restart.Calibration.PerioCalibrated);
    // The coefficients have passed through text, so they are compared with a tolerance that grows
    // with their size: 1e-6 near 0, but about 1e-4 for a coefficient of 100.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(restart.Calibration.PerioCoefficients[std::size_t(k)], fitted[std::size_t(k)],
                    1e-6 * (1 + std::fabs(fitted[std::size_t(k)])));
    // Evaluates the fourth-degree polynomial in nested form, in double so that the float
    // coefficients add no further rounding at each step.
    auto curveAt = [&fitted](double v) {
        return double(fitted[0]) +
               v * (double(fitted[1]) +
                    v * (double(fitted[2]) + v * (double(fitted[3]) + v * double(fitted[4]))));
    };
    // Taking the score from the curve at 0.75 guarantees that the search below finds a match.
    const double score = TextNumber::RoundHalfEven(curveAt(0.75));
    double expectedVolume = -1;
    // Tries 0.00 to 1.25 in steps of 0.01 and stops at the first match, with -1 meaning none yet.
    // Neighbouring steps can round to the same score, so the smallest volume counts: if 0.74 and
    // 0.75 both gave 110, 0.74 would be expected.
    for (int step = 0; step <= 125 && expectedVolume < 0; ++step)
        if (TextNumber::RoundHalfEven(curveAt(step / 100.0)) == score)
            expectedVolume = step / 100.0;
    double volume = 0, thickness = 0;
    ConvertScore(restart, volume, thickness, TextNumber::DoubleText(score), QStringLiteral("PERIO"));
    EXPECT_NEAR(volume, expectedVolume, 1e-6);
    // The thickness is 25 times the volume, so 0.75 would give 18.75.
    EXPECT_NEAR(thickness, expectedVolume * 25, 1e-4);

    // Next time the window shows the stored score without its zero.
    frmCurve* again = open(Paper::Perio);
    EXPECT_EQ(entry(again, 1)->text(), QStringLiteral("57"));
}

TEST_F(CurveWindow, SialoSaveWritesItsOwnFile) {
    frmCurve* curve = open(Paper::Sialo);
    type(curve, {"20", "45", "75", "110", "150", "195"});
    button(curve, "cmdcal")->click();
    button(curve, "Cmdone")->click();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(state.Calibration.SialoCalibrated);
    // Saving one paper leaves the other's flag alone, and below, no file appears for it either.
    EXPECT_FALSE(state.Calibration.PerioCalibrated);
    EXPECT_EQ(state.FileTypeTag.text(), QStringLiteral("SDF"));
    EXPECT_EQ(state.Calibration.SialoCalScores, (std::array<float, 6>{20, 45, 75, 110, 150, 195}));
    QFile file(appPath(QStringLiteral("SialoCal.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Keys in the file count from 0, so ss5 holds the sixth score.
    EXPECT_TRUE(file.readAll().contains("ss5 = 195\r\n"));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("PerioCal.ini"))));
}

// An installed program saves the calibration in the user's data folder; the
// application folder is not the user's to write in.
TEST_F(CurveWindow, AnInstalledProgramSavesInTheUsersDataFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The test creates the temporary home but not this folder inside it, so the save must succeed
    // although the test has not prepared its target.
    const QString data = home.filePath(QStringLiteral("Quorvatex Professional"));
    SetFolders(state, appDir.path(), false, UserFolders{data, home.filePath(QStringLiteral("Documents"))});
    frmCurve* curve = open(Paper::Sialo);
    type(curve, {"20", "45", "75", "110", "150", "195"});
    button(curve, "cmdcal")->click();
    button(curve, "Cmdone")->click();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(state.Calibration.SialoCalibrated);
    QFile file(data + QStringLiteral("/SialoCal.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("ss5 = 195\r\n"));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("SialoCal.ini"))));
}

TEST_F(CurveWindow, ACalibrationThatCannotBeWrittenIsNotReportedAsSaved) {
    // The message shows the path with the platform's own separators, so the expected text needs
    // the same conversion.
    const QString path = QDir::toNativeSeparators(appPath(QStringLiteral("gone/PerioCal.ini")));
    // The test does not create the folder "gone", so opening the file for writing fails.
    state.AppDir = appPath(QStringLiteral("gone/"));
    frmCurve* curve = open(Paper::Perio);
    type(curve, {"18", "45", "80", "122", "170"});
    button(curve, "cmdcal")->click();
    QPointer<frmCurve> guard(curve);
    button(curve, "Cmdone")->click();
    ASSERT_EQ(ui->messages.size(), 1u);
    const Message& m = ui->messages[0];
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Cannot Save the Calibration File ") + path +
                                  QStringLiteral("!\r\n")))
        << m.text.toStdString();
    // Some text must follow the first line break, whose two characters account for the + 2.
    EXPECT_GT(m.text.size(), m.text.indexOf(QStringLiteral("\r\n")) + 2) << "the reason is missing";
    EXPECT_EQ(m.icon, Icon::Exclamation);
    EXPECT_EQ(m.buttons, Buttons::Ok);
    settle();
    // Fatal, because the lines below use curve, which would dangle if the window had been deleted.
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(curve->isVisible());
    // Done stays enabled, so the save can be tried again without a new fit.
    EXPECT_TRUE(button(curve, "Cmdone")->isEnabled());
    EXPECT_FALSE(state.Calibration.PerioCalibrated);
    // Scores and flag keep their old values after a failed write, so the state does not claim a
    // calibration that is not on disk.
    EXPECT_EQ(state.Calibration.PerioCalScores, (std::array<float, 5>{}));
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("Cmdcancel"))->text(), QStringLiteral("Cancel"));
    EXPECT_NE(find<QPushButton>(dialog, QStringLiteral("Cmdcal"))->text(), QStringLiteral("Re-Calibrate"));
}

TEST_F(CurveWindow, CancelAndHelp) {
    frmCurve* curve = open(Paper::Perio);
    button(curve, "Cmdhelp")->click();
    EXPECT_EQ(state.HelpPage, QStringLiteral("012.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);

    type(curve, {"18", "45", "80", "122", "170"});
    // The fit enables Done first, so this shows that Cancel discards even a calibration that was
    // ready to be saved.
    button(curve, "cmdcal")->click();
    QPointer<frmCurve> guard(curve);
    button(curve, "Cmdcancel")->click();
    settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("PerioCal.ini"))));
    EXPECT_FALSE(state.Calibration.PerioCalibrated);
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("Cmdcancel"))->text(), QStringLiteral("Cancel"));
}

} // namespace
