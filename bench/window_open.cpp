// Opening windows as the user does, with a full patient (25 visits of both
// kinds, every site scored), each against a bare widget of the same size
// opened and closed the same way in the same run:
//   - the chart, help and standard curve windows, the first time (a window
//     made anew: the first opening in a run, or one after its patient went)
//     and again (the next opening in the same run);
//   - Ctrl+Enter in the tooth window: the tooth stored (and the copy of
//     unsaved readings written) and the next tooth's window opened, against
//     a bare widget closed and another one opened;
//   - the score tables' Actual fill, against a bare widget opened.
// Each timed step runs the event loop until the window is shown and painted.
// Run offscreen (the default here):
//   QT_QPA_PLATFORM=offscreen bench_window_open --benchmark_repetitions=9
// The ratios (median CPU time of the window over the bare widget's) are
// printed at the end.

#include "FullPatient.h"
#include "calibration/qt/frmCurve.h"
#include "charts/qt/frmChartTabs.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmTooth.h"
#include "help/qt/HelpRule.h"
#include "help/qt/frmBrowser.h"
#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/RecoveryCopy.h"
#include "platform/Services.h"
#include "shell/qt/frmMain.h"
#include "support/RecordingPrinter.h"
#include "support/ScriptedUi.h"
#include "tables/qt/frmTables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the event loop until nothing is left: shown, exposed, painted, and
// whatever was deferred (deletions included).
void pump() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Waits, on a real display, until the window manager has mapped window and
// the server has exposed it (offscreen that is at once), then paints.
void shown(QWidget* window) {
    if (window && QGuiApplication::platformName() != QLatin1String("offscreen"))
        (void)QTest::qWaitForWindowExposed(window, 2000); // a window never exposed is timed as it is
    pump();
}

struct Program {
    QTemporaryDir dir;
    frmMain* main = nullptr;
    std::unique_ptr<Recovery::Keeper> keeper;

    Program() {
        AppState& s = State();
        s = AppState{};
        SetColors(s);
        ClearPatientRecord(s);
        SetFolders(s, dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("Patient Files"));
        // The program's own help pages.
        QDir(dir.path()).mkpath(QStringLiteral("Help"));
        QDirIterator pages(QStringLiteral(QVX_SOURCE_DIR "/resources/Help"), QDir::Files);
        while (pages.hasNext()) {
            const QString page = pages.next();
            QFile::copy(page, s.HelpDir + QFileInfo(page).fileName());
        }
        platform::install(std::make_unique<ScriptedUi>());
        platform::install(std::make_unique<platform::RecordingPrinterService>());
        platform::install(std::make_unique<platform::MemorySettings>());
        platform::install(std::make_unique<ScriptedClock>());
        platform::install(std::make_unique<RecordingShell>());
        PatientBuilder(s).easyCalibration();
        s.Patient = FullPatientRecord();
        s.PatientOpen = true;
        s.PatientFilePath = dir.filePath(QStringLiteral("Patient Files/Doe John.pdf"));
        s.PatientFileTitle = QStringLiteral("Doe John");
        // Every stored tooth writes the copy of unsaved readings, as in the
        // program.
        keeper = std::make_unique<Recovery::Keeper>(Session());
        keeper->start();
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
        pump();
    }
};

Program& program() {
    static Program p;
    return p;
}

// Forgets the windows kept closed, so that the next opening makes its window
// anew, as the first opening in a run does.
void forgetKept() { WindowRegistry::instance().dropKept(); }

template <class T> T* loaded() { return WindowRegistry::instance().find<T>(); }

// A bare widget of size, opened and closed as a window is.
void bareOpen(benchmark::State& bench, QSize size, bool anew) {
    program();
    QWidget kept;
    kept.resize(size);
    for (auto _ : bench) {
        if (anew) {
            auto* w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->resize(size);
            w->show();
            shown(w);
            w->close();
        } else {
            kept.show();
            shown(&kept);
            kept.hide();
        }
        pump();
    }
}

// The sizes of the windows, taken once from the windows themselves.
QSize& sizeOf(const std::string& what) {
    static std::map<std::string, QSize> sizes;
    return sizes[what];
}

template <class T, class Open> void windowOpen(benchmark::State& bench, const std::string& what, bool anew, Open open) {
    program();
    forgetKept();
    for (auto _ : bench) {
        if (anew)
            forgetKept();
        open();
        T* w = loaded<T>();
        shown(w);
        if (!w) {
            bench.SkipWithError("the window did not open");
            return;
        }
        sizeOf(what) = w->size();
        w->close();
        pump();
    }
    forgetKept();
}

void openChart() { program().main->mnuCharts_Click(); }
void openHelp() { OpenHelp(QStringLiteral("000.htm")); }
void openCurve() {
    Navigator::open<frmCurve>(nullptr, [](frmCurve& curve) { curve.prepare(Paper::Perio); });
}

void BM_Open_chart_first(benchmark::State& b) { windowOpen<frmChartTabs>(b, "chart", true, openChart); }
void BM_Open_chart_again(benchmark::State& b) { windowOpen<frmChartTabs>(b, "chart", false, openChart); }
void BM_Open_help_first(benchmark::State& b) { windowOpen<frmBrowser>(b, "help", true, openHelp); }
void BM_Open_help_again(benchmark::State& b) { windowOpen<frmBrowser>(b, "help", false, openHelp); }
void BM_Open_curve_first(benchmark::State& b) { windowOpen<frmCurve>(b, "curve", true, openCurve); }
void BM_Open_curve_again(benchmark::State& b) { windowOpen<frmCurve>(b, "curve", false, openCurve); }
void BM_Bare_chart_first(benchmark::State& b) { bareOpen(b, sizeOf("chart"), true); }
void BM_Bare_chart_again(benchmark::State& b) { bareOpen(b, sizeOf("chart"), false); }
void BM_Bare_help_first(benchmark::State& b) { bareOpen(b, sizeOf("help"), true); }
void BM_Bare_help_again(benchmark::State& b) { bareOpen(b, sizeOf("help"), false); }
void BM_Bare_curve_first(benchmark::State& b) { bareOpen(b, sizeOf("curve"), true); }
void BM_Bare_curve_again(benchmark::State& b) { bareOpen(b, sizeOf("curve"), false); }

// Ctrl+Enter in the tooth window of the perio view: a score typed, then the
// tooth stored and the next one's window opened and painted.
void BM_Open_tooth_next(benchmark::State& bench) {
    Program& p = program();
    p.main->mnuPerio_Click();
    pump();
    auto* view = loaded<frmDataView>();
    if (!view) {
        bench.SkipWithError("no perio view");
        return;
    }
    int score = 10;
    for (auto _ : bench) {
        bench.PauseTiming();
        frmTooth* tooth = loaded<frmTooth>();
        if (!tooth) {
            view->color_Click(1);
            pump();
            tooth = loaded<frmTooth>();
        }
        auto* box = tooth ? tooth->findChild<QLineEdit*>(QStringLiteral("vals_1")) : nullptr;
        if (!box || !box->isVisible()) {
            bench.SkipWithError("no score box");
            return;
        }
        sizeOf("tooth") = tooth->size();
        score = score % 150 + 1;
        box->setText(QString::number(score));
        bench.ResumeTiming();
        tooth->cmdokNext_Click();
        shown(loaded<frmTooth>());
    }
    if (frmTooth* tooth = loaded<frmTooth>())
        tooth->cmdcancel_Click();
    view->close();
    pump();
    p.keeper->flush();
}
BENCHMARK(BM_Open_tooth_next)->Unit(benchmark::kMillisecond);

// A bare widget closed and a new one opened, as Ctrl+Enter does with the
// tooth windows.
void BM_Bare_tooth_next(benchmark::State& bench) {
    program();
    const QSize size = sizeOf("tooth").isValid() ? sizeOf("tooth") : QSize(300, 200);
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(size);
    w->show();
    pump();
    for (auto _ : bench) {
        w->close();
        w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(size);
        w->show();
        shown(w);
    }
    w->close();
    pump();
}
BENCHMARK(BM_Bare_tooth_next)->Unit(benchmark::kMillisecond);

// The score tables' Actual: the table filled behind the wait box and shown.
void BM_Open_tables_fill(benchmark::State& bench) {
    Program& p = program();
    p.main->mnuTables_Click();
    pump();
    auto* tables = loaded<frmTables>();
    auto* actual = tables ? tables->findChild<QAbstractButton*>(QStringLiteral("CmdActual")) : nullptr;
    if (!actual) {
        bench.SkipWithError("no score tables");
        return;
    }
    sizeOf("tables") = tables->size();
    for (auto _ : bench) {
        actual->click();
        pump();
    }
    tables->close();
    pump();
}
BENCHMARK(BM_Open_tables_fill)->Unit(benchmark::kMillisecond);
void BM_Bare_tables_fill(benchmark::State& b) { bareOpen(b, sizeOf("tables"), true); }
BENCHMARK(BM_Bare_tables_fill)->Unit(benchmark::kMillisecond);

// Each window before its bare widget, which takes the window's size.
BENCHMARK(BM_Open_chart_first)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_chart_first)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_chart_again)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_chart_again)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_help_first)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_help_first)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_help_again)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_help_again)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_curve_first)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_curve_first)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_curve_again)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_curve_again)->Unit(benchmark::kMillisecond);

// Prints the benchmarks as usual, then for each window the median CPU time
// (of the repetitions; of the single run without) over its bare widget's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool single = r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred;
            if (!median && !single)
                continue;
            std::string name = r.run_name.function_name;
            const bool open = name.rfind("BM_Open_", 0) == 0;
            if (!open && name.rfind("BM_Bare_", 0) != 0)
                continue;
            Times& t = times_[name.substr(8)];
            (median ? (open ? t.openMedian : t.bareMedian) : (open ? t.openSingle : t.bareSingle)) =
                r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [what, t] : times_) {
            const bool medians = t.openMedian > 0 && t.bareMedian > 0;
            const double open = medians ? t.openMedian : t.openSingle;
            const double bare = medians ? t.bareMedian : t.bareSingle;
            if (open > 0 && bare > 0)
                std::printf("%-12s window / bare widget CPU time%s: %.3f / %.3f ms = %.2f\n", what.c_str(),
                            medians ? " (medians)" : "", open, bare, open / bare);
        }
    }

private:
    struct Times {
        double openMedian = 0, bareMedian = 0, openSingle = 0, bareSingle = 0;
    };
    std::map<std::string, Times> times_;
};

} // namespace

// The offscreen platform says at every raise that it cannot raise a window.
QtMessageHandler g_previousHandler = nullptr;
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support raise()")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv) {
    g_previousHandler = qInstallMessageHandler(quietRaise);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Every window goes before the application does, without a question.
    Program& p = program();
    p.keeper->flush();
    const QList<QWidget*> windows = WindowRegistry::instance().loaded();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        delete *it;
    WindowRegistry::instance().dropKept();
    p.keeper.reset();
    pump();
    return 0;
}
