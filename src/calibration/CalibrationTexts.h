#pragma once

#include "kit/AppState.h"
#include "platform/Ui.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// Texts and checks of the calibration windows that need no window.

// Number of measured points of a paper type: 5 perio, 6 sialo.
int CalibrationPointCount(Paper paper);

// The known volumes in µL of the calibration points of a paper type, in the
// order of the rows: 0.25 .. 1.25 in steps of 0.25 for perio, 0.50 .. 3.00 in
// steps of 0.50 for sialo. Each is exactly the value its label shows.
std::vector<double> CalibrationVolumes(Paper paper);

// The known volumes as the labels show them, formatted "0.00": "0.25" ..
// "1.25" for perio, "0.50" .. "3.00" for sialo.
QStringList CalibrationVolumeLabels(Paper paper);

// The scores typed for the calibration points of a paper type as numbers, in
// the order of the rows; an empty or missing entry counts as 0.
std::vector<double> CalibrationScores(Paper paper, const QStringList& entries);

// Leading and trailing spaces (spaces only) removed.
QString TrimSpaces(const QString& text);

// The check of one typed score (already trimmed) when its box loses the focus.
enum class ScoreEntryCheck { Ok, InvalidCharacter, TooManyCharacters, OutOfRange };
ScoreEntryCheck CheckScoreEntry(const QString& text);
// The message for a refused score; std::nullopt when the entry passes. An
// empty entry passes here: fitting catches it.
std::optional<platform::Message> ScoreEntryMessage(const QString& text);

// The message shown when the fit finds an empty score entry.
platform::Message MissingScoresMessage();

// The score entries of a stored calibration: each stored score as its
// shortest text (a never-calibrated paper shows 0).
QStringList StoredScoreTexts(const CalibrationState& calibration, Paper paper);
// The stored coefficients of a paper type: those of its last fit.
const std::array<float, 5>& StoredCoefficients(const CalibrationState& calibration, Paper paper);
std::array<float, 5>& StoredCoefficients(CalibrationState& calibration, Paper paper);
// The coefficients the paper's calibration file holds (those of the stored
// coefficients that were saved).
std::array<float, 5>& SavedCoefficients(CalibrationState& calibration, Paper paper);

// The coefficient line for a stored calibration: each coefficient rounded to
// two decimals and shown in its shortest form ("a0=   12.35   a1= 0.5 ...").
QString StoredCoefficientLine(const std::array<float, 5>& coefficients);
// The coefficient line right after a fit: each coefficient as "#####.00"
// ("a0=   .00  a1=   -3.20  ...").
QString FittedCoefficientLine(const std::array<float, 5>& coefficients);

// The chart of the measured scores: one row for the origin and one for each
// point, labelled by volume, an empty entry counting as 0.
struct CurveChartRows {
    QStringList labels;
    std::vector<double> values;
};
CurveChartRows CurveChart(Paper paper, const QStringList& entries);
