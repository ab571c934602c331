#pragma once

#include "calibration/StandardRecovery.h"
#include "kit/AppState.h"
#include "platform/Ui.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The previous calibration is kept whenever a new one replaces it: before
// "PerioCal.ini" or "SialoCal.ini" is written, the file that is there is
// copied into the folder "Calibrations" beside it (in the application folder,
// or in the user's data folder of an installed program), named after the
// paper and the time of the replacement ("PerioCal 2026-12-15 0930.ini"). A
// bad recalibration is undone by copying that file back.

// The folder of the kept calibrations beside the calibration files, ending
// with the separator: the folder of CalibrationFilePath + "Calibrations/".
QString CalibrationCopyFolder(const AppState& state);

// "PerioCal 2026-12-15 0930.ini" or "SialoCal 2026-12-15 0930.ini".
QString CalibrationCopyName(Paper paper, const QDateTime& when);

// Writes the whole file at path, or leaves it as it was and gives the reason.
using CopyWriter = std::function<bool(const QString& path, const QByteArray& bytes, QString* error)>;

// Copies the paper's calibration file (CalibrationFilePath), if there is
// one, into the folder of kept calibrations (made when missing). A
// calibration shipped in the folder of an installed program is never
// replaced, so it needs no copy. A copy of the same name that holds
// other bytes is never replaced: the new copy then takes the next free name
// "PerioCal 2026-12-15 0930 (2).ini", and so on. keptPath receives the path
// of the copy, or stays empty when there was no file to keep. On failure
// error receives the reason and the result is false.
bool KeepPreviousCalibration(const AppState& state, Paper paper, const QDateTime& when, QString* keptPath,
                             QString* error, const CopyWriter& writer = {});

// What became of replacing a calibration file.
enum class CalibrationSave { Saved, NotKept, NotWritten };

// Keeps the previous calibration and then writes the new file from the
// current coefficients and the score entries as typed. When the previous
// file cannot be kept, the new one is not written. path receives the folder
// of the copies (NotKept) or the calibration file (NotWritten), error the
// reason.
CalibrationSave ReplaceCalibrationFile(const AppState& state, Paper paper, const QStringList& scoreTexts,
                                       const QDateTime& when, QString* path, QString* error,
                                       const CopyWriter& writer = {});

// The message when the previous calibration cannot be kept (folder is the
// folder of the copies, reason the system's) and the new one was therefore
// not saved.
platform::Message CalibrationNotKeptMessage(const QString& folder, const QString& reason);

// One kept calibration as the history lists it: its file, and each of its
// standards read back through its own curve, from the coefficients and the
// scores the file holds (the file keeps no more than that).
struct KeptCalibration {
    QString path;
    QString name;          // the file name without ".ini": "PerioCal 2026-12-15 0930"
    bool readable = false; // false: the file cannot be read or used
    CalibrationRecovery recovery;
};

// The kept calibrations of the paper in the folder of copies, the latest
// replacement first.
std::vector<KeptCalibration> KeptCalibrations(const AppState& state, Paper paper);

// "PerioCal 2026-12-15 0930: worst recovery 96.0 % at 0.25 µL, meets the
// rule", "...: 1.25 µL beyond the curve, does not meet the rule" or
// "...: cannot be read".
QString KeptCalibrationLine(const KeptCalibration& kept);
