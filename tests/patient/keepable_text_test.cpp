/*
 * Some characters cannot be stored in a patient file, and these tests fix how they are found,
 * replaced, displayed and reported to the user. Two of the tests also send the text through the
 * real file writer and parser in memory, so the rule and the file format cannot drift apart
 * unnoticed. The messages are built from the same list of characters: an entry field refuses the
 * text, while saving asks whether to go on with replacements.
 */
#include "kit/AppState.h"
#include "patient/KeepableText.h"
#include "patient/PatientFile.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace KeepableText;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Message;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Builds an expected list with one entry for each character as the user sees it; an emoji is one
// entry although it takes two QChars.
QStringList L(std::initializer_list<const char*> characters) {
    QStringList out;
    for (const char* c : characters)
        out << S(c);
    return out;
}

// Every text item of the record that the user types, with its name.
const std::pair<const char*, QString PatientRecord::*> kTextFields[] = {
    {"PatientNumber", &PatientRecord::PatientNumber},
    {"FirstName", &PatientRecord::FirstName},
    {"LastName", &PatientRecord::LastName},
    {"Address1", &PatientRecord::Address1},
    {"Address2", &PatientRecord::Address2},
    {"Town", &PatientRecord::Town},
    {"State", &PatientRecord::State},
    {"Zip", &PatientRecord::Zip},
    {"HomePhone", &PatientRecord::HomePhone},
    {"BusPhone", &PatientRecord::BusPhone},
    {"DoctorName", &PatientRecord::DoctorName},
    {"PatientNotes", &PatientRecord::PatientNotes},
};

} // namespace

// Each character is listed once, at its first appearance, and capital and small letters count
// separately: "≥ Ł ≤ ≥ ł Ł ≤" gives four entries. A surrogate pair is one entry, and half a pair
// is an entry of its own. A combining accent is named without the letter before it, as the two are
// not merged into "é".
TEST(KeepableText, NamesEachCharacterTheFileWouldChangeOnceInOrder) {
    const QString lone = QString(QChar(0xD83D)); // the first half of an emoji, on its own
    const struct {
        const char* what;
        QString text;
        QStringList unkeepable;
    } cases[] = {
        {"empty", QString(), {}},
        {"plain ASCII", S("Mary O'Neil, 12 Old Mill Rd. #4 (rear)"), {}},
        {"Latin-1 letters", S("Wójcik Müller José Zoë Ærø ß ¼ ° ±"), {}},
        {"the code page's own extras", S("€ Œuvre šárka Žižek “quoted” ‘single’ – — … ™ • ƒ"), {}},
        {"tab, CR LF, lone LF and other control characters",
         S("a\tb\r\nc\nd\x01"
           "e"),
         {}},
        {"a character outside the code page", S("probing ≥ 3 sites"), L({"≥"})},
        {"a letter outside it", S("Dr. Łukasz Wójcik"), L({"Ł"})},
        {"repeated, in order of first appearance", S("≥ Ł ≤ ≥ ł Ł ≤"), L({"≥", "Ł", "≤", "ł"})},
        {"CJK", S("中文 中"), L({"中", "文"})},
        {"an emoji is one character", S("smile 😀 and 😀 again 🦷"), L({"😀", "🦷"})},
        {"an unpaired surrogate", S("x") + lone + S("y"), QStringList{lone}},
        {"a combining accent", S("Jose\u0301"), L({"\u0301"})},
        {"the double quote", S("He said \"ouch\""), L({"\""})},
        {"the double quote among others", S("≥ \"a\" Ł ≥"), L({"≥", "\"", "Ł"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Unkeepable(c.text), c.unkeepable);

        // The rule is the file's: every typed text item comes back from a
        // written file as typed exactly when nothing is named.
        for (const auto& [name, field] : kTextFields) {
            SCOPED_TRACE(name);
            // Each field gets a freshly cleared record, so the text stands in that field alone and
            // a difference can only come from there.
            AppState s;
            ClearPatientRecord(s);
            s.Patient.*field = c.text;
            PatientRecord back;
            QString error;
            ASSERT_TRUE(ParsePatientBytes(WritePatientBytes(s.Patient), back, error)) << error.toStdString();
            // Works in both directions: a text with nothing named must come back equal, and one
            // with a named character must come back different. Without the second half, a list
            // that names too much would pass.
            EXPECT_EQ(back.*field == c.text, c.unkeepable.isEmpty());
        }
    }
}

// What the save question says a text will be saved as is what the file
// keeps: one "?" for each character outside the code page, an emoji too.
TEST(KeepableText, KeptIsWhatTheFileReadsBack) {
    const QString lone = QString(QChar(0xD83D));
    const struct {
        QString text;
        QString kept;
    } cases[] = {
        {S("Recall in 3 months, €40 paid"), S("Recall in 3 months, €40 paid")},
        {S("≥ Ł 😀"), S("? ? ?")},
        {S("smile 😀😀 🦷"), S("smile ?? ?")},
        {S("x") + lone + S("y"), S("x?y")},
        {S("said \"ouch\" ≥"), S("said 'ouch' ?")},
        {S("Jose\u0301"), S("Jose?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Kept(c.text), c.kept);
        AppState s;
        ClearPatientRecord(s);
        // The replaced text is what gets written, so this shows that the replacements themselves,
        // "?" and the apostrophe, pass through the file unchanged.
        s.Patient.PatientNotes = Kept(c.text);
        PatientRecord keptBack;
        QString error;
        ASSERT_TRUE(ParsePatientBytes(WritePatientBytes(s.Patient), keptBack, error)) << error.toStdString();
        EXPECT_EQ(keptBack.PatientNotes, c.kept);
    }
}

// A character that draws nothing, or that would attach itself to its neighbour, can't be
// recognised in a message, so it is given as "U+" with its code in capital hexadecimal digits.
// Half a surrogate pair is treated the same way, while a whole emoji is shown as itself.
TEST(KeepableText, ShowsInvisibleAndCombiningCharactersByTheirCodePoint) {
    const struct {
        QString character;
        const char* shown;
    } cases[] = {
        {S("≥"), "≥"},
        {S("Ł"), "Ł"},
        {S("\""), "\""},
        {S("😀"), "😀"},
        {S("中"), "中"},
        {S("\u0301"), "U+0301"}, // combining acute accent
        {S("\u200b"), "U+200B"}, // zero width space
        {S("\u2003"), "U+2003"}, // em space
        {S("\u2028"), "U+2028"}, // line separator
        {QString(QChar(0xDC00)), "U+DC00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Shown(c.character), S(c.shown));
    }
}

// The wording depends on how many different characters there are and on whether the double quote
// is among them. A quote alone gets the advice to use an apostrophe; a quote with others gets both
// pieces of advice. "≥ Łukasz ≥" uses the plural because of two different characters, not because
// of the repeated one.
TEST(KeepableText, EntryRefusalNamesTheCharacters) {
    const struct {
        QString text;
        const char* message; // nullptr: the text is kept
    } cases[] = {
        {S("Dr. Wójcik \xE2\x80\x93 €"), nullptr},
        {QString(), nullptr},
        {S("probing ≥ 3"),
         "The character ≥ cannot be kept in a patient file.\r\nPlease type it differently."},
        {S("≥ Łukasz ≥"),
         "The characters ≥ Ł cannot be kept in a patient file.\r\nPlease type them differently."},
        {S("12 \"Old\" Mill Rd"),
         "The character \" cannot be kept in a patient file.\r\nPlease use an apostrophe (') instead."},
        {S("\"Łukasz\""), "The characters \" Ł cannot be kept in a patient file.\r\n"
                          "Please type them differently, with an apostrophe (') for the double quote."},
        {S("a\u200bb 😀"),
         "The characters U+200B 😀 cannot be kept in a patient file.\r\nPlease type them differently."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<Message> m = EntryRefusal(c.text);
        // Compares presence with expectation first, so an accepted row can leave the loop below
        // and a refused one can be read.
        ASSERT_EQ(m.has_value(), c.message != nullptr);
        if (!m)
            continue;
        EXPECT_EQ(m->text, S(c.message));
        EXPECT_EQ(m->title, QStringLiteral("Entry Error!"));
        EXPECT_EQ(m->icon, Icon::Exclamation);
        EXPECT_EQ(m->buttons, Buttons::Ok);
    }
}

TEST(KeepableText, AMessageNamesTwentyCharactersAndCountsTheRest) {
    // A pasted paragraph of another script: 25 different characters, each twice.
    QString text;
    // Collects the expected names beside the text: 20 of the 25 characters are named, which leaves
    // 5 for the count at the end.
    QStringList first20;
    for (char16_t c = 0x4E00; c < 0x4E00 + 25; ++c) {
        text += QString(QChar(c)) + QChar(c);
        if (first20.size() < 20)
            first20 << QString(QChar(c));
    }
    // The limit belongs to the messages; the list itself stays complete. It holds 25 entries and
    // not 50, since the second copy of each character adds nothing.
    EXPECT_EQ(Unkeepable(text).size(), 25);
    const QString named = first20.join(QLatin1Char(' ')) + QStringLiteral(" and 5 more");
    EXPECT_EQ(EntryRefusal(text)->text, QStringLiteral("The characters ") + named +
                                            QStringLiteral(" cannot be kept in a patient file.\r\n"
                                                           "Please type them differently."));
    EXPECT_EQ(SaveQuestion(text, QString())->text,
              QStringLiteral("These characters cannot be kept in a patient file and would be saved as ?: ") +
                  named + QStringLiteral(".\r\nSave anyway?"));
}

// Double quotes are reported in a sentence of their own because they turn into apostrophes and not
// into "?". They are therefore missing from the list before it, as the last row shows with "≥ 😀".
// Tabs and line ends raise no question.
TEST(KeepableText, SaveQuestionSaysWhatEachCharacterWouldBecomeAndDefaultsToNo) {
    const struct {
        QString text;
        const char* question; // nullptr: nothing to ask
    } cases[] = {
        {S("Recall in 3 months\r\n\tfloss daily, €40 paid"), nullptr},
        {S("probing ≥ 3 sites"),
         "This character cannot be kept in a patient file and would be saved as ?: ≥.\r\nSave anyway?"},
        {S("≥ Ł ≥"),
         "These characters cannot be kept in a patient file and would be saved as ?: ≥ Ł.\r\nSave anyway?"},
        {S("said \"ouch\""), "A double quote (\") cannot be kept in a patient file and would be saved as an "
                             "apostrophe (').\r\nSave anyway?"},
        {S("\"≥\" 😀"),
         "These characters cannot be kept in a patient file and would be saved as ?: ≥ 😀.\r\n"
         "A double quote (\") cannot be kept either and would be saved as an apostrophe (').\r\n"
         "Save anyway?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<Message> m = SaveQuestion(c.text, QStringLiteral("Save Notes"));
        ASSERT_EQ(m.has_value(), c.question != nullptr);
        if (!m)
            continue;
        EXPECT_EQ(m->text, S(c.question));
        // The title comes from the caller, so the question can carry the name of the command that
        // asked it.
        EXPECT_EQ(m->title, QStringLiteral("Save Notes"));
        EXPECT_EQ(m->icon, Icon::Exclamation);
        EXPECT_EQ(m->buttons, Buttons::YesNo);
        // Saving would change the text for good, so the answer offered by default is the one that
        // doesn't save.
        EXPECT_EQ(m->defaultAnswer, Answer::No);
    }
}
