#include "charts/qt/ChartRenderer.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QScreen>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ChartRenderer {

namespace {

// Our colours: one per site of the actual chart, the first for a chart of
// one series.
const QColor kSeriesColours[] = {QColor(31, 78, 160),  QColor(0, 140, 130), QColor(230, 160, 0),
                                 QColor(150, 60, 150), QColor(120, 170, 40), QColor(200, 60, 40)};
const QColor kThresholdColour(140, 0, 0);
const QColor kCurveColour(0, 150, 90);
const QColor kMarkColour(64, 64, 64);
const QColor kText(20, 20, 20);

// Wraps round when there are more series than colours: with six colours, series 6 takes colour 0
// again.
QColor seriesColour(std::size_t k) { return kSeriesColours[k % std::size(kSeriesColours)]; }

QFont pointFont(const QFont& base, double points, bool bold) {
    QFont f = base;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Picks the upper end of the value axis before rounding: the largest of valueTop, threshold plus
// 10, the values and the marks. With a threshold of 40 and values up to 35 it is 50, which leaves
// room above the line; a value of 63 raises it to 63. Curve points are left out because Draw
// widens the range for them later. When nothing is above zero the answer is 10, so the axis never
// has an empty range.
double topOfValues(const ChartDescription& desc) {
    double top = std::max(desc.valueTop, desc.threshold > 0 ? desc.threshold + 10 : 0);
    for (const ChartSeries& s : desc.series)
        for (double v : s.values)
            top = std::max(top, v);
    for (const QPointF& mark : desc.marks)
        top = std::max(top, mark.y());
    return top > 0 ? top : 10;
}

// Series go first, and removeAllSeries deletes them. removeAxis instead hands ownership back to
// the caller, so each axis must be deleted here or every redraw would leak it. The loop runs over
// the list axes() returned, which removal does not disturb.
void clear(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// The value under the pointer is the chart's own tooltip while the pointer
// rests there: the scene answers the view's tooltip event with the tooltip
// of the item under the pointer, and without one it would hide the text
// again as soon as the pointer came to rest.
void showHover(QChart* chart, const QString& text, bool on) {
    // An empty text counts as leaving the point, so no blank tooltip appears.
    const bool show = on && !text.isEmpty();
    if (chart)
        chart->setToolTip(show ? text : QString());
    if (show)
        QToolTip::showText(QCursor::pos(), text);
    else
        QToolTip::hideText();
}

} // namespace

void Draw(QChart* chart, const ChartDescription& desc, const ChartLook& look) {
    clear(chart);
    chart->setToolTip(QString());
    const QFont base = chart->font();
    const int rows = int(desc.rows.size());

    chart->setBackgroundBrush(look.background);
    chart->setBackgroundRoundness(0);
    chart->setTitle(desc.title);
    chart->setTitleFont(pointFont(base, look.titleSize, true));
    chart->setTitleBrush(kText);
    chart->legend()->setVisible(desc.legend);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(pointFont(base, 10, false));
    chart->legend()->setLabelColor(kText);

    auto* categories = new QBarCategoryAxis();
    categories->setObjectName(QStringLiteral("Chart_Rows"));
    // Row labels may repeat (1..8 in each quadrant) or be empty, and a
    // category axis takes only distinct texts that are not empty: such a
    // label is made distinct with zero-width spaces, which do not show.
    QStringList labels;
    for (int r = 0; r < rows; ++r) {
        QString label = desc.rows.at(r);
        if (label.isEmpty())
            label = QChar(0x200B);
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
    }
    categories->append(labels);
    categories->setLabelsFont(pointFont(base, 10, false));
    categories->setLabelsColor(kText);
    categories->setGridLineVisible(false);
    categories->setTitleFont(pointFont(base, desc.categoryTitleSize, true));
    categories->setTitleBrush(kText);
    if (desc.groups.isEmpty())
        categories->setTitleText(desc.categoryTitle);
    chart->addAxis(categories, Qt::AlignBottom);

    auto* values = new QValueAxis();
    values->setObjectName(QStringLiteral("Chart_Values"));
    values->setTitleText(desc.valueTitle);
    values->setTitleFont(pointFont(base, desc.valueTitleSize, true));
    values->setTitleBrush(kText);
    values->setLabelsFont(pointFont(base, 10, false));
    values->setLabelsColor(kText);
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setRange(0, topOfValues(desc));
    values->applyNiceNumbers();
    values->setMin(0);
    chart->addAxis(values, Qt::AlignLeft);

    if (!desc.groups.isEmpty() && desc.groupSize > 0) {
        // The quadrant names stand centred under their groups of teeth, with
        // a line between the groups: the layout the spaced title line aims at.
        auto* groups = new QCategoryAxis();
        groups->setObjectName(QStringLiteral("Chart_Groups"));
        groups->setRange(-0.5, rows - 0.5);
        groups->setStartValue(-0.5);
        for (int g = 0; g < desc.groups.size(); ++g)
            groups->append(desc.groups.at(g), -0.5 + double((g + 1) * desc.groupSize));
        groups->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        groups->setLabelsFont(pointFont(base, desc.categoryTitleSize, true));
        groups->setLabelsColor(kText);
        groups->setLineVisible(false);
        groups->setGridLinePen(QPen(QColor(90, 90, 90), 1, Qt::DotLine));
        chart->addAxis(groups, Qt::AlignBottom);
    }

    if (desc.kind == ChartKind::Bar) {
        auto* series = new QBarSeries();
        series->setObjectName(QStringLiteral("Chart_Series"));
        series->setBarWidth(desc.series.size() > 1 ? 0.9 : 0.7);
        for (std::size_t k = 0; k < desc.series.size(); ++k) {
            auto* set = new QBarSet(desc.series[k].name);
            for (double v : desc.series[k].values)
                set->append(v);
            set->setColor(seriesColour(k));
            set->setBorderColor(seriesColour(k).darker(130));
            series->append(set);
        }
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
        if (look.hoverValues)
            QObject::connect(series, &QBarSeries::hovered, series, [desc, series](bool on, int row, QBarSet* set) {
                showHover(series->chart(), HoverText(desc, row, int(series->barSets().indexOf(set))), on);
            });
    } else {
        for (std::size_t k = 0; k < desc.series.size(); ++k) {
            // One line for each run of rows with a value: a row without one
            // is a gap, and a lone value is a point of its own.
            const ChartSeries& source = desc.series[k];
            bool first = true;
            for (const std::vector<std::size_t>& run : LineRuns(source)) {
                auto* line = new QLineSeries();
                line->setObjectName(QStringLiteral("Chart_Series"));
                line->setName(source.name);
                for (const std::size_t r : run)
                    line->append(double(r), source.values[r]);
                line->setPen(QPen(seriesColour(k), 2));
                line->setPointsVisible(true);
                chart->addSeries(line);
                line->attachAxis(categories);
                line->attachAxis(values);
                // The legend names a desc series once.
                if (!first)
                    for (QLegendMarker* marker : chart->legend()->markers(line))
                        marker->setVisible(false);
                first = false;
                if (look.hoverValues)
                    QObject::connect(line, &QLineSeries::hovered, line,
                                     [desc, k, line](const QPointF& point, bool on) {
                                         showHover(line->chart(),
                                                   HoverText(desc, int(std::lround(point.x())), int(k)), on);
                                     });
            }
        }
    }

    if (desc.threshold > 0) {
        auto* threshold = new QLineSeries();
        threshold->setObjectName(QStringLiteral("Chart_Threshold"));
        threshold->append(-0.5, desc.threshold);
        threshold->append(rows - 0.5, desc.threshold);
        threshold->setPen(QPen(kThresholdColour, 1.5, Qt::DashLine));
        chart->addSeries(threshold);
        threshold->attachAxis(categories);
        threshold->attachAxis(values);
        for (QLegendMarker* marker : chart->legend()->markers(threshold))
            marker->setVisible(false);
    }

    if (!desc.curve.empty()) {
        auto* curve = new QLineSeries();
        curve->setObjectName(QStringLiteral("Curve_Fit"));
        for (const QPointF& point : desc.curve)
            curve->append(point);
        curve->setPen(QPen(kCurveColour, 2.5));
        chart->addSeries(curve);
        curve->attachAxis(categories);
        curve->attachAxis(values);
        for (QLegendMarker* marker : chart->legend()->markers(curve))
            marker->setVisible(false);
        if (const auto range = ValueRangeTakingIn(desc.curve, values->min(), values->max())) {
            values->setRange(range->low, range->high);
            values->setTickType(QValueAxis::TicksDynamic);
            values->setTickAnchor(0);
            values->setTickInterval(range->tickInterval);
        }
    }

    if (!desc.marks.empty()) {
        auto* marks = new QScatterSeries();
        marks->setObjectName(QStringLiteral("Curve_Points"));
        marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        marks->setMarkerSize(9);
        marks->setColor(kMarkColour);
        marks->setBorderColor(kMarkColour);
        for (const QPointF& point : desc.marks)
            marks->append(point);
        chart->addSeries(marks);
        marks->attachAxis(categories);
        marks->attachAxis(values);
        for (QLegendMarker* marker : chart->legend()->markers(marks))
            marker->setVisible(false);
    }
}

void Paint(QPainter& painter, const QRectF& area, const ChartDescription& desc, const ChartLook& look) {
    // Without a device there is no resolution to scale by, and an empty area has nothing to lay
    // out.
    if (area.isEmpty() || !painter.device())
        return;
    // The chart is laid out in screen units (fonts in points as the screen
    // sees them) over the page's size in inches, then drawn onto the page
    // scaled to the device's resolution; the painter keeps it vector.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInch() : 96.0;
    const double deviceDpi = painter.device()->logicalDpiX();
    // At 600 dpi against a 96 dpi screen the scale is 6.25, so a page area of 4500 by 3000 dots is
    // laid out as a scene of 720 by 480.
    const double scale = deviceDpi / screenDpi;

    QGraphicsScene scene;
    auto* chart = new QChart();
    // The scene takes ownership, so the chart is deleted with it when the function returns.
    scene.addItem(chart);
    ChartLook paper = look;
    paper.hoverValues = false;
    Draw(chart, desc, paper);
    const QRectF sceneArea(QPointF(0, 0), area.size() / scale);
    chart->setGeometry(sceneArea);
    // Layout normally waits for the event loop, which does not run before the render below;
    // activating it now puts axes, title and plot in place first.
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();
    scene.setSceneRect(sceneArea);
    painter.fillRect(area, look.background);
    // sceneArea has the proportions of area, so keeping the aspect ratio leaves no margin.
    scene.render(&painter, area, sceneArea, Qt::KeepAspectRatio);
}

// A square chart counts as across.
bool PrintAcross(const QSizeF& chartSize) { return chartSize.width() >= chartSize.height(); }

} // namespace ChartRenderer
