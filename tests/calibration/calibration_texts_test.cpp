/*
 * Pins down the texts and numbers that belong to a paper type's calibration points, and how typed
 * score entries turn into values, messages and chart rows. The tests go from volume labels and
 * their numeric twins, through scores and entry checks, to coefficient lines and the chart rows
 * that join labels with scores. They share no state, so their order does not matter.
 */
#include "base/TextNumber.h"
#include "calibration/CalibrationTexts.h"

#include <gtest/gtest.h>

using platform::Icon;

TEST(CalibrationTexts, VolumeLabelsCountedByTheStep) {
    // Label i is i times the paper's step, with two decimals: the third Perio label is 3 × 0.25 =
    // "0.75", the third Sialo one 3 × 0.5 = "1.50".
    EXPECT_EQ(CalibrationVolumeLabels(Paper::Perio), (QStringList{"0.25", "0.50", "0.75", "1.00", "1.25"}));
    EXPECT_EQ(CalibrationVolumeLabels(Paper::Sialo),
              (QStringList{"0.50", "1.00", "1.50", "2.00", "2.50", "3.00"}));
}

TEST(CalibrationTexts, VolumesAreWhatTheLabelsShow) {
    EXPECT_EQ(CalibrationVolumes(Paper::Perio), (std::vector<double>{0.25, 0.5, 0.75, 1.0, 1.25}));
    EXPECT_EQ(CalibrationVolumes(Paper::Sialo), (std::vector<double>{0.5, 1.0, 1.5, 2.0, 2.5, 3.0}));
    for (const Paper paper : {Paper::Perio, Paper::Sialo}) {
        SCOPED_TRACE(paper == Paper::Perio ? "perio" : "sialo");
        const std::vector<double> volumes = CalibrationVolumes(paper);
        const QStringList labels = CalibrationVolumeLabels(paper);
        // The sizes are asserted, not just expected, because the loop below uses one index for
        // both lists and would read past the end of a shorter label list. Its exact comparison
        // needs no tolerance: multiples of 0.25 are exact in a double.
        ASSERT_EQ(volumes.size(), std::size_t(CalibrationPointCount(paper)));
        ASSERT_EQ(labels.size(), CalibrationPointCount(paper));
        for (std::size_t i = 0; i < volumes.size(); ++i)
            EXPECT_EQ(TextNumber::Val(labels.at(qsizetype(i))), volumes[i])
                << labels.at(qsizetype(i)).toStdString();
    }
}

TEST(CalibrationTexts, ScoresOfTheEntriesCountAMissingOneAsZero) {
    // The paper decides the length of the result, not the entries: the sixth entry "99" is dropped
    // for the five Perio points, while two Sialo entries are filled up with four zeros.
    EXPECT_EQ(CalibrationScores(Paper::Perio, {"10", "", "057", "40", "50", "99"}),
              (std::vector<double>{10, 0, 57, 40, 50}));
    EXPECT_EQ(CalibrationScores(Paper::Sialo, {"1", "2"}), (std::vector<double>{1, 2, 0, 0, 0, 0}));
}

TEST(CalibrationTexts, TrimRemovesSpacesOnly) {
    EXPECT_EQ(TrimSpaces(QStringLiteral(" 57 ")), QStringLiteral("57"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("   ")), QString());
    EXPECT_EQ(TrimSpaces(QStringLiteral("\t57")), QStringLiteral("\t57"));
}

TEST(CalibrationTexts, ScoreEntryChecksInOrder) {
    const QString invalid = QStringLiteral("Invalid Character(s) Entered in Quorvatex Score!");
    const QString tooLong =
        QStringLiteral("Too Many Characters Entered for Quorvatex Score!\r\nLength Cannot Exceed 3!");
    const QString range =
        QStringLiteral("Incorrect Range Specified in Quorvatex Score!\r\nMust Be Between 0 and 200!");
    struct Row {
        const char* text;
        QString message; // empty: accepted
    };
    // Rows that break two rules fix the order of the checks: "x0057" is reported for its
    // character, not its length, and "2000" for its length, not its range. "0057" is too long
    // although 57 is in range.
    const Row rows[] = {
        {"", {}},        {"0", {}},        {"200", {}},       {"057", {}},        {"5", {}},
        {"201", range},  {"999", range},   {"0057", tooLong}, {"2000", tooLong},  {"5x", invalid},
        {"-5", invalid}, {"1.5", invalid}, {"5 7", invalid},  {"x0057", invalid}, {"12345x", invalid},
    };
    for (const Row& row : rows) {
        const auto message = ScoreEntryMessage(QString::fromLatin1(row.text));
        if (row.message.isEmpty()) {
            EXPECT_FALSE(message.has_value()) << row.text;
            continue;
        }
        ASSERT_TRUE(message.has_value()) << row.text;
        EXPECT_EQ(message->text, row.message) << row.text;
        EXPECT_EQ(message->icon, Icon::Information);
        EXPECT_EQ(message->buttons, platform::Buttons::Ok);
        EXPECT_EQ(message->title, row.message == invalid ? QStringLiteral("Invalid Information")
                                                         : QStringLiteral("Quorvatex Professional"));
    }
}

TEST(CalibrationTexts, CoefficientLines) {
    struct Row {
        std::array<float, 5> c;
        const char* stored;
        const char* fitted;
    };
    // As a float 12.345 lies just above that value and gives 12.35, while 1.005 lies just below
    // and gives 1. Stored lines drop trailing zeros; fitted lines keep two decimals but drop a
    // lone zero before the point. -0.004 loses its sign in both.
    const Row rows[] = {
        {{0, 0, 0, 0, 0},
         "a0=   0   a1= 0   a2= 0   a3= 0   a4= 0",
         "a0=   .00  a1=   .00  a2=   .00  a3=   .00  a4=   .00  "},
        {{12.345f, 0.5f, -3.2f, 123.456f, -0.004f},
         "a0=   12.35   a1= 0.5   a2= -3.2   a3= 123.46   a4= 0",
         "a0=   12.35  a1=   .50  a2=   -3.20  a3=   123.46  a4=   .00  "},
        {{-0.6f, 1.005f, 99999.99f, -45.5f, 7},
         "a0=   -0.6   a1= 1   a2= 99999.99   a3= -45.5   a4= 7",
         "a0=   -.60  a1=   1.00  a2=   99999.99  a3=   -45.50  a4=   7.00  "},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(StoredCoefficientLine(row.c), QString::fromLatin1(row.stored));
        EXPECT_EQ(FittedCoefficientLine(row.c), QString::fromLatin1(row.fitted));
    }
}

TEST(CalibrationTexts, StoredScoresAndChartRows) {
    CalibrationState cal;
    EXPECT_EQ(StoredScoreTexts(cal, Paper::Perio), (QStringList{"0", "0", "0", "0", "0"}));
    cal.SialoCalScores = {57, 0, 200, 12, 3, 199};
    EXPECT_EQ(StoredScoreTexts(cal, Paper::Sialo), (QStringList{"57", "0", "200", "12", "3", "199"}));

    // The chart puts an origin row in front, so entry i stands at row i + 1 and five entries make
    // six rows.
    const CurveChartRows perio = CurveChart(Paper::Perio, {"10", "", "057", "40", "50"});
    EXPECT_EQ(perio.labels, (QStringList{"0", "0.25", "0.50", "0.75", "1.00", "1.25"}));
    EXPECT_EQ(perio.values, (std::vector<double>{0, 10, 0, 57, 40, 50}));
    const CurveChartRows sialo = CurveChart(Paper::Sialo, {"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(sialo.labels, (QStringList{"0", "0.50", "1.00", "1.50", "2.00", "2.50", "3.00"}));
    EXPECT_EQ(sialo.values, (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
}
