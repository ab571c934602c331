/*
 * Types scores into the curve window, has them fitted and checks the three places where the fit
 * shows: the line lbl_fit, the chart and the saved file. Two score sets that differ in one value
 * serve throughout, one giving a rising curve and one a curve that turns back. The later tests
 * close and reopen the window, by Done or by Cancel, to tell the saved calibration from a fit that
 * was only tried. The last two follow the copy kept of a calibration that is replaced, including
 * the case where it cannot be kept.
 */
#include "calibration/CalibrationCopies.h"
#include "calibration/CalibrationTexts.h"
#include "calibration/qt/frmCalibrate.h"
#include "calibration/qt/frmCurve.h"
#include "kit/ReadableColour.h"
#include "support/UiFixture.h"
#include "CurveWindowFixture.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QXYSeries>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// The files Done wrote for these scores before the curve window showed its
// fit: the fit and the file are unchanged by it, byte for byte.
const QByteArray GoodPerioFile = "[Coefficients]\r\n"
                                 "a0 = -0.03969375 \r\n"
                                 "a1 =  123.2489 \r\n"
                                 "a2 = -22.44544 \r\n"
                                 "a3 =  61.03828 \r\n"
                                 "a4 = -32.00048 \r\n"
                                 "\r\r\n"
                                 "[Scores]\r\n"
                                 "ps0 = 30\r\n"
                                 "ps1 = 62\r\n"
                                 "ps2 = 95\r\n"
                                 "ps3 = 130\r\n"
                                 "ps4 = 160\r\n";
// The scores are numbered from 0, so ps2 is the third standard, 0.75 µL. A positive coefficient
// has a blank where a minus sign would stand, and the blank before the line end and the doubled
// carriage return belong to the format too.
const QByteArray MistypedPerioFile = "[Coefficients]\r\n"
                                     "a0 =  3.928558 \r\n"
                                     "a1 = -401.6186 \r\n"
                                     "a2 =  2355.332 \r\n"
                                     "a3 = -2842.665 \r\n"
                                     "a4 =  1034.666 \r\n"
                                     "\r\r\n"
                                     "[Scores]\r\n"
                                     "ps0 = 30\r\n"
                                     "ps1 = 62\r\n"
                                     "ps2 = 195\r\n"
                                     "ps3 = 130\r\n"
                                     "ps4 = 160\r\n";
const QStringList Good{"30", "62", "95", "130", "160"};
const QStringList Mistyped{"30", "62", "195", "130", "160"};

class CurveFitWindow : public CurveWindowFixture {
protected:
    static QLabel* fitLine(frmCurve* curve) { return find<QLabel>(curve, QStringLiteral("lbl_fit")); }
    // A warning: red text, dark enough to read on the face it is drawn on.
    static bool red(QLabel* label) {
        // Pure red of some strength counts: green and blue must be 0. The label must fill its own
        // background, or the contrast would be measured against a colour that is not painted. 4.5
        // is the usual WCAG minimum for normal text.
        const QColor text = label->palette().color(QPalette::WindowText);
        const QColor face = label->palette().color(QPalette::Window);
        return text.red() > 0 && text.green() == 0 && text.blue() == 0 && label->autoFillBackground() &&
               ContrastRatio(text, face) >= 4.5;
    }
    // The R² of the fit figures "Fit: R² 0.9987, ...".
    static double rSquared(const QString& figures) {
        // The pattern is anchored at both ends, so a warning does not pass for figures. Without a
        // match the result is -1, which also fails the comparison in the caller.
        const auto m = QRegularExpression(QStringLiteral("^Fit: R\u00B2 (\\d\\.\\d{4}), largest deviation "
                                                         "\\d+\\.\\d at \\d\\.\\d\\d \u00B5L$"))
                           .match(figures);
        EXPECT_TRUE(m.hasMatch()) << figures.toStdString();
        return m.hasMatch() ? m.captured(1).toDouble() : -1;
    }
    // Finds a chart series by object name, or gives nullptr when the chart has none of that name,
    // which is how the tests see that no fit is drawn.
    static QXYSeries* series(frmCurve* curve, const QString& name) {
        auto* view = find<QChartView>(curve, QStringLiteral("Curve_Chart"));
        for (QAbstractSeries* s : view->chart()->series())
            if (s->objectName() == name)
                return qobject_cast<QXYSeries*>(s);
        return nullptr;
    }
    // Read without text translation, so line ends compare as they stand on disk. A file that
    // cannot be opened gives an empty array, which matches neither expected file.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An absent folder gives an empty list as well, so a test that means "no folder" has to check
    // for the folder itself.
    QStringList copies() const {
        return QDir(CalibrationCopyFolder(state)).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST_F(CurveFitWindow, ShowsTheFitAndWarnsWhenTheCurveTurnsBack) {
    frmCurve* curve = open(Paper::Perio);
    ASSERT_NE(curve, nullptr);
    // A paper never calibrated has no curve to judge.
    EXPECT_EQ(fitLine(curve)->text(), QString());
    EXPECT_EQ(series(curve, QStringLiteral("Curve_Fit")), nullptr);

    calibrate(curve, Good);
    const QString good = fitLine(curve)->text();
    EXPECT_GT(rSquared(good), 0.99);
    EXPECT_FALSE(good.contains(QStringLiteral("stops rising")) || good.contains(QStringLiteral("falls from")));
    EXPECT_FALSE(red(fitLine(curve)));
    // The smooth curve over the measured points, which stay marked: it
    // starts at the origin's row and passes near every score.
    QXYSeries* measured = series(curve, QStringLiteral("Chart_Series"));
    QXYSeries* marked = series(curve, QStringLiteral("Curve_Points"));
    QXYSeries* fit = series(curve, QStringLiteral("Curve_Fit"));
    ASSERT_NE(measured, nullptr);
    ASSERT_NE(marked, nullptr);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(marked->points(), measured->points());
    const QList<QPointF> points = fit->points();
    // 126 points cover 0 to 1.25 µL in steps of 0.01, the same count as the rows of the perio
    // table. On the x axis one unit is one standard of 0.25 µL, so 1.25 µL lies at 5.
    ASSERT_EQ(points.size(), 126);
    EXPECT_DOUBLE_EQ(points.front().x(), 0.0);
    EXPECT_NEAR(points.back().x(), 5.0, 1e-9) << "1.25 µL stands at the sixth row";
    for (const QPointF& m : measured->points()) {
        // The curve point closest in x is taken for each measured one, and its score may be off by
        // half a unit at most. At 0.25 µL, for example, the saved coefficients give about 30.2 for
        // a typed 30.
        const auto nearest = std::min_element(points.begin(), points.end(), [&m](QPointF a, QPointF b) {
            return std::fabs(a.x() - m.x()) < std::fabs(b.x() - m.x());
        });
        EXPECT_NEAR(nearest->y(), m.y(), 0.5) << "row " << m.x();
    }
    // is_sorted fails only where a point lies below the one before it, so a level stretch would
    // pass; what is ruled out is a fall.
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); }));

    // 95 mistyped as 195: the curve dips below zero right after the origin,
    // tops near 0.83 µL and falls after it.
    calibrate(curve, Mistyped);
    // The figures follow from the coefficients of MistypedPerioFile: at 0.83 µL they give about
    // 158.8, shown as 159, and by 1.00 µL the curve is down to about 150. The standard named is
    // the one farthest off: about 156 on the curve against 195 typed.
    EXPECT_EQ(fitLine(curve)->text(), QStringLiteral("The curve stops rising at 0.83 \u00B5L, score 159: scores above "
                                                     "159 cannot be converted reliably. Check the score typed for "
                                                     "0.75 \u00B5L."));
    EXPECT_TRUE(red(fitLine(curve)));
    // The warning takes the place of the figures in the line, so they are read from the tooltip.
    EXPECT_NEAR(rSquared(fitLine(curve)->toolTip()), 0.87, 0.005);
    // QVX_HOLD_MS keeps the window up for a screenshot on a real display.
    if (qEnvironmentVariableIsSet("QVX_HOLD_MS"))
        QTest::qWait(qEnvironmentVariableIntValue("QVX_HOLD_MS"));
    // Fetched again, since the second fit may have replaced the series that the earlier pointer
    // named.
    fit = series(curve, QStringLiteral("Curve_Fit"));
    ASSERT_NE(fit, nullptr);
    // Index 5 stands for 0.05 µL, where the mistyped coefficients give about -10.6.
    EXPECT_LT(fit->points().at(5).y(), 0);
    // Measured line, marked points and fit make three; a fourth would be the first fit left
    // behind.
    EXPECT_EQ(find<QChartView>(curve, QStringLiteral("Curve_Chart"))->chart()->series().size(), 3)
        << "one curve at a time";

    // The technician decides: Done still saves it, byte for byte as ever.
    EXPECT_TRUE(find<QPushButton>(curve, QStringLiteral("Cmdone"))->isEnabled());
    done(curve);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), MistypedPerioFile);
}

TEST_F(CurveFitWindow, OpeningShowsTheSavedCalibrationsFit) {
    frmCurve* curve = open(Paper::Perio);
    calibrate(curve, Mistyped);
    done(curve);
    curve = open(Paper::Perio);
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(red(fitLine(curve)));
    EXPECT_TRUE(fitLine(curve)->text().startsWith(QStringLiteral("The curve stops rising at 0.83")));
    EXPECT_NE(series(curve, QStringLiteral("Curve_Fit")), nullptr);
    // Sialo was never calibrated: nothing to judge there.
    click(curve, QStringLiteral("Cmdcancel"));
    // Lets the closing of the perio window finish before one is opened for sialo.
    settle();
    curve = open(Paper::Sialo);
    EXPECT_EQ(fitLine(curve)->text(), QString());
    EXPECT_FALSE(red(fitLine(curve)));
    EXPECT_EQ(series(curve, QStringLiteral("Curve_Fit")), nullptr);
}

TEST_F(CurveFitWindow, AfterCancelOpeningShowsTheSavedCurveNotTheCancelledFit) {
    frmCurve* curve = open(Paper::Perio);
    calibrate(curve, Good);
    done(curve);
    // The reference line is read from a reopened window, not right after the fit, so that both
    // sides of the later comparison come from the saved calibration.
    const QString saved = [&] {
        frmCurve* w = open(Paper::Perio);
        const QString line = fitLine(w)->text();
        click(w, QStringLiteral("Cmdcancel"));
        settle();
        return line;
    }();
    EXPECT_GT(rSquared(saved), 0.99);

    curve = open(Paper::Perio);
    calibrate(curve, Mistyped);
    EXPECT_TRUE(red(fitLine(curve)));
    const QString fittedLine = text(curve, QStringLiteral("lbl_poly"));
    click(curve, QStringLiteral("Cmdcancel"));
    settle();
    // Cancel writes nothing: the file still holds the first calibration.
    EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), GoodPerioFile);

    curve = open(Paper::Perio);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(fitLine(curve)->text(), saved);
    EXPECT_FALSE(red(fitLine(curve)));
    QXYSeries* fit = series(curve, QStringLiteral("Curve_Fit"));
    ASSERT_NE(fit, nullptr);
    const QList<QPointF> points = fit->points();
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); }))
        << "the saved curve rises all the way";
    // The coefficient line shows the coefficients held, as ever: the
    // cancelled fit's, rounded as a stored calibration is shown.
    EXPECT_EQ(text(curve, QStringLiteral("lbl_poly")),
              StoredCoefficientLine(state.Calibration.PerioCoefficients));
    // The same coefficients are written differently straight after a fit, so the line read before
    // Cancel must not come back.
    EXPECT_NE(text(curve, QStringLiteral("lbl_poly")), fittedLine);
}

TEST_F(CurveFitWindow, DoneTwiceKeepsTheFirstCalibration) {
    // The copy is named after the clock, so the time is fixed to make its name predictable.
    clock->time = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12));
    frmCurve* curve = open(Paper::Perio);
    calibrate(curve, Mistyped);
    done(curve);
    EXPECT_TRUE(copies().isEmpty()) << "the first calibration replaces nothing";
    // The folder is created only when there is a copy to put in it.
    EXPECT_FALSE(QFileInfo::exists(CalibrationCopyFolder(state)));

    curve = open(Paper::Perio);
    calibrate(curve, Good);
    done(curve);
    EXPECT_TRUE(ui->messages.empty());
    ASSERT_EQ(copies().size(), 1);
    EXPECT_TRUE(copies().front().startsWith(QStringLiteral("PerioCal 2026-12-15 093"))) << copies().front().toStdString();
    // The copy carries the replaced calibration and PerioCal.ini the new one. The folder path
    // already ends in a separator, so the file name is simply appended.
    EXPECT_EQ(bytesOf(CalibrationCopyFolder(state) + copies().front()), MistypedPerioFile);
    EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), GoodPerioFile);
}

TEST_F(CurveFitWindow, ACopyThatCannotBeKeptIsReportedAndNothingIsSaved) {
    // Without an earlier file there would be nothing to copy, and Done would save without reaching
    // the failure.
    QFile old(appPath("PerioCal.ini"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(GoodPerioFile);
    old.close();
    // A file where the folder of the copies should be.
    QFile blocker(appPath("Calibrations"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    frmCurve* curve = open(Paper::Perio);
    calibrate(curve, Mistyped);
    QPointer<frmCurve> guard(curve);
    click(curve, QStringLiteral("Cmdone"));
    ASSERT_EQ(ui->messages.size(), 1u);
    const platform::Message& m = ui->messages[0];
    // Only the start and the end of the text are pinned; what stands between them is left open.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Cannot Keep the Previous Calibration in ") +
                                  QDir::toNativeSeparators(appPath("Calibrations")) + QStringLiteral("!\r\n")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("\r\nThe New Calibration Was Not Saved.")));
    EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional Calibration!"));
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);

    // Nothing was saved: the old file, the flag and the dialog as they were,
    // and the window still open.
    EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), GoodPerioFile);
    // The old file was put on disk directly, so the flag was not set by a save, and the refused
    // save must not set it either.
    EXPECT_FALSE(state.Calibration.PerioCalibrated);
    // "Done" on that button would end the program, so the caption may change only after a
    // successful save.
    EXPECT_EQ(find<QPushButton>(dialog, QStringLiteral("Cmdcancel"))->text(), QStringLiteral("Cancel"));
    // Pending events run first, so that a deferred deletion of the window would show in the guard.
    settle();
    EXPECT_FALSE(guard.isNull());
}
