/*
 * Tests turning a score into a volume and a thickness by searching a paper's lookup table. The
 * tables are filled by hand, without a calibration file or curve, so each expected row can be
 * worked out from the scores in the test. A score that matches no row gives -1 for both results,
 * and an unknown kind leaves both untouched. The later tests cover PadScore, the choice of table
 * by paper, and ConvertReading, which treats a score of 0 as no reading.
 */
#include "calibration/Conversion.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Gives the chosen table the scores in rows 1.. and the volumes 0.1, 0.2, ...
// so that a result names its row; the rows after them stay 0.
template <int Rows> void fill(LookupTable<Rows>& table, std::initializer_list<float> scores) {
    int r = 1;
    for (float s : scores) {
        table.volume[size_t(r)] = 0.1f * float(r);
        table.score[size_t(r)] = s;
        ++r;
    }
}

// The row a conversion landed on, from its volume; 0 for a volume of 0 and
// -1 when nothing matched.
int rowOf(double volume) {
    // Undoes the 0.1 per row of fill(). Adding 0.5 before the cut to int absorbs the inexact
    // single: row 3 holds about 0.3, which becomes 3.5 and then 3.
    return volume < 0 ? -1 : int(volume * 10 + 0.5);
}

// No conversion gives -7, so finding it afterwards means that the output was not written.
struct Converted {
    double volume = -7;
    double thickness = -7;
};

Converted convert(const AppState& s, double score, const char* kind) {
    Converted c;
    ConvertScore(s, c.volume, c.thickness, score, QString::fromLatin1(kind));
    return c;
}

} // namespace

TEST(ConvertScore, SearchesExactOrBetweenNeighboursForBothPapers) {
    struct Case {
        double score;
        int row;
    };
    // A row matches when its score is equal, or when the score lies strictly between the rows
    // before and after it, and the first match wins. 4 would also fit row 4, between 3 and 6, but
    // row 3 comes first. 7 fits nothing, because the row after the last filled one holds 0.
    const Case cases[] = {
        {3, 3},              // exact
        {4, 3},              // 2 < 4 < 5
        {1, 2},              // 0 < 1 < 3: row 2, not row 1
        {0, 1},              // first row, exact
        {6, 5},              // exact on the last filled row
        {7, -1},             // above the highest score
        {3.4, 3},  {2.6, 3}, // rounded to 3
        {4.5, 3},            // 4.5 ties to 4: 2 < 4.5 and 4 < 5
        {256, -1}, {-1, -1}, // not a score
    };
    for (const char* kind : {"PERIO", "SIALO"}) {
        AppState s;
        fill(s.Calibration.PerioTable, {0, 2, 3, 5, 6});
        fill(s.Calibration.SialoTable, {0, 2, 3, 5, 6});
        for (const Case& c : cases) {
            const Converted r = convert(s, c.score, kind);
            EXPECT_EQ(rowOf(r.volume), c.row) << kind << " score " << c.score;
            // The expected thickness is multiplied in single precision and then widened, as an
            // exact comparison needs the same rounding.
            if (c.row < 0)
                EXPECT_EQ(r.thickness, -1) << kind << " score " << c.score;
            else
                EXPECT_EQ(r.thickness, double(float(r.volume) * 25.0f)) << kind << " score " << c.score;
        }
    }
}

TEST(ConvertScore, TakesTheScoreAsText) {
    AppState s;
    fill(s.Calibration.PerioTable, {0, 2, 3, 5, 6});
    // 057 is read as 57, above the highest score of 6. Empty or unreadable text counts as 0 and so
    // lands on row 1, which holds 0.
    for (const auto& [text, row] : {std::pair{"057", -1}, {"003", 3}, {" 4", 3}, {"", 1}, {"abc", 1}}) {
        double volume = -7, thickness = -7;
        ConvertScore(s, volume, thickness, QString::fromLatin1(text), QStringLiteral("PERIO"));
        EXPECT_EQ(rowOf(volume), row) << text;
    }
}

TEST(ConvertScore, FirstAndLastRowsMatchOnlyExactly) {
    AppState s;
    auto& perio = s.Calibration.PerioTable;
    // Built rows 1..126 with scores 2, 4, ..., 252; rows 127..130 hold 0.
    for (int r = 1; r <= 126; ++r) {
        perio.volume[size_t(r)] = 0.01f * float(r - 1);
        perio.score[size_t(r)] = 2.0f * float(r);
    }
    EXPECT_FLOAT_EQ(convert(s, 252, "PERIO").volume, 1.25f); // row 126, exact
    // Row 125 holds 250 and its neighbours 248 and 252, so 251 falls on it. Row 126 cannot match
    // between neighbours, as row 127 holds 0.
    EXPECT_FLOAT_EQ(convert(s, 251, "PERIO").volume, 1.24f); // between rows 125 and 126
    EXPECT_EQ(convert(s, 253, "PERIO").volume, -1);          // above row 126
    EXPECT_EQ(convert(s, 1, "PERIO").volume, -1);            // below row 1
    EXPECT_EQ(convert(s, 0, "PERIO").volume, 0);             // the first unbuilt row

    auto& sialo = s.Calibration.SialoTable;
    // All rows are filled, so no leftover 0 can match as it does in the perio table.
    for (int r = 1; r <= SialoTableRows; ++r) {
        sialo.volume[size_t(r)] = 0.01f * float(r);
        sialo.score[size_t(r)] = float(r);
    }
    // Row 209 gets a score out of order to show that a match between neighbours does not look at
    // the row's own score: 230 lands on it although it holds 100.
    sialo.score[209] = 100;
    sialo.score[210] = 250;
    EXPECT_FLOAT_EQ(convert(s, 250, "SIALO").volume, 2.10f); // last row, exact
    EXPECT_FLOAT_EQ(convert(s, 230, "SIALO").volume, 2.09f); // 208 < 230 < 250 on row 209
    EXPECT_EQ(convert(s, 251, "SIALO").volume, -1);          // no row after the last
    EXPECT_EQ(convert(s, 0, "SIALO").volume, -1);            // nothing holds 0
}

TEST(ConvertScore, TableStartingAboveTheScoreAndUncalibratedTables) {
    AppState s;
    fill(s.Calibration.PerioTable, {2, 4, 6});
    EXPECT_EQ(convert(s, 1, "PERIO").volume, -1);
    const Converted zero = convert(s, 0, "PERIO");
    EXPECT_EQ(zero.volume, 0); // row 4, the first unbuilt row
    EXPECT_EQ(zero.thickness, 0);

    // An uncalibrated table: 0 converts to 0 µL, anything else to -1.
    EXPECT_EQ(convert(s, 0, "SIALO").volume, 0);
    // Between neighbours that both hold 0 no positive score fits, so an empty table gives -1.
    for (double score : {1.0, 100.0, 200.0})
        EXPECT_EQ(convert(s, score, "SIALO").volume, -1) << score;
}

TEST(ConvertScore, ThicknessIsTwentyFiveMicrometresPerMicrolitre) {
    AppState s;
    s.Calibration.PerioTable.volume[1] = 0.35f;
    s.Calibration.PerioTable.score[1] = 10;
    s.Calibration.PerioTable.volume[2] = 1.0f;
    s.Calibration.PerioTable.score[2] = 20;
    const Converted a = convert(s, 10, "PERIO");
    // The volume is the table's single widened to a double, which is not the same as 0.35.
    EXPECT_EQ(a.volume, double(0.35f));
    // Exact in single precision only: the same product in double is slightly below 8.75.
    EXPECT_EQ(a.thickness, 8.75);
    EXPECT_EQ(convert(s, 20, "PERIO").thickness, 25);
}

TEST(ConvertScore, OtherKindsLeaveTheOutputsAlone) {
    AppState s;
    for (const char* kind : {"perio", "Sialo", "", "PERIO "}) {
        // An empty table converts a score of 0 to 0 for a known kind, so -7 here shows that the
        // kind was refused. Case and a trailing blank both matter.
        const Converted r = convert(s, 0, kind);
        EXPECT_EQ(r.volume, -7) << kind;
        EXPECT_EQ(r.thickness, -7) << kind;
    }
}

TEST(PadScore, ConvertsShortTextsAndNumbers) {
    // More than three characters give 0, even for 0005. Halves go to the even number, 2.5 to 2 and
    // 3.5 to 4, and leading digits count up to the first letter, as in 12a.
    const std::pair<const char*, int> texts[] = {
        {"5", 5},    {"05", 5},  {"005", 5}, {"007", 7}, {"200", 200}, {"", 0},    {"1234", 0},
        {"0005", 0}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"12a", 12},  {"999", 0}, {"-5", 0},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(PadScore(QString::fromLatin1(text)), expected) << text;

    // A number follows the rules of its text: 12.5 has four characters and gives 0, while 7.5 has
    // three and rounds to 8.
    const std::pair<double, int> numbers[] = {
        {7, 7}, {45, 45}, {200, 200}, {0, 0}, {1234, 0}, {2.5, 2}, {7.5, 8}, {12.5, 0}, {-5, 0},
    };
    for (const auto& [number, expected] : numbers)
        EXPECT_EQ(PadScore(number), expected) << number;
}

TEST(ConvertScorePaper, EachPaperConvertsWithItsOwnTableAsItsKindText) {
    AppState s;
    // Equal scores but different volumes, so the wrong table would show: a score of 3 is 0.3 µL
    // for perio and 0.75 µL for sialo.
    for (int r = 1; r <= 5; ++r) {
        s.Calibration.PerioTable.score[size_t(r)] = float(r);
        s.Calibration.PerioTable.volume[size_t(r)] = float(r) / 10;
        s.Calibration.SialoTable.score[size_t(r)] = float(r);
        s.Calibration.SialoTable.volume[size_t(r)] = float(r) / 4;
    }
    for (Paper paper : {Paper::Perio, Paper::Sialo}) {
        const QString kind = paper == Paper::Perio ? QStringLiteral("PERIO") : QStringLiteral("SIALO");
        double v1 = 0, t1 = 0, v2 = 0, t2 = 0;
        ConvertScore(s, v1, t1, 3.0, paper);
        ConvertScore(s, v2, t2, 3.0, kind);
        EXPECT_EQ(v1, v2);
        EXPECT_EQ(t1, t2);
    }
    double perio = 0, sialo = 0, t = 0;
    ConvertScore(s, perio, t, 3.0, Paper::Perio);
    ConvertScore(s, sialo, t, 3.0, Paper::Sialo);
    EXPECT_FLOAT_EQ(float(perio), 0.3f);
    EXPECT_FLOAT_EQ(float(sialo), 0.75f);
}

TEST(ConvertReading, NoReadingHasNoVolume) {
    AppState s;
    // A table whose first row gives score 0 a volume.
    s.Calibration.PerioTable.score[1] = 0;
    // A plain search would turn 0 into 0.01 µL here, so a volume of 0 below proves that no reading
    // was recognised before the table was used.
    s.Calibration.PerioTable.volume[1] = 0.01f;
    s.Calibration.PerioTable.score[2] = 5;
    s.Calibration.PerioTable.volume[2] = 0.05f;
    // Leaves no row at 0 after the first two. It also puts 256 between the neighbours of row 2, 0
    // and 1000, so it is beyond the curve because it is no valid score, not because the search
    // fails.
    for (int r = 3; r <= PerioTableRows; ++r)
        s.Calibration.PerioTable.score[size_t(r)] = 1000;
    const ReadingConversion none = ConvertReading(s, Paper::Perio, 0);
    EXPECT_FALSE(none.reading);
    EXPECT_EQ(none.volume, 0);
    const ReadingConversion five = ConvertReading(s, Paper::Perio, 5);
    EXPECT_TRUE(five.reading);
    EXPECT_FALSE(five.beyondCurve);
    EXPECT_FLOAT_EQ(float(five.volume), 0.05f);
    EXPECT_FLOAT_EQ(float(five.thickness), 1.25f);
    const ReadingConversion beyond = ConvertReading(s, Paper::Perio, 256);
    EXPECT_TRUE(beyond.reading);
    EXPECT_TRUE(beyond.beyondCurve);
}
