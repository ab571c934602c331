#pragma once

#include "kit/AppState.h"

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// The one reader of stored readings. Every view that shows, prints, charts or
// exports a reading, and the entry windows that write one, take from here
// where each part of a record stands, its site field, its whole score,
// whether it holds a reading, its band, a tooth's average and the names of
// its tooth and site, so that screen, paper and export never disagree on one
// reading. Two readers stand elsewhere and build on this one: the batch
// export reads a whole visit's scores at once (export/VisitWholeScores.h),
// giving exactly the whole scores WholeScore gives, and a whole score is
// converted to a volume by ConvertReading (calibration/Conversion.h).
// Captions laid out for one window (the quadrant captions of the score grids
// and of the volume window) are that window's own.
//
// A site field is read as its number (the longest leading decimal number,
// 0 when none) rounded half to even: the whole score. A whole score of 0 is no
// reading in every view; in particular no conversion gives it a volume
// (ConvertReading).
//
// Where views differ on purpose, they differ here, by name:
// - The grid and the conversion windows show a perio field as stored; printed
//   score cells format the whole score (a text that is no number is printed
//   as it stands, see Reading::numeric).
// - The tooth average and the perio chart count only whole scores 0..255
//   (ByteScore); a reading outside is shown and exported, but not averaged or
//   charted. Sialo scores are charted whole, without that bound.
// - The mouth view's tooth colour comes from the tooth window, whose average
//   divides by every sampled site, an empty one too; AverageToothScore
//   (the tables, charts, conversions and export) divides by the sites that
//   hold a reading. The two can differ for one tooth.
// - Thickness is floored to whole µm on screen and on paper, rounded half to
//   even in the text export and given exactly in the CSV table.

inline constexpr int SitesPerTooth = 6;
inline constexpr int TeethPerQuadrant = 8;
// A score above this counts as above threshold (bold on paper, the tooth
// window's count, the charts' line; the perio conversion view bolds a tooth
// from this score on); it is also the top of the lowest band.
inline constexpr int ThresholdScore = 40;
// The highest score the instrument shows and the top of the highest band.
inline constexpr int MaxScore = 200;

// --- Teeth and sites ---------------------------------------------------------

// "I".."IV" for quadrant 1..4; empty otherwise.
QString QuadrantNumeral(int quadrant);
// "QI".."QIV": the quadrant's label in tables, charts and reports.
QString QuadrantLabel(int quadrant);
// A tooth's name, in one of the two forms the program shows; each is empty
// outside 1..32.
// "II - 3": its quadrant's numeral and its position, in the sample-entry
// windows and the conversion tooth window.
QString NumeralToothName(int tooth);
// "QII 3": its quadrant's label and its position, where no neighbouring label
// tells the quadrant (charts, copied cells).
QString LabelToothName(int tooth);
// Quadrant 1..4 of tooth 1..32, and the tooth's position 1..8 in it.
int ToothQuadrant(int tooth);
int ToothPosition(int tooth);
// The tooth at position 1..8 of quadrant 1..4.
int ToothAt(int quadrant, int position);
// The six site names of a tooth in site order: "Facial", "Facial Mesial",
// "Lingual Mesial", "Lingual", "Lingual Distal", "Facial Distal".
const QStringList& PerioSiteNames();
// The name of site 1..6; empty otherwise.
QString PerioSiteName(int site);
// The name of sialo site 1..18 in the export, left and right as the sites
// stand in the sialo site view: "Above Palate Left", "Above Palate Right",
// "Upper Mouth Left", ... "Tongue Lower Right"; empty otherwise.
QString SialoSiteName(int site);
// "Site 5": a sialo site by its number, as the sialo entry and conversion
// windows, the mouth view's description, the sialo grid and the sialo charts
// name it (the number as given).
QString SialoSiteNumberName(int site);

// --- Stored fields -----------------------------------------------------------

// Positions in a record count from 1, as FixedText's do.
// A tooth record: the flag of site k at position k (1..6, "1" for a sampled
// site), the colour code at 7, then the field of each site, four characters
// each.
inline constexpr int SiteFlagPosition(int site) { return site; }
inline constexpr int ToothCodePosition = 7;
inline constexpr int PerioFieldWidth = 4;
// Where site 1..6 of a tooth record starts: positions 4k+4..4k+7.
inline constexpr int PerioSiteStart(int site) {
    return ToothCodePosition + 1 + PerioFieldWidth * (site - 1);
}
static_assert(PerioSiteStart(SitesPerTooth) + PerioFieldWidth - 1 == ToothRecord::Width);
// A sialo record: the score in positions 1..3, the colour code at 4.
inline constexpr int SialoScoreStart = 1;
inline constexpr int SialoScoreWidth = 3;
inline constexpr int SialoCodePosition = 4;
static_assert(SialoScoreStart + SialoScoreWidth == SialoCodePosition &&
              SialoCodePosition == SialoRecord::Width);

// The four characters of site 1..6 of a tooth record; empty for any other
// site.
inline QStringView PerioSiteField(const ToothRecord& record, int site) {
    if (site < 1 || site > SitesPerTooth)
        return {};
    return QStringView(record.text()).sliced(PerioSiteStart(site) - 1, PerioFieldWidth);
}
// The three score characters of a sialo record.
inline QStringView SialoSiteField(const SialoRecord& record) {
    return QStringView(record.text()).sliced(SialoScoreStart - 1, SialoScoreWidth);
}
// The colour code of a tooth record and of a sialo record.
QChar StoredCode(const ToothRecord& record);
QChar StoredCode(const SialoRecord& record);

// --- Whole scores ------------------------------------------------------------

struct Reading {
    double number = 0; // the number the field holds; 0 when none
    double whole = 0;  // number rounded half to even
    // The field is blank or a number through and through (blanks aside):
    // printed score cells format it; any other text they print as it stands.
    bool numeric = true;
    bool held() const { return whole != 0; }
};

// A field read by the one rule. Plain fields (see PlainField) are read
// directly; anything else by the number rule.
Reading ReadField(QStringView field);

// --- Reading score fields quickly --------------------------------------------
//
// A field of up to four characters is read as one 64-bit word (a FieldWord),
// character k in bits 16k..16k+15, shorter fields filled with blanks (which
// the number rule skips). What these give for a field is exactly what the
// number rule gives. (The batch export's readers of a whole visit build on
// them: export/VisitWholeScores.h.)

inline std::uint64_t FieldWord(const char16_t* c) {
    std::uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&w, c, 8);
    else
        for (int k = 0; k < 4; ++k)
            w |= std::uint64_t(c[k]) << (16 * k);
    return w;
}
// A field of at most four characters.
inline std::uint64_t FieldWord(QStringView field) {
    if (field.size() == 4)
        return FieldWord(field.utf16());
    char16_t four[4] = {u' ', u' ', u' ', u' '};
    for (qsizetype k = 0; k < field.size() && k < 4; ++k)
        four[k] = field[k].unicode();
    return FieldWord(four);
}

namespace ScoreWords {
// For a set of digit places (bit k: character k is a digit), a word that a
// word of the digits' values is multiplied by so that bits 48..63 of the
// product hold their value: each digit weighs ten times the next one.
constexpr std::array<std::uint64_t, 16> DigitWeights = [] {
    std::array<std::uint64_t, 16> weights{};
    for (unsigned places = 1; places < 16; ++places) {
        std::uint64_t weight = 1, word = 0;
        for (int k = 3; k >= 0; --k)
            if ((places >> k) & 1) {
                word |= weight << (16 * (3 - k));
                weight *= 10;
            }
        weights[places] = word;
    }
    return weights;
}();
} // namespace ScoreWords

// The stored forms of a score, read without a branch: when the field is
// digits and blanks ("87  ", "  87", " 150", "    ", and "8 7 ", which the
// number rule reads as 87 too), sets whole to the digits' value and gives
// true; false for anything else.
inline bool DigitsWholeScore(std::uint64_t w, std::uint32_t& whole) {
    constexpr std::uint64_t lanes = 0x0001000100010001ULL;
    constexpr std::uint64_t high = 0x8000 * lanes; // the top bit of each character
    // Below 128 each character stays in its 16 bits in the sums below.
    const bool ascii = (w & (0xFF80 * lanes)) == 0;
    const std::uint64_t digit = (w + (0x8000 - '0') * lanes) & (('9' | 0x8000) * lanes - w) & high;
    const std::uint64_t blank = ~((w ^ (' ' * lanes)) + 0x7FFF * lanes) & high;
    const std::uint64_t ones = digit >> 15;
    const std::uint64_t values = (w & (ones * 0xFFFF)) - ones * '0';
    // Bit k of places: character k is a digit (the product's bits do not
    // meet, so nothing carries).
    const unsigned places = unsigned((ones * 0x0000200040008001ULL) >> 45) & 0xF;
    // No partial sum reaches bit 48 from below: each is at most 27,000.
    whole = std::uint32_t((values * ScoreWords::DigitWeights[places]) >> 48);
    return ascii & ((digit | blank) == high);
}

// A plain field: each character a blank, a digit or the one decimal point,
// with a digit somewhere when there is a point ("87  ", "8 7 ", "12.5",
// ".5  ", "    "). The number rule reads from it the digits as one number,
// blanks left out, divided by ten for each digit after the point.
struct PlainField {
    std::uint32_t digits = 0; // the digits as one number
    int fraction = 0;         // how many of them follow the point
    bool plain = false;
};
PlainField ReadPlainField(std::uint64_t w);
inline constexpr std::uint32_t PlainTens[4] = {1, 10, 100, 1000};
// The number of a plain field rounded half to even, in whole numbers (the
// tie of "8.5" is exact).
std::uint32_t PlainWhole(const PlainField& f);

// The whole score of a plain field: the stored forms at once, the others
// character by character. False for a field that is not plain.
inline bool PlainWholeScore(std::uint64_t w, std::uint32_t& whole) {
    if (DigitsWholeScore(w, whole)) [[likely]]
        return true;
    const PlainField f = ReadPlainField(w);
    whole = f.plain ? PlainWhole(f) : 0;
    return f.plain;
}

// The whole score of a field that is not plain or longer than four
// characters, by the number rule.
double WholeScoreOfOther(QStringView field);

// Only the whole score of a field, by the one rule.
inline double WholeScore(QStringView field) {
    std::uint32_t whole = 0;
    if (field.size() <= 4 && PlainWholeScore(FieldWord(field), whole))
        return whole;
    return WholeScoreOfOther(field);
}

Reading PerioReading(const ToothRecord& record, int site);
Reading SialoReading(const SialoRecord& record);

// A whole score as the tooth average and the perio chart count it: 0..255,
// anything else 0 (no reading).
int ByteScore(double whole);

// The average of a tooth's site readings at a visit (their whole scores as
// ByteScore counts them), rounded half to even; result is left unchanged
// when the tooth has no reading, or the tooth or visit is out of range.
void AverageToothScore(const AppState& state, double& result, int tooth, int visit);

// The paper's visit count, and the date of one of its visits.
int VisitCount(const AppState& state, Paper paper);
const DateText& VisitDate(const AppState& state, Paper paper, int visit);
// The user's short date form of locale, which visit dates are written in;
// M/d/yy where the locale has no usable one of its own (the C locale).
QString ShortDateFormat(const QLocale& locale);

// --- Bands and threshold -----------------------------------------------------

// Band 1..4 of a whole score: 1..40, 41..80, 81..120, 121..200; 0 otherwise.
int ScoreBand(double whole);
// "1-40", "41-80", "81-120", "121-200"; empty for band 0.
QString BandText(int band);
// The colour code of a whole score's band: perio "1".."4" from the lowest
// band up, sialo the other way round; "0" outside the bands.
QChar BandCode(Paper paper, double whole);
// Above the threshold of 40.
bool AboveThreshold(double whole);
