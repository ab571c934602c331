/*
 * Checks the conversions between numbers and text against tables of inputs and expected results,
 * from reading a number at the start of a text to rounding it and printing it. The functions treat
 * ties differently: RoundHalfEven and Format's whole-number pictures go to the even neighbour,
 * while Format with decimals goes up, so one can't stand in for another.
 */
#include "base/TextNumber.h"

#include <gtest/gtest.h>

using namespace TextNumber;

// Blanks are skipped even inside the number, so " 5 7 " is 57. Reading stops at what can't
// continue it, such as the second point in "1.2.3" or an E without digits. D marks an exponent as
// E does.
TEST(Val, TakesTheLongestLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"57", 57},       {" 5 7 ", 57},      {"12.5abc", 12.5}, {".5", 0.5},     {"-3.25", -3.25},
        {"+4", 4},        {"1.2.3", 1.2},     {"abc", 0},        {"", 0},         {"-", 0},
        {"1E3", 1000},    {"1D2", 100},       {"2.5e-1", 0.25},  {"3E", 3},       {"\t7\n", 7},
        {"007", 7},       {"1.5E+08", 1.5e8}, {"5x", 5},         {"x5", 0},       {"-.5", -0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Val, ReportsANumberBeyondDoublePrecision) {
    // The flag starts at the wrong value, so the check fails unless Val writes it.
    bool overflow = true;
    EXPECT_EQ(Val(QStringLiteral("1E300"), &overflow), 1e300);
    EXPECT_FALSE(overflow);
    // Too small to tell from 0: 0, and no overflow, however the digits and
    // the exponent share the magnitude.
    for (const QString& text : {QStringLiteral("1E-400"), QStringLiteral("-1000E-330"), QStringLiteral("0.0001E-320"),
                                QStringLiteral("5E-99999999999999999999")}) {
        overflow = true;
        EXPECT_EQ(Val(text, &overflow), 0) << text.toStdString();
        EXPECT_FALSE(overflow) << text.toStdString();
    }
    // The exponent alone is past a double's range, but the value is 1E307, so the range has to be
    // judged on digits and exponent together.
    EXPECT_EQ(Val(QStringLiteral("0.001E310"), &overflow), 1e307);
    EXPECT_EQ(Val(QStringLiteral("1E-310"), &overflow), 1e-310);
    EXPECT_FALSE(overflow);
    // An overflow also gives 0, so the flag is what tells it from a text that says 0. 99999E304 is
    // 9.9999E308, above the largest double of about 1.8E308.
    for (const QString& text :
         {QStringLiteral("1E400"), QStringLiteral("-1D999"), QString(400, QLatin1Char('9')),
          QStringLiteral("99999E304"), QStringLiteral("0.5E310"), QStringLiteral("1E99999999999999999999")}) {
        overflow = false;
        EXPECT_EQ(Val(text, &overflow), 0) << text.toStdString();
        EXPECT_TRUE(overflow) << text.toStdString();
    }
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    const double cases[][2] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {12.5, 12}, {13.5, 14},
                               {0.4, 0}, {0.6, 1}, {-0.6, -1}, {45.5, 46}, {44.5, 44}, {10.5, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

// 0.125 lies midway between 0.12 and 0.13 and goes to the even 2; 0.35f widens to just under 0.35,
// which is no tie, and comes back as 0.35.
TEST(RoundHalfEven, ToDecimalsTiesGoToTheEvenLastDecimal) {
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {0.125, 2, 0.12},        {0.135, 2, 0.14},       {double(0.35f), 2, 0.35}, {double(0.45f), 2, 0.45},
        {-1, 2, -1},             {2.98f, 2, 2.98},       {1.005, 2, 1.0},          {0.3333333, 2, 0.33},
        {2.5, 0, 2},             {-0.125, 2, -0.12},     {12.3456, 3, 12.346},     {0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.rounded);
    }
}

TEST(SingleText, ShortestFormWithSevenSignificantDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {12.5f, "12.5"},  {-3.25f, "-3.25"},           {0.5f, "0.5"},        {0.0f, "0"},
        {1.0f / 3.0f, "0.3333333"}, {0.1f, "0.1"},     {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
        {1.5e-5f, "1.5E-05"}, {-2.0e20f, "-2E+20"},    {100.0f, "100"},     {0.0001f, "0.0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleText(c.value).toStdString(), c.text);
}

// A number that isn't negative gets a blank where the minus would stand.
TEST(PrintedNumber, HasSignPositionAndTrailingBlank) {
    EXPECT_EQ(PrintedNumber(3), QStringLiteral(" 3 "));
    EXPECT_EQ(PrintedNumber(-3), QStringLiteral("-3 "));
    EXPECT_EQ(PrintedNumber(0.25), QStringLiteral(" 0.25 "));
    EXPECT_EQ(PrintedSingle(0.35f), QStringLiteral(" 0.35 "));
    EXPECT_EQ(PrintedSingle(1.0f / 3.0f), QStringLiteral(" 0.3333333 "));
    EXPECT_EQ(PrintedSingle(-1), QStringLiteral("-1 "));
}

// A 0 in the picture forces a digit, while # leaves out a leading zero: 0 is "000" under 000 but
// empty under ###. The minus goes when the result rounds to zero, as with -0.001.
TEST(Format, Pictures) {
    const struct {
        double value;
        const char* picture;
        const char* text;
    } cases[] = {
        {0.37, "0.00", "0.37"},   {0.375, "0.00", "0.38"}, {0, "0.00", "0.00"},   {1.25, "0.00", "1.25"},
        {-1, "0.00", "-1.00"},    {8, "000", "008"},       {31, "000", "031"},    {0, "000", "000"},
        {0, "###", ""},           {45, "###", "45"},       {120, "###", "120"},   {0.5, "#####.00", ".50"},
        {-3.2, "#####.00", "-3.20"}, {0, "#####.00", ".00"}, {12.345, "#####.00", "12.35"},
        {1.005, "0.00", "1.01"},  {0.25, "0.00", "0.25"},  {-0.001, "0.00", "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.picture)).toStdString(), c.text)
            << c.value << " " << c.picture;
}

// Digits past the fifteenth significant one print as zeros, so 123456789012345678 ends in 346000.
// 0.5 goes to the even 0, for which ### prints nothing.
TEST(Format, WholePicturesRoundHalfToEvenAndPrintEveryDigit) {
    const struct {
        double value;
        const char* picture;
        QString text;
    } cases[] = {
        {8.5, "###", QStringLiteral("8")},    {9.5, "###", QStringLiteral("10")}, {0.5, "###", QString()},
        {2.5, "000", QStringLiteral("002")},  {-2.5, "###", QStringLiteral("-2")}, {99.5, "###", QStringLiteral("100")},
        {9e99, "###", QStringLiteral("9") + QString(99, QLatin1Char('0'))},
        {-1e300, "0.00", QStringLiteral("-1") + QString(300, QLatin1Char('0')) + QStringLiteral(".00")},
        {123456789012345678.0, "###", QStringLiteral("123456789012346000")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.picture)), c.text) << c.value << " " << c.picture;
}

// 8.75 gives 8, where rounding to the nearest would give 9.
TEST(FloorText, RoundsDown) {
    EXPECT_EQ(FloorText(8.75), QStringLiteral("8"));
    EXPECT_EQ(FloorText(9.25), QStringLiteral("9"));
    EXPECT_EQ(FloorText(0), QStringLiteral("0"));
}
