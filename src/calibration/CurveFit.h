#pragma once

#include <array>
#include <vector>

// The standard curve of a calibration: score = c0 + c1·v + c2·v² + c3·v³ + c4·v⁴
// with v in µL, fitted by least squares through the measured points and the
// origin (0, 0).
//
// The fit runs the three-term recurrence of orthogonal polynomials and keeps
// every stored quantity (sums, recurrence constants, polynomial values and
// coefficients) in single precision, so the coefficients match those of the
// calibrations made so far to the last bit. volumes and scores hold the n
// measured points; the origin is added here.
std::array<float, 5> FitStandardCurve(const std::vector<double>& volumes, const std::vector<double>& scores);
