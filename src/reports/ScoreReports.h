#pragma once

#include "kit/AppState.h"
#include "platform/Printer.h"

#include <QString>

// The printed score tables, each from its setup to its report end. They
// return false when the printer reported a failure.
namespace reports {

// The actual perio scores: four pages, one per quadrant, visits 1 to 25.
bool PrintActualScores(platform::Printer& printer, const AppState& state);
// The average perio score of every tooth: one page, 17 or 25 visits.
bool PrintAverageScores(platform::Printer& printer, const AppState& state);
// The sialo scores of the 18 sites: one page, 17 or 25 visits.
bool PrintSialoScores(platform::Printer& printer, const AppState& state);

// The data font and the number of visit columns of the one-page tables for
// a patient's visit count.
double OnePageDataFont(int visitCount);
int OnePageVisitColumns(int visitCount);
// The data font of the actual score table.
double ActualDataFont(int visitCount);

} // namespace reports
