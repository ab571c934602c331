#include "calibration/CurveFit.h"

#include <cstddef>

namespace {
constexpr int Degree = 4;

// Every stored quantity of the fit is single precision: products and sums of
// one step are formed in double and rounded when stored.
float store(double value) {
    return static_cast<float>(value);
}
} // namespace

std::array<float, 5> FitStandardCurve(const std::vector<double>& volumes, const std::vector<double>& scores) {
    // The measured points followed by the origin.
    std::vector<double> v(volumes.begin(), volumes.end());
    std::vector<double> s(scores.begin(), scores.end());
    s.resize(v.size());
    v.push_back(0.0);
    s.push_back(0.0);
    const auto n = static_cast<double>(v.size());

    // Indexed from 1 as in the recurrence: alpha(k), beta(k) for the k-th
    // polynomial, A(1..5) the power coefficients of the fitted curve, D and
    // Dprev the coefficients (below the leading 1) of the previous two
    // orthogonal polynomials.
    std::array<float, Degree + 2> alpha{}, beta{}, A{}, D{}, Dprev{}, E{};

    float sumV = 0, sumS = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        sumV = store(double(sumV) + v[i]);
        sumS = store(double(sumS) + s[i]);
    }
    alpha[1] = store(double(sumV) / n);
    beta[1] = 0;
    A[1] = store(double(sumS) / n);
    D[1] = 1;
    Dprev[1] = 0;

    for (int j = 1; j <= Degree; ++j) {
        float sxp = 0, spp = 0, sqq = 0, ssp = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            float q = 0, p = 1;
            for (int k = 1; k <= j; ++k) {
                const float next = store((v[i] - double(alpha[k])) * double(p) - double(beta[k]) * double(q));
                q = p;
                p = next;
            }
            sxp = store(double(sxp) + v[i] * double(p) * double(p));
            spp = store(double(spp) + double(p) * double(p));
            sqq = store(double(sqq) + double(q) * double(q));
            ssp = store(double(ssp) + s[i] * double(p));
        }
        alpha[j + 1] = store(double(sxp) / double(spp));
        beta[j + 1] = store(double(spp) / double(sqq));
        A[j + 1] = store(double(ssp) / double(spp));

        // Power coefficients of the j-th polynomial below its leading 1.
        E[1] = store(-double(alpha[j]) * double(D[1]) - double(beta[j]) * double(Dprev[1]));
        for (int k = 2; k <= j - 2; ++k)
            E[k] = store(double(D[k - 1]) - double(alpha[j]) * double(D[k]) -
                         double(beta[j]) * double(Dprev[k]));
        if (j > 2)
            E[j - 1] = store(double(D[j - 2]) - double(alpha[j]) * double(D[j - 1]) - double(beta[j]));
        if (j > 1)
            E[j] = store(double(D[j - 1]) - double(alpha[j]));

        for (int k = 1; k <= j; ++k) {
            Dprev[k] = D[k];
            D[k] = E[k];
            A[k] = store(double(A[k]) + double(E[k]) * double(A[j + 1]));
        }
    }
    return {A[1], A[2], A[3], A[4], A[5]};
}
