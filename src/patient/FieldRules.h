#pragma once

#include "platform/Ui.h"

#include <QString>

#include <optional>

// The rules the patient window applies to a box when the user leaves it, and
// the case changes the notes window offers. All case changes work character
// by character, so a text keeps its length (and an editor its formatting).
namespace FieldRules {

// Words are separated by spaces, tabs, line breaks and NUL characters only.
bool IsWordSeparator(QChar c);

QString UpperText(const QString& text);
QString LowerText(const QString& text);
// The first character of every word upper case, all others lower case; an
// apostrophe or a hyphen does not start a word ("o'NEIL" -> "O'neil").
QString ProperCase(const QString& text);
// The patient window's names and places: a word typed all in lower case or
// all in upper case is given ProperCase; a word that already mixes the cases
// ("McDonald", "O'Brien-Łukasz") was typed that way on purpose and keeps
// every letter as typed.
QString NameCase(const QString& text);

// Removes spaces (and only spaces) at both ends.
QString TrimSpaces(const QString& text);

// The outcome of checking a typed zip code or phone number.
struct FieldCheck {
    QString text;                           // what goes back into the box
    std::optional<platform::Message> error; // the message of a refused entry
};

// Zip: "#####" or "#####-####"; nine digits are given their separator.
FieldCheck CheckZip(const QString& typed);

// Phone: "(###) ###-####" or "###-####"; seven or ten digits are written
// into those forms. A refused entry keeps the text as typed (trimmed).
FieldCheck CheckPhone(const QString& typed);

} // namespace FieldRules
