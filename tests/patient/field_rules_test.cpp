/*
 * Tables of typed text and expected results pin down the entry rules for patient data: capitals in
 * names, zip and phone numbers, digit pictures, and the notes text on its way between editor and
 * record. Each row is passed straight to one function, with no window and no program state, so
 * rows don't depend on each other. The zip and phone checks return the text for the box together
 * with an optional error, and their rows test both parts. Several rows break two rules at once,
 * which fixes the order in which the rules are applied.
 */
#include "base/TextNumber.h"
#include "patient/FieldRules.h"
#include "patient/NotesText.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace FieldRules;

namespace {
// Decodes UTF-8, because the tables hold letters such as "É" that take two bytes; read as Latin-1
// they would become two characters each.
QString S(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace

// An apostrophe or a hyphen doesn't start a word, so "o'NEIL" becomes "O'neil" and "smith-JONES"
// becomes "Smith-jones". A digit uses up the start of its word: the "s" of "1st" stays small.
// Spaces, tabs and line ends come through unchanged.
TEST(ProperCase, OnlyWhitespaceAndNulStartAWord) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"jOHN", "John"},
        {"mary ann", "Mary Ann"},
        {"o'NEIL", "O'neil"},
        {"smith-JONES", "Smith-jones"},
        {"  two  spaces ", "  Two  Spaces "},
        {"tab\tline\r\nbreak\nnext", "Tab\tLine\r\nBreak\nNext"},
        {"1st street", "1st Street"},
        {"", ""},
        {"élan ÉCOLE", "Élan École"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProperCase(S(c.typed)), S(c.shown)) << c.typed;
    // The NUL is put in as a QChar because a literal passed through S would end at it.
    EXPECT_EQ(ProperCase(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
              QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
}

// A name typed right is kept as typed; one typed all in one case is tidied.
TEST(NameCase, KeepsAWordThatMixesCasesAndTidiesOneTypedInOneCase) {
    // The choice is made word by word: in "DeWitt STREET 12b" the first word mixes cases and
    // stays, while the second is all capitals and is tidied. "jOHN" counts as mixed too and is
    // kept, where ProperCase gives "John".
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"O'Brien-Łukasz", "O'Brien-Łukasz"},
        {"MacNeill", "MacNeill"},
        {"McDonald", "McDonald"},
        {"van der Berg", "Van Der Berg"},
        {"ann marie", "Ann Marie"},
        {"O'BRIEN", "O'brien"},
        {"o'brien", "O'brien"},
        {"jOHN", "jOHN"},
        {"DeWitt STREET 12b", "DeWitt Street 12b"},
        {"ÉLAN élan", "Élan Élan"},
        {"  two\tMcKay  ", "  Two\tMcKay  "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameCase(S(c.typed)), S(c.shown)) << c.typed;
}

// The result must have as many characters as the input: "straße ny" has nine before and after,
// where "SS" would make it ten.
TEST(CaseChanges, KeepTheLengthOfTheText) {
    // "ß" has no one-character capital; it must not turn into "SS".
    EXPECT_EQ(UpperText(S("straße ny")), S("STRAßE NY"));
    // The way back to small letters is checked on plain ASCII.
    EXPECT_EQ(LowerText(S("NY")), S("ny"));
}

// Characters are judged first, then the number of separators, and only then the length. That is
// why "1178a" and "1-2-3" are refused although five characters would otherwise pass. With ten
// characters the separator must be the sixth: "1178-71870" has it fifth and "1178771870" has none,
// so both get the wrong-place message. Nine digits gain the hyphen, but nine characters that
// include one are too few.
TEST(CheckZip, RulesInOrder) {
    const char* invalidChars = "Invalid Characters!\rUse Numbers Only!";
    const char* tooManySeparators = "Too Many Zip + 4 Separators\rFor Example 11787-7187";
    const char* tooFew = "Too Few Numbers After Zip Separator\rUse Zip or Zip+4 Format!";
    const char* wrongPlace = "Zip + 4 Separator In Wrong Place!\rFor example 11787-7187";
    const char* invalidEntry = "Invalid Entry for Zip Code\rUse Zip or Zip+4 Format!";
    const struct {
        const char* typed;
        const char* box;     // text written back into the box
        const char* message; // nullptr: accepted
    } cases[] = {
        {"", "", nullptr},
        {"   ", "", nullptr},
        {" 11787 ", "11787", nullptr},
        {"01234", "01234", nullptr},
        {"117877187", "11787-7187", nullptr},
        {"11787-7187", "11787-7187", nullptr},
        {"1178-", "1178-", nullptr}, // five characters are taken as typed
        {"1178a", "1178a", invalidChars},
        {"11787 7187", "11787 7187", invalidChars},
        {"1-2-3", "1-2-3", tooManySeparators},
        {"1178-7187-", "1178-7187-", tooManySeparators}, // ten characters, but separators come first
        {"1178-7187", "1178-7187", tooFew},
        {"1178-71870", "1178-71870", wrongPlace},
        {"1178771870", "1178771870", wrongPlace},
        {"1234", "1234", invalidEntry},
        {"123456", "123456", invalidEntry},
    };
    for (const auto& c : cases) {
        const FieldCheck check = CheckZip(S(c.typed));
        // The text is compared for refused entries as well: each comes back as typed, so the user
        // can correct it in the box.
        EXPECT_EQ(check.text, S(c.box)) << c.typed;
        if (!c.message) {
            EXPECT_FALSE(check.error) << c.typed;
            continue;
        }
        // The lines below reach through the error, so the test has to stop here when there is
        // none.
        ASSERT_TRUE(check.error) << c.typed;
        EXPECT_EQ(check.error->text, S(c.message)) << c.typed;
        EXPECT_EQ(check.error->title, QStringLiteral("Zip Code Error!"));
        EXPECT_EQ(check.error->icon, platform::Icon::Exclamation);
        EXPECT_EQ(check.error->buttons, platform::Buttons::Ok);
    }
}

// Seven or ten digits are put into a pattern and the result must then have its full length.
// "0551234" turns into "55-1234", seven characters where eight are needed, so it is refused and
// the box keeps what was typed. Entries with the right characters in the wrong places, such as
// "(631)-555 1234", get the same message.
TEST(CheckPhone, FormsAndMessages) {
    const char* invalidChars = "Invalid Characters in Phone Entry\rUse Format (123) 456-1234";
    const char* tooMany = "Too Many Separators - Use Format (123) 456-7890";
    const char* invalidEntry = "Invalid Entry for Home Phone\rUse Format (123) 456-7890";
    const char* upper = "ENTRY ERROR!";
    const char* mixed = "Entry Error!";
    const struct {
        const char* typed;
        const char* box;
        const char* message;
        // The title goes with the message: wrong characters and too many separators use the one in
        // capitals, an invalid entry the mixed one.
        const char* title;
    } cases[] = {
        {"", "", nullptr, nullptr},
        {"  ", "", nullptr, nullptr},
        {"5551234", "555-1234", nullptr, nullptr},
        {" 5551234 ", "555-1234", nullptr, nullptr},
        {"0551234", "0551234", invalidEntry, mixed}, // loses its 0 in the pattern: one short
        {"555-1234", "555-1234", nullptr, nullptr},
        {"5551-234", "5551-234", invalidEntry, mixed},
        {"6315551234", "(631) 555-1234", nullptr, nullptr},
        {"0315551234", "0315551234", invalidEntry, mixed},
        {"(631) 555-1234", "(631) 555-1234", nullptr, nullptr},
        {"(631)-555 1234", "(631)-555 1234", invalidEntry, mixed},
        {"631 555-12345", "631 555-12345", invalidEntry, mixed},
        {"631 55-512345", "631 55-512345", invalidEntry, mixed},
        {"555-12-34", "555-12-34", tooMany, upper},
        {"((631) 5551234", "((631) 5551234", tooMany, upper},
        {"(631)) 5551234", "(631)) 5551234", tooMany, upper},
        {"555.1234", "555.1234", invalidChars, upper},
        {"555.12-3-4", "555.12-3-4", invalidChars, upper}, // the dot is met before the separators are counted
        {"555 1234", "555 1234", invalidEntry, mixed},
        {"123456", "123456", invalidEntry, mixed},
    };
    for (const auto& c : cases) {
        const FieldCheck check = CheckPhone(S(c.typed));
        EXPECT_EQ(check.text, S(c.box)) << c.typed;
        if (!c.message) {
            EXPECT_FALSE(check.error) << c.typed;
            continue;
        }
        ASSERT_TRUE(check.error) << c.typed;
        EXPECT_EQ(check.error->text, S(c.message)) << c.typed;
        EXPECT_EQ(check.error->title, S(c.title)) << c.typed;
        EXPECT_EQ(check.error->icon, platform::Icon::Exclamation);
    }
}

// The digits are treated as a number, so leading zeros vanish while the picture's own characters
// stay: "0000000" leaves just "-". Digits beyond the places pile up at the leftmost place, as
// "12345" in "##-#" gives "1234-5". CheckPhone's refusal of a leading 0 rests on this.
TEST(FormatDigits, FillsPlacesFromTheRight) {
    const struct {
        const char* digits;
        const char* picture;
        const char* out;
    } cases[] = {
        {"1234567", "###-####", "123-4567"},
        {"0123456", "###-####", "12-3456"},
        {"0000000", "###-####", "-"},
        {"6315551234", "(###) ###-####", "(631) 555-1234"},
        {"0315551234", "(###) ###-####", "(31) 555-1234"},
        {"12345", "##-#", "1234-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextNumber::FormatDigits(S(c.digits), S(c.picture)), S(c.out)) << c.digits;
}

// The next form is found from the text alone, with no stored state: all capitals go to small
// letters, small letters to proper case, and proper case to capitals. "McDonald" is none of the
// three and is left as it is.
TEST(NotesText, CapsToggleCyclesUpperLowerProper) {
    QString s = QStringLiteral("SMITH JONES");
    s = NotesText::CapsToggled(s);
    EXPECT_EQ(s, QStringLiteral("smith jones"));
    s = NotesText::CapsToggled(s);
    EXPECT_EQ(s, QStringLiteral("Smith Jones"));
    s = NotesText::CapsToggled(s);
    EXPECT_EQ(s, QStringLiteral("SMITH JONES"));
    EXPECT_EQ(NotesText::CapsToggled(QStringLiteral("McDonald")), QStringLiteral("McDonald"));
    EXPECT_EQ(NotesText::CapsToggled(QStringLiteral("12 - 34")), QStringLiteral("12 - 34"));
    // The editor's paragraph separator ends a word and stays in place.
    const QString twoLines = QStringLiteral("one") + QChar(QChar::ParagraphSeparator) + QStringLiteral("two");
    // Both words get a capital, though no space stands between them.
    EXPECT_EQ(NotesText::CapsToggled(twoLines),
              QStringLiteral("One") + QChar(QChar::ParagraphSeparator) + QStringLiteral("Two"));
}

// The editor ends lines with LF and the record with CR LF. Double quotes become apostrophes on the
// way to the record, since the file puts its text items between double quotes.
TEST(NotesText, LineBreaksAndQuotesBetweenEditorAndRecord) {
    EXPECT_EQ(NotesText::FromEditor(QStringLiteral("said \"no\"\nline 2")),
              QStringLiteral("said 'no'\r\nline 2"));
    // CR LF must count as one line end; replacing CR and LF separately would double each line
    // break.
    EXPECT_EQ(NotesText::ForEditor(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
}
