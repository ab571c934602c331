#pragma once

#include "app/AppState.h"

#include <QStringList>

namespace PatientSummary {

// What the main window shows, read-only, about the open patient: who it is,
// the perio and sialo visits with the last visit's date, and whether there
// are unsaved changes. Empty when no patient is open.
QStringList Lines(const AppState& state);

} // namespace PatientSummary
