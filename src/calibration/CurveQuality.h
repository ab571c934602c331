#pragma once

#include "kit/AppState.h"

#include <QPointF>
#include <QString>

#include <array>
#include <vector>

// How well a fitted standard curve serves its calibration: how closely it
// follows the points it was fitted to, and whether it rises steadily over the
// calibrated range so that every score maps to one volume.

// The value of the standard curve at volume v, in double precision from the
// single-precision coefficients, as the lookup table computes it.
double StandardCurveScore(const std::array<float, 5>& c, double v);

// The volumes the lookup table of a paper type is built at, in order: 0 to
// 1.25 µL in steps of 0.01 (126 volumes) for perio, 0 to 2.98 µL in steps of
// 0.02 (150 volumes) for sialo, counted up by repeated addition as the
// table does.
std::vector<double> LookupTableVolumes(Paper paper);

// The volumes the curve is looked at over the calibrated range: the lookup
// table's volumes and, for sialo, the end of the range (3.00 µL) after them.
std::vector<double> CalibratedRangeVolumes(Paper paper);

// The fitted curve over the calibrated range, (volume in µL, score) at each
// of those volumes: what the standard curve window draws as a smooth line.
std::vector<QPointF> StandardCurvePoints(Paper paper, const std::array<float, 5>& c);

struct CurveQuality {
    // Coefficient of determination over the points of the fit (the measured
    // points and the origin): 1 - residual sum of squares / total sum of
    // squares about their mean. 1 when the points do not vary at all and the
    // curve passes through them.
    double rSquared = 1;
    // The largest distance, in score units, between a point of the fit and
    // the curve, and the volume of that point (the lower volume on a tie,
    // deviations within 0.001 counting as tied).
    double largestDeviation = 0;
    double deviationVolume = 0;
    // Whether conversion through the lookup table is clean: no score above 0
    // is followed by a lower one over the table's volumes, so every score up
    // to the table's highest maps to one volume, and higher scores give
    // higher volumes. If not, the volume where the table's scores stop
    // rising and the score there; a curve that never reaches a score of 1
    // turns back at the origin with score 0.
    // A curve that falls from the origin before it rises (its first score
    // is 1 or more) turns back there too: then fallsAtStart, startScore is
    // its score at the origin, and the volume and score given are where it
    // stops rising after that: the top where it falls again, or where it
    // rises least when it rises to the end.
    bool risesSteadily = true;
    double turnBackVolume = 0;
    double turnBackScore = 0;
    bool fallsAtStart = false;
    double startScore = 0;
    // For a curve that turns back, the volume of the measured point that was
    // likely typed wrong, or -1 when no single point explains it.
    double suspectVolume = -1;
    // For a curve that does not turn back, the last volume whose table score
    // is below 0 before the scores rise, or -1 when it never dips: a dip
    // changes no conversion of a reading.
    double dipVolume = -1;
};

// The quality of the curve c fitted to the measured points (volumes, scores)
// and the origin.
CurveQuality AssessStandardCurve(Paper paper, const std::array<float, 5>& c, const std::vector<double>& volumes,
                                 const std::vector<double>& scores);

// The volume of the measured point whose score most likely was typed wrong:
// of the points without which the others fit a curve that converts cleanly,
// the one furthest from that curve; -1 when there is none.
double LikelyMistypedVolume(Paper paper, const std::vector<double>& volumes, const std::vector<double>& scores);

// The line shown under the standard curve: "Fit: R² 0.9987, largest deviation
// 3.1 at 0.75 µL"; when the curve turns back the warning "The curve stops
// rising at 1.10 µL, score 152: scores above 152 cannot be converted
// reliably. Check the score typed for 0.75 µL." (or "Check the scores
// typed." when no one point explains it), or for a curve that falls at the
// start "The curve falls from score 2 at 0.00 µL before it rises, and rises
// least at 1.00 µL, score 140: ..."; when it only dips below 0 at the start,
// a milder note.
QString CurveFitLine(const CurveQuality& quality);
QString CurveWarningLine(const CurveQuality& quality);
QString CurveDipLine(const CurveQuality& quality);
QString CurveQualityLine(const CurveQuality& quality);
