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
const QColor kText(20, 20, 20);

QColor seriesColour(std::size_t k) { return kSeriesColours[k % std::size(kSeriesColours)]; }

QFont pointFont(const QFont& base, double points, bool bold) {
    QFont f = base;
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

double topOfValues(const ChartSpec& spec) {
    double top = spec.threshold > 0 ? spec.threshold + 10 : 0;
    for (const ChartSeries& s : spec.series)
        for (double v : s.values)
            top = std::max(top, v);
    return top > 0 ? top : 10;
}

void clear(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

void showHover(const QString& text, bool on) {
    if (on && !text.isEmpty())
        QToolTip::showText(QCursor::pos(), text);
    else
        QToolTip::hideText();
}

} // namespace

void Draw(QChart* chart, const ChartSpec& spec, const ChartLook& look) {
    clear(chart);
    const QFont base = chart->font();
    const int rows = int(spec.rows.size());

    chart->setBackgroundBrush(look.background);
    chart->setBackgroundRoundness(0);
    chart->setTitle(spec.title);
    chart->setTitleFont(pointFont(base, look.titleSize, true));
    chart->setTitleBrush(kText);
    chart->legend()->setVisible(spec.legend);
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
        QString label = spec.rows.at(r);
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
    categories->setTitleFont(pointFont(base, spec.categoryTitleSize, true));
    categories->setTitleBrush(kText);
    if (spec.groups.isEmpty())
        categories->setTitleText(spec.categoryTitle);
    chart->addAxis(categories, Qt::AlignBottom);

    auto* values = new QValueAxis();
    values->setObjectName(QStringLiteral("Chart_Values"));
    values->setTitleText(spec.valueTitle);
    values->setTitleFont(pointFont(base, spec.valueTitleSize, true));
    values->setTitleBrush(kText);
    values->setLabelsFont(pointFont(base, 10, false));
    values->setLabelsColor(kText);
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setRange(0, topOfValues(spec));
    values->applyNiceNumbers();
    values->setMin(0);
    chart->addAxis(values, Qt::AlignLeft);

    if (!spec.groups.isEmpty() && spec.groupSize > 0) {
        // The quadrant names stand centred under their groups of teeth, with
        // a line between the groups: the layout the spaced title line aims at.
        auto* groups = new QCategoryAxis();
        groups->setObjectName(QStringLiteral("Chart_Groups"));
        groups->setRange(-0.5, rows - 0.5);
        groups->setStartValue(-0.5);
        for (int g = 0; g < spec.groups.size(); ++g)
            groups->append(spec.groups.at(g), -0.5 + double((g + 1) * spec.groupSize));
        groups->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        groups->setLabelsFont(pointFont(base, spec.categoryTitleSize, true));
        groups->setLabelsColor(kText);
        groups->setLineVisible(false);
        groups->setGridLinePen(QPen(QColor(90, 90, 90), 1, Qt::DotLine));
        chart->addAxis(groups, Qt::AlignBottom);
    }

    if (spec.kind == ChartKind::Bar) {
        auto* series = new QBarSeries();
        series->setObjectName(QStringLiteral("Chart_Series"));
        series->setBarWidth(spec.series.size() > 1 ? 0.9 : 0.7);
        for (std::size_t k = 0; k < spec.series.size(); ++k) {
            auto* set = new QBarSet(spec.series[k].name);
            for (double v : spec.series[k].values)
                set->append(v);
            set->setColor(seriesColour(k));
            set->setBorderColor(seriesColour(k).darker(130));
            series->append(set);
        }
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
        if (look.hoverValues)
            QObject::connect(series, &QBarSeries::hovered, series, [spec, series](bool on, int row, QBarSet* set) {
                showHover(HoverText(spec, row, int(series->barSets().indexOf(set))), on);
            });
    } else {
        for (std::size_t k = 0; k < spec.series.size(); ++k) {
            auto* line = new QLineSeries();
            line->setObjectName(QStringLiteral("Chart_Series"));
            line->setName(spec.series[k].name);
            for (std::size_t r = 0; r < spec.series[k].values.size(); ++r)
                line->append(double(r), spec.series[k].values[r]);
            line->setPen(QPen(seriesColour(k), 2));
            line->setPointsVisible(true);
            chart->addSeries(line);
            line->attachAxis(categories);
            line->attachAxis(values);
            if (look.hoverValues)
                QObject::connect(line, &QLineSeries::hovered, line, [spec, k](const QPointF& point, bool on) {
                    showHover(HoverText(spec, int(std::lround(point.x())), int(k)), on);
                });
        }
    }

    if (spec.threshold > 0) {
        auto* threshold = new QLineSeries();
        threshold->setObjectName(QStringLiteral("Chart_Threshold"));
        threshold->append(-0.5, spec.threshold);
        threshold->append(rows - 0.5, spec.threshold);
        threshold->setPen(QPen(kThresholdColour, 1.5, Qt::DashLine));
        chart->addSeries(threshold);
        threshold->attachAxis(categories);
        threshold->attachAxis(values);
        for (QLegendMarker* marker : chart->legend()->markers(threshold))
            marker->setVisible(false);
    }
}

void Paint(QPainter& painter, const QRectF& area, const ChartSpec& spec, const ChartLook& look) {
    if (area.isEmpty() || !painter.device())
        return;
    // The chart is laid out in screen units (fonts in points as the screen
    // sees them) over the page's size in inches, then drawn onto the page
    // scaled to the device's resolution; the painter keeps it vector.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInch() : 96.0;
    const double deviceDpi = painter.device()->logicalDpiX();
    const double scale = deviceDpi / screenDpi;

    QGraphicsScene scene;
    auto* chart = new QChart();
    scene.addItem(chart);
    ChartLook paper = look;
    paper.hoverValues = false;
    Draw(chart, spec, paper);
    const QRectF sceneArea(QPointF(0, 0), area.size() / scale);
    chart->setGeometry(sceneArea);
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();
    scene.setSceneRect(sceneArea);
    painter.fillRect(area, look.background);
    scene.render(&painter, area, sceneArea, Qt::KeepAspectRatio);
}

bool PrintAcross(const QSizeF& chartSize) { return chartSize.width() >= chartSize.height(); }

} // namespace ChartRenderer
