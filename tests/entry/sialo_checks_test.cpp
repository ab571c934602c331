#include "entry/SampleEntry.h"

#include <gtest/gtest.h>

// The sialo entry checks a non-digit first, then a value above 200, and only
// then the length, so four digits above 200 get the range message and only
// leading zeros (a value of 200 or less) get the length message.
TEST(SialoScoreChecks, RangeIsCheckedBeforeLength) {
    const std::pair<const char*, EntryFault> rows[] = {
        {"", EntryFault::None},
        {"0", EntryFault::None},
        {"200", EntryFault::None},
        {"201", EntryFault::OutOfRange},
        {"1234", EntryFault::OutOfRange},
        {"0201", EntryFault::OutOfRange},
        {"99999999999999999999", EntryFault::OutOfRange},
        {"0045", EntryFault::TooLong},
        {"0200", EntryFault::TooLong},
        {"0000", EntryFault::TooLong},
        {"12a4", EntryFault::InvalidCharacters},
        {"2001x", EntryFault::InvalidCharacters},
    };
    for (const auto& [text, fault] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckSialoScoreText(QString::fromLatin1(text)), fault);
    }
    // The tooth window keeps its own order: length before range.
    EXPECT_EQ(CheckScoreText(QStringLiteral("1234")), EntryFault::TooLong);
}
