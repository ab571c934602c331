#include "calibration/CurveFit.h"
#include "calibration/CurveQuality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<double> kPerioVolumes{0.25, 0.50, 0.75, 1.00, 1.25};
const std::vector<double> kSialoVolumes{0.50, 1.00, 1.50, 2.00, 2.50, 3.00};

std::vector<double> Sample(const std::vector<double>& volumes, double (*curve)(double)) {
    std::vector<double> scores;
    for (double v : volumes)
        scores.push_back(curve(v));
    return scores;
}

CurveQuality Assess(Paper paper, const std::vector<double>& volumes, const std::vector<double>& scores) {
    return AssessStandardCurve(paper, FitStandardCurve(volumes, scores), volumes, scores);
}

} // namespace

TEST(LookupTableVolumes, AreTheTablesOwnSteps) {
    const auto perio = LookupTableVolumes(Paper::Perio);
    ASSERT_EQ(perio.size(), 126u);
    EXPECT_EQ(perio.front(), 0.0);
    EXPECT_NEAR(perio[75], 0.75, 1e-12);
    EXPECT_NEAR(perio.back(), 1.25, 1e-12);
    const auto sialo = LookupTableVolumes(Paper::Sialo);
    ASSERT_EQ(sialo.size(), 150u);
    EXPECT_NEAR(sialo.back(), 2.98, 1e-12);
}

TEST(StandardCurvePoints, FollowTheCurveOverTheCalibratedRange) {
    const std::array<float, 5> c{1, 100, -20, 0, 0};
    const auto perio = StandardCurvePoints(Paper::Perio, c);
    ASSERT_EQ(perio.size(), 126u);
    EXPECT_EQ(perio.front(), QPointF(0, 1));
    EXPECT_NEAR(perio[50].x(), 0.5, 1e-12);
    EXPECT_NEAR(perio[50].y(), 46, 1e-9);
    EXPECT_NEAR(perio.back().x(), 1.25, 1e-12);
    const auto sialo = StandardCurvePoints(Paper::Sialo, c);
    ASSERT_EQ(sialo.size(), 151u);
    EXPECT_NEAR(sialo[149].x(), 2.98, 1e-12);
    EXPECT_EQ(sialo.back(), QPointF(3.0, 1 + 300 - 180));
}

// Sets whose answers are known by hand: a curve the polynomial can follow
// exactly, the same scores with one of them mistyped, curves that rise to a
// top inside the calibrated range and fall after it, and all zeros.
TEST(CurveQuality, KnownSets) {
    struct Case {
        std::string name;
        Paper paper;
        std::vector<double> scores;
        double rSquared, rSquaredTolerance;
        double deviation, deviationTolerance, deviationVolume;
        bool rises;
        double turnBackVolume, turnBackScore;
    };
    // score = 100 v + 32 v^4 and score = 60 v + 2 v^3, rising everywhere.
    const auto perioExact = Sample(kPerioVolumes, [](double v) { return 100 * v + 32 * v * v * v * v; });
    const auto sialoExact = Sample(kSialoVolumes, [](double v) { return 60 * v + 2 * v * v * v; });
    // score = 240 v - 120 v^2 tops 120 at 1.00 µL; score = 100 v - 20 v^2
    // tops 125 at 2.50 µL.
    const auto perioTop = Sample(kPerioVolumes, [](double v) { return 240 * v - 120 * v * v; });
    const auto sialoTop = Sample(kSialoVolumes, [](double v) { return 100 * v - 20 * v * v; });
    const std::vector<Case> cases = {
        {"perio exact", Paper::Perio, perioExact, 1, 1e-9, 0, 2e-3, -1, true, 0, 0},
        {"sialo exact", Paper::Sialo, sialoExact, 1, 1e-9, 0, 2e-3, -1, true, 0, 0},
        // The least-squares fit of 30, 62, 95, 130, 160 and the origin
        // misses 62 and 95 by 0.397 each (its coefficients are -0.0397,
        // 123.249, -22.444, 61.037, -32 exactly): the first of the tie.
        {"perio good", Paper::Perio, {30, 62, 95, 130, 160}, 0.99997837, 1e-6, 0.3968254, 1e-3, 0.50, true, 0,
         0},
        // 95 typed as 195: the curve a0 = 3.929, a1 = -401.6, ... misses the
        // scores by 39.29 at 0.50 and 0.75 µL (a tie the lower volume wins),
        // by 19.64 or less elsewhere; R² is 1 - 3889.3 / 29780.8 = 0.8694.
        // Its table starts at 4 and falls at once, then rises to a top of
        // 159 from 0.82 to 0.84 µL and falls after it: the top is where it
        // stops rising.
        {"perio mistyped", Paper::Perio, {30, 62, 195, 130, 160}, 0.86940306, 1e-5, 39.285714, 2e-3, 0.50, false,
         0.83, 159},
        {"perio top", Paper::Perio, perioTop, 1, 1e-9, 0, 2e-3, -1, false, 1.00, 120},
        {"sialo top", Paper::Sialo, sialoTop, 1, 1e-9, 0, 2e-3, -1, false, 2.50, 125},
        // Nothing varies and the flat curve fits every point, but it never
        // reaches a score of 1: no reading converts.
        {"perio zeros", Paper::Perio, {0, 0, 0, 0, 0}, 1, 0, 0, 0, 0.0, false, 0.0, 0},
        {"sialo zeros", Paper::Sialo, {0, 0, 0, 0, 0, 0}, 1, 0, 0, 0, 0.0, false, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& volumes = c.paper == Paper::Perio ? kPerioVolumes : kSialoVolumes;
        const CurveQuality q = Assess(c.paper, volumes, c.scores);
        EXPECT_NEAR(q.rSquared, c.rSquared, c.rSquaredTolerance);
        EXPECT_LE(q.rSquared, 1.0);
        EXPECT_NEAR(q.largestDeviation, c.deviation, c.deviationTolerance);
        if (c.deviationVolume >= 0) {
            EXPECT_DOUBLE_EQ(q.deviationVolume, c.deviationVolume);
        }
        EXPECT_EQ(q.risesSteadily, c.rises);
        if (!c.rises) {
            EXPECT_NEAR(q.turnBackVolume, c.turnBackVolume, 1e-6);
            EXPECT_EQ(q.turnBackScore, c.turnBackScore);
        }
    }
}

TEST(CurveQuality, JudgedByWhatConversionDoes) {
    // score = 200 v - 80 v^2 tops exactly at 1.25 µL, the last perio step:
    // over the table it rises all the way.
    const std::array<float, 5> rising{0, 200, -80, 0, 0};
    EXPECT_TRUE(AssessStandardCurve(Paper::Perio, rising, kPerioVolumes, {}).risesSteadily);
    // score = 100 v - 16.75 v^2 tops at 2.985 µL, just past the last sialo
    // table step (2.98 µL): its table's top scores are flat (149, 149), and
    // every score maps to one volume.
    const std::array<float, 5> late{0, 100, -16.75f, 0, 0};
    EXPECT_TRUE(AssessStandardCurve(Paper::Sialo, late, kSialoVolumes, {}).risesSteadily);
    // score = 100 v - 25 v^2 tops at 2.00 µL: the table holds 100 from 1.86 to
    // 2.14 µL and falls after it.
    const std::array<float, 5> early{0, 100, -25, 0, 0};
    const CurveQuality q = AssessStandardCurve(Paper::Sialo, early, kSialoVolumes, {});
    EXPECT_FALSE(q.risesSteadily);
    EXPECT_NEAR(q.turnBackVolume, 2.0, 1e-6);
    EXPECT_EQ(q.turnBackScore, 100);

    // Good calibrations whose curve only dips just after the origin: the
    // table rounds the dip to 0 or below, and every score from 1 up still
    // converts to one volume.
    for (const std::vector<double>& scores :
         {std::vector<double>{10, 40, 80, 120, 160}, std::vector<double>{5, 30, 70, 120, 180}}) {
        SCOPED_TRACE(::testing::PrintToString(scores));
        const CurveQuality good = Assess(Paper::Perio, kPerioVolumes, scores);
        EXPECT_TRUE(good.risesSteadily);
        EXPECT_FALSE(CurveQualityLine(good).contains(QStringLiteral("stops rising")) ||
                     CurveQualityLine(good).contains(QStringLiteral("falls from")))
            << CurveQualityLine(good).toStdString();
    }
    // A curve whose table goes below 0 before it rises gets the milder note.
    const std::array<float, 5> dip{0, -20, 120, 0, 0};
    const CurveQuality dipping = AssessStandardCurve(Paper::Perio, dip, kPerioVolumes, {});
    EXPECT_TRUE(dipping.risesSteadily);
    // -20 v + 120 v^2 is below -0.5 from 0.031 to 0.136 µL.
    EXPECT_NEAR(dipping.dipVolume, 0.13, 1e-6);
    EXPECT_EQ(CurveQualityLine(dipping), QStringLiteral("The curve dips below 0 up to 0.13 \u00B5L; every score "
                                                        "from 1 up converts to one volume."));
}

TEST(CurveQuality, NamesThePointLikelyTypedWrong) {
    struct Case {
        std::string name;
        Paper paper;
        std::vector<double> scores;
        double suspect; // -1: no one point explains it
    };
    const std::vector<Case> cases = {
        {"perio 95 typed 195", Paper::Perio, {30, 62, 195, 130, 160}, 0.75},
        {"perio 130 typed 13", Paper::Perio, {30, 62, 95, 13, 160}, 1.00},
        {"sialo 90 typed 190", Paper::Sialo, {30, 60, 190, 120, 150, 180}, 1.50},
        // Scores that rise to a top and fall, measured as they are: every
        // point lies on the curve, none explains the turn.
        {"perio top", Paper::Perio, Sample(kPerioVolumes, [](double v) { return 240 * v - 120 * v * v; }), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& volumes = c.paper == Paper::Perio ? kPerioVolumes : kSialoVolumes;
        const CurveQuality q = Assess(c.paper, volumes, c.scores);
        EXPECT_FALSE(q.risesSteadily);
        EXPECT_NEAR(q.suspectVolume, c.suspect, 1e-9);
    }
}

TEST(CurveQuality, LineUnderTheChart) {
    CurveQuality q;
    q.rSquared = 0.99874;
    q.largestDeviation = 3.14;
    q.deviationVolume = 0.75;
    EXPECT_EQ(CurveQualityLine(q), QStringLiteral("Fit: R\u00B2 0.9987, largest deviation 3.1 at 0.75 \u00B5L"));
    q.risesSteadily = false;
    q.turnBackVolume = double(1.1f);
    q.turnBackScore = 152;
    EXPECT_EQ(CurveQualityLine(q), QStringLiteral("The curve stops rising at 1.10 \u00B5L, score 152: scores above 152 cannot be "
                                                  "converted reliably. Check the scores typed."));
    q.suspectVolume = 0.5;
    EXPECT_EQ(CurveQualityLine(q), QStringLiteral("The curve stops rising at 1.10 \u00B5L, score 152: scores above 152 cannot be "
                                                  "converted reliably. Check the score typed for 0.50 \u00B5L."));
    q.suspectVolume = -1;
    EXPECT_EQ(CurveFitLine(q), QStringLiteral("Fit: R\u00B2 0.9987, largest deviation 3.1 at 0.75 \u00B5L"));
    // A curve that turns back below zero leaves no score above 0.
    q.turnBackVolume = 0;
    q.turnBackScore = -3;
    EXPECT_EQ(CurveWarningLine(q), QStringLiteral("The curve stops rising at 0.00 \u00B5L, score 0: scores above 0 cannot be "
                                                  "converted reliably. Check the scores typed."));
    // The mistyped perio example as the window shows it.
    const std::vector<double> scores{30, 62, 195, 130, 160};
    const CurveQuality bad = Assess(Paper::Perio, kPerioVolumes, scores);
    EXPECT_EQ(CurveFitLine(bad), QStringLiteral("Fit: R\u00B2 0.8694, largest deviation 39.3 at 0.50 \u00B5L"));
    EXPECT_EQ(CurveQualityLine(bad), QStringLiteral("The curve stops rising at 0.83 \u00B5L, score 159: scores above "
                                                    "159 cannot be converted reliably. Check the score typed for "
                                                    "0.75 \u00B5L."));
}

// A curve that falls from its start and then rises to the end of the range
// (95 typed as 150 at 0.75 µL): its table starts at 2 and dips to -4 before
// it rises, and the curve rises least near 1 µL, where its table holds 140
// and 141 over five and six steps. That is where it stops rising as the user sees it, not
// the origin.
TEST(CurveQuality, NamesWhereACurveThatFallsAtTheStartStopsRising) {
    const std::vector<double> scores{30, 62, 150, 130, 160};
    const CurveQuality q = Assess(Paper::Perio, kPerioVolumes, scores);
    EXPECT_FALSE(q.risesSteadily);
    EXPECT_TRUE(q.fallsAtStart);
    EXPECT_EQ(q.startScore, 2);
    EXPECT_NEAR(q.turnBackVolume, 0.99, 1e-6);
    EXPECT_EQ(q.turnBackScore, 141);
    EXPECT_EQ(CurveQualityLine(q),
              QStringLiteral("The curve falls from score 2 at 0.00 \u00B5L before it rises, and rises least at 0.99 "
                             "\u00B5L, score 141: scores there cannot be converted reliably. Check the score typed "
                             "for 0.75 \u00B5L."));
    // A curve that only falls from its start turns back at the origin.
    const std::array<float, 5> falling{5, -40, 0, 0, 0};
    const CurveQuality down = AssessStandardCurve(Paper::Perio, falling, kPerioVolumes, {});
    EXPECT_FALSE(down.risesSteadily);
    EXPECT_FALSE(down.fallsAtStart);
    EXPECT_EQ(down.turnBackVolume, 0);
    EXPECT_EQ(down.turnBackScore, 5);
}
