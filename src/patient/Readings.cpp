/*
 * Names teeth and sites, turns the text fields of stored records into scores, and derives
 * averages, bands and colour codes from those. A field goes through ReadField when the number
 * itself is wanted, or through WholeScore when only the rounded score is; both take a quick path
 * for plain fields and fall back to TextNumber, and must round alike. AverageToothScore then
 * passes each site's whole score through ByteScore, while BandCode builds on ScoreBand. Teeth,
 * sites, visits and bands count from 1, so table lookups here subtract 1 where the table starts at
 * 0.
 */
#include "patient/Readings.h"

#include "base/TextNumber.h"

// --- Teeth and sites ---------------------------------------------------------

QString QuadrantNumeral(int quadrant) {
    static const char* const numerals[] = {"I", "II", "III", "IV"};
    return quadrant >= 1 && quadrant <= 4 ? QString::fromLatin1(numerals[quadrant - 1]) : QString();
}

QString QuadrantLabel(int quadrant) { return QStringLiteral("Q") + QuadrantNumeral(quadrant); }

QString NumeralToothName(int tooth) {
    if (tooth < 1 || tooth > ToothCount)
        return {};
    return QuadrantNumeral(ToothQuadrant(tooth)) + QStringLiteral(" - ") +
           QString::number(ToothPosition(tooth));
}

QString LabelToothName(int tooth) {
    if (tooth < 1 || tooth > ToothCount)
        return {};
    return QuadrantLabel(ToothQuadrant(tooth)) + QLatin1Char(' ') + QString::number(ToothPosition(tooth));
}

// Whole-number division groups the teeth by eight: tooth 8 gives 7 / 8 + 1 = 1 and tooth 9 gives 8
// / 8 + 1 = 2. The range is not checked here; the two name functions check it before they call.
int ToothQuadrant(int tooth) { return (tooth - 1) / TeethPerQuadrant + 1; }

int ToothPosition(int tooth) { return tooth - TeethPerQuadrant * (ToothQuadrant(tooth) - 1); }

// The inverse of ToothQuadrant and ToothPosition: quadrant 2, position 1 gives 8 + 1 = 9.
int ToothAt(int quadrant, int position) { return TeethPerQuadrant * (quadrant - 1) + position; }

const QStringList& PerioSiteNames() {
    // Built on the first call and kept, so the returned reference stays valid for later use.
    static const QStringList names{QStringLiteral("Facial"),        QStringLiteral("Facial Mesial"),
                                   QStringLiteral("Lingual Mesial"), QStringLiteral("Lingual"),
                                   QStringLiteral("Lingual Distal"), QStringLiteral("Facial Distal")};
    return names;
}

QString PerioSiteName(int site) { return site >= 1 && site <= SitesPerTooth ? PerioSiteNames().at(site - 1) : QString(); }

QString SialoSiteName(int site) {
    // Left and right as the sites stand in the sialo site view.
    static const char* const names[SialoSiteCount] = {
        "Above Palate Left", "Above Palate Right", "Upper Mouth Left",  "Upper Mouth Right",
        "Middle Mouth Left", "Middle Mouth Right", "Lower Mouth Left",  "Lower Mouth Right",
        "Cheek Left",        "Cheek Right",        "Upper Lip Left",    "Upper Lip Right",
        "Lower Lip Left",    "Lower Lip Right",    "Tongue Upper Left", "Tongue Upper Right",
        "Tongue Lower Left", "Tongue Lower Right"};
    return site >= 1 && site <= SialoSiteCount ? QString::fromLatin1(names[site - 1]) : QString();
}

QString SialoSiteNumberName(int site) { return QStringLiteral("Site ") + QString::number(site); }

// --- Stored fields -----------------------------------------------------------

QChar StoredCode(const ToothRecord& record) { return record.at(ToothCodePosition); }

QChar StoredCode(const SialoRecord& record) { return record.at(SialoCodePosition); }

// --- Whole scores ------------------------------------------------------------

PlainField ReadPlainField(std::uint64_t w) {
    std::uint32_t value = 0;
    unsigned digits = 0, points = 0, fraction = 0, other = 0;
    // Character 0 lies in the lowest 16 bits, so the digits are taken in reading order, the
    // leftmost weighing most. "12.5" gives digits 125 and fraction 1.
    for (int k = 0; k < 4; ++k) {
        const unsigned c = unsigned(w >> (16 * k)) & 0xFFFF;
        // Unsigned on purpose: a character below '0' wraps to a huge value, so the one test d < 10
        // covers both ends of the digit range.
        const unsigned d = c - '0';
        const unsigned digit = d < 10;
        const unsigned point = c == '.';
        other |= !(digit | point | unsigned(c == ' '));
        value = digit ? value * 10 + d : value;
        fraction += digit & unsigned(points != 0);
        digits += digit;
        points += point;
    }
    PlainField f;
    f.digits = value;
    f.fraction = int(fraction);
    // More points than digits means a point with no digit at all, which is not plain. Four blanks
    // are plain and read as 0.
    f.plain = (other | unsigned(points > 1) | unsigned(points > digits)) == 0;
    return f;
}

std::uint32_t PlainWhole(const PlainField& f) {
    // Compares twice the remainder with the divisor, which keeps ties exact. "12.5" has remainder
    // 5, a tie, and stays at the even 12; "13.5" is a tie too and goes up to 14.
    const auto round = [&f](std::uint32_t ten) {
        const std::uint32_t whole = f.digits / ten, half = 2 * (f.digits % ten);
        return whole + unsigned(half > ten || (half == ten && (whole & 1) != 0));
    };
    // Each power of ten by name, so that none needs a division.
    switch (f.fraction) {
    case 0: return f.digits;
    case 1: return round(10);
    case 2: return round(100);
    // Three digits after the point, the most a field of four characters can hold, as the point
    // takes one of them.
    default: return round(1000);
    }
}

Reading ReadField(QStringView field) {
    Reading r;
    // FieldWord keeps only the first four characters, so a longer field must not take this path.
    if (field.size() <= 4) {
        const PlainField f = ReadPlainField(FieldWord(field));
        if (f.plain) {
            // Exact: the correctly rounded quotient of two exact numbers is
            // what the number rule's decimal conversion gives.
            r.number = double(f.digits) / double(PlainTens[f.fraction]);
            r.whole = PlainWhole(f);
            return r;
        }
    }
    // Val also sets numeric, which the quick path leaves at its default of true.
    r.number = TextNumber::Val(field, nullptr, &r.numeric);
    r.whole = TextNumber::RoundHalfEven(r.number);
    return r;
}

double WholeScoreOfOther(QStringView field) { return TextNumber::RoundHalfEven(TextNumber::Val(field)); }

// A site outside 1..6 gives an empty field, which reads as blanks: a reading of 0 that is not
// held.
Reading PerioReading(const ToothRecord& record, int site) { return ReadField(PerioSiteField(record, site)); }

Reading SialoReading(const SialoRecord& record) { return ReadField(SialoSiteField(record)); }

// The range is tested before the conversion, since converting a double that does not fit an int is
// undefined. A score of 300 becomes 0, not 255.
int ByteScore(double whole) { return whole >= 0 && whole <= 255 ? int(whole) : 0; }

void AverageToothScore(const AppState& state, double& result, int tooth, int visit) {
    if (tooth < 1 || tooth > ToothCount || visit < 1 || visit > MaxVisits)
        return;
    const ToothRecord& record = state.Patient.PerioData[size_t(tooth)][size_t(visit)];
    int sum = 0;
    int count = 0;
    for (int site = 1; site <= SitesPerTooth; ++site) {
        // A site that does not hold a score of 0..255 counts as no reading.
        const int value = ByteScore(WholeScore(PerioSiteField(record, site)));
        // Sites without a reading are left out of the divisor too: 41, 38 and four blanks give 79
        // / 2 = 39.5, rounded to 40.
        if (value != 0) {
            sum += value;
            ++count;
        }
    }
    if (count > 0)
        result = TextNumber::RoundHalfEven(double(sum) / count);
}

// --- Bands and threshold -----------------------------------------------------

namespace {
// The top score of bands 1..4.
constexpr int kBandTop[5] = {0, ThresholdScore, 80, 120, MaxScore};
} // namespace

int ScoreBand(double whole) {
    // Written as a negation so that a value that is not a number also gives band 0.
    if (!(whole >= 1 && whole <= MaxScore))
        return 0;
    int band = 1;
    // Ends at band 4 at the latest, because the check above holds whole to the last top. A score
    // of 80 passes 40 but not 80, so it is in band 2.
    while (whole > kBandTop[band])
        ++band;
    return band;
}

QString BandText(int band) {
    if (band < 1 || band > 4)
        return {};
    // A band starts one above the top of the band before; the 0 at the head of kBandTop gives band
    // 1 its start of 1.
    return QString::number(kBandTop[band - 1] + 1) + QLatin1Char('-') + QString::number(kBandTop[band]);
}

QChar BandCode(Paper paper, double whole) {
    const int band = ScoreBand(whole);
    if (band == 0)
        return u'0';
    // Subtracting from 5 reverses the order for sialo: 150 is in band 4, coded "4" for perio and
    // "1" for sialo.
    return QChar(u'0' + (paper == Paper::Perio ? band : 5 - band));
}

bool AboveThreshold(double whole) { return whole > ThresholdScore; }

int VisitCount(const AppState& state, Paper paper) {
    return paper == Paper::Perio ? state.Patient.PerioVisitCount : state.Patient.SialoVisitCount;
}

const DateText& VisitDate(const AppState& state, Paper paper, int visit) {
    return paper == Paper::Perio ? state.Patient.PerioDates[visit] : state.Patient.SialoDates[visit];
}

QString ShortDateFormat(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    if (locale.language() == QLocale::C || format.isEmpty())
        return QStringLiteral("M/d/yy");
    return format;
}
