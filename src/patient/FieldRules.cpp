/*
 * Changes the case of typed text and checks zip codes and phone numbers, working on copies and
 * returning the result. Both checks run in the same order: trim the spaces, accept an empty box,
 * refuse foreign characters and repeated separators, then decide by length. The first test that
 * fails chooses the message, and the trimmed text goes back with it. An accepted entry comes back
 * without an error, with its separators added where only digits were typed.
 */
#include "patient/FieldRules.h"

#include "base/TextNumber.h"

using platform::Buttons;
using platform::Icon;
using platform::Message;

namespace FieldRules {

bool IsWordSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QChar(0);
}

// QChar::toUpper() maps one character to one, which keeps the length: "ß" stays as it is, where
// QString::toUpper() would make it "SS".
QString UpperText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

QString LowerText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = c.toLower();
    return out;
}

QString ProperCase(const QString& text) {
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (IsWordSeparator(c)) {
            wordStart = true;
            continue;
        }
        // Any character that is not a separator uses up the word start, a digit too: "4TH FLOOR"
        // becomes "4th Floor".
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

QString NameCase(const QString& text) {
    QString out = text;
    qsizetype start = 0;
    while (start < out.size()) {
        // The word runs from start up to, but not including, end. Between two separators in a row
        // it is empty and the loops below do nothing.
        qsizetype end = start;
        while (end < out.size() && !IsWordSeparator(out[end]))
            ++end;
        bool upper = false;
        bool lower = false;
        for (qsizetype i = start; i < end; ++i) {
            upper = upper || out[i].isUpper();
            lower = lower || out[i].isLower();
        }
        // Each word is judged alone, so "McDonald SMITH" becomes "McDonald Smith". A word without
        // letters also comes in here, but has nothing to change.
        if (!(upper && lower))
            for (qsizetype i = start; i < end; ++i)
                out[i] = i == start ? out[i].toUpper() : out[i].toLower();
        // Steps over the separator that ended the word; after the last word this passes the end of
        // the text and stops the loop.
        start = end + 1;
    }
    return out;
}

// Tabs and line breaks stay, unlike with QString::trimmed(), so the character tests of the checks
// refuse them. A text of spaces only gives an empty one, as begin then meets end.
QString TrimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

// Only the ASCII digits count; QChar::isDigit() would also take the digits of other scripts.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(const QString& text) {
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    // An empty text has no digits to show and is not a number.
    return !text.isEmpty();
}

FieldCheck refuse(const QString& text, const QString& message, const QString& title) {
    return FieldCheck{text, Message{message, title, Icon::Exclamation, Buttons::Ok, platform::Answer::Ok}};
}

FieldCheck zipError(const QString& text, const char* line1, const char* line2) {
    return refuse(text, QLatin1String(line1) + QLatin1Char('\r') + QLatin1String(line2),
                  QStringLiteral("Zip Code Error!"));
}

// A text that reads as a number is written into the picture; any other text
// stays as it is.
QString withPattern(const QString& text, const QString& picture) {
    return allDigits(text) ? TextNumber::FormatDigits(text, picture) : text;
}

} // namespace

FieldCheck CheckZip(const QString& typed) {
    const QString zip = TrimSpaces(typed);
    // An empty box is allowed, so the zip code can be left out.
    if (zip.isEmpty())
        return {zip, std::nullopt};
    for (QChar c : zip)
        if (!isDigit(c) && c != QLatin1Char('-'))
            return zipError(zip, "Invalid Characters!", "Use Numbers Only!");
    if (zip.count(QLatin1Char('-')) > 1)
        return zipError(zip, "Too Many Zip + 4 Separators", "For Example 11787-7187");
    // From here on the text holds only digits and at most one hyphen, which the cases below rely
    // on.
    switch (zip.size()) {
    case 5:
        return {zip, std::nullopt};
    case 9:
        // "117877187" becomes "11787-7187". Nine characters with a hyphen, such as "11787-718",
        // are a digit short and refused.
        if (allDigits(zip))
            return {zip.left(5) + QLatin1Char('-') + zip.mid(5), std::nullopt};
        return zipError(zip, "Too Few Numbers After Zip Separator", "Use Zip or Zip+4 Format!");
    case 10:
        // With one hyphen at most, finding it at index 5 means that the other nine characters are
        // digits.
        if (zip[5] == QLatin1Char('-'))
            return {zip, std::nullopt};
        return zipError(zip, "Zip + 4 Separator In Wrong Place!", "For example 11787-7187");
    default:
        return zipError(zip, "Invalid Entry for Zip Code", "Use Zip or Zip+4 Format!");
    }
}

FieldCheck CheckPhone(const QString& typed) {
    const QString phone = TrimSpaces(typed);
    if (phone.isEmpty())
        return {phone, std::nullopt};
    const QString entryError = QStringLiteral("ENTRY ERROR!");
    for (QChar c : phone)
        if (!isDigit(c) && c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char(')') &&
            c != QLatin1Char('-'))
            return refuse(phone,
                          QStringLiteral("Invalid Characters in Phone Entry\rUse Format (123) 456-1234"),
                          entryError);
    // Two hyphens are refused here whatever the length, so "123-456-7890" does not reach the cases
    // below.
    for (QChar separator : {QLatin1Char('-'), QLatin1Char('('), QLatin1Char(')')})
        if (phone.count(separator) > 1)
            return refuse(phone, QStringLiteral("Too Many Separators - Use Format (123) 456-7890"),
                          entryError);

    // Stays empty unless a case below accepts the text, so each wrong length or form ends in the
    // one refusal at the end.
    std::optional<QString> accepted;
    switch (phone.size()) {
    case 7: {
        const QString out = withPattern(phone, QStringLiteral("###-####"));
        // Eight characters show that the hyphen was put in. Seven characters that are not all
        // digits come back from withPattern() unchanged and are refused.
        if (out.size() == 8)
            accepted = out;
        break;
    }
    case 8:
        if (phone[3] == QLatin1Char('-'))
            accepted = phone;
        break;
    case 10: {
        const QString out = withPattern(phone, QStringLiteral("(###) ###-####"));
        // The length is tested first, so that index 4 exists when it is read.
        if (out.size() >= 5 && out[0] == QLatin1Char('(') && out[4] == QLatin1Char(')'))
            accepted = out;
        break;
    }
    case 14:
        // The full form is kept as typed; the space after the closing bracket is required.
        if (phone[0] == QLatin1Char('(') && phone[4] == QLatin1Char(')') && phone[5] == QLatin1Char(' '))
            accepted = phone;
        break;
    default:
        break;
    }
    if (accepted)
        return {*accepted, std::nullopt};
    return refuse(phone, QStringLiteral("Invalid Entry for Home Phone\rUse Format (123) 456-7890"),
                  QStringLiteral("Entry Error!"));
}

} // namespace FieldRules
