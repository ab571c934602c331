#pragma once

#include "charts/ChartSpec.h"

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

// The one way the program draws a chart: a ChartSpec becomes a Qt chart on
// screen, or is painted on a printed page.
//
// The objects of a drawn chart are named for tests: the category axis
// "Chart_Rows", the value axis "Chart_Values", the quadrant captions
// "Chart_Groups", the series "Chart_Series" (a bar series holds one set per
// spec series) and the threshold line "Chart_Threshold".
namespace ChartRenderer {

// Makes chart show spec, replacing whatever it showed.
void Draw(QChart* chart, const ChartSpec& spec, const ChartLook& look);

// Paints spec over area of a page at the painter's resolution: lines and text
// stay sharp whatever the printer. Fonts keep their point sizes on paper.
void Paint(QPainter& painter, const QRectF& area, const ChartSpec& spec, const ChartLook& look);

// Whether a chart of this size is better printed across the page
// (landscape) than down it.
bool PrintAcross(const QSizeF& chartSize);

} // namespace ChartRenderer
