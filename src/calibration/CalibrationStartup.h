#pragma once

struct AppState;

// Reads both calibration files and builds both lookup tables, in the order the
// main window's load needs: perio file, sialo file, perio table, sialo table.
void LoadCalibrations(AppState& state);
