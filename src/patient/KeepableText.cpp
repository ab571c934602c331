/*
 * Finds the characters of a typed text that a patient file cannot hold, substitutes them, and
 * words the messages about them. Unkeepable and Kept walk the text in the same way and test each
 * character alike, so what the messages announce is what Kept does. EntryRefusal and SaveQuestion
 * start from Unkeepable's list, return nothing when it is empty, and name its entries through
 * Listed and Shown.
 */
#include "patient/KeepableText.h"

#include "kit/AnsiCodec.h"

#include <QSet>

#include <algorithm>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Message;

namespace KeepableText {

namespace {

const QChar kQuote = QLatin1Char('"');

// A message names this many characters at most (a pasted page of another
// script could hold hundreds) and counts the rest.
constexpr qsizetype kMostNamed = 20;

// The names of characters, joined by spaces.
QString Listed(const QStringList& characters) {
    QStringList shown;
    for (qsizetype i = 0; i < std::min(characters.size(), kMostNamed); ++i)
        shown << Shown(characters[i]);
    QString listed = shown.join(QLatin1Char(' '));
    // With 23 characters, 20 are named and " and 3 more" follows.
    if (characters.size() > kMostNamed)
        listed += QStringLiteral(" and %1 more").arg(characters.size() - kMostNamed);
    return listed;
}

} // namespace

QStringList Unkeepable(const QString& text) {
    // The usual text holds nothing to name: one pass without allocations.
    if (AnsiCodec::canEncode(text) && !text.contains(kQuote))
        return {};
    QStringList found;
    QSet<char32_t> seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bound check keeps a high surrogate at the very end from reading past the text; such
        // an unpaired half is tested as a character of its own.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        // Steps over the low half, so that the loop does not meet it again as a lone surrogate.
        if (pair)
            ++i;
        // The quote needs its own test because the code page does contain it.
        if (character != kQuote && AnsiCodec::canEncode(character))
            continue;
        if (!seen.contains(code)) {
            seen.insert(code);
            found << character;
        }
    }
    return found;
}

QString Kept(const QString& text) {
    if (AnsiCodec::canEncode(text) && !text.contains(kQuote))
        return text;
    QString out;
    // Room enough for the result: each character becomes itself or a single unit, so the text
    // never grows.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        if (character == kQuote)
            out += QLatin1Char('\'');
        else if (AnsiCodec::canEncode(character))
            out += character;
        else
            out += QLatin1Char('?');
    }
    return out;
}

QString Shown(const QString& character) {
    // Indexing the first unit below needs a text that is not empty.
    if (character.isEmpty())
        return character;
    // A lone surrogate stays its own code point, which no category below takes.
    const char32_t code =
        character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
    if (QChar::isLetterOrNumber(code) || QChar::isPunct(code) || QChar::isSymbol(code))
        return character;
    // Short codes are padded to four digits: the combining accent 0x301 gives "U+0301". Longer
    // codes keep all their digits.
    return QStringLiteral("U+") +
           QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

std::optional<Message> EntryRefusal(const QString& text) {
    const QStringList found = Unkeepable(text);
    if (found.isEmpty())
        return std::nullopt;
    const bool one = found.size() == 1;
    // Looked up in the full list, so the advice mentions the apostrophe even when the quote is
    // beyond the twenty characters named.
    const bool quote = found.contains(QString(kQuote));
    QString advice;
    if (!quote)
        advice = one ? QStringLiteral("Please type it differently.")
                     : QStringLiteral("Please type them differently.");
    else if (one)
        advice = QStringLiteral("Please use an apostrophe (') instead.");
    else
        advice = QStringLiteral("Please type them differently, with an apostrophe (') for the double quote.");
    const QString message = (one ? QStringLiteral("The character ") : QStringLiteral("The characters ")) +
                            Listed(found) + QStringLiteral(" cannot be kept in a patient file.\r\n") + advice;
    return Message{message, QStringLiteral("Entry Error!"), Icon::Exclamation, Buttons::Ok, Answer::Ok};
}

std::optional<Message> SaveQuestion(const QString& text, const QString& title) {
    QStringList found = Unkeepable(text);
    if (found.isEmpty())
        return std::nullopt;
    // Taking the quote out leaves only the characters that become "?", so the two substitutions
    // get separate lines. If nothing is left, the quote was the only entry and its line stands
    // alone, without "either".
    const bool quote = found.removeAll(QString(kQuote)) > 0;
    QStringList lines;
    if (!found.isEmpty())
        lines << (found.size() == 1 ? QStringLiteral("This character") : QStringLiteral("These characters")) +
                     QStringLiteral(" cannot be kept in a patient file and would be saved as ?: ") +
                     Listed(found) + QLatin1Char('.');
    if (quote)
        lines << (found.isEmpty() ? QStringLiteral("A double quote (\") cannot be kept in a patient file")
                                  : QStringLiteral("A double quote (\") cannot be kept either")) +
                     QStringLiteral(" and would be saved as an apostrophe (').");
    lines << QStringLiteral("Save anyway?");
    // No is the preset answer, so the lossy save takes a deliberate Yes.
    return Message{lines.join(QStringLiteral("\r\n")), title, Icon::Exclamation, Buttons::YesNo, Answer::No};
}

} // namespace KeepableText
