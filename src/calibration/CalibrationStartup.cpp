#include "calibration/CalibrationStartup.h"

#include "app/AppState.h"

void LoadCalibrations(AppState&) {}
