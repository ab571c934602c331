#pragma once

#include "charts/ChartDescription.h"

#include <QColor>
#include <QRectF>

class QChart;
class QPainter;

// How a chart looks beyond its data: the background and the title size.
struct ChartLook {
    QColor background = Qt::white;
    double titleSize = 14;
    bool hoverValues = true; // pointing at a bar or point shows its value
};

// The one way the program draws a chart: a ChartDescription becomes a Qt chart on
// screen, or is painted on a printed page.
//
// The objects of a drawn chart are named for tests: the category axis
// "Chart_Rows", the value axis "Chart_Values", the quadrant captions
// "Chart_Groups", the series "Chart_Series" (a bar series holds one set per
// desc series; a line chart has a line series for each run of rows with a
// value, see LineRuns), the threshold line "Chart_Threshold", the smooth curve
// "Curve_Fit" and the marked points "Curve_Points".
namespace ChartRenderer {

// Makes chart show desc, replacing whatever it showed.
void Draw(QChart* chart, const ChartDescription& desc, const ChartLook& look);

// Paints desc over area of a page at the painter's resolution: lines and text
// stay sharp whatever the printer. Fonts keep their point sizes on paper.
void Paint(QPainter& painter, const QRectF& area, const ChartDescription& desc, const ChartLook& look);

// Whether a chart of this size is better printed across the page
// (landscape) than down it.
bool PrintAcross(const QSizeF& chartSize);

} // namespace ChartRenderer
