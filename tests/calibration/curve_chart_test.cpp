/*
 * Checks the chart built from a paper's score entries: rows, titles, hover text, marks for the
 * measured points and, when coefficients are passed, the fitted curve. Entries become scores, the
 * fit turns them into coefficients, and the chart samples the curve with volumes rescaled to row
 * positions. The last step asks whether the value axis must grow to hold that curve.
 */
#include "calibration/CalibrationTexts.h"
#include "calibration/CurveChart.h"
#include "calibration/CurveFit.h"
#include "calibration/CurveQuality.h"

#include <gtest/gtest.h>

namespace {

// A point's x is its row index, not its volume, which is the scale the marks and the curve share.
std::vector<QPointF> rowPoints(const std::vector<double>& values) {
    std::vector<QPointF> points;
    for (std::size_t r = 0; r < values.size(); ++r)
        points.emplace_back(double(r), values[r]);
    return points;
}

} // namespace

TEST(CurveChart, TheMeasuredScoresOfThePaperTypes) {
    const ChartDescription perio = CurveChartDescription(Paper::Perio, {"10", "20", "", "40", "57"});
    EXPECT_EQ(perio.kind, ChartKind::Line);
    EXPECT_EQ(perio.rows, (QStringList{"0", "0.25", "0.50", "0.75", "1.00", "1.25"}));
    EXPECT_EQ(perio.series.at(0).values, (std::vector<double>{0, 10, 20, 0, 40, 57}));
    EXPECT_EQ(perio.title, QStringLiteral("Standard Calibration Curve"));
    EXPECT_EQ(perio.categoryTitle, QStringLiteral("microliters"));
    EXPECT_EQ(perio.valueTitle, QStringLiteral("Quorvatex Score"));
    EXPECT_EQ(HoverText(perio, 5, 0), QStringLiteral("1.25 microliters: 57"));
    // Without entries the chart still has its full set of rows: the origin and six Sialo points.
    EXPECT_EQ(CurveChartDescription(Paper::Sialo, {}).rows.size(), 7);

    // Every measured point is marked, the origin too; without a curve to
    // show none is drawn.
    EXPECT_EQ(perio.marks, rowPoints({0, 10, 20, 0, 40, 57}));
    EXPECT_TRUE(perio.curve.empty());
    const ChartDescription sialo = CurveChartDescription(Paper::Sialo, {"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(sialo.marks, rowPoints({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(sialo.curve.empty());
}

TEST(CurveChart, TheFittedCurveStandsAtTheRowsOfItsVolumes) {
    struct Row {
        Paper paper;
        QStringList entries;
        std::size_t samples;
        double lastRow;
    };
    // Perio is sampled from 0 to 1.25 in steps of 0.01, which makes 126 points; Sialo from 0 to
    // 3.00 in steps of 0.02, which makes 151. One row spans 0.25 or 0.5 µL, so the curves end at
    // rows 5 and 6.
    const Row rows[] = {
        {Paper::Perio, {"30", "62", "95", "130", "160"}, 126, 5},
        {Paper::Sialo, {"20", "45", "75", "110", "150", "195"}, 151, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.paper == Paper::Perio ? "perio" : "sialo");
        const std::vector<double> volumes = CalibrationVolumes(row.paper);
        const std::array<float, 5> c = FitStandardCurve(volumes, CalibrationScores(row.paper, row.entries));
        const ChartDescription desc = CurveChartDescription(row.paper, row.entries, c);
        ASSERT_EQ(desc.curve.size(), row.samples);
        EXPECT_EQ(desc.curve.front(), QPointF(0, StandardCurveScore(c, 0)));
        EXPECT_NEAR(desc.curve.back().x(), row.lastRow, 1e-9);
        EXPECT_TRUE(std::is_sorted(desc.curve.begin(), desc.curve.end(),
                                   [](QPointF a, QPointF b) { return a.x() < b.x(); }));
        // At each known volume the curve stands on that point's row, with
        // the curve's score there, close to the score measured.
        for (std::size_t k = 0; k < volumes.size(); ++k) {
            // Row 0 is the origin, so volume k belongs to row k + 1: the Perio volume 0.75 has k =
            // 2 and stands at row 3.
            const double rowAt = double(k + 1);
            const auto at = std::find_if(desc.curve.begin(), desc.curve.end(),
                                         [rowAt](QPointF p) { return std::fabs(p.x() - rowAt) < 1e-9; });
            // The iterator is dereferenced next, so a missing sample has to end the test here.
            ASSERT_NE(at, desc.curve.end()) << "no sample at row " << rowAt;
            EXPECT_NEAR(at->y(), StandardCurveScore(c, volumes[k]), 1e-6);
            // The wide tolerance is in score units: a least-squares curve passes near the measured
            // points, not through them.
            EXPECT_NEAR(at->y(), desc.marks.at(k + 1).y(), 5);
        }
        EXPECT_EQ(desc.marks.size(), volumes.size() + 1);
        // A curve that rises within the scores leaves the value axis alone.
        EXPECT_FALSE(ValueRangeTakingIn(desc.curve, 0, 200));
    }

    // 95 mistyped as 195: the curve dips below 0 after the origin, and the
    // value axis reaches down to take it in.
    const QStringList mistyped{"30", "62", "195", "130", "160"};
    const auto c =
        FitStandardCurve(CalibrationVolumes(Paper::Perio), CalibrationScores(Paper::Perio, mistyped));
    const ChartDescription desc = CurveChartDescription(Paper::Perio, mistyped, c);
    // Sample 5 is 0.05 µL, or row 0.2, well before the first measured point.
    EXPECT_LT(desc.curve.at(5).y(), 0);
    // The low end moves down by a whole tick, from 0 to -50, while the high end keeps its 200.
    const auto range = ValueRangeTakingIn(desc.curve, 0, 200);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->low, -50);
    EXPECT_EQ(range->high, 200);
    EXPECT_EQ(range->tickInterval, 50);
}
