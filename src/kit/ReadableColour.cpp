/*
 * Finds a text colour legible on several backgrounds at once, testing lightnesses ever further
 * from the wanted one until the contrast with the worst face is high enough.
 */
#include "kit/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace {

// Channels are made linear before weighting; the weights sum to 1, so black gives 0 and white 1.
double Luminance(const QColor& c) {
    auto channel = [](double s) { return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

bool StandsOut(const QColor& text, std::initializer_list<QColor> faces, double ratio) {
    return std::all_of(faces.begin(), faces.end(),
                       [&](const QColor& face) { return ContrastRatio(text, face) >= ratio; });
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The larger luminance goes on top, so argument order does not matter; white on black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, std::initializer_list<QColor> faces, double ratio) {
    if (StandsOut(wanted, faces, ratio))
        return wanted;
    // Step the lightness down and up, a little at a time; the first step
    // that reads wins, the smaller change first.
    const QColor hsl = wanted.toHsl();
    const int lightness = hsl.lightness();
    for (int step = 1; step <= 255; ++step) {
        // At equal distance the darker one wins; from lightness 200, step 60 tries 140 and skips
        // 260.
        for (const int l : {lightness - step, lightness + step}) {
            if (l < 0 || l > 255)
                continue;
            const QColor candidate = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l).toRgb();
            if (StandsOut(candidate, faces, ratio))
                return candidate;
        }
    }
    // Reached only when no lightness suits all faces; the first face alone then decides. An empty
    // list has already returned wanted, so begin() is valid here.
    return ContrastRatio(Qt::black, *faces.begin()) >= ContrastRatio(Qt::white, *faces.begin())
               ? QColor(Qt::black)
               : QColor(Qt::white);
}
