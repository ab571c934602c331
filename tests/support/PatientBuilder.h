#pragma once

#include "kit/AppState.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

// Patients and calibrations for tests and benchmarks, written straight into
// an AppState:
//
//     PatientBuilder(state).perioVisits(2).tooth(3, 2, u'2', {"45", "", "100"})
//         .sialoSite(18, 1, u'4', "7").easyCalibration();
//
// The stored texts are laid out here by hand, with the positions written out
// below, and never through the program's own readers and writers of the
// fields: a test built on them still fails when the program moves a column.
//
// A tooth record (31 characters):
//   1..6   one selection flag per site, "1" where the site was sampled
//   7      the colour code
//   8..31  six site fields of four characters, the score left-aligned as
//          typed: site k at 8 + 4 (k - 1)
// A sialo record (4 characters):
//   1..3   the score right-aligned
//   4      the colour code

// A tooth record: the six flags, the code and the site texts (missing ones
// blank), each left-aligned in its four characters.
QString ToothText(QChar code, const QStringList& sites, const QString& flags = QStringLiteral("111111"));
// A sialo record: the score right-aligned in three characters, then the code.
QString SialoText(const QString& score, QChar code);
QString SialoText(int score, QChar code);

class PatientBuilder {
public:
    explicit PatientBuilder(AppState& state) : state_(state) {}

    PatientBuilder& name(const QString& first, const QString& last);

    // The number of visits in use (the dates are left as they are).
    PatientBuilder& perioVisits(int count);
    PatientBuilder& sialoVisits(int count);
    PatientBuilder& perioDate(int visit, const QString& date);
    PatientBuilder& sialoDate(int visit, const QString& date);
    // Every visit in use dated by its number: perio "vv/01/26", sialo
    // "vv/02/26".
    PatientBuilder& numberedDates();

    // The whole record of a tooth at a visit (see ToothText).
    PatientBuilder& tooth(int tooth, int visit, QChar code, const QStringList& sites,
                          const QString& flags = QStringLiteral("111111"));
    // One site 1..6 of a tooth at a visit, with its selection flag and the
    // code "1"; the rest of the record stays.
    PatientBuilder& site(int tooth, int visit, int site, const QString& value);
    // A sialo site at a visit (see SialoText).
    PatientBuilder& sialoSite(int site, int visit, QChar code, const QString& score);
    PatientBuilder& sialoSite(int site, int visit, QChar code, int score);

    // A calibration to check by hand: the paper's lookup table holds the
    // scores 0..125 (perio) or 0..149 (sialo), score s worth s / 100 µL
    // (35 -> 0.35 µL); a score above the last row has no conversion.
    PatientBuilder& easyCalibration(Paper paper);
    // The easy calibration of both papers.
    PatientBuilder& easyCalibration();
    // A lookup table written row by row: rows 1.. hold the scores
    // firstScore..lastScore, each worth (score - zeroScore) / scoresPerMicrolitre
    // µL; the paper counts as calibrated.
    PatientBuilder& lookupTable(Paper paper, int firstScore, int lastScore, int scoresPerMicrolitre,
                                int zeroScore = 0);
    // A straight standard curve, score = scoresPerMicrolitre x volume: the
    // coefficients (0, k, 0, 0, 0), calibrated, with the lookup table the
    // program builds from them.
    PatientBuilder& straightCurve(Paper paper, float scoresPerMicrolitre);
    // The curve the coefficients a0..a4 give, with the lookup table the
    // program builds from them.
    PatientBuilder& curve(Paper paper, const std::array<float, 5>& coefficients);

private:
    AppState& state_;
};
