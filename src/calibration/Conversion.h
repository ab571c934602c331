#pragma once

#include "kit/AppState.h"

#include <QString>

#include <cstdint>

// Score conversion shared by every window that shows volumes. (A tooth's
// readings are averaged by AverageToothScore, patient/Readings.h.)

// Converts an instrument score (a number or its decimal text) to a volume in
// µL and a thickness in µm (25 µm per µL) by searching the paper's lookup
// table; both become -1 when no row matches. kind is "PERIO" or "SIALO"
// exactly; with any other kind neither output changes.
void ConvertScore(const AppState& state, double& volume, double& thickness, const QString& score,
                  const QString& kind);
void ConvertScore(const AppState& state, double& volume, double& thickness, double score, const QString& kind);
// The same for a paper type: the kind "PERIO" or "SIALO".
void ConvertScore(const AppState& state, double& volume, double& thickness, double score, Paper paper);
// The same search over the lookup tables of calibration.
void ConvertScore(const CalibrationState& calibration, double& volume, double& thickness, double score,
                  Paper paper);

// A whole score of a stored reading (patient/Readings.h) converted through
// the paper's lookup table, as every view converts one. A score of 0 is no
// reading and has no volume; a score the table does not hold lies beyond the
// curve.
struct ReadingConversion {
    bool reading = false;
    bool beyondCurve = false;
    double volume = 0;    // µL, single precision as ConvertScore gives it; -1 beyond the curve
    double thickness = 0; // µm, unrounded; -1 beyond the curve
};
ReadingConversion ConvertReading(const AppState& state, Paper paper, double whole);

// A score held as text or number as a whole number 0..255: texts of 1 to 3
// characters convert, anything else gives 0.
std::uint8_t PadScore(const QString& value);
std::uint8_t PadScore(double value);
