/*
 * Turns a score into a volume and thickness by searching the paper's lookup table, which must have
 * been built beforehand. The overloads narrow text to a number and a kind to a paper, then share
 * one search. Nothing is interpolated: a match yields the volume of a single row.
 */
#include "calibration/Conversion.h"

#include "base/TextNumber.h"

#include <cmath>

namespace {

// The whole number 0..255 a score rounds to (half to even); false outside.
bool wholeScore(double value, int& out) {
    const double r = TextNumber::RoundHalfEven(value);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(r >= 0 && r <= 255))
        return false;
    out = int(r);
    return true;
}

// The first row that matches the score: an exact match of the rounded score
// s, or, away from the first and last rows, a score strictly between the
// neighbouring rows' scores. 0 when no row matches.
template <int Rows> int matchingRow(const LookupTable<Rows>& table, double score, int s) {
    const auto& t = table.score;
    for (int i = 1; i <= Rows; ++i) {
        if (double(t[size_t(i)]) == s)
            return i;
        // The first match wins, so with row scores 10, 20, 30, 40 a score of 12 or 25 gives row 2,
        // and 32 gives row 3.
        if (i > 1 && i < Rows && double(t[size_t(i - 1)]) < score && s < double(t[size_t(i + 1)]))
            return i;
    }
    // Rows count from 1, which leaves 0 free to mean no match.
    return 0;
}

template <int Rows>
void convert(const LookupTable<Rows>& table, double& volume, double& thickness, double score) {
    int s = 0;
    const int row = wholeScore(score, s) ? matchingRow(table, score, s) : 0;
    if (row == 0) {
        volume = -1;
        thickness = -1;
        return;
    }
    const float v = table.volume[size_t(row)];
    volume = v;
    thickness = float(v * 25.0f);
}

} // namespace

void ConvertScore(const AppState& state, double& volume, double& thickness, const QString& score,
                  const QString& kind) {
    ConvertScore(state, volume, thickness, TextNumber::Val(score), kind);
}

void ConvertScore(const AppState& state, double& volume, double& thickness, double score, Paper paper) {
    ConvertScore(state.Calibration, volume, thickness, score, paper);
}

void ConvertScore(const CalibrationState& calibration, double& volume, double& thickness, double score,
                  Paper paper) {
    if (paper == Paper::Perio)
        convert(calibration.PerioTable, volume, thickness, score);
    else
        convert(calibration.SialoTable, volume, thickness, score);
}

void ConvertScore(const AppState& state, double& volume, double& thickness, double score,
                  const QString& kind) {
    if (kind == QLatin1String("PERIO"))
        ConvertScore(state, volume, thickness, score, Paper::Perio);
    else if (kind == QLatin1String("SIALO"))
        ConvertScore(state, volume, thickness, score, Paper::Sialo);
}

ReadingConversion ConvertReading(const AppState& state, Paper paper, double whole) {
    ReadingConversion c;
    // Returns before the search, so a table row scoring 0 can't turn an absent reading into a
    // volume.
    if (whole == 0)
        return c;
    c.reading = true;
    ConvertScore(state, c.volume, c.thickness, whole, paper);
    c.beyondCurve = c.volume < 0;
    return c;
}

std::uint8_t PadScore(const QString& value) {
    int s = 0;
    // The length is checked before the value: "12.5" has four characters and gives 0, while "2.5"
    // rounds to 2.
    if (value.size() < 1 || value.size() > 3 || !wholeScore(TextNumber::Val(value), s))
        return 0;
    return std::uint8_t(s);
}

std::uint8_t PadScore(double value) {
    // Going through the text applies the same length limit to numbers.
    return PadScore(TextNumber::DoubleText(value));
}
