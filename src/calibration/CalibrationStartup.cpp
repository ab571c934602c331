/*
 * Reads both papers' files before building either table, because each table is filled from the
 * coefficients just read.
 */
#include "calibration/CalibrationStartup.h"

#include "app/AppState.h"
#include "calibration/CalibrationFile.h"

void LoadCalibrations(AppState& state) {
    ReadCalibrationFile(state, Paper::Perio);
    ReadCalibrationFile(state, Paper::Sialo);
    BuildLookupTable(state, Paper::Perio);
    BuildLookupTable(state, Paper::Sialo);
}
