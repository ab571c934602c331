/*
 * Loads both papers' calibrations; each file read precedes its table build, which needs the flag
 * it sets.
 */
#include "calibration/CalibrationStartup.h"

#include "calibration/CalibrationFile.h"
#include "kit/AppState.h"

void LoadCalibrations(AppState& state) {
    ReadCalibrationFile(state, Paper::Perio);
    ReadCalibrationFile(state, Paper::Sialo);
    BuildLookupTable(state, Paper::Perio);
    BuildLookupTable(state, Paper::Sialo);
}
