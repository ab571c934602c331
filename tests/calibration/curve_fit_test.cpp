/*
 * Compares the single-precision standard curve fit with a separate reference fit of the same
 * points. Each parameterised case supplies volumes and scores; both fits run on them, and first
 * the coefficients and then the curve values must agree within tolerances scaled to the data. A
 * final test demands exact zeros, which those tolerances alone would not prove.
 */
#include "calibration/CurveFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The cases keep pointers to these vectors, and the test takes back() as the top of the range, so
// the volumes must stay in rising order.
const std::vector<double> kPerioVolumes{0.25, 0.50, 0.75, 1.00, 1.25};
const std::vector<double> kSialoVolumes{0.50, 1.00, 1.50, 2.00, 2.50, 3.00};

// An ordinary least-squares fit of degree 4 through the points and the
// origin, by the normal equations solved in long double: an independent
// reference for the recurrence.
std::array<double, 5> ReferenceFit(std::vector<double> v, std::vector<double> s) {
    // The parameters are copies, so adding the origin leaves the caller's data unchanged.
    v.push_back(0);
    s.push_back(0);
    // Five equations, one per coefficient; column 5 holds the right-hand side.
    long double m[5][6] = {};
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Row and column indexes go up to 4 each, so their sum needs powers up to 8.
        long double pw[9];
        pw[0] = 1;
        for (int k = 1; k < 9; ++k)
            pw[k] = pw[k - 1] * v[i];
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c)
                m[r][c] += pw[r + c];
            m[r][5] += pw[r] * s[i];
        }
    }
    for (int col = 0; col < 5; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 5; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col]))
                pivot = r;
        // Moving the largest remaining entry onto the diagonal avoids dividing by a tiny or zero
        // pivot.
        std::swap(m[col], m[pivot]);
        // Clearing the column above the pivot as well as below leaves a diagonal matrix, so each
        // unknown is then one division with no back substitution.
        for (int r = 0; r < 5; ++r) {
            if (r == col)
                continue;
            const long double f = m[r][col] / m[col][col];
            for (int c = col; c < 6; ++c)
                m[r][c] -= f * m[col][c];
        }
    }
    std::array<double, 5> out{};
    for (int r = 0; r < 5; ++r)
        out[std::size_t(r)] = double(m[r][5] / m[r][r]);
    return out;
}

template <class C> double Curve(const C& c, double v) {
    return double(c[0]) + double(c[1]) * v + double(c[2]) * v * v + double(c[3]) * v * v * v +
           double(c[4]) * v * v * v * v;
}

struct FitCase {
    std::string name;
    const std::vector<double>* volumes;
    std::vector<double> scores;
};

class StandardCurveFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(StandardCurveFit, AgreesWithLeastSquaresToSinglePrecision) {
    const FitCase& fc = GetParam();
    const auto fit = FitStandardCurve(*fc.volumes, fc.scores);
    const auto ref = ReferenceFit(*fc.volumes, fc.scores);
    const double scale = 1.0 + *std::max_element(fc.scores.begin(), fc.scores.end());
    // The coefficients, against the largest one (single precision keeps about
    // seven digits of the largest quantity in the recurrence) ...
    double largest = 1.0;
    // Starting from 1.0 keeps the tolerance above zero when the reference coefficients are all 0,
    // as in SialoAllZero.
    for (double c : ref)
        largest = std::max(largest, std::fabs(c));
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(fit[k], ref[k], 2e-5 * largest) << "coefficient " << k;
    // ... and the curves themselves over the calibrated range and at the origin.
    const double top = fc.volumes->back();
    // The 1e-9 keeps the end point in the loop when the repeated additions of top / 50 land
    // slightly above top. For scores up to 170 the allowed gap is 2e-5 × 171, about 0.0034.
    for (double v = 0; v <= top + 1e-9; v += top / 50)
        EXPECT_NEAR(Curve(fit, v), Curve(ref, v), 2e-5 * scale) << "at " << v << " µL";
}

// The flat sets are not trivial: the origin joins the fit, so the curve has to climb from near 0
// to the constant score. Names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(PerioAndSialo, StandardCurveFit,
                         ::testing::Values(FitCase{"PerioMonotone", &kPerioVolumes, {18, 45, 80, 122, 170}},
                                           FitCase{"PerioFlat", &kPerioVolumes, {100, 100, 100, 100, 100}},
                                           FitCase{"PerioNoisy", &kPerioVolumes, {40, 31, 77, 58, 120}},
                                           FitCase{"PerioSteep", &kPerioVolumes, {150, 190, 199, 200, 200}},
                                           FitCase{
                                               "SialoMonotone", &kSialoVolumes, {20, 45, 75, 110, 150, 195}},
                                           FitCase{"SialoFlat", &kSialoVolumes, {60, 60, 60, 60, 60, 60}},
                                           FitCase{"SialoNoisy", &kSialoVolumes, {12, 90, 33, 140, 70, 200}},
                                           FitCase{"SialoAllZero", &kSialoVolumes, {0, 0, 0, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(StandardCurveFitZero, AllZeroScoresGiveFiveZeroCoefficients) {
    const auto fit = FitStandardCurve(kPerioVolumes, {0, 0, 0, 0, 0});
    for (float c : fit)
        EXPECT_EQ(c, 0.0f);
}

} // namespace
