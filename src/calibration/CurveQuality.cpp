#include "calibration/CurveQuality.h"

#include "base/TextNumber.h"
#include "calibration/CurveFit.h"

#include <algorithm>
#include <cmath>

namespace {
// Score differences below this are single-precision noise of the fit.
constexpr double TieTolerance = 1e-3;
} // namespace

double StandardCurveScore(const std::array<float, 5>& c, double x) {
    const double c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3], c4 = c[4];
    return c0 + c1 * x + c2 * x * x + c3 * x * x * x + c4 * x * x * x * x;
}

std::vector<double> LookupTableVolumes(Paper paper) {
    const double end = paper == Paper::Perio ? 1.26 : 3.0;
    const double step = paper == Paper::Perio ? 0.01 : 0.02;
    const int rows = paper == Paper::Perio ? PerioTableRows : SialoTableRows;
    std::vector<double> volumes;
    // The counter advances by repeated addition, so its rounding decides
    // where the table ends: 126 perio rows (up to 1.25) and 150 sialo rows
    // (up to 2.98).
    for (double x = 0; x <= end && int(volumes.size()) < rows; x += step)
        volumes.push_back(x);
    return volumes;
}

std::vector<double> CalibratedRangeVolumes(Paper paper) {
    // Sialo tables stop at 2.98 µL; the end of the calibrated range is looked
    // at as well.
    std::vector<double> volumes = LookupTableVolumes(paper);
    const double top = paper == Paper::Perio ? 1.25 : 3.0;
    if (volumes.back() < top - 1e-9)
        volumes.push_back(top);
    return volumes;
}

std::vector<QPointF> StandardCurvePoints(Paper paper, const std::array<float, 5>& c) {
    std::vector<QPointF> points;
    for (const double v : CalibratedRangeVolumes(paper))
        points.emplace_back(v, StandardCurveScore(c, v));
    return points;
}

namespace {

// How conversion sees a curve: the scores of its lookup table, rounded as
// the table rounds them, walked from the origin. The curve turns back when a
// score above 0 is followed by a lower one: the scores in between then map
// to more than one volume, and a rising score can give a falling volume.
// Flat steps are the table's own rounding, and a dip below 0 before the
// first score above 0 touches no conversion (a score of 0 is no reading).
//
// A curve that starts above 0 and falls before it rises turns back at the
// origin, but only the few scores up to its start are in doubt there; where
// it stops rising after that is what the user needs to see: the top where
// it falls again, or, when it rises to the end, where it rises least.
struct TableWalk {
    bool turnsBack = false;
    double turnBackVolume = 0;
    double turnBackScore = 0;
    bool fallsAtStart = false;
    double startScore = 0;
    double dipVolume = -1; // the last volume that rounds below 0 before the curve rises
};

TableWalk WalkTable(Paper paper, const std::array<float, 5>& c) {
    TableWalk walk;
    const std::vector<double> steps = LookupTableVolumes(paper);
    std::vector<double> scores;
    for (const double x : steps) {
        const double y = StandardCurveScore(c, x);
        // NaN from absurd coefficients converts nothing.
        if (std::isnan(y)) {
            walk.turnsBack = true;
            walk.turnBackVolume = scores.empty() ? 0 : double(float(steps[scores.size() - 1]));
            walk.turnBackScore = scores.empty() ? 0 : std::max(0.0, scores.back());
            return walk;
        }
        scores.push_back(TextNumber::RoundHalfEven(y));
    }

    // The fall from the origin down to the lowest score before the first
    // rise; a start at 0 or below is only a dip.
    std::size_t low = 0;
    while (low + 1 < scores.size() && scores[low + 1] <= scores[low])
        ++low;
    walk.fallsAtStart = scores[0] >= 1 && scores[low] < scores[0];
    walk.startScore = scores[0];

    // The top reached so far, and the first and last volume the table gives
    // that score at (rounding makes a top flat over several steps).
    double peak = scores[low], peakFrom = steps[low], peakTo = steps[low];
    for (std::size_t i = low; i < scores.size(); ++i) {
        const double score = scores[i];
        if (score > peak) {
            peak = score;
            peakFrom = peakTo = steps[i];
        } else if (score == peak) {
            peakTo = steps[i];
        } else if (peak >= 1) {
            // The top names the turn, whatever the start did.
            walk.fallsAtStart = false;
            walk.turnsBack = true;
            walk.turnBackVolume = double(float((peakFrom + peakTo) / 2));
            walk.turnBackScore = std::max(0.0, peak);
            return walk;
        }
        if (score < 0 && peak <= 0)
            walk.dipVolume = double(float(steps[i]));
    }
    // A curve that never rises to a score of 1 converts no reading; one that
    // only falls from its start turns back at the origin.
    if (peak < 1) {
        walk.turnsBack = true;
        walk.fallsAtStart = false;
        walk.turnBackVolume = 0;
        walk.turnBackScore = std::max(0.0, scores[0]);
        return walk;
    }
    if (walk.fallsAtStart) {
        // It rises to the end after its fall: named by where it rises least
        // once it has risen at its steepest (just past the low point it
        // barely rises either).
        const auto rise = [&c, &steps](std::size_t i) {
            return StandardCurveScore(c, steps[i + 1]) - StandardCurveScore(c, steps[i]);
        };
        walk.turnsBack = true;
        std::size_t steepest = low;
        for (std::size_t i = low; i + 1 < steps.size(); ++i)
            if (rise(i) > rise(steepest) + TieTolerance)
                steepest = i;
        std::size_t flattest = steepest;
        for (std::size_t i = steepest; i + 1 < steps.size(); ++i)
            if (rise(i) < rise(flattest) - TieTolerance)
                flattest = i;
        walk.turnBackVolume = double(float(steps[flattest]));
        walk.turnBackScore = std::max(0.0, scores[flattest]);
        walk.dipVolume = -1;
    }
    return walk;
}

} // namespace

CurveQuality AssessStandardCurve(Paper paper, const std::array<float, 5>& c, const std::vector<double>& volumes,
                                 const std::vector<double>& scores) {
    CurveQuality q;

    // The points of the fit: the measured ones, then the origin.
    std::vector<double> v(volumes.begin(), volumes.end());
    std::vector<double> s(scores.begin(), scores.end());
    s.resize(v.size());
    v.push_back(0.0);
    s.push_back(0.0);

    double mean = 0;
    for (double score : s)
        mean += score;
    mean /= double(s.size());
    double total = 0, residual = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double d = std::fabs(s[i] - StandardCurveScore(c, v[i]));
        total += (s[i] - mean) * (s[i] - mean);
        residual += d * d;
        // Deviations that differ by less than the fit's own rounding are a
        // tie, which the lower volume wins.
        const bool larger = d > q.largestDeviation + TieTolerance;
        const bool tied = !larger && d >= q.largestDeviation - TieTolerance;
        if (i == 0 || larger || (tied && v[i] < q.deviationVolume)) {
            q.largestDeviation = d;
            q.deviationVolume = v[i];
        }
    }
    if (total > 0)
        q.rSquared = 1 - residual / total;
    else
        q.rSquared = residual > 0 ? 0 : 1;

    const TableWalk walk = WalkTable(paper, c);
    q.risesSteadily = !walk.turnsBack;
    q.turnBackVolume = walk.turnBackVolume;
    q.turnBackScore = walk.turnBackScore;
    q.fallsAtStart = walk.turnsBack && walk.fallsAtStart;
    q.startScore = walk.startScore;
    q.dipVolume = walk.turnsBack ? -1 : walk.dipVolume;
    if (walk.turnsBack)
        q.suspectVolume = LikelyMistypedVolume(paper, volumes, scores);
    return q;
}

double LikelyMistypedVolume(Paper paper, const std::vector<double>& volumes, const std::vector<double>& scores) {
    // A point typed wrong pulls the curve off the others. Fitted without it,
    // the other points give a curve that converts cleanly and that passes far
    // from the point left out; of those, the point furthest from its curve is
    // the likely one. Every point of a curve that turns back by nature (one
    // that tops inside the range) leaves it turning back: none is named.
    double suspect = -1, furthest = -1;
    for (std::size_t i = 0; i < volumes.size() && i < scores.size(); ++i) {
        std::vector<double> v, s;
        for (std::size_t k = 0; k < volumes.size() && k < scores.size(); ++k)
            if (k != i) {
                v.push_back(volumes[k]);
                s.push_back(scores[k]);
            }
        const std::array<float, 5> others = FitStandardCurve(v, s);
        if (WalkTable(paper, others).turnsBack)
            continue;
        const double distance = std::fabs(scores[i] - StandardCurveScore(others, volumes[i]));
        if (distance > furthest) {
            furthest = distance;
            suspect = volumes[i];
        }
    }
    return suspect;
}

QString CurveFitLine(const CurveQuality& quality) {
    return QStringLiteral("Fit: R\u00B2 ") + TextNumber::Format(quality.rSquared, QStringLiteral("0.0000")) +
           QStringLiteral(", largest deviation ") +
           TextNumber::Format(quality.largestDeviation, QStringLiteral("0.0")) + QStringLiteral(" at ") +
           TextNumber::Format(quality.deviationVolume, QStringLiteral("0.00")) + QStringLiteral(" \u00B5L");
}

QString CurveWarningLine(const CurveQuality& quality) {
    // Scores are never below 0: a curve that turns back below zero leaves no
    // score that converts reliably above 0.
    const double score = std::max(0.0, quality.turnBackScore);
    const QString check = quality.suspectVolume >= 0
                              ? QStringLiteral(" Check the score typed for ") +
                                    TextNumber::Format(quality.suspectVolume, QStringLiteral("0.00")) +
                                    QStringLiteral(" \u00B5L.")
                              : QStringLiteral(" Check the scores typed.");
    const QString where = TextNumber::Format(quality.turnBackVolume, QStringLiteral("0.00")) +
                          QStringLiteral(" \u00B5L, score ") + TextNumber::Format(score, QStringLiteral("0"));
    if (quality.fallsAtStart)
        return QStringLiteral("The curve falls from score ") +
               TextNumber::Format(quality.startScore, QStringLiteral("0")) +
               QStringLiteral(" at 0.00 \u00B5L before it rises, and rises least at ") + where +
               QStringLiteral(": scores there cannot be converted reliably.") + check;
    return QStringLiteral("The curve stops rising at ") + where + QStringLiteral(": scores above ") +
           TextNumber::Format(score, QStringLiteral("0")) + QStringLiteral(" cannot be converted reliably.") + check;
}

QString CurveDipLine(const CurveQuality& quality) {
    return QStringLiteral("The curve dips below 0 up to ") +
           TextNumber::Format(quality.dipVolume, QStringLiteral("0.00")) +
           QStringLiteral(" \u00B5L; every score from 1 up converts to one volume.");
}

QString CurveQualityLine(const CurveQuality& quality) {
    if (!quality.risesSteadily)
        return CurveWarningLine(quality);
    return quality.dipVolume >= 0 ? CurveDipLine(quality) : CurveFitLine(quality);
}
