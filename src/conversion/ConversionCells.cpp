/*
 * Turns scores into the texts of the conversion views. The public functions each find a whole
 * score and its display text, then pass through convert, so empty cells and "***" are decided in
 * one place.
 */
#include "conversion/ConversionCells.h"

#include "base/TextNumber.h"
#include "calibration/Conversion.h"
#include "patient/Readings.h"

namespace {
ConversionCells convert(const AppState& state, Paper paper, double whole, QStringView scoreText) {
    ConversionCells c;
    const ReadingConversion r = ConvertReading(state, paper, whole);
    // No reading: all three texts stay empty and exceedsCurve stays false.
    if (!r.reading)
        return c;
    c.score = scoreText.toString();
    if (r.beyondCurve) {
        c.volume = c.thickness = QStringLiteral("***");
        c.exceedsCurve = true;
    } else {
        c.volume = TextNumber::Format(r.volume, QStringLiteral("0.00"));
        c.thickness = TextNumber::FloorText(r.thickness);
    }
    return c;
}
} // namespace

ConversionCells FormatConversion(const AppState& state, Paper paper, double whole) {
    return convert(state, paper, whole, TextNumber::DoubleText(whole));
}

ConversionCells FormatStoredConversion(const AppState& state, Paper paper, QStringView stored) {
    return convert(state, paper, WholeScore(stored), stored);
}

// tooth and visit index the patient arrays directly, so the caller must have checked them. The
// band code is worked out from the score here, whereas a sialo site uses its stored code.
SiteConversion ToothSiteConversion(const AppState& state, int tooth, int visit, int site) {
    const QStringView field = PerioSiteField(state.Patient.PerioData[tooth][visit], site);
    return {FormatStoredConversion(state, Paper::Perio, field), BandCode(Paper::Perio, WholeScore(field))};
}

SiteConversion SialoSiteConversion(const AppState& state, int site, int visit) {
    const SialoRecord& r = state.Patient.SialoData[site][visit];
    return {FormatConversion(state, Paper::Sialo, WholeScore(SialoSiteField(r))), StoredCode(r)};
}

ToothConversion ToothAverageConversion(const AppState& state, int tooth, int visit) {
    double a = 0;
    AverageToothScore(state, a, tooth, visit);
    ToothConversion t;
    // The shown average drops the fraction, but the conversion and the bold test use the full
    // value: 39.9 shows 39 and is not bold.
    t.average = static_cast<int>(a);
    t.cells = FormatConversion(state, Paper::Perio, a);
    t.bold = a >= ThresholdScore;
    return t;
}
