#include "calibration/CurveQuality.h"

#include "app/TextNumber.h"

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
        const double d = s[i] - StandardCurveScore(c, v[i]);
        total += (s[i] - mean) * (s[i] - mean);
        residual += d * d;
        // Deviations that differ by less than the fit's own rounding are a
        // tie, which the first point wins.
        if (i == 0 || std::fabs(d) > q.largestDeviation + TieTolerance) {
            q.largestDeviation = std::fabs(d);
            q.deviationVolume = v[i];
        }
    }
    if (total > 0)
        q.rSquared = 1 - residual / total;
    else
        q.rSquared = residual > 0 ? 0 : 1;

    const std::vector<double> steps = CalibratedRangeVolumes(paper);
    double previous = StandardCurveScore(c, steps.front());
    for (std::size_t r = 1; r < steps.size(); ++r) {
        const double y = StandardCurveScore(c, steps[r]);
        // NaN from absurd coefficients counts as not rising too.
        if (!(y > previous)) {
            q.risesSteadily = false;
            q.turnBackVolume = double(float(steps[r - 1]));
            q.turnBackScore = TextNumber::RoundHalfEven(previous);
            break;
        }
        previous = y;
    }
    return q;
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
    return QStringLiteral("The curve turns back at ") +
           TextNumber::Format(quality.turnBackVolume, QStringLiteral("0.00")) +
           QStringLiteral(" \u00B5L: scores above ") + TextNumber::Format(score, QStringLiteral("0")) +
           QStringLiteral(" cannot be converted reliably. Check the scores typed.");
}

QString CurveQualityLine(const CurveQuality& quality) {
    return quality.risesSteadily ? CurveFitLine(quality) : CurveWarningLine(quality);
}
