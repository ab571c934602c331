#pragma once

#include "kit/AppState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Each standard of a calibration read back through its curve: the score
// measured for a known volume is converted as every view converts a score
// (ConvertScore over the lookup table the curve gives), and the volume it
// converts to is compared with the volume that was put on the paper.
//
// The acceptance rule is the one bioanalytical method validation guidelines
// set for a calibration curve: each standard's back-calculated volume within
// 15 % of its nominal volume (20 % at the lowest standard), and at least
// three quarters of the standards within, the lowest and the highest among
// them. A score that converts to no volume (beyond the curve) is outside.

// The allowed distance of a recovery from 100 %, in %.
inline constexpr double RecoveryLimit = 15;
inline constexpr double LowestStandardRecoveryLimit = 20;

struct StandardRecovery {
    double nominal = 0;       // µL, the known volume
    double score = 0;         // the score measured for it
    bool beyondCurve = false; // the score converts to no volume
    double converted = -1;    // µL, as ConvertScore gives it; -1 beyond the curve
    // converted / nominal in %, rounded to 0.1 % as it is shown, and judged
    // as shown; 0 beyond the curve.
    double recovery = 0;
    double limit = RecoveryLimit; // the allowed distance from 100 %
    bool within = false;
};

// One standard's recovery from the volume its score converted to (-1: none).
StandardRecovery RecoveryOf(double nominal, double score, double converted, double limit);

struct CalibrationRecovery {
    std::vector<StandardRecovery> standards; // in the order of the rows
    int withinCount = 0;
    bool lowestWithin = false;
    bool highestWithin = false;
    bool meetsRule = false;
    // The standard furthest from its nominal volume: the first beyond the
    // curve, else the recovery furthest from 100 % (the lower volume on a
    // tie); -1 without standards.
    int worst = -1;
};

// The rule over standards of any number (lowest and highest by nominal
// volume); the counts and the worst standard as above.
CalibrationRecovery JudgeRecovery(std::vector<StandardRecovery> standards);

// The recoveries of a calibration whose curve has the coefficients c and
// whose standards were measured as scores (in the order of the paper's
// volumes; a missing score counts as 0), converted through the lookup table
// that c gives.
CalibrationRecovery AssessRecovery(Paper paper, const std::array<float, 5>& c,
                                   const std::vector<double>& scores);

// The texts of one standard's row in the window and the printed record:
// nominal "0.25", score "62", converted "0.49" or "beyond the curve",
// recovery "98.0 %" (empty beyond the curve), and the finding: empty when
// within, "outside ±15 %" (or ±20 % at the lowest standard) otherwise.
struct RecoveryRowTexts {
    QString nominal, score, converted, recovery, finding;
};
RecoveryRowTexts RecoveryRow(const StandardRecovery& standard);

// The headings of those columns, with their units.
QStringList RecoveryColumnHeadings();

// The one line under the table: "Meets the acceptance rule: 5 of 5
// standards within their limits." or "Does not meet the acceptance rule:
// ...", saying what is missing.
QString RecoveryVerdictLine(const CalibrationRecovery& recovery);

// The worst standard in a few words: "worst recovery 124.0 % at 0.75 µL" or
// "0.75 µL beyond the curve"; empty without standards.
QString WorstRecoveryText(const CalibrationRecovery& recovery);
