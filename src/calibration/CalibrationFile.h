#pragma once

#include "app/AppState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The calibration files "PerioCal.ini" and "SialoCal.ini" in the application
// folder, and the score-to-volume lookup tables built from them.

// "PerioCal.ini" or "SialoCal.ini".
QString CalibrationFileName(Paper paper);

// Reads the paper's file into its coefficients, calibration scores and flag.
// A missing file (or one that cannot be read, or has more than 15 lines)
// leaves the flag False.
void ReadCalibrationFile(AppState& state, Paper paper);

// Fills the paper's lookup table from its coefficients when its flag is True.
void BuildLookupTable(AppState& state, Paper paper);

// The bytes of the paper's file for the current coefficients and the score
// entries as typed (5 texts for perio, 6 for sialo).
QByteArray CalibrationFileBytes(const AppState& state, Paper paper, const QStringList& scoreTexts);

// Writes the paper's file atomically. On failure the old file stays as it
// was, error receives the system's reason and the result is false.
bool WriteCalibrationFile(const AppState& state, Paper paper, const QStringList& scoreTexts, QString* error);
