/*
 * Turns the patient's perio and sialo readings into ChartDescription data that a renderer can draw
 * without knowing about patients. BuildChart passes the type and positions to chartAt, which calls
 * one of the five chart builders, and then sets the axis height from ChartValueTop. That height
 * comes from building the type's chart at each position in reach, so it stays the same while
 * StepChart moves through them. Nothing is kept between calls: the caller owns the positions and
 * passes them in again. HoverText, LineRuns and ValueRangeTakingIn work on finished chart data,
 * not on the patient.
 */
#include "charts/ChartDescription.h"

#include "base/TextNumber.h"
#include "entry/SampleEntry.h"
#include "patient/Readings.h"

#include <cmath>

namespace {

QStringList quadrantLabels() {
    QStringList labels;
    for (int q = 1; q <= 4; ++q)
        labels << QuadrantLabel(q);
    return labels;
}

QString number(int n) { return QString::number(n); }

// The row labels 1..8 under each quadrant and the names of the 32 teeth.
void toothRows(ChartDescription& desc) {
    for (int t = 1; t <= ToothCount; ++t) {
        desc.rows << number(ToothPosition(t));
        desc.rowNames << QStringLiteral("Tooth ") + LabelToothName(t);
    }
    // The renderer writes categoryTitle only when groups is empty, so for these charts it shows
    // the captions set below instead.
    desc.categoryTitle = QuadrantLine();
    desc.categoryTitleSize = 12;
    desc.groups = quadrantLabels();
    // The renderer ends caption g at -0.5 + (g + 1) * groupSize, so with eight teeth the first
    // group ends at 7.5, between rows 7 and 8. The labels and the group size must therefore cover
    // the rows exactly.
    desc.groupSize = TeethPerQuadrant;
}

// Rows 1..count labelled with their number and named name(number): "Visit 4"
// or "Site 7".
void numberedRows(ChartDescription& desc, int count, QString (*name)(int)) {
    for (int r = 1; r <= count; ++r) {
        desc.rows << number(r);
        desc.rowNames << name(r);
    }
}

QString visitName(int visit) { return QStringLiteral("Visit ") + number(visit); }

QString visitTitle(int visit, int count, const DateText& date) {
    return VisitOfText(visit, count) + QStringLiteral(" - ") + date.text();
}

// The builders index the date and reading arrays with the visit directly, so it has to be in range
// first. With a visit count of 0 the window can hand over position 0, which becomes visit 1 here.
int clampVisit(int visit) { return std::clamp(visit, 1, MaxVisits); }

} // namespace

QString ChartTypeCode(ChartType type) {
    switch (type) {
    case ChartType::Average:
        return QStringLiteral("S1");
    case ChartType::Actual:
        return QStringLiteral("S2");
    case ChartType::PerioProgress:
        return QStringLiteral("S3");
    case ChartType::Sialo:
        return QStringLiteral("S4");
    case ChartType::SialoProgress:
        return QStringLiteral("S5");
    case ChartType::None:
        // There is no default case, so a compiler can warn when a new ChartType is not handled;
        // None leaves the switch and gets the empty string.
        break;
    }
    return {};
}

QString ChartFileTitle(ChartType type) {
    switch (type) {
    case ChartType::Average:
        return QStringLiteral("Average Chart");
    case ChartType::Actual:
        return QStringLiteral("Actual Chart");
    case ChartType::PerioProgress:
        return QStringLiteral("Perio Progress Chart");
    case ChartType::Sialo:
        return QStringLiteral("Sialo Chart");
    case ChartType::SialoProgress:
        return QStringLiteral("Sialo Progress Chart");
    case ChartType::None:
        break;
    }
    return QStringLiteral("Chart");
}

QString QuadrantLine() {
    return QStringLiteral("QI") + QString(25, u' ') + QStringLiteral("QII") + QString(22, u' ') +
           QStringLiteral("QIII") + QString(23, u' ') + QStringLiteral("QIV");
}

double PerioChartScore(const AppState& state, int tooth, int site, int visit) {
    // Tooth and visit are used as indexes as they stand, counted from 1. Anything outside the
    // ranges yields 0, the same answer as a missing reading.
    if (tooth < 1 || tooth > ToothCount || site < 1 || site > SitesPerTooth || visit < 1 || visit > MaxVisits)
        return 0;
    return ByteScore(PerioReading(state.Patient.PerioData[std::size_t(tooth)][std::size_t(visit)], site).whole);
}

double SialoChartScore(const AppState& state, int site, int visit) {
    if (site < 1 || site > SialoSiteCount || visit < 1 || visit > MaxVisits)
        return 0;
    // No limit of 255 applies here as it does to the perio score, so a value can exceed MaxScore;
    // ChartValueTop raises the axis for that case.
    return SialoReading(state.Patient.SialoData[std::size_t(site)][std::size_t(visit)]).whole;
}

ChartDescription EmptyChart() {
    ChartDescription desc;
    // The one row with an empty label and a value of 0 gives the renderer a category to lay out.
    // With valueTop and threshold both 0, its axis falls back to a top of 10.
    desc.rows << QString();
    desc.rowNames << QString();
    desc.series.push_back({QString(), {0.0}});
    return desc;
}

ChartDescription AverageChart(const AppState& state, int visit) {
    visit = clampVisit(visit);
    ChartDescription desc;
    toothRows(desc);
    ChartSeries averages;
    for (int t = 1; t <= ToothCount; ++t) {
        double average = 0; // stays 0 when the tooth has no reading
        AverageToothScore(state, average, t, visit);
        averages.values.push_back(average);
    }
    desc.series.push_back(std::move(averages));
    desc.title = visitTitle(visit, state.Patient.PerioVisitCount, state.Patient.PerioDates[std::size_t(visit)]);
    desc.valueTitle = QStringLiteral("Perio Scores");
    desc.threshold = ThresholdScore;
    return desc;
}

ChartDescription ActualChart(const AppState& state, int visit) {
    visit = clampVisit(visit);
    ChartDescription desc;
    toothRows(desc);
    // A series is a site and a row is a tooth, so series[2].values[10] is site 3 of tooth 11.
    // HoverText relies on the same order.
    for (int site = 1; site <= SitesPerTooth; ++site) {
        ChartSeries s{PerioSiteName(site), {}};
        for (int t = 1; t <= ToothCount; ++t)
            s.values.push_back(PerioChartScore(state, t, site, visit));
        desc.series.push_back(std::move(s));
    }
    desc.legend = true;
    desc.title = visitTitle(visit, state.Patient.PerioVisitCount, state.Patient.PerioDates[std::size_t(visit)]);
    desc.valueTitle = QStringLiteral("Perio Scores");
    desc.threshold = ThresholdScore;
    return desc;
}

ChartDescription PerioProgressChart(const AppState& state, int tooth) {
    tooth = std::clamp(tooth, 1, ToothCount);
    ChartDescription desc;
    desc.kind = ChartKind::Line;
    numberedRows(desc, MaxVisits, visitName);
    // The rows only say "Visit 4", so the tooth is put in front for the hover text, as in "Tooth
    // QII 3, Visit 4". This needs the names numberedRows has just filled in.
    for (QString& name : desc.rowNames)
        name = QStringLiteral("Tooth ") + LabelToothName(tooth) + QStringLiteral(", ") + name;
    // Every visit slot has its row, in use or not; one without readings is
    // a gap in the line.
    ChartSeries averages;
    for (int v = 1; v <= MaxVisits; ++v) {
        // A start value of 0 could not be told from a real average of 0. With -1, an untouched
        // average is stored as 0 and marked missing, while a measured 0 stays a point on the line.
        constexpr double none = -1; // AverageToothScore leaves it so without a reading
        double average = none;
        AverageToothScore(state, average, tooth, v);
        averages.values.push_back(average == none ? 0 : average);
        averages.missing.push_back(average == none);
    }
    desc.series.push_back(std::move(averages));
    desc.title = QStringLiteral("Site ") + LabelToothName(tooth);
    desc.categoryTitle = QStringLiteral("Visit(s)");
    desc.categoryTitleSize = 14;
    desc.valueTitle = QStringLiteral("Perio Scores");
    desc.threshold = ThresholdScore;
    return desc;
}

ChartDescription SialoChart(const AppState& state, int visit) {
    visit = clampVisit(visit);
    ChartDescription desc;
    numberedRows(desc, SialoSiteCount, SialoSiteNumberName);
    ChartSeries scores;
    for (int site = 1; site <= SialoSiteCount; ++site)
        scores.values.push_back(SialoChartScore(state, site, visit));
    desc.series.push_back(std::move(scores));
    desc.title = visitTitle(visit, state.Patient.SialoVisitCount, state.Patient.SialoDates[std::size_t(visit)]);
    desc.categoryTitle = QStringLiteral("Sialo Site(s)");
    desc.categoryTitleSize = 14;
    desc.valueTitle = QStringLiteral("Sialo Scores");
    // The threshold keeps its default of 0, so no dashed line is drawn on the sialo charts.
    return desc;
}

ChartDescription SialoProgressChart(const AppState& state, int site) {
    site = std::clamp(site, 1, SialoSiteCount);
    ChartDescription desc;
    desc.kind = ChartKind::Line;
    numberedRows(desc, MaxVisits, visitName);
    for (QString& name : desc.rowNames)
        name = SialoSiteNumberName(site) + QStringLiteral(", ") + name;
    // SialoChartScore answers 0 for no reading, so the gaps follow from the score itself, without
    // a marker value such as PerioProgressChart uses.
    ChartSeries scores;
    for (int v = 1; v <= MaxVisits; ++v) {
        const double score = SialoChartScore(state, site, v);
        scores.values.push_back(score);
        scores.missing.push_back(score == 0); // a score of 0 is no reading
    }
    desc.series.push_back(std::move(scores));
    desc.title = QStringLiteral("Sialo ") + SialoSiteNumberName(site);
    desc.categoryTitle = QStringLiteral("Visit(s)");
    desc.categoryTitleSize = 14;
    desc.valueTitle = QStringLiteral("Sialo Scores");
    return desc;
}

namespace {

// Each type reads only its own position field. The result still has valueTop 0; BuildChart fills
// that in.
ChartDescription chartAt(const AppState& state, ChartType type, const ChartPositions& p) {
    switch (type) {
    case ChartType::Average:
        return AverageChart(state, p.Perio_Visit);
    case ChartType::Actual:
        return ActualChart(state, p.Perio_VisitA);
    case ChartType::PerioProgress:
        return PerioProgressChart(state, p.Perio_Site);
    case ChartType::Sialo:
        return SialoChart(state, p.Sialo_Visit);
    case ChartType::SialoProgress:
        return SialoProgressChart(state, p.Sialo_Site);
    case ChartType::None:
        break;
    }
    return EmptyChart();
}

double highestValue(const ChartDescription& desc) {
    double top = 0;
    for (const ChartSeries& s : desc.series)
        for (const double v : s.values)
            top = std::max(top, v);
    return top;
}

} // namespace

double ChartValueTop(const AppState& state, ChartType type) {
    if (type == ChartType::None)
        return 0;
    // Every position the arrows can reach: the visits of the visit charts,
    // the 32 teeth, the 18 sites.
    int count = 0;
    switch (type) {
    case ChartType::Average:
    case ChartType::Actual:
        count = state.Patient.PerioVisitCount;
        break;
    case ChartType::Sialo:
        count = state.Patient.SialoVisitCount;
        break;
    case ChartType::PerioProgress:
        count = ToothCount;
        break;
    case ChartType::SialoProgress:
        count = SialoSiteCount;
        break;
    case ChartType::None:
        break;
    }
    // The axis never ends below MaxScore. If that is 200, a highest value of 140 gives 200, and a
    // 260 at one visit gives 260 for the charts of all the visits.
    double top = MaxScore;
    // A count of 0 still measures position 1, the chart shown when there are no visits. The upper
    // bound keeps the cast below from wrapping, since 256 would turn into 0.
    for (int i = 1; i <= std::clamp(count, 1, 255); ++i) {
        const auto at = std::uint8_t(i);
        // All five fields get the same number because chartAt reads just the one that belongs to
        // the type.
        const ChartPositions p{at, at, at, at, at};
        // This must call chartAt and not BuildChart, which calls this function and would recurse
        // without end.
        top = std::max(top, highestValue(chartAt(state, type, p)));
    }
    return top;
}

ChartDescription BuildChart(const AppState& state, ChartType type, const ChartPositions& p) {
    ChartDescription desc = chartAt(state, type, p);
    desc.valueTop = ChartValueTop(state, type);
    return desc;
}

void StepChart(const AppState& state, ChartType type, ChartPositions& p, int arrowValue) {
    std::uint8_t* field = nullptr;
    int top = 1;
    switch (type) {
    case ChartType::Average:
        field = &p.Perio_Visit;
        top = state.Patient.PerioVisitCount;
        break;
    case ChartType::Actual:
        field = &p.Perio_VisitA;
        top = state.Patient.PerioVisitCount;
        break;
    case ChartType::PerioProgress:
        field = &p.Perio_Site;
        top = ToothCount;
        break;
    case ChartType::Sialo:
        field = &p.Sialo_Visit;
        top = state.Patient.SialoVisitCount;
        break;
    case ChartType::SialoProgress:
        field = &p.Sialo_Site;
        top = SialoSiteCount;
        break;
    case ChartType::None:
        return;
    }
    // Both directions stop at the end of the range instead of wrapping round: at visit 4 of 4 a
    // forward click changes nothing, and at 1 a back click changes nothing. A position above the
    // top can still step back.
    if (arrowValue == 0) {
        if (*field > 1)
            --*field;
    } else if (*field < top) {
        ++*field;
    }
}

QString HoverText(const ChartDescription& desc, int row, int series) {
    // The renderer passes the result of indexOf, which is -1 for a set it does not find. The empty
    // text returned here makes it hide the tooltip.
    if (series < 0 || series >= int(desc.series.size()))
        return {};
    const ChartSeries& s = desc.series[std::size_t(series)];
    if (row < 0 || row >= int(s.values.size()))
        return {};
    QString what = row < desc.rowNames.size() ? desc.rowNames.at(row) : QString();
    // The series name is added only where there are several to tell apart. One series gives "Tooth
    // QII 3: 57", and a row without a name gives just "57".
    if (desc.series.size() > 1 && !s.name.isEmpty())
        what += (what.isEmpty() ? QString() : QStringLiteral(", ")) + s.name;
    const QString value = TextNumber::DoubleText(s.values[std::size_t(row)]);
    return what.isEmpty() ? value : what + QStringLiteral(": ") + value;
}

std::vector<std::vector<std::size_t>> LineRuns(const ChartSeries& series) {
    std::vector<std::vector<std::size_t>> runs;
    bool open = false;
    for (std::size_t r = 0; r < series.values.size(); ++r) {
        if (!series.hasValue(r)) {
            open = false;
            continue;
        }
        // A run is opened only when a row with a value arrives, so gaps never leave empty runs and
        // back() has an element to return. With rows 2 and 3 of 0..5 missing, the runs are {0, 1}
        // and {4, 5}; with every row missing there are none.
        if (!open)
            runs.emplace_back();
        runs.back().push_back(r);
        open = true;
    }
    return runs;
}

std::optional<ValueRange> ValueRangeTakingIn(const std::vector<QPointF>& curve, double low, double high) {
    double bottom = std::min(low, 0.0);
    double top = std::max(high, 0.0);
    for (const QPointF& point : curve) {
        bottom = std::min(bottom, point.y());
        top = std::max(top, point.y());
    }
    // The half unit of slack keeps the axis as it is for a slight overshoot: on 0..200, a curve
    // reaching 200.4 changes nothing.
    if (bottom >= low - 0.5 && top <= high + 0.5)
        return std::nullopt;
    double interval = 1;
    // The sizes must stay in ascending order, since the first that fits is taken. For a curve from
    // -12 to 230 on an axis of 0..200 the span is 242: 25 gives 9.68 steps, too many, and 50 gives
    // 4.84.
    for (const double round : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0})
        if ((top - bottom) / round <= 8) {
            interval = round;
            break;
        }
    // Rounding outwards to multiples of the interval puts both ends on a tick counted from 0. In
    // the same example -12 becomes -50 and 230 becomes 250.
    return ValueRange{std::floor(bottom / interval) * interval, std::ceil(top / interval) * interval,
                      interval};
}
