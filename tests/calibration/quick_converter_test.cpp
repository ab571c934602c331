/*
 * Checks the converter's logic without a window: which text the display holds after a digit or a
 * delete, which action a key code stands for, and how a volume and a thickness are written as
 * results.
 */
#include "calibration/QuickConverter.h"

#include <gtest/gtest.h>

using namespace QuickConverter;

TEST(QuickConverterKeys, TypingKeepsAtMostThreeDigitsUpTo200) {
    // Feeds the digits one at a time from "0", each result being the display for the next digit,
    // as key presses would.
    auto type = [](const char* digits) {
        QString display = QStringLiteral("0");
        for (const char* d = digits; *d; ++d)
            display = TypeDigit(display, *d - '0');
        return display;
    };
    // 2, then 20; 205 would pass 200, so the 5 is dropped and 20 stays.
    EXPECT_EQ(type("205"), QStringLiteral("20"));
    EXPECT_EQ(type("199"), QStringLiteral("199"));
    EXPECT_EQ(type("1991"), QStringLiteral("199"));
    EXPECT_EQ(type("200"), QStringLiteral("200"));
    EXPECT_EQ(type("201"), QStringLiteral("20"));
    EXPECT_EQ(type("0"), QStringLiteral("0"));
    // A digit typed on "0" replaces it, so leading zeros vanish.
    EXPECT_EQ(type("007"), QStringLiteral("7"));
    EXPECT_EQ(type("3"), QStringLiteral("3"));
}

TEST(QuickConverterKeys, DeleteLastAndKeyCodes) {
    EXPECT_EQ(DeleteLast(QStringLiteral("157")), QStringLiteral("15"));
    EXPECT_FALSE(DeleteClearsResults(QStringLiteral("157")));
    EXPECT_EQ(DeleteLast(QStringLiteral("7")), QStringLiteral("0"));
    EXPECT_TRUE(DeleteClearsResults(QStringLiteral("7")));

    EXPECT_EQ(ActionForKey('c'), KeyAction::Clear);
    // Code 3 is the control character of Ctrl+C.
    EXPECT_EQ(ActionForKey(3), KeyAction::Clear);
    EXPECT_EQ(ActionForKey('C'), KeyAction::None);
    EXPECT_EQ(ActionForKey('a'), KeyAction::DeleteLast);
    EXPECT_EQ(ActionForKey('A'), KeyAction::DeleteLast);
    EXPECT_EQ(ActionForKey('0'), KeyAction::Digit);
    EXPECT_EQ(ActionForKey('9'), KeyAction::Digit);
    EXPECT_EQ(ActionForKey(' '), KeyAction::None);
    EXPECT_EQ(ActionForKey('x'), KeyAction::None);
}

TEST(QuickConverterKeys, ResultTexts) {
    EXPECT_EQ(ResultsFor(-1, -1).volume, QStringLiteral("***"));
    EXPECT_EQ(ResultsFor(-1, -1).thickness, QStringLiteral("***"));
    const float v = 0.37f;
    // 0.37 times 25 is 9.25, shown without decimals as 9.
    const ResultTexts r = ResultsFor(v, double(float(v * 25.0f)));
    EXPECT_EQ(r.volume, QStringLiteral("0.37"));
    EXPECT_EQ(r.thickness, QStringLiteral("9"));
    EXPECT_EQ(ResultsFor(0, 0).volume, QStringLiteral("0.00"));
    EXPECT_EQ(ResultsFor(0, 0).thickness, QStringLiteral("0"));
    EXPECT_EQ(ResultsFor(1.25, 31.25).thickness, QStringLiteral("31"));
}
