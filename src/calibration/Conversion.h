#pragma once

#include "app/AppState.h"

#include <QString>

#include <cstdint>

// Score conversion and averaging shared by every window that shows volumes
// or averages.

// Converts an instrument score (a number or its decimal text) to a volume in
// µL and a thickness in µm (25 µm per µL) by searching the paper's lookup
// table; both become -1 when no row matches. kind is "PERIO" or "SIALO"
// exactly; with any other kind neither output changes.
void ConvertScore(const AppState& state, double& volume, double& thickness, const QString& score,
                  const QString& kind);
void ConvertScore(const AppState& state, double& volume, double& thickness, double score, const QString& kind);
// The same for a paper type: the kind "PERIO" or "SIALO".
void ConvertScore(const AppState& state, double& volume, double& thickness, double score, Paper paper);

// The average of a tooth's site readings at a visit (their whole scores as
// ByteScore counts them, patient/Readings.h), rounded half to even; result
// is left unchanged when the tooth has no reading.
void AverageToothScore(const AppState& state, double& result, int tooth, int visit);

// A score held as text or number as a whole number 0..255: texts of 1 to 3
// characters convert, anything else gives 0.
std::uint8_t PadScore(const QString& value);
std::uint8_t PadScore(double value);
