#pragma once

#include "kit/AppState.h"
#include "platform/Printer.h"

// The printed conversion tables (scores as µL and µm), each from its setup
// to its report end. They return false when the printer reported a failure.
namespace reports {

// Every site of every tooth: four pages of visits 1 to 13, then, for a
// patient with 14 visits or more, four pages of visits 14 to 25.
bool PrintActualConversions(platform::Printer& printer, const AppState& state);
// One average per tooth: a page for each block of nine visits the patient
// needs (1-9, 10-18, 19-25).
bool PrintAverageConversions(platform::Printer& printer, const AppState& state);
// The 18 sialo sites: a page for each block of nine visits.
bool PrintSialoConversions(platform::Printer& printer, const AppState& state);

// The number of nine-visit pages for a visit count.
int NineVisitPages(int visitCount);

} // namespace reports
