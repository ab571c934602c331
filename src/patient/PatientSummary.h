#pragma once

#include "kit/AppState.h"

#include <QStringList>

namespace PatientSummary {

// What the main window shows, read-only, about the open patient: who it is,
// the perio and sialo visits with the last visit's date, and whether there
// are unsaved changes. Empty when no patient is open.
QStringList Lines(const AppState& state);

// The open patient's name: first and last name, or the file's title when
// the record has neither.
QString Name(const AppState& state);

// The line that names the patient on a printed chart or notes page, so a
// page can never be taken for another patient's: "Patient: Ann Lee, patient
// number 12345" (without the number when there is none); empty when no
// patient is open.
QString PrintedLine(const AppState& state);
// A printed title with the patient line before it: "Patient: Ann Lee,
// patient number 12345 - Visit 1 of 2 - 3/4/26".
QString PrintedTitle(const AppState& state, const QString& title);

} // namespace PatientSummary
