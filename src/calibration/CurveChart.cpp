/*
 * Describes a line chart of the measured scores, with a mark on each point and the fitted curve
 * when coefficients are given. Horizontal positions are row numbers rather than volumes, so the
 * curve's volumes are rescaled to line up with the rows.
 */
#include "calibration/CurveChart.h"

#include "calibration/CalibrationTexts.h"
#include "calibration/CurveQuality.h"

ChartDescription CurveChartDescription(Paper paper, const QStringList& entries,
                                       const std::optional<std::array<float, 5>>& c) {
    const CurveChartRows rows = CurveChart(paper, entries);
    ChartDescription desc;
    desc.kind = ChartKind::Line;
    desc.rows = rows.labels;
    for (const QString& label : rows.labels)
        desc.rowNames << label + QStringLiteral(" microliters");
    desc.series.push_back({QString(), rows.values});
    desc.title = QStringLiteral("Standard Calibration Curve");
    desc.categoryTitle = QStringLiteral("microliters");
    desc.categoryTitleSize = 10;
    desc.valueTitle = QStringLiteral("Quorvatex Score");
    desc.valueTitleSize = 10;

    for (std::size_t r = 0; r < rows.values.size(); ++r)
        desc.marks.emplace_back(double(r), rows.values[r]);
    if (c) {
        // The first volume equals the row spacing, so dividing by it gives the row: sialo's 3.0 /
        // 0.5 = 6, its last.
        const double step = CalibrationVolumes(paper).front();
        for (const QPointF& point : StandardCurvePoints(paper, *c))
            desc.curve.emplace_back(point.x() / step, point.y());
    }
    return desc;
}
