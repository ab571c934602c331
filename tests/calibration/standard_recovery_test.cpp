/*
 * Checks how far the standards of a calibration convert back to their own volumes, and whether
 * enough of them do for the calibration to be accepted. Whole calibrations go through
 * AssessRecovery as curve coefficients and typed scores, while RecoveryOf is tested alone for one
 * standard and JudgeRecovery alone for the rule over a list. The results of these calls are then
 * passed to the functions that word them for the user. Order matters throughout: standards are
 * listed by rising volume, so the first is the lowest, with the wider limit, and the last the
 * highest.
 */
#include "calibration/StandardRecovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one standard should come to, in the order of the calibration's scores. A standard beyond
// the curve is written as -1, 0, false, since its recovery is reported as 0.
struct Expected {
    double converted; // µL; -1 beyond the curve
    double recovery;  // %
    bool within;
};

void ExpectStandards(const CalibrationRecovery& r, const std::vector<Expected>& expected) {
    // A wrong count ends this helper here, before the loop can index past the shorter list.
    ASSERT_EQ(r.standards.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("standard " + std::to_string(i + 1));
        const StandardRecovery& s = r.standards[i];
        EXPECT_NEAR(s.converted, expected[i].converted, 1e-6);
        // Only a negative volume means beyond the curve; a converted volume of 0 would still be on
        // it.
        EXPECT_EQ(s.beyondCurve, expected[i].converted < 0);
        EXPECT_NEAR(s.recovery, expected[i].recovery, 1e-9);
        EXPECT_EQ(s.within, expected[i].within);
    }
}

// Standards of the given nominal volumes with the recoveries given, the
// lowest volume first; a recovery below 0 is a standard beyond the curve.
std::vector<StandardRecovery> Standards(const std::vector<double>& nominal,
                                        const std::vector<double>& recovery) {
    std::vector<StandardRecovery> out;
    for (std::size_t i = 0; i < nominal.size(); ++i) {
        // Works backwards from the recovery wanted to the volume that gives it: 130 % of 1.00 µL
        // is 1.30 µL. The -1 is passed on as RecoveryOf's mark for a score with no volume.
        const double converted = recovery[i] < 0 ? -1 : nominal[i] * recovery[i] / 100;
        // The score of 100 is a filler, as the rule is judged on volumes. Position alone gives the
        // first standard the wider limit, so a list out of order would judge the wrong one by it.
        out.push_back(
            RecoveryOf(nominal[i], 100, converted, i == 0 ? LowestStandardRecoveryLimit : RecoveryLimit));
    }
    return out;
}

} // namespace

// Worked by hand: the least-squares quartic through the standards and the
// origin (in exact fractions, coefficients then rounded to single
// precision), its lookup table (the curve at 0, 0.01, ... 1.25 µL rounded
// to whole scores), and each standard's score looked up in that table as
// ConvertScore does.
TEST(StandardRecovery, ACalibrationThatMeetsTheRule) {
    // a0..a4 = -0.3056, 124.48, -44.556, 110.52, -58.667. The table holds 28
    // at 0.24 µL, 64 at 0.52, 93 at 0.73, 133 at 1.01, 158 from 1.24 on.
    const CalibrationRecovery r =
        AssessRecovery(Paper::Perio, {-0.30555555f, 124.481483f, -44.5555573f, 110.518517f, -58.6666679f},
                       {28, 64, 93, 133, 158});
    // Each recovery is the converted volume over the nominal one, to one decimal: 0.73 / 0.75 is
    // 97.33 %, and 97.3 passes the 1e-9 tolerance only because the result is rounded.
    ExpectStandards(r, {{0.24, 96.0, true},
                        {0.52, 104.0, true},
                        {0.73, 97.3, true},
                        {1.01, 101.0, true},
                        {1.24, 99.2, true}});
    EXPECT_EQ(r.withinCount, 5);
    EXPECT_TRUE(r.meetsRule);
    // 96.0 % and 104.0 % are both 4 % off: the lower volume is named.
    EXPECT_EQ(r.worst, 0);
    EXPECT_EQ(WorstRecoveryText(r), QStringLiteral("worst recovery 96.0 % at 0.25 \u00B5L"));
    EXPECT_EQ(RecoveryVerdictLine(r),
              QStringLiteral("Meets the acceptance rule: 5 of 5 standards within their limits."));
}

TEST(StandardRecovery, ACalibrationWithOneWrongPoint) {
    // 95 typed as 150 at 0.75 µL: a0..a4 = 2.1429, -165.43, 1285.3, -1536,
    // 554.67. The table starts at 2, dips to -4 at 0.07 µL, holds 30 at
    // 0.29 µL, 62 at 0.41, 130 at 0.76, 150 at 1.20 and ends at 158, so the
    // score 160 converts to nothing.
    const CalibrationRecovery r =
        AssessRecovery(Paper::Perio, {2.14285707f, -165.428574f, 1285.33337f, -1536.0f, 554.666687f},
                       {30, 62, 150, 130, 160});
    // The score order is broken by the wrong point: 150 converts to 1.20 µL for a nominal 0.75
    // (160 %), while 130 converts to 0.76 µL for a nominal 1.00 (76 %).
    ExpectStandards(r, {{0.29, 116.0, true}, // the lowest standard has 20 %
                        {0.41, 82.0, false},
                        {1.20, 160.0, false},
                        {0.76, 76.0, false},
                        {-1, 0, false}});
    EXPECT_EQ(r.withinCount, 1);
    EXPECT_FALSE(r.meetsRule);
    // A standard with no volume ranks as worse than one that is merely far off, here the third at
    // 160 %.
    EXPECT_EQ(r.worst, 4);
    EXPECT_EQ(WorstRecoveryText(r), QStringLiteral("1.25 \u00B5L beyond the curve"));
    EXPECT_EQ(
        RecoveryVerdictLine(r),
        QStringLiteral("Does not meet the acceptance rule: 1 of 5 standards within their limits; at least 4 "
                       "are needed, and the highest must be among them."));

    // The table row of a standard outside its limit names that limit; one with no volume leaves
    // the recovery text empty instead of showing its stored 0; one within its limit has no
    // finding.
    const RecoveryRowTexts wrong = RecoveryRow(r.standards[2]);
    EXPECT_EQ(wrong.nominal, QStringLiteral("0.75"));
    EXPECT_EQ(wrong.score, QStringLiteral("150"));
    EXPECT_EQ(wrong.converted, QStringLiteral("1.20"));
    EXPECT_EQ(wrong.recovery, QStringLiteral("160.0 %"));
    EXPECT_EQ(wrong.finding, QStringLiteral("outside \u00B115 %"));
    const RecoveryRowTexts beyond = RecoveryRow(r.standards[4]);
    EXPECT_EQ(beyond.converted, QStringLiteral("beyond the curve"));
    EXPECT_EQ(beyond.recovery, QString());
    EXPECT_EQ(beyond.finding, QStringLiteral("outside: no volume"));
    EXPECT_EQ(RecoveryRow(r.standards[0]).finding, QString());
}

// One standard against its limit, with the volume it converted to as the
// lookup table holds it (single precision).
TEST(StandardRecovery, LimitsOfOneStandard) {
    struct Case {
        std::string name;
        double nominal, converted, limit;
        double recovery;
        bool within;
    };
    // Both limits are inclusive. A float such as 1.15f widened to double is about 2e-8 off 1.15,
    // so the exact-looking recoveries again rest on rounding to one decimal. That rounding must
    // stay this fine: 84.8 % has to remain outside a limit of 15 %.
    const std::vector<Case> cases = {
        {"exactly 15 % over", 1.00, double(1.15f), RecoveryLimit, 115.0, true},
        {"exactly 15 % under", 1.00, double(0.85f), RecoveryLimit, 85.0, true},
        {"just over 15 %", 1.00, double(1.16f), RecoveryLimit, 116.0, false},
        {"15.2 % under", 2.50, double(2.12f), RecoveryLimit, 84.8, false},
        {"lowest standard 18 % over", 0.25, double(0.295f), LowestStandardRecoveryLimit, 118.0, true},
        {"18 % over elsewhere", 0.50, double(0.59f), RecoveryLimit, 118.0, false},
        {"lowest standard exactly 20 % under", 0.50, double(0.40f), LowestStandardRecoveryLimit, 80.0, true},
        {"lowest standard 24 % over", 0.25, double(0.31f), LowestStandardRecoveryLimit, 124.0, false},
        {"a score of 0 converts to 0 µL", 0.25, 0.0, LowestStandardRecoveryLimit, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The score of 60 plays no part in the values checked below.
        const StandardRecovery r = RecoveryOf(c.nominal, 60, c.converted, c.limit);
        EXPECT_FALSE(r.beyondCurve);
        EXPECT_NEAR(r.recovery, c.recovery, 1e-9);
        EXPECT_EQ(r.within, c.within);
    }
    const StandardRecovery beyond = RecoveryOf(1.00, 190, -1, RecoveryLimit);
    EXPECT_TRUE(beyond.beyondCurve);
    EXPECT_FALSE(beyond.within);
    EXPECT_EQ(beyond.converted, -1);
}

TEST(StandardRecovery, TheRuleOverTheStandards) {
    struct Case {
        std::string name;
        std::vector<double> nominal;
        std::vector<double> recovery; // below 0: beyond the curve
        int within;
        bool meets;
        int worst;
    };
    const std::vector<double> four{0.5, 1.0, 1.5, 2.0};
    const std::vector<double> perio{0.25, 0.50, 0.75, 1.00, 1.25};
    const std::vector<double> sialo{0.5, 1.0, 1.5, 2.0, 2.5, 3.0};
    // In these cases one standard may be off, provided it is neither the lowest nor the highest: 3
    // of 4, 4 of 5 and 5 of 6 pass, 4 of 6 does not. The worst is the one furthest from 100 %,
    // whether or not it is within its limit, so 119 % is named even when every standard passes.
    const std::vector<Case> cases = {
        {"three of four, a middle one off", four, {100, 130, 95, 102}, 3, true, 1},
        {"three of four, the lowest off", four, {125, 100, 95, 102}, 3, false, 0},
        {"three of four, the highest off", four, {100, 100, 95, 80}, 3, false, 3},
        {"two of four", four, {100, 130, 65, 102}, 2, false, 2},
        // 130 % and 70 % are as far off: the lower volume is the worst.
        {"a tie for the worst", four, {100, 130, 70, 102}, 2, false, 1},
        {"a middle standard beyond the curve", four, {100, -1, 95, 102}, 3, true, 1},
        {"the highest beyond the curve", four, {100, 99, 95, -1}, 3, false, 3},
        {"four of five", perio, {110, 100, 140, 95, 100}, 4, true, 2},
        {"three of five", perio, {110, 120, 140, 95, 100}, 3, false, 2},
        {"five of six", sialo, {100, 100, 100, 60, 100, 100}, 5, true, 3},
        {"four of six", sialo, {100, 100, 130, 60, 100, 100}, 4, false, 3},
        {"every one within", sialo, {119, 90, 105, 100, 100, 101}, 6, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalibrationRecovery r = JudgeRecovery(Standards(c.nominal, c.recovery));
        EXPECT_EQ(r.withinCount, c.within);
        EXPECT_EQ(r.meetsRule, c.meets);
        EXPECT_EQ(r.worst, c.worst);
    }
    // With no standards there is nothing to accept and no worst one, so the index is -1 and the
    // text must be empty.
    const CalibrationRecovery none = JudgeRecovery({});
    EXPECT_FALSE(none.meetsRule);
    EXPECT_EQ(none.worst, -1);
    EXPECT_EQ(WorstRecoveryText(none), QString());
}

TEST(StandardRecovery, VerdictSaysWhatIsMissing) {
    const std::vector<double> four{0.5, 1.0, 1.5, 2.0};
    // The verdict names only the conditions that failed. With 125 % at the lowest, 3 of 4 are
    // still enough and only the lowest is mentioned; with 80 % at the highest as well, the count
    // drops to 2 and the needed number and both ends are named.
    const struct {
        std::vector<double> recovery;
        QString line;
    } cases[] = {
        {{100, 130, 95, 102}, "Meets the acceptance rule: 3 of 4 standards within their limits."},
        {{125, 100, 95, 102},
         "Does not meet the acceptance rule: 3 of 4 standards within their limits; the lowest must be among "
         "them."},
        {{125, 100, 95, 80},
         "Does not meet the acceptance rule: 2 of 4 standards within their limits; at least 3 are needed, "
         "and the "
         "lowest and the highest must be among them."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(RecoveryVerdictLine(JudgeRecovery(Standards(four, c.recovery))), c.line);
    }
}
