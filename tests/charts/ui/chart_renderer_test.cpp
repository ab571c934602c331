/*
 * Draws chart descriptions into bare QChart objects with ChartRenderer::Draw and reads the result
 * back from the chart itself: its series, axes and legend markers. Series are looked up by object
 * name, so the names the renderer gives them are part of what is tested. Where a curve may move
 * the value axis, the range is compared with that of a second chart drawn without one. Drawing
 * again into the same chart shows that a redraw replaces what was there.
 */
#include "charts/ChartDescription.h"
#include "charts/qt/ChartRenderer.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A line chart of five rows with a curve and the points marked.
ChartDescription curveChart(std::vector<QPointF> curve) {
    ChartDescription desc;
    desc.kind = ChartKind::Line;
    desc.rows = QStringList{"0", "1", "2", "3", "4"};
    desc.series.push_back({QString(), {0, 40, 90, 130, 150}});
    // Marks sit at the row's index and value, (0, 0), (1, 40) up to (4, 150), so they coincide
    // with the points of the line; the first test compares the two lists.
    for (std::size_t r = 0; r < desc.series[0].values.size(); ++r)
        desc.marks.emplace_back(double(r), desc.series[0].values[r]);
    desc.curve = std::move(curve);
    return desc;
}

// Null stands both for a missing series and for one of another class than T, since qobject_cast
// refuses the wrong type.
template <class T> T* named(QChart& chart, const char* name) {
    for (QAbstractSeries* s : chart.series())
        if (s->objectName() == QLatin1String(name))
            return qobject_cast<T*>(s);
    return nullptr;
}

// value(0) yields null on an empty list and qobject_cast passes it on, so a chart without a
// vertical axis gives null.
QValueAxis* valueAxis(QChart& chart) {
    return qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
}

QStringList seriesNames(QChart& chart) {
    QStringList names;
    for (QAbstractSeries* s : chart.series())
        names << s->objectName();
    return names;
}

} // namespace

TEST(ChartRendererCurve, DrawsTheCurveAndTheMarkedPointsOverTheLines) {
    const std::vector<QPointF> curve{{0, 0}, {0.5, -16.5}, {1.5, 60}, {2.5, 112.25}, {4, 160}};
    const ChartDescription desc = curveChart(curve);
    auto chart = std::make_unique<QChart>();
    ChartRenderer::Draw(chart.get(), desc, ChartLook{});

    EXPECT_EQ(seriesNames(*chart), (QStringList{"Chart_Series", "Curve_Fit", "Curve_Points"}));
    auto* fit = named<QLineSeries>(*chart, "Curve_Fit");
    auto* marks = named<QScatterSeries>(*chart, "Curve_Points");
    ASSERT_NE(fit, nullptr);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(fit->points(), QList<QPointF>(curve.begin(), curve.end()));
    EXPECT_EQ(marks->points(), QList<QPointF>(desc.marks.begin(), desc.marks.end()));
    EXPECT_EQ(marks->points(), named<QLineSeries>(*chart, "Chart_Series")->points());
    EXPECT_EQ(marks->markerShape(), QScatterSeries::MarkerShapeCircle);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(fit), static_cast<QAbstractSeries*>(marks)})
        EXPECT_EQ(s->attachedAxes().size(), 2) << s->objectName().toStdString();

    // The curve dips below 0: the value axis reaches down from the range the
    // values give it to take it in, in round steps from 0.
    auto plain = std::make_unique<QChart>();
    ChartRenderer::Draw(plain.get(), curveChart({}), ChartLook{});
    EXPECT_EQ(valueAxis(*plain)->min(), 0);
    QValueAxis* values = valueAxis(*chart);
    ASSERT_NE(values, nullptr);
    // The curve's lowest point is -16.5, so a range starting at 0 has to grow downwards; the round
    // step that takes it in ends at -25.
    const auto expected = ValueRangeTakingIn(curve, 0, valueAxis(*plain)->max());
    ASSERT_TRUE(expected);
    EXPECT_EQ(values->min(), expected->low);
    EXPECT_EQ(values->min(), -25);
    EXPECT_EQ(values->max(), expected->high);
    EXPECT_EQ(values->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(values->tickInterval(), expected->tickInterval);
    EXPECT_EQ(values->tickAnchor(), 0);
}

TEST(ChartRendererCurve, ACurveWithinTheValuesLeavesTheAxisAsTheValuesSetIt) {
    auto plain = std::make_unique<QChart>();
    ChartDescription without = curveChart({});
    without.marks.clear();
    ChartRenderer::Draw(plain.get(), without, ChartLook{});
    EXPECT_EQ(seriesNames(*plain), QStringList{"Chart_Series"});

    auto chart = std::make_unique<QChart>();
    // The curve's top, 150.4, is just above the highest value, 150, but still inside the axis
    // range, so the fixed ticks stay.
    ChartRenderer::Draw(chart.get(), curveChart({{0, 0}, {2, 95}, {4, 150.4}}), ChartLook{});
    EXPECT_EQ(valueAxis(*chart)->min(), valueAxis(*plain)->min());
    EXPECT_EQ(valueAxis(*chart)->max(), valueAxis(*plain)->max());
    EXPECT_EQ(valueAxis(*chart)->tickType(), QValueAxis::TicksFixed);

    // Drawn again without them, the curve and the marks are gone.
    ChartRenderer::Draw(chart.get(), without, ChartLook{});
    EXPECT_EQ(seriesNames(*chart), QStringList{"Chart_Series"});
    EXPECT_EQ(valueAxis(*chart)->tickType(), QValueAxis::TicksFixed);
}

TEST(ChartRendererCurve, MarkedPointsAboveTheSeriesRaiseTheValueAxis) {
    ChartDescription desc = curveChart({});
    // This mark lies between two rows and far above the top value of 150. With no curve in the
    // description, the marks alone have to raise the axis.
    desc.marks.emplace_back(2.5, 480);
    auto chart = std::make_unique<QChart>();
    ChartRenderer::Draw(chart.get(), desc, ChartLook{});
    EXPECT_GE(valueAxis(*chart)->max(), 480);
}

TEST(ChartRendererLines, AVisitWithoutAReadingIsAGapNotAZero) {
    ChartDescription desc;
    desc.kind = ChartKind::Line;
    desc.rows = QStringList{"1", "2", "3", "4", "5", "6"};
    // The flags mark the rows without a reading, here 3, 5 and 6; the zeros at those places are
    // fillers and must not be drawn.
    desc.series.push_back({QString(), {40, 55, 0, 60, 0, 0}, {false, false, true, false, true, true}});
    desc.legend = true;
    desc.series[0].name = QStringLiteral("Averages");
    QGraphicsScene scene; // owns the chart; its legend markers show in it
    auto* chart = new QChart();
    scene.addItem(chart);
    ChartRenderer::Draw(chart, desc, ChartLook{});
    chart->resize(400, 300);
    chart->layout()->activate();

    // Visits 1-2 joined, visit 4 a point of its own, nothing at 3, 5 and 6.
    std::vector<QList<QPointF>> lines;
    for (QAbstractSeries* s : chart->series())
        if (s->objectName() == QStringLiteral("Chart_Series")) {
            auto* line = qobject_cast<QLineSeries*>(s);
            ASSERT_NE(line, nullptr);
            // A line of a single point has no segment to draw, so visit 4 would be invisible
            // without its point marker.
            EXPECT_TRUE(line->pointsVisible());
            EXPECT_EQ(line->attachedAxes().size(), 2);
            lines.push_back(line->points());
        }
    ASSERT_EQ(lines.size(), 2u);
    // The x values are row indexes from 0, so visit 4 stands at x 3 and the gap before it keeps
    // its width.
    EXPECT_EQ(lines[0], (QList<QPointF>{{0, 40}, {1, 55}}));
    EXPECT_EQ(lines[1], (QList<QPointF>{{3, 60}}));
    // The legend names the series once.
    int shown = 0;
    for (QLegendMarker* marker : chart->legend()->markers())
        shown += marker->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1) << chart->legend()->markers().size() << " markers";
}
