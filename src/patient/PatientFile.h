#pragma once

#include "kit/AppState.h"
#include "kit/StoredText.h"

#include <QByteArray>
#include <QString>

// The patient data file (".pdf"): one line of 1317 comma-separated items in
// Windows ANSI text, ended by CR LF. Texts are written between double quotes,
// Booleans as #TRUE# / #FALSE#, the visit counts as decimal digits and the
// reserved date as a "#"-delimited date, time or date-time. The file always
// holds all 25 visit slots of both kinds of reading. A double quote cannot be
// stored inside a text item: the writer stores it as an apostrophe
// (StorableText).

inline constexpr int PatientFileItems = 1317;

// The largest patient file the program reads or writes. A full record without
// notes takes about 31 KB; the notes, the one item of unbounded length, may
// take the rest. A larger file is refused unread, and a record that would
// make one is not written.
inline constexpr qint64 MaxPatientFileBytes = qint64(16) << 20;

// The complete file contents for a record.
QByteArray WritePatientBytes(const PatientRecord& record);

// Reads the 1317 items of bytes into out. out is changed only when every item
// was read and converted and nothing but blanks and line breaks follows the
// last one; otherwise returns false, out is untouched and error says which
// item failed and why (or that the file holds more items than 1317).
// The items are read into a working record first: working, when given, is
// one of the caller's (not out) that holds nothing of use before or after.
// A caller that reads many files (the batch export) keeps one for all of
// them, so that reading a file allocates next to nothing; without it, each
// call makes its own.
bool ParsePatientBytes(const QByteArray& bytes, PatientRecord& out, QString& error,
                       PatientRecord* working = nullptr);

// True when bytes, the start of a file, read as the start of a patient file:
// the patient number, then the two flags as #TRUE# or #FALSE#.
bool LooksLikePatientFile(const QByteArray& head);

// True when the file at path starts as a patient file does (see above).
bool IsPatientFile(const QString& path);

// Reads a whole file into record. record is changed only when the file was
// read completely; otherwise error holds the reason and record is untouched.
// damaged, when given, tells a file that was read but is not a patient file
// (or a damaged one) from one that could not be read at all.
// Only a regular file of at most MaxPatientFileBytes is read; a larger one is
// refused unread as damaged, anything that is not a regular file (a pipe, a
// device) as unreadable. working: as for ParsePatientBytes.
bool ReadPatientFile(const QString& path, PatientRecord& record, QString& error, bool* damaged = nullptr,
                     PatientRecord* working = nullptr);
// The same for a path in the file system's own bytes, which need not be valid
// text in any encoding.
bool ReadPatientFile(const QByteArray& nativePath, PatientRecord& record, QString& error,
                     bool* damaged = nullptr, PatientRecord* working = nullptr);

// Writes the file atomically: on failure the previous file, if any, stays as
// it was and error holds the system's reason. A record whose file would be
// larger than MaxPatientFileBytes is not written.
bool WritePatientFile(const QString& path, const PatientRecord& record, QString& error);

// Whether the record's file stays within MaxPatientFileBytes, so that the
// program can open again what it writes.
bool FitsInPatientFile(const PatientRecord& record);

// The "#...#" text of a date-time value and back. The zero date is written as
// "#1899-12-30#"; a value without a time of day as "#yyyy-mm-dd#", one without
// a date part as "#hh:mm:ss#", otherwise "#yyyy-mm-dd hh:mm:ss#". Reading
// accepts any of these forms (the value between the "#" signs).
QString OleDateText(OleDate value);
bool ParseOleDate(const QString& inner, OleDate& out);
