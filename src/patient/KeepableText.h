#pragma once

#include "platform/Ui.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a text item of a patient file can keep of a typed text. The file is
// Windows-1252 text, so a character outside that code page is written as
// "?"; and a double quote would end the item, so it is written as an
// apostrophe. Every other character is kept as typed: tabs, line breaks and
// other control characters included, since a quoted item runs to the next
// double quote. The patient window refuses such characters in its boxes; the
// notes window asks before it saves them.
namespace KeepableText {

// The characters of text that would not be kept as typed, each once, in the
// order of their first appearance. A character outside the Basic
// Multilingual Plane (an emoji, say) is one entry of two UTF-16 units.
QStringList Unkeepable(const QString& text);

// text as a patient file keeps it, and as the questions below say it will be
// saved: each character outside the code page becomes one "?" (an emoji,
// two UTF-16 units, too), a double quote an apostrophe. A file written of it
// reads back as it is.
QString Kept(const QString& text);

// A character of Unkeepable as a message shows it: itself when it is a
// visible letter, digit, punctuation mark or symbol; otherwise (a combining
// mark, an unusual space, a format character, an unpaired surrogate) its code
// point as "U+200B", so that no name in a message is blank or merges into its
// neighbour.
QString Shown(const QString& character);

// The messages below name the characters of Unkeepable as Shown, the first
// twenty of them when there are more, with a count of the rest.

// The message refusing a box's text, or nothing when the file keeps it all.
std::optional<platform::Message> EntryRefusal(const QString& text);

// The question asked before notes are saved, Yes saving them as the file
// would keep them, or nothing when the file keeps them all.
std::optional<platform::Message> SaveQuestion(const QString& text, const QString& title);

} // namespace KeepableText
