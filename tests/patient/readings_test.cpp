/*
 * Checks how the short text fields of perio and sialo records become numbers, and how those
 * numbers become bands, codes and averages. ReadField is the base: it is compared with the general
 * TextNumber rule over many thousands of fields. Further tests cover where the fields lie in a
 * record, that PatientBuilder writes the same layout, and the names of teeth and sites.
 * AverageToothScore is run last, on records placed in an AppState.
 */
#include "patient/Readings.h"
#include "support/PatientBuilder.h"

#include "base/TextNumber.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The one rule, spelled out: the field's number rounded half to even, and
// whether the number takes up the whole field.
Reading GeneralRule(const QString& field) {
    // Val fills numeric through its third argument. For "12a " the number is 12 and numeric is
    // false, as letters are left over.
    Reading r;
    r.number = TextNumber::Val(field, nullptr, &r.numeric);
    r.whole = TextNumber::RoundHalfEven(r.number);
    return r;
}

// WholeScore is a second way to the rounded number and must agree as well. The quotes in the trace
// make leading and trailing blanks visible.
void ExpectSameReading(const QString& field) {
    SCOPED_TRACE("\"" + field.toStdString() + "\"");
    const Reading general = GeneralRule(field);
    const Reading read = ReadField(field);
    EXPECT_EQ(read.number, general.number);
    EXPECT_EQ(read.whole, general.whole);
    EXPECT_EQ(read.numeric, general.numeric);
    EXPECT_EQ(WholeScore(field), general.whole);
}

} // namespace

TEST(Readings, WholeScoreOfStoredFields) {
    struct Case {
        const char* field;
        double whole;
        bool numeric;
    };
    // A blank field is the number 0, and blanks inside a number are passed over: "4 5 " is 45.
    // Halves go to the even neighbour, so " 9.5" gives 10 but "8.5 " gives 8. An exponent may be
    // written with d, so "1d2 " is 100. "3E  " lacks the exponent's digits: the 3 counts, but the
    // field is not numeric.
    const Case cases[] = {
        {"    ", 0, true},  {"0   ", 0, true},    {"87  ", 87, true},   {" 87", 87, true},    {"   ", 0, true},
        {" 9.5", 10, true}, {"8.5 ", 8, true},    {".5  ", 0, true},    {"40.5", 40, true},   {"40.6", 41, true},
        {"9E99", 9e99, true}, {"***", 0, false},  {"1d2 ", 100, true},  {"256 ", 256, true},  {"-5  ", -5, true},
        {"4 5 ", 45, true}, {"12a ", 12, false},  {"007 ", 7, true},    {"+4  ", 4, true},    {"3E  ", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Reading r = ReadField(QString::fromLatin1(c.field));
        EXPECT_EQ(r.whole, c.whole);
        EXPECT_EQ(r.numeric, c.numeric);
        // held goes by the rounded value, so ".5  " holds nothing while "-5  " does.
        EXPECT_EQ(r.held(), c.whole != 0);
    }
}

// The quick paths for the stored forms must give exactly what the general
// rule gives, for every field and not only for the forms they read
// themselves.
TEST(Readings, QuickPathIsTheGeneralRule) {
    // Characters that look like digits, blanks or points in their low byte.
    const QString wide = QString(QChar(0x0130)) + QChar(0x0120) + QChar(0x012E) + QChar(0x8039) + QChar(0xFF15);
    // U+0130, for one, ends in the byte 0x30, the code of '0'. A quick path that looked at the low
    // byte alone would read it as a digit, where the general rule does not.
    const QString alphabet = QStringLiteral(" 0123456789.-+Ed*\t") + wide;
    // Every field of up to four characters from a smaller alphabet, and
    // four-character fields at random from the whole one.
    const QString small = QStringLiteral(" 0159.-+eEd");
    // The empty field is the seed for length 1 and is tested itself.
    QStringList fields{QString()};
    // Each round extends the fields of the round before by each of the 11 characters, giving 1 +
    // 11 + 121 + 1331 + 14641 = 16105 fields. They are collected apart because fields is being
    // looped over.
    for (int length = 1; length <= 4; ++length) {
        QStringList longer;
        for (const QString& f : fields)
            if (f.size() == length - 1)
                for (QChar c : small)
                    longer << f + c;
        fields << longer;
    }
    QRandomGenerator random(20);
    for (int i = 0; i < 20000; ++i) {
        QString f;
        for (int k = 0; k < 4; ++k)
            f += alphabet.at(int(random.bounded(int(alphabet.size()))));
        fields << f;
    }
    // Mainly longer than a stored field: whole numbers of 9, 10 and 20 digits, the last too big
    // for 64 bits, and fractions with many digits on either side of the point.
    fields << QStringLiteral("9999") << QStringLiteral("   9") << QStringLiteral("0000") << QStringLiteral("123456789")
           << QStringLiteral("1234567890") << QStringLiteral("99999999999999999999") << QStringLiteral("12.5")
           << QStringLiteral("1.25") << QStringLiteral(".125") << QStringLiteral("1234567.5")
           << QStringLiteral("123456.25") << QStringLiteral("0.000005") << QStringLiteral("99999999.5");
    for (const QString& f : fields)
        ExpectSameReading(f);
}

TEST(Readings, FieldsOfRecords) {
    // Seven characters come first, the seventh being the code, then six fields of four. This text
    // is one character short of the 31, yet site 6 must still come out as "6 6 ", which reads as
    // 66.
    const ToothRecord tooth(QStringLiteral("1101005") + QStringLiteral("1   22  333 4444 55 6 6"));
    const char* const sites[6] = {"1   ", "22  ", "333 ", "4444", " 55 ", "6 6"};
    for (int site = 1; site <= 6; ++site)
        EXPECT_EQ(PerioSiteField(tooth, site).toString(), QString::fromLatin1(sites[site - 1]).leftJustified(4));
    EXPECT_TRUE(PerioSiteField(tooth, 0).isEmpty());
    EXPECT_TRUE(PerioSiteField(tooth, 7).isEmpty());
    EXPECT_EQ(PerioReading(tooth, 6).whole, 66);
    EXPECT_EQ(StoredCode(tooth), QLatin1Char('5'));

    // Here the code stands last, after a field of three characters, not before the fields as in a
    // tooth record.
    const SialoRecord sialo(QStringLiteral(" 87C"));
    EXPECT_EQ(SialoSiteField(sialo).toString(), QStringLiteral(" 87"));
    EXPECT_EQ(SialoReading(sialo).whole, 87);
    EXPECT_EQ(StoredCode(sialo), QLatin1Char('C'));
}

// The tests' patient builder writes the layout the reader above expects,
// column for column.
TEST(Readings, TheTestBuilderWritesTheStoredLayout) {
    AppState s;
    PatientBuilder(s)
        .tooth(2, 1, u'5', {"1", "22", "333", "4444", " 55", "6 6"}, QStringLiteral("110100"))
        .site(3, 1, 2, QStringLiteral("45"))
        .site(3, 1, 6, QStringLiteral("200"))
        .sialoSite(4, 1, u'C', 87)
        .sialoSite(5, 1, u'2', QString());
    EXPECT_EQ(s.Patient.PerioData[2][1].text(),
              QStringLiteral("1101005") + QStringLiteral("1   22  333 4444 55 6 6 "));
    // Sites 2 and 6 also set a '1' at positions 2 and 6, and position 7 holds the code '1'. Site 2
    // fills positions 12 to 15, so 14 blanks reach from its padding to site 6 at position 28.
    EXPECT_EQ(s.Patient.PerioData[3][1].text(), QStringLiteral(" 1   11    45") + QString(14, u' ') + "200 ");
    EXPECT_EQ(s.Patient.SialoData[4][1].text(), QStringLiteral(" 87C"));
    EXPECT_EQ(s.Patient.SialoData[5][1].text(), QStringLiteral("   2"));
}

TEST(Readings, BandsThresholdAndByteScores) {
    struct Case {
        double whole;
        int band;
        const char* text;
        char perio, sialo;
    };
    // Both edges of each band are listed. Perio codes rise with the band and sialo codes fall, so
    // 121 gives '4' and '1'. Values outside 1..200 get band 0, no text and code '0' on both
    // papers, even one as large as 1e300.
    const Case cases[] = {
        {0, 0, "", '0', '0'},          {1, 1, "1-40", '1', '4'},     {40, 1, "1-40", '1', '4'},
        {41, 2, "41-80", '2', '3'},    {80, 2, "41-80", '2', '3'},   {81, 3, "81-120", '3', '2'},
        {120, 3, "81-120", '3', '2'},  {121, 4, "121-200", '4', '1'}, {200, 4, "121-200", '4', '1'},
        {201, 0, "", '0', '0'},        {-5, 0, "", '0', '0'},        {1e300, 0, "", '0', '0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole);
        EXPECT_EQ(ScoreBand(c.whole), c.band);
        EXPECT_EQ(BandText(c.band), QString::fromLatin1(c.text));
        EXPECT_EQ(BandCode(Paper::Perio, c.whole), QLatin1Char(c.perio));
        EXPECT_EQ(BandCode(Paper::Sialo, c.whole), QLatin1Char(c.sialo));
    }
    EXPECT_FALSE(AboveThreshold(40));
    EXPECT_TRUE(AboveThreshold(41));
    // A score outside a byte becomes 0; it is neither wrapped, which would turn -5 into 251, nor
    // held at 255.
    EXPECT_EQ(ByteScore(255), 255);
    EXPECT_EQ(ByteScore(256), 0);
    EXPECT_EQ(ByteScore(-5), 0);
    EXPECT_EQ(ByteScore(9e99), 0);
}

TEST(Readings, TeethAndSites) {
    const struct {
        int tooth, quadrant, position;
        const char* numeral;
    } cases[] = {{1, 1, 1, "I"}, {8, 1, 8, "I"}, {11, 2, 3, "II"}, {24, 3, 8, "III"}, {25, 4, 1, "IV"}};
    // Quadrants hold eight teeth each, counted from 1: tooth 11 is the third of quadrant 2.
    // ToothAt must lead back from quadrant and position to the same tooth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tooth);
        EXPECT_EQ(ToothQuadrant(c.tooth), c.quadrant);
        EXPECT_EQ(ToothPosition(c.tooth), c.position);
        EXPECT_EQ(ToothAt(c.quadrant, c.position), c.tooth);
        EXPECT_EQ(QuadrantNumeral(c.quadrant), QString::fromLatin1(c.numeral));
        EXPECT_EQ(QuadrantLabel(c.quadrant), QStringLiteral("Q") + QString::fromLatin1(c.numeral));
    }
    EXPECT_EQ(QuadrantNumeral(5), QString());
    EXPECT_EQ(PerioSiteNames(), (QStringList{QStringLiteral("Facial"), QStringLiteral("Facial Mesial"),
                                             QStringLiteral("Lingual Mesial"), QStringLiteral("Lingual"),
                                             QStringLiteral("Lingual Distal"), QStringLiteral("Facial Distal")}));
    EXPECT_EQ(PerioSiteName(0), QString());
    EXPECT_EQ(PerioSiteName(7), QString());
}

TEST(Readings, ToothNamesInBothForms) {
    const struct {
        int tooth;
        const char *numeral, *label;
    } cases[] = {{1, "I - 1", "QI 1"},      {8, "I - 8", "QI 8"},       {9, "II - 1", "QII 1"},
                 {11, "II - 3", "QII 3"},   {17, "III - 1", "QIII 1"},  {24, "III - 8", "QIII 8"},
                 {25, "IV - 1", "QIV 1"},   {32, "IV - 8", "QIV 8"},    {0, "", ""},
                 {33, "", ""},              {-1, "", ""}};
    // Numbers outside 1..32 give an empty name in both forms.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tooth);
        EXPECT_EQ(NumeralToothName(c.tooth), QString::fromLatin1(c.numeral));
        EXPECT_EQ(LabelToothName(c.tooth), QString::fromLatin1(c.label));
    }
}

// The sialo sites as the export names them, in site order.
TEST(Readings, SialoSiteNames) {
    const char* const names[SialoSiteCount] = {
        "Above Palate Left", "Above Palate Right", "Upper Mouth Left",  "Upper Mouth Right",
        "Middle Mouth Left", "Middle Mouth Right", "Lower Mouth Left",  "Lower Mouth Right",
        "Cheek Left",        "Cheek Right",        "Upper Lip Left",    "Upper Lip Right",
        "Lower Lip Left",    "Lower Lip Right",    "Tongue Upper Left", "Tongue Upper Right",
        "Tongue Lower Left", "Tongue Lower Right"};
    for (int site = 1; site <= SialoSiteCount; ++site)
        EXPECT_EQ(SialoSiteName(site), QString::fromLatin1(names[site - 1])) << site;
    EXPECT_EQ(SialoSiteName(0), QString());
    EXPECT_EQ(SialoSiteName(19), QString());
}

TEST(AverageToothScore, AveragesTheNonZeroSitesHalfToEven) {
    struct Case {
        const char* sites; // positions 8..31
        double result;
    };
    // Zeros count neither in the sum nor in the divisor, so a lone 5 averages to 5. 45 and 46 give
    // 45.5 and round to 46, while 45 and 44 give 44.5 and round to 44. 999 and -5 drop out in the
    // same way, which leaves 40.
    const Case cases[] = {
        {"0   0   0   0   0   0   ", 7}, // no reading: the caller's value stays
        {"                        ", 7},   {"45  0   46  0   0   0   ", 46}, // 45.5
        {"45  44  0   0   0   0   ", 44},                                    // 44.5
        {"10  11                  ", 10},                                    // 10.5
        {"11  12                  ", 12},                                    // 11.5
        {"200 200 200 200 200 1   ", 167}, {"0   0   0   0   0   5   ", 5},
        {"7.5 0   0   0   0   0   ", 8},  // a site rounds before averaging
        {"999 40  -5  0   0   0   ", 40}, // not a score: counts as no reading
    };
    for (const Case& c : cases) {
        AppState s;
        s.Patient.PerioData[12][3].set(QStringLiteral("1111113") + QString::fromLatin1(c.sites));
        // 7 stands for the caller's value, which must survive when no site has a reading.
        double result = 7;
        AverageToothScore(s, result, 12, 3);
        EXPECT_EQ(result, c.result) << c.sites;
    }
}

TEST(AverageToothScore, ReadsOnlyTheGivenToothAndVisit) {
    AppState s;
    s.Patient.PerioData[1][1].set(QStringLiteral("1000001") + QStringLiteral("100"));
    // One result goes through all the calls, so a write by any of the first five would show. They
    // try another visit, another tooth, and teeth 0 and 33 and visit 26, which lie outside the
    // record's ranges.
    double result = 0;
    AverageToothScore(s, result, 1, 2);
    AverageToothScore(s, result, 2, 1);
    AverageToothScore(s, result, 0, 1);
    AverageToothScore(s, result, 33, 1);
    AverageToothScore(s, result, 1, 26);
    EXPECT_EQ(result, 0);
    AverageToothScore(s, result, 1, 1);
    EXPECT_EQ(result, 100);
}
