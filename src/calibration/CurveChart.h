#pragma once

#include "charts/ChartDescription.h"
#include "kit/AppState.h"

#include <QStringList>

#include <array>
#include <optional>

// The chart of the standard curve window: the measured scores of the paper
// type joined by lines at the known volumes from the origin, each point
// marked with a dot, and the fitted curve c over the calibrated range when
// there is one to show. The rows stand one known volume apart from the origin
// at row 0, so the curve's point at volume v stands at v / the first volume.
ChartDescription CurveChartDescription(Paper paper, const QStringList& entries,
                                       const std::optional<std::array<float, 5>>& c = std::nullopt);
