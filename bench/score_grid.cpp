// Filling and showing the actual perio score table (32 teeth x 150 site
// columns): through the score grid model and a table view, against a bare
// QTableWidget filled cell by cell with the same texts. Run offscreen:
//   QT_QPA_PLATFORM=offscreen bench_score_grid

#include "app/AppState.h"
#include "support/PatientBuilder.h"
#include "tables/ScoreGrids.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// At 96 dpi a pixel is 1440 / 96 = 15 twips, so 8175 / 15 = 545. The sizes below follow the same
// rule, with fractions dropped: 800 / 15 gives 53.
constexpr int kWidth = 545; // the grid's 8175 x 4935 twips at 96 dpi
constexpr int kHeight = 329;
constexpr int kColumnWidth = 80;  // 1200 twips
constexpr int kHeaderHeight = 53; // 800 twips
constexpr int kLabelWidth = 64;   // 960 twips
constexpr int kRowHeight = 20;    // 300 twips

const AppState& patient() {
    static const AppState state = [] {
        AppState s;
        SetColors(s);
        ClearPatientRecord(s);
        PatientBuilder patient(s);
        patient.perioVisits(MaxVisits);
        for (int v = 1; v <= MaxVisits; ++v) {
            // The first part stays within 1 to 12: visit 1 gives 2, visit 11 gives 12 and visit 12
            // gives 1. Dates therefore repeat after twelve visits.
            patient.perioDate(v, QStringLiteral("%1/11/02").arg(v % 12 + 1));
            for (int t = 1; t <= ToothCount; ++t) {
                QStringList sites;
                // Scores run from 0 to 200. Tooth 1, visit 1, site 1 gives 7 + 13 + 29 = 49; tooth
                // 32, visit 25, site 6 gives 723 % 201 = 120.
                for (int k = 1; k <= 6; ++k)
                    sites << QString::number((t * 7 + v * 13 + k * 29) % 201);
                patient.tooth(t, v, u'2', sites);
            }
        }
        return s;
    }();
    return state;
}

// Gives both candidates the same geometry; QTableWidget is a QTableView, so one function serves.
// Fixed sections keep the view from measuring contents to size rows and columns.
void setUpView(QTableView& view) {
    view.resize(kWidth, kHeight);
    view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    view.horizontalHeader()->setFixedHeight(kHeaderHeight);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.verticalHeader()->setFixedWidth(kLabelWidth);
    view.setWordWrap(true);
    view.show();
    // Handles the events that show() leaves waiting, so that first-time layout and painting do not
    // fall into the timed loop.
    QApplication::processEvents();
}

// The two headers and the body have separate viewports, so each is painted in turn. repaint()
// draws at once, where update() would merely schedule it and leave the work outside the
// measurement.
void paint(QTableView& view) {
    view.horizontalHeader()->viewport()->repaint();
    view.verticalHeader()->viewport()->repaint();
    view.viewport()->repaint();
}

void BM_ActualTableThroughModel(benchmark::State& bench) {
    const AppState& s = patient();
    // Declared before the view, which does not own its model, so that the model outlives it.
    ScoreGridModel model;
    model.setSectionSizes(QSize(kColumnWidth, kHeaderHeight), QSize(kLabelWidth, kRowHeight));
    QTableView view;
    view.setModel(&model);
    setUpView(view);
    for (auto _ : bench) {
        // The grid is built from the record again in each iteration, so filling is timed together
        // with painting.
        model.setGrid(BuildActualGrid(s));
        paint(view);
    }
}
BENCHMARK(BM_ActualTableThroughModel)->Unit(benchmark::kMillisecond);

void BM_ActualTableQTableWidget(benchmark::State& bench) {
    const AppState& s = patient();
    QTableWidget table;
    setUpView(table);
    QFont bold = table.font();
    bold.setBold(true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignBottom;
    for (auto _ : bench) {
        // Deletes the cell and header items of the previous iteration but keeps the row and column
        // counts. That clean-up is part of the measured time from the second iteration on.
        table.clear();
        table.setRowCount(ToothCount);
        table.setColumnCount(MaxVisits * 6);
        for (int v = 1; v <= MaxVisits; ++v) {
            for (int k = 1; k <= 6; ++k) {
                // The table takes ownership of an item once it is set, so the items here are not
                // deleted by hand.
                auto* h = new QTableWidgetItem(s.Patient.PerioDates[v].text() + QStringLiteral("\nSite ") +
                                               QString::number(k));
                h->setFont(bold);
                h->setTextAlignment(Qt::AlignCenter);
                // Columns count from 0, six to a visit: visit 2, site 3 is column 6 + 3 - 1 = 8,
                // and visit 25, site 6 is column 149.
                table.setHorizontalHeaderItem(6 * (v - 1) + k - 1, h);
            }
        }
        for (int t = 1; t <= ToothCount; ++t) {
            const GridCell label = ToothLabel(t);
            auto* h = new QTableWidgetItem(label.text);
            h->setFont(bold);
            table.setVerticalHeaderItem(t - 1, h);
            for (int v = 1; v <= MaxVisits; ++v) {
                const ToothRecord& r = s.Patient.PerioData[t][v];
                for (int k = 1; k <= 6; ++k) {
                    // A site's score is four characters wide. mid starts at 8 for site 1 and at 28
                    // for site 6, so what comes before position 8 is not shown.
                    auto* item = new QTableWidgetItem(r.mid(4 * k + 4, 4));
                    item->setTextAlignment(right);
                    table.setItem(t - 1, 6 * (v - 1) + k - 1, item);
                }
            }
        }
        paint(table);
    }
}
BENCHMARK(BM_ActualTableQTableWidget)->Unit(benchmark::kMillisecond);

// Prints the benchmarks as usual, then the CPU time of the model path as a
// share of the QTableWidget baseline measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the CPU time of each side as its results arrive. Means and other aggregates are passed
    // over, as are runs without iterations. With repetitions, the last one reported is what stays.
    // Both benchmarks report in milliseconds, so the two times can be divided as they are.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0)
                continue;
            const double cpu = r.GetAdjustedCPUTime();
            const std::string name = r.benchmark_name();
            if (name.find("ThroughModel") != std::string::npos)
                model_ = cpu;
            else if (name.find("QTableWidget") != std::string::npos)
                widget_ = cpu;
        }
    }
    // Called after all the runs. If a filter left out one side, its time is still 0 and no ratio
    // is printed, which also avoids dividing by zero. Times of 4 ms and 10 ms print 0.40.
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (model_ > 0 && widget_ > 0)
            std::printf("model / QTableWidget CPU time: %.2f (target at most 0.50)\n", model_ / widget_);
    }

private:
    double model_ = 0;
    double widget_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left over is a mistyped option, and
    // the program stops before measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    // Passing the reporter replaces the default console output, which RatioReporter still prints
    // through its base class.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
