/*
 * Reads the standards of a calibration back through its own curve and judges whether that curve is
 * acceptable. AssessRecovery converts the score of each standard and collects what RecoveryOf
 * makes of it; JudgeRecovery then applies the acceptance rule to the whole set. The remaining
 * functions turn those finished values into texts and judge nothing anew, so rows, verdict and
 * worst standard agree. Throughout, a converted volume below 0 means that the score has no volume.
 */
#include "calibration/StandardRecovery.h"

#include "base/TextNumber.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationTexts.h"
#include "calibration/Conversion.h"

#include <algorithm>
#include <cmath>

namespace {

// Recoveries are judged to the 0.1 % they are shown with; this only keeps
// the rounding of a difference from deciding a limit hit exactly.
constexpr double LimitTolerance = 1e-9;

QString Percent(double value) {
    return TextNumber::Format(value, QStringLiteral("0")) + QStringLiteral(" %");
}

QString Microlitres(double value) {
    return TextNumber::Format(value, QStringLiteral("0.00")) + QStringLiteral(" \u00B5L");
}

} // namespace

// A nominal volume of 0 or less is treated like a score without a volume, which also keeps the
// division below from dividing by zero. Rounding comes before the limit check, so the finding
// agrees with the number shown: 115.04 becomes 115.0 and is within 15 %, 115.06 becomes 115.1 and
// is outside.
StandardRecovery RecoveryOf(double nominal, double score, double converted, double limit) {
    StandardRecovery r;
    r.nominal = nominal;
    r.score = score;
    r.limit = limit;
    r.beyondCurve = converted < 0 || nominal <= 0;
    if (r.beyondCurve) {
        r.converted = converted < 0 ? -1 : converted;
        r.recovery = 0;
        r.within = false;
        return r;
    }
    r.converted = converted;
    r.recovery = TextNumber::RoundHalfEven(converted / nominal * 100, 1);
    r.within = std::fabs(r.recovery - 100) <= limit + LimitTolerance;
    return r;
}

CalibrationRecovery JudgeRecovery(std::vector<StandardRecovery> standards) {
    CalibrationRecovery out;
    out.standards = std::move(standards);
    const auto& s = out.standards;
    if (s.empty())
        return out;
    // Found by nominal volume, so the standards may come in any order; among equal volumes the
    // first one counts, and a single standard is both lowest and highest.
    std::size_t lowest = 0, highest = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].within)
            ++out.withinCount;
        if (s[i].nominal < s[lowest].nominal)
            lowest = i;
        if (s[i].nominal > s[highest].nominal)
            highest = i;
    }
    out.lowestWithin = s[lowest].within;
    out.highestWithin = s[highest].within;
    // At least three quarters: 4 of 5, 5 of 6, 3 of 4.
    out.meetsRule = out.withinCount * 4 >= int(s.size()) * 3 && out.lowestWithin && out.highestWithin;

    // Starts from the first standard and ends once the worst so far is beyond the curve, since
    // nothing ranks behind that. Recoveries of 90.0 and 110.0 are equally far from 100, so there
    // the lower nominal volume is taken.
    int worst = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const StandardRecovery& w = s[std::size_t(worst)];
        if (w.beyondCurve)
            break;
        const bool further = s[i].beyondCurve || std::fabs(s[i].recovery - 100) > std::fabs(w.recovery - 100);
        const bool tiedLower = !s[i].beyondCurve &&
                               std::fabs(s[i].recovery - 100) == std::fabs(w.recovery - 100) &&
                               s[i].nominal < w.nominal;
        if (further || tiedLower)
            worst = int(i);
    }
    out.worst = worst;
    return out;
}

CalibrationRecovery AssessRecovery(Paper paper, const std::array<float, 5>& c,
                                   const std::vector<double>& scores) {
    // The table is built into a local state, not the application's, and must be filled before the
    // first ConvertScore below.
    CalibrationState tables;
    BuildLookupTable(tables, paper, c);
    const std::vector<double> volumes = CalibrationVolumes(paper);
    std::vector<StandardRecovery> standards;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const double score = i < scores.size() ? scores[i] : 0;
        double volume = -1, thickness = -1;
        ConvertScore(tables, volume, thickness, score, paper);
        // The wider limit goes by position, so it falls on the lowest standard only as long as
        // CalibrationVolumes lists that volume first; JudgeRecovery finds the lowest by value
        // instead.
        const double limit = i == 0 ? LowestStandardRecoveryLimit : RecoveryLimit;
        standards.push_back(RecoveryOf(volumes[i], score, volume, limit));
    }
    return JudgeRecovery(std::move(standards));
}

RecoveryRowTexts RecoveryRow(const StandardRecovery& standard) {
    RecoveryRowTexts t;
    t.nominal = TextNumber::Format(standard.nominal, QStringLiteral("0.00"));
    t.score = TextNumber::Format(standard.score, QStringLiteral("0"));
    // The recovery text stays empty here: the stored 0 stands for no recovery, not for a measured
    // 0 %.
    if (standard.beyondCurve) {
        t.converted = QStringLiteral("beyond the curve");
        t.finding = QStringLiteral("outside: no volume");
        return t;
    }
    t.converted = TextNumber::Format(standard.converted, QStringLiteral("0.00"));
    t.recovery = TextNumber::Format(standard.recovery, QStringLiteral("0.0")) + QStringLiteral(" %");
    if (!standard.within)
        t.finding = QStringLiteral("outside \u00B1") + Percent(standard.limit);
    return t;
}

QStringList RecoveryColumnHeadings() {
    return {QStringLiteral("Volume (\u00B5L)"), QStringLiteral("Score"), QStringLiteral("Reads as (\u00B5L)"),
            QStringLiteral("Recovery"), QStringLiteral("Finding")};
}

QString RecoveryVerdictLine(const CalibrationRecovery& r) {
    const int n = int(r.standards.size());
    if (n == 0)
        return {};
    const QString count = TextNumber::Format(r.withinCount, QStringLiteral("0")) + QStringLiteral(" of ") +
                          TextNumber::Format(n, QStringLiteral("0")) +
                          QStringLiteral(" standards within their limits");
    if (r.meetsRule)
        return QStringLiteral("Meets the acceptance rule: ") + count + QLatin1Char('.');
    QStringList missing;
    // Three quarters of n rounded up in whole numbers, the same bound JudgeRecovery tests: 5
    // standards give 18 / 4 = 4, 6 give 21 / 4 = 5.
    const int needed = (3 * n + 3) / 4;
    if (r.withinCount < needed)
        missing << QStringLiteral("at least ") + TextNumber::Format(needed, QStringLiteral("0")) +
                       QStringLiteral(" are needed");
    if (!r.lowestWithin && !r.highestWithin)
        missing << QStringLiteral("the lowest and the highest must be among them");
    else if (!r.lowestWithin)
        missing << QStringLiteral("the lowest must be among them");
    else if (!r.highestWithin)
        missing << QStringLiteral("the highest must be among them");
    return QStringLiteral("Does not meet the acceptance rule: ") + count + QStringLiteral("; ") +
           missing.join(QStringLiteral(", and ")) + QLatin1Char('.');
}

QString WorstRecoveryText(const CalibrationRecovery& r) {
    if (r.worst < 0)
        return {};
    const StandardRecovery& w = r.standards[std::size_t(r.worst)];
    if (w.beyondCurve)
        return Microlitres(w.nominal) + QStringLiteral(" beyond the curve");
    return QStringLiteral("worst recovery ") + TextNumber::Format(w.recovery, QStringLiteral("0.0")) +
           QStringLiteral(" % at ") + Microlitres(w.nominal);
}
