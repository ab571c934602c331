/*
 * Writes patients and calibrations directly into an AppState, each step returning the builder so
 * that calls can be chained. Tooth and sialo steps lay out fixed-width records with positions
 * counted from 1, while calibration steps either fill a lookup table row by row or store
 * coefficients and have the table built. Visit counts must be set before numberedDates, which
 * reads them.
 */
#include "support/PatientBuilder.h"

#include "calibration/CalibrationFile.h"

namespace {

// Where the parts of a tooth record stand, counted from 1.
constexpr int CodePosition = 7;
constexpr int FirstSitePosition = 8;
constexpr int SiteWidth = 4;
constexpr int ScoreWidth = 3; // a sialo score

// Site 1 starts at 8, site 3 at 16 and site 6 at 28, which fills the record to 31.
int sitePosition(int site) {
    return FirstSitePosition + SiteWidth * (site - 1);
}

} // namespace

// Flags are padded or cut to six, which holds the code at position 7. Site texts are padded but
// not cut, so each must have at most four characters to keep the later sites in place. Entries
// past the sixth are ignored.
QString ToothText(QChar code, const QStringList& sites, const QString& flags) {
    QString record = flags.leftJustified(CodePosition - 1, u' ', true) + code;
    for (int k = 0; k < 6; ++k)
        record += (k < sites.size() ? sites.at(k) : QString()).leftJustified(SiteWidth, u' ');
    return record;
}

// Score 7 with code 4 gives two blanks, then 74; a score longer than three characters is cut to
// its first three.
QString SialoText(const QString& score, QChar code) {
    return score.rightJustified(ScoreWidth, u' ', true) + code;
}

QString SialoText(int score, QChar code) {
    return SialoText(QString::number(score), code);
}

PatientBuilder& PatientBuilder::name(const QString& first, const QString& last) {
    state_.Patient.FirstName = first;
    state_.Patient.LastName = last;
    return *this;
}

PatientBuilder& PatientBuilder::perioVisits(int count) {
    state_.Patient.PerioVisitCount = std::uint8_t(count);
    return *this;
}

PatientBuilder& PatientBuilder::sialoVisits(int count) {
    state_.Patient.SialoVisitCount = std::uint8_t(count);
    return *this;
}

PatientBuilder& PatientBuilder::perioDate(int visit, const QString& date) {
    state_.Patient.PerioDates[size_t(visit)] = date;
    return *this;
}

PatientBuilder& PatientBuilder::sialoDate(int visit, const QString& date) {
    state_.Patient.SialoDates[size_t(visit)] = date;
    return *this;
}

PatientBuilder& PatientBuilder::numberedDates() {
    // Visit 3 gets 03/01/26; a count of 0 dates nothing.
    for (int v = 1; v <= state_.Patient.PerioVisitCount; ++v)
        perioDate(v, QStringLiteral("%1/01/26").arg(v, 2, 10, QLatin1Char('0')));
    for (int v = 1; v <= state_.Patient.SialoVisitCount; ++v)
        sialoDate(v, QStringLiteral("%1/02/26").arg(v, 2, 10, QLatin1Char('0')));
    return *this;
}

PatientBuilder& PatientBuilder::tooth(int tooth, int visit, QChar code, const QStringList& sites,
                                      const QString& flags) {
    state_.Patient.PerioData[size_t(tooth)][size_t(visit)] = ToothText(code, sites, flags);
    return *this;
}

PatientBuilder& PatientBuilder::site(int tooth, int visit, int site, const QString& value) {
    ToothRecord& record = state_.Patient.PerioData[size_t(tooth)][size_t(visit)];
    // A site's flag stands at the position of its own number: site 3 sets position 3, then the
    // code at 7 and its text from 16.
    record.replace(site, QStringLiteral("1"));
    record.replace(CodePosition, QStringLiteral("1"));
    record.replace(sitePosition(site), value.leftJustified(SiteWidth, u' '));
    return *this;
}

PatientBuilder& PatientBuilder::sialoSite(int site, int visit, QChar code, const QString& score) {
    state_.Patient.SialoData[size_t(site)][size_t(visit)] = SialoText(score, code);
    return *this;
}

PatientBuilder& PatientBuilder::sialoSite(int site, int visit, QChar code, int score) {
    return sialoSite(site, visit, code, QString::number(score));
}

PatientBuilder& PatientBuilder::easyCalibration(Paper paper) {
    return lookupTable(paper, 0, paper == Paper::Perio ? 125 : 149, 100);
}

PatientBuilder& PatientBuilder::easyCalibration() {
    return easyCalibration(Paper::Perio).easyCalibration(Paper::Sialo);
}

namespace {

template <int Rows>
void writeTable(LookupTable<Rows>& table, int firstScore, int lastScore, int perMicrolitre, int zeroScore) {
    // Row 0 is left alone. Filling stops at lastScore or when the table is full, and rows beyond
    // keep what they held. With scores from 0, 100 to the microlitre and a zero score of 0, score
    // 35 goes to row 36 with volume 0.35.
    size_t row = 1;
    for (int score = firstScore; score <= lastScore && row <= size_t(Rows); ++score, ++row) {
        table.score[row] = float(score);
        table.volume[row] = float(score - zeroScore) / float(perMicrolitre);
    }
}

} // namespace

PatientBuilder& PatientBuilder::lookupTable(Paper paper, int firstScore, int lastScore,
                                            int scoresPerMicrolitre, int zeroScore) {
    CalibrationState& c = state_.Calibration;
    if (paper == Paper::Perio) {
        writeTable(c.PerioTable, firstScore, lastScore, scoresPerMicrolitre, zeroScore);
        c.PerioCalibrated = true;
    } else {
        writeTable(c.SialoTable, firstScore, lastScore, scoresPerMicrolitre, zeroScore);
        c.SialoCalibrated = true;
    }
    return *this;
}

PatientBuilder& PatientBuilder::straightCurve(Paper paper, float scoresPerMicrolitre) {
    return curve(paper, {0, scoresPerMicrolitre, 0, 0, 0});
}

PatientBuilder& PatientBuilder::curve(Paper paper, const std::array<float, 5>& coefficients) {
    CalibrationState& c = state_.Calibration;
    (paper == Paper::Perio ? c.PerioCalibrated : c.SialoCalibrated) = true;
    (paper == Paper::Perio ? c.PerioCoefficients : c.SialoCoefficients) = coefficients;
    // The table is built from the coefficients just stored, so this call has to come after them.
    BuildLookupTable(state_, paper);
    return *this;
}
