#pragma once

#include "kit/AppState.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// The charts of the chart window (and of the standard curve window) as plain
// data: what is drawn, with which labels and titles. One renderer turns a
// ChartDescription into a chart on screen and on paper.

enum class ChartKind { Bar, Line };

struct ChartSeries {
    QString name;               // legend text; empty for a chart with one series
    std::vector<double> values; // one value per row
    // Rows without a reading (their value is 0): a line leaves a gap there
    // instead of coming down to 0, which would read as a measured zero.
    // Empty when every row has a value.
    std::vector<bool> missing = {};

    bool hasValue(std::size_t row) const { return row >= missing.size() || !missing[row]; }
};

struct ChartDescription {
    ChartKind kind = ChartKind::Bar;
    QStringList rows; // row labels along the category axis
    std::vector<ChartSeries> series;
    bool legend = false;
    QString title;
    QString categoryTitle;
    double categoryTitleSize = 12;
    QString valueTitle;
    double valueTitleSize = 16;

    // Captions that stand under consecutive groups of rows (the four
    // quadrants under the 32 teeth): groupSize rows each. Empty when the
    // rows are not grouped.
    QStringList groups;
    int groupSize = 0;

    // What each row stands for, in words ("Tooth QII 3", "Visit 4"), for the
    // value shown when the pointer rests on a bar or point.
    QStringList rowNames;

    // A value drawn as a thin dashed line across the chart; 0 for none.
    double threshold = 0;

    // The value axis reaches at least this high, so that stepping through
    // the visits, teeth or sites of one chart keeps the bars comparable; 0
    // lets the values decide.
    double valueTop = 0;

    // A smooth line drawn over the rows, such as a fitted curve: its points
    // in order, each at a position along the rows (row r stands at r, so a
    // point may fall between two rows) with its value. Empty for none. The
    // value axis takes the line in where it leaves the values' range (see
    // ValueRangeTakingIn).
    std::vector<QPointF> curve;

    // Points marked with a dot on top of the lines, each at a row position
    // with its value (the measured points under a fitted curve).
    std::vector<QPointF> marks;
};

// The rows of a series that a line joins, run by run: the rows with a value,
// split where a row has none. A run of one row is a lone point.
std::vector<std::vector<std::size_t>> LineRuns(const ChartSeries& series);

// The range of a value axis and the step between its ticks, counted from 0.
struct ValueRange {
    double low = 0;
    double high = 0;
    double tickInterval = 0;
};

// The value axis range that takes in a curve leaving the range low..high the
// values gave the axis by more than half a unit: 0, the old range and the
// curve, widened to whole steps (counted from 0) of the smallest round size
// (1, 2, 5, 10, 20, 25, 50, ... 1000) that spans it in at most eight steps,
// with a tick at each step. std::nullopt when the curve stays within, and the
// axis keeps its range.
std::optional<ValueRange> ValueRangeTakingIn(const std::vector<QPointF>& curve, double low, double high);

// The chart the window shows: "S1" average, "S2" actual, "S3" perio
// progress, "S4" sialo, "S5" sialo progress; None before one is chosen.
enum class ChartType { None, Average, Actual, PerioProgress, Sialo, SialoProgress };

// "S1".."S5", or "" for None.
QString ChartTypeCode(ChartType type);

// What a printed chart is called in the name of its PDF file: "Average
// Chart", "Actual Chart", "Perio Progress Chart", "Sialo Chart", "Sialo
// Progress Chart"; "Chart" for None.
QString ChartFileTitle(ChartType type);

// Where each chart of the window stands: the visit or tooth or site it shows.
// All start at 1 when the window loads, and each chart keeps its own.
struct ChartPositions {
    std::uint8_t Perio_Visit = 1;  // average chart
    std::uint8_t Perio_VisitA = 1; // actual chart
    std::uint8_t Perio_Site = 1;   // tooth 1..32 of the perio progress chart
    std::uint8_t Sialo_Visit = 1;  // sialo chart
    std::uint8_t Sialo_Site = 1;   // site 1..18 of the sialo progress chart
};

// The category axis title of the tooth charts: the four quadrant names spaced
// to stand under the four groups of eight teeth.
QString QuadrantLine();

// The value the charts plot for site 1..6 of a tooth at a visit: its whole
// score counted 0..255 (ByteScore, as the tooth average counts it); 0 for
// no reading.
double PerioChartScore(const AppState& state, int tooth, int site, int visit);
// The value plotted for sialo site 1..18 at a visit: its whole score, with no
// bound; 0 for no reading.
double SialoChartScore(const AppState& state, int site, int visit);

// The chart the window shows when it opens: one empty row, one series, no
// legend, no titles.
ChartDescription EmptyChart();

// The five charts, from the open patient. The progress charts mark the
// visits without a reading as missing.
ChartDescription AverageChart(const AppState& state, int visit);
ChartDescription ActualChart(const AppState& state, int visit);
ChartDescription PerioProgressChart(const AppState& state, int tooth);
ChartDescription SialoChart(const AppState& state, int visit);
ChartDescription SialoProgressChart(const AppState& state, int site);

// The top of the value axis for every position of a chart type: the larger
// of the highest score (200) and the patient's highest value in any of the
// type's charts; 0 for None.
double ChartValueTop(const AppState& state, ChartType type);

// The chart of a type at the positions given, its value axis reaching
// ChartValueTop; the empty chart for None.
ChartDescription BuildChart(const AppState& state, ChartType type, const ChartPositions& positions);

// Steps the position field of the chart type by one arrow click (value 0
// back, any other value forward), within 1..its range: the visit count for
// the visit charts, 32 teeth, 18 sites. Nothing happens for None.
void StepChart(const AppState& state, ChartType type, ChartPositions& positions, int arrowValue);

// What the pointer rests on, in words: "Tooth QII 3, Lingual: 57".
QString HoverText(const ChartDescription& desc, int row, int series);
