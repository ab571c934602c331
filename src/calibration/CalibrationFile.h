#pragma once

#include "kit/AppState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The calibration files "PerioCal.ini" and "SialoCal.ini", and the
// score-to-volume lookup tables built from them. The files live in the
// application folder, or for an installed program in the user's data folder
// (kit/AppFolders.h).

// "PerioCal.ini" or "SialoCal.ini".
QString CalibrationFileName(Paper paper);

// The lines of a calibration file as the reader sees them: a line ends at
// CR LF or at a lone CR, and spaces are trimmed at both ends. A last line
// without an ending still counts; nothing after the last ending does.
QStringList CalibrationFileLines(const QByteArray& bytes);

// True when bytes, the start of a file, read as the start of a calibration
// file of either paper: its first line is "[Coefficients]" (in any case) or
// its second line holds the first coefficient ("a0 =" or "b0 =").
bool LooksLikeCalibrationFile(const QByteArray& head);

// The values a calibration file holds, in the file's order.
struct CalibrationValues {
    std::array<float, 5> coefficients{}; // a0..a4 or b0..b4
    std::array<float, 6> scores{};       // 5 used for perio, 6 for sialo
};

// Parses the bytes of the paper's file. Lines are taken by position, not by
// their keys; a missing line gives 0. Returns false for a file the program
// cannot use: more than 15 lines, or a number beyond single precision.
bool ParseCalibrationFile(const QByteArray& bytes, Paper paper, CalibrationValues& values);

// Where the paper's file is written and read: AppDir, or UserDataDir for an
// installed program, followed by the file name.
QString CalibrationFilePath(const AppState& state, Paper paper);
// Where the paper's file is looked for when it is read, in order; the last
// is the one read. The file of CalibrationFilePath and, for an installed
// program whose user has no file of their own, the calibration copy shipped
// beside the program.
QStringList CalibrationFilePlaces(const AppState& state, Paper paper);

// Reads the paper's file into its coefficients, calibration scores and flag.
// An installed program whose user has no file of their own reads the one in
// the application folder. A missing file (or one that cannot be read, or has
// more than 15 lines) leaves the flag False.
void ReadCalibrationFile(AppState& state, Paper paper);

// Fills the paper's lookup table from its coefficients when its flag is True.
void BuildLookupTable(AppState& state, Paper paper);
// Fills the paper's lookup table of calibration from the coefficients c,
// whatever its flag: the table a calibration would convert through once it
// is saved and the program started again.
void BuildLookupTable(CalibrationState& calibration, Paper paper, const std::array<float, 5>& c);

// The bytes of the paper's file for the current coefficients and the score
// entries as typed (5 texts for perio, 6 for sialo).
QByteArray CalibrationFileBytes(const AppState& state, Paper paper, const QStringList& scoreTexts);

// Writes the paper's file atomically, readable by all, making the user's data
// folder of an installed program first. On failure the old file stays as it
// was, error receives the system's reason and the result is false.
bool WriteCalibrationFile(const AppState& state, Paper paper, const QStringList& scoreTexts, QString* error);
