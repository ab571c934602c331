#pragma once

#include <QString>

// Texts of the notes window that need no window.
namespace NotesText {

// The notes as kept in the record (line breaks CR LF, double quotes stored as
// apostrophes) from the editor's plain text (line breaks "\n").
QString FromEditor(const QString& plain);

// The editor's plain text for the notes of the record: CR LF and lone CR
// become "\n".
QString ForEditor(const QString& notes);

enum class Case { Upper, Lower, Proper };

// The editor's selected text in one of the three cases. The editor marks line
// breaks with its own paragraph and line separators; words end there too.
QString WithCase(const QString& selected, Case kind);

// One step of the Caps Toggle cycle: upper -> lower -> proper -> upper. A text
// in none of the three forms stays as it is; a text without letters counts as
// upper case.
QString CapsToggled(const QString& selected);

} // namespace NotesText
