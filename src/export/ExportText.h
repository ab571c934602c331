#pragma once

#include "kit/AppState.h"

#include <QByteArray>

// The text export of the open patient's readings: either the perio or the
// sialo readings, optionally after one line with the patient's name and
// address, as scores and optionally as volumes (µL) and thicknesses (µm).
// Every visit slot 1..25 gives one line, whatever the visit count.
//
// Two layouts:
// - print zones: each field is followed by blanks up to the next zone start
//   (every 14 characters; a field ending on a zone start gets 14 blanks).
//   Numbers take a sign position, their shortest text and one blank. The
//   information line has no padding after its last field and ends with
//   CR LF; a visit line ends with CR CR LF.
// - comma delimited: each field in double quotes and followed by a comma,
//   numbers in their shortest text; the information line's last field is
//   followed by CR LF instead, and a visit line ends with " CR " CR LF.
struct ExportOptions {
    Paper paper = Paper::Perio;
    bool patientInfo = false;
    bool comma = false;
    bool volume = false;
    bool thickness = false;
    // Perio only: the tooth's average score instead of its six site scores.
    bool average = false;
};

inline constexpr int ExportZoneWidth = 14;

// Site scores are the whole scores of patient/Readings.h.
//
// A whole score's volume and thickness as exported: the volume of
// ConvertScore as a single-precision number, the thickness rounded half to
// even to whole µm; -1 for both when the paper's lookup table does not hold
// the score; 0 for both for a score of 0, which is no reading.
struct ExportedConversion {
    float volume = 0;
    double thickness = 0;
};
ExportedConversion ExportConversion(const AppState& state, Paper paper, double whole, bool volumeToTwoDecimals);

// The whole export file, in Windows ANSI text.
QByteArray ExportBytes(const AppState& state, const ExportOptions& options);
