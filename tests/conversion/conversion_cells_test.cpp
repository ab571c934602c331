/*
 * Checks how a perio or sialo score becomes the three texts a conversion window shows, score,
 * volume and thickness, with a flag for scores the standard curve cannot convert. The tests write
 * readings into the shared state through the fixture's patient helper, then read them back as a
 * bare score, a stored field, a tooth site, a tooth average or a sialo site. A score converts only
 * once a calibration is loaded, so SetUp loads one, and a single test uses a fresh state to show
 * the result without it.
 */
#include "conversion/ConversionCells.h"
#include "patient/Readings.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace {
class ConversionCellsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The expected volumes are score / 100 and the thickness is 25 times the volume: 45 gives
        // 0.45 and 11.25, shown as 11.
        patient().easyCalibration();
    }
};

ConversionCells cells(const char* score, const char* ul, const char* um, bool exceeds = false) {
    return {QString::fromLatin1(score), QString::fromLatin1(ul), QString::fromLatin1(um), exceeds};
}
} // namespace

// GoogleTest finds this overload by argument-dependent lookup, so it stands outside the unnamed
// namespace. A failed comparison then prints the texts instead of raw bytes.
void PrintTo(const ConversionCells& c, std::ostream* os) {
    *os << "{\"" << c.score.toStdString() << "\", \"" << c.volume.toStdString() << "\", \""
        << c.thickness.toStdString() << "\"" << (c.exceedsCurve ? ", exceeds" : "") << "}";
}

TEST_F(ConversionCellsTest, ScreenFormattingOfBothPapers) {
    struct Case {
        Paper paper;
        double score;
        ConversionCells expected;
    };
    // The edges follow the length of each table: perio converts 125 but not 126, while sialo goes
    // on to 149. Past the end the score keeps its own text and only volume and thickness turn into
    // stars.
    const Case cases[] = {
        {Paper::Perio, 0, cells("", "", "")},                  // no reading: all empty
        {Paper::Perio, 35, cells("35", "0.35", "8")},          // 8.75 µm rounds down
        {Paper::Perio, 1, cells("1", "0.01", "0")},            // 0.25 µm shows 0
        {Paper::Perio, 100, cells("100", "1.00", "25")},       // two decimals kept
        {Paper::Perio, 125, cells("125", "1.25", "31")},       // last built row
        {Paper::Perio, 126, cells("126", "***", "***", true)}, // past the table
        {Paper::Perio, 201, cells("201", "***", "***", true)}, // no score at all
        {Paper::Sialo, 149, cells("149", "1.49", "37")},       // sialo table is longer
        {Paper::Sialo, 150, cells("150", "***", "***", true)},
        {Paper::Sialo, 0, cells("", "", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.paper == Paper::Perio ? "perio " : "sialo ") << c.score);
        EXPECT_EQ(FormatConversion(state, c.paper, c.score), c.expected);
    }
}

// The score cell keeps the padding of the stored field, where a bare score of 45 gives "45". A
// blank or zero field gives an empty score cell, not its stored text.
TEST_F(ConversionCellsTest, StoredScoreTextShowsAsStored) {
    EXPECT_EQ(FormatStoredConversion(state, Paper::Perio, QStringLiteral("45  ")),
              cells("45  ", "0.45", "11"));
    EXPECT_EQ(FormatStoredConversion(state, Paper::Perio, QStringLiteral("    ")), cells("", "", ""));
    EXPECT_EQ(FormatStoredConversion(state, Paper::Perio, QStringLiteral("0   ")), cells("", "", ""));
    // A field no typed score can hold must neither crash nor convert.
    EXPECT_EQ(FormatStoredConversion(state, Paper::Perio, QStringLiteral("9E99")),
              cells("9E99", "***", "***", true));
}

TEST_F(ConversionCellsTest, WithoutCalibrationEveryScoreExceedsTheCurve) {
    AppState fresh;
    EXPECT_EQ(FormatConversion(fresh, Paper::Perio, 35), cells("35", "***", "***", true));
    // Zero means no reading even when there is no table, so it must give empty cells and not
    // stars.
    EXPECT_EQ(FormatConversion(fresh, Paper::Sialo, 0), cells("", "", ""));
}

// Each site's code comes from its own score: the tooth is stored with code 3, yet the 45 in site 1
// gives 2.
TEST_F(ConversionCellsTest, SitesOfATooth) {
    // 45, blanks, 100, 5, 0, 201: yellow, none, orange, green, none, none.
    patient().tooth(7, 3, u'3', {"45", "", "100", "5", "0", "201"});
    struct Site {
        QChar code;
        ConversionCells cells;
    };
    const Site expected[6] = {
        {u'2', cells("45  ", "0.45", "11")}, {u'0', cells("", "", "")},
        {u'3', cells("100 ", "1.00", "25")}, {u'1', cells("5   ", "0.05", "1")},
        {u'0', cells("", "", "")},           {u'0', cells("201 ", "***", "***", true)},
    };
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const SiteConversion s = ToothSiteConversion(state, 7, 3, k);
        EXPECT_EQ(s.code, expected[k - 1].code);
        EXPECT_EQ(s.cells, expected[k - 1].cells);
    }
}

TEST_F(ConversionCellsTest, ScoreBands) {
    struct Case {
        double score;
        char perio, sialo;
    };
    // Between 1 and 200 perio codes rise with the score and sialo codes fall. The value 1e300 does
    // not fit an int, so the range has to hold before any narrowing.
    const Case cases[] = {{0, '0', '0'},   {1, '1', '4'},   {40, '1', '4'},  {41, '2', '3'},
                          {80, '2', '3'},  {81, '3', '2'},  {120, '3', '2'}, {121, '4', '1'},
                          {200, '4', '1'}, {201, '0', '0'}, {-5, '0', '0'},  {1e300, '0', '0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(BandCode(Paper::Perio, c.score), QLatin1Char(c.perio));
        EXPECT_EQ(BandCode(Paper::Sialo, c.score), QLatin1Char(c.sialo));
    }
}

TEST_F(ConversionCellsTest, ToothAveragesAndTheirWeight) {
    struct Case {
        QStringList sites;
        int average;
        ConversionCells cells;
        bool bold;
    };
    // The average drives the other cells: 45 and 46 give 45.5, rounded to 46, then 0.46 and 11.5,
    // which is cut to 11. Bold starts at an average of 40 and also holds for 155, which cannot be
    // converted.
    const Case cases[] = {
        {{"45", "", "46"}, 46, cells("46", "0.46", "11"), true}, // 45.5 rounds to the even 46
        {{"39"}, 39, cells("39", "0.39", "9"), false},
        {{"40"}, 40, cells("40", "0.40", "10"), true},
        {{}, 0, cells("", "", ""), false},
        {{"150", "160"}, 155, cells("155", "***", "***", true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sites.join(u',').toStdString());
        // All cases write the same tooth and visit, so the empty case after 40 also shows that old
        // sites are replaced.
        patient().tooth(12, 2, u'1', c.sites);
        const ToothConversion t = ToothAverageConversion(state, 12, 2);
        EXPECT_EQ(t.average, c.average);
        EXPECT_EQ(t.cells, c.cells);
        EXPECT_EQ(t.bold, c.bold);
    }
}

TEST_F(ConversionCellsTest, SialoSiteKeepsItsStoredCode) {
    patient().sialoSite(4, 2, u'3', "45");
    SiteConversion s = SialoSiteConversion(state, 4, 2);
    EXPECT_EQ(s.code, QLatin1Char('3'));
    EXPECT_EQ(s.cells, cells("45", "0.45", "11"));
    // The score 45 would give code 3 by its band as well, so this step is the real proof: an empty
    // score has band 0, yet the stored C comes back.
    patient().sialoSite(4, 2, u'C', QString());
    s = SialoSiteConversion(state, 4, 2);
    EXPECT_EQ(s.code, QLatin1Char('C'));
    EXPECT_EQ(s.cells, cells("", "", ""));
}
