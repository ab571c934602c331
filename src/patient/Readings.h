#pragma once

#include "app/AppState.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// The one reader of stored readings. Every view that shows, prints, charts or
// exports a reading takes its site field, its whole score, whether it holds a
// reading, its band and its names from here, so that screen, paper and export
// never disagree on one reading.
//
// A site field is read as its number (the longest leading decimal number,
// 0 when none) rounded half to even: the whole score. A whole score of 0 is no
// reading in every view; in particular no conversion gives it a volume.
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
// "QII 3": a tooth named by its quadrant's label and its position, where no
// neighbouring label tells the quadrant (charts, copied cells); empty
// outside 1..32.
QString QuadrantToothName(int tooth);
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

// --- Stored fields -----------------------------------------------------------

// Where site 1..6 of a tooth record starts: positions 4k+4..4k+7.
inline constexpr int PerioSiteStart(int site) { return 4 * site + 4; }
// The four characters of site 1..6 of a tooth record; empty for any other
// site.
QStringView PerioSiteField(const ToothRecord& record, int site);
// The three score characters of a sialo record (positions 1..3).
QStringView SialoSiteField(const SialoRecord& record);
// The colour code of a tooth record (position 7) and of a sialo record
// (position 4).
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

// A field read by the one rule. The stored forms (digits then blanks, blanks
// then digits, blanks) are read directly; anything else by the number rule.
Reading ReadField(QStringView field);
// Only the whole score of a field, by the same rule.
double WholeScore(QStringView field);
Reading PerioReading(const ToothRecord& record, int site);
Reading SialoReading(const SialoRecord& record);

// A whole score as the tooth average and the perio chart count it: 0..255,
// anything else 0 (no reading).
int ByteScore(double whole);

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

// --- Conversion --------------------------------------------------------------

// A whole score converted through the paper's lookup table. A score of 0 is
// no reading and has no volume; a score the table does not hold lies beyond
// the curve.
struct ReadingConversion {
    bool reading = false;
    bool beyondCurve = false;
    double volume = 0;    // µL, single precision as ConvertScore gives it; -1 beyond the curve
    double thickness = 0; // µm, unrounded; -1 beyond the curve
};
ReadingConversion ConvertReading(const AppState& state, Paper paper, double whole);
