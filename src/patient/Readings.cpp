#include "patient/Readings.h"

#include "base/TextNumber.h"
#include "calibration/Conversion.h"

// --- Teeth and sites ---------------------------------------------------------

QString QuadrantNumeral(int quadrant) {
    static const char* const numerals[] = {"I", "II", "III", "IV"};
    return quadrant >= 1 && quadrant <= 4 ? QString::fromLatin1(numerals[quadrant - 1]) : QString();
}

QString QuadrantLabel(int quadrant) { return QStringLiteral("Q") + QuadrantNumeral(quadrant); }

QString QuadrantToothName(int tooth) {
    if (tooth < 1 || tooth > ToothCount)
        return {};
    return QuadrantLabel(ToothQuadrant(tooth)) + QLatin1Char(' ') + QString::number(ToothPosition(tooth));
}

int ToothQuadrant(int tooth) { return (tooth - 1) / TeethPerQuadrant + 1; }

int ToothPosition(int tooth) { return tooth - TeethPerQuadrant * (ToothQuadrant(tooth) - 1); }

int ToothAt(int quadrant, int position) { return TeethPerQuadrant * (quadrant - 1) + position; }

const QStringList& PerioSiteNames() {
    static const QStringList names{QStringLiteral("Facial"),        QStringLiteral("Facial Mesial"),
                                   QStringLiteral("Lingual Mesial"), QStringLiteral("Lingual"),
                                   QStringLiteral("Lingual Distal"), QStringLiteral("Facial Distal")};
    return names;
}

QString PerioSiteName(int site) { return site >= 1 && site <= SitesPerTooth ? PerioSiteNames().at(site - 1) : QString(); }

// --- Stored fields -----------------------------------------------------------

QStringView PerioSiteField(const ToothRecord& record, int site) {
    if (site < 1 || site > SitesPerTooth)
        return {};
    return QStringView(record.text()).sliced(PerioSiteStart(site) - 1, 4);
}

QStringView SialoSiteField(const SialoRecord& record) { return QStringView(record.text()).first(3); }

QChar StoredCode(const ToothRecord& record) { return record.at(7); }

QChar StoredCode(const SialoRecord& record) { return record.at(4); }

// --- Whole scores ------------------------------------------------------------

namespace {

// The stored forms: blanks, digits, blanks (at most nine digits, so that the
// value is exact). Their whole score is the digits' value, which is what the
// number rule gives for them too. False for anything else.
bool quickScore(QStringView field, double& whole) {
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n && field[i] == u' ')
        ++i;
    int value = 0;
    int digits = 0;
    while (i < n && field[i] >= u'0' && field[i] <= u'9') {
        if (++digits > 9)
            return false;
        value = value * 10 + (field[i++].unicode() - u'0');
    }
    while (i < n && field[i] == u' ')
        ++i;
    if (i != n)
        return false;
    whole = value;
    return true;
}

} // namespace

Reading ReadField(QStringView field) {
    Reading r;
    if (quickScore(field, r.whole)) {
        r.number = r.whole;
        return r;
    }
    r.number = TextNumber::Val(field, nullptr, &r.numeric);
    r.whole = TextNumber::RoundHalfEven(r.number);
    return r;
}

double WholeScore(QStringView field) {
    double whole = 0;
    if (quickScore(field, whole))
        return whole;
    return TextNumber::RoundHalfEven(TextNumber::Val(field));
}

Reading PerioReading(const ToothRecord& record, int site) { return ReadField(PerioSiteField(record, site)); }

Reading SialoReading(const SialoRecord& record) { return ReadField(SialoSiteField(record)); }

int ByteScore(double whole) { return whole >= 0 && whole <= 255 ? int(whole) : 0; }

// --- Bands and threshold -----------------------------------------------------

namespace {
// The top score of bands 1..4.
constexpr int kBandTop[5] = {0, ThresholdScore, 80, 120, MaxScore};
} // namespace

int ScoreBand(double whole) {
    if (!(whole >= 1 && whole <= MaxScore))
        return 0;
    int band = 1;
    while (whole > kBandTop[band])
        ++band;
    return band;
}

QString BandText(int band) {
    if (band < 1 || band > 4)
        return {};
    return QString::number(kBandTop[band - 1] + 1) + QLatin1Char('-') + QString::number(kBandTop[band]);
}

QChar BandCode(Paper paper, double whole) {
    const int band = ScoreBand(whole);
    if (band == 0)
        return u'0';
    return QChar(u'0' + (paper == Paper::Perio ? band : 5 - band));
}

bool AboveThreshold(double whole) { return whole > ThresholdScore; }

// --- Conversion --------------------------------------------------------------

ReadingConversion ConvertReading(const AppState& state, Paper paper, double whole) {
    ReadingConversion c;
    if (whole == 0)
        return c;
    c.reading = true;
    ConvertScore(state, c.volume, c.thickness, whole, paper);
    c.beyondCurve = c.volume < 0;
    return c;
}
