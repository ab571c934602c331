// Building both lookup tables at start-up, and converting every score.

#include "calibration/CalibrationFile.h"
#include "calibration/Conversion.h"
#include "support/PatientBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// Built on the first call and kept for the rest of the run. Both benchmarks fetch it before their
// loops, so setting the curves is never timed. The reference is mutable because BuildLookupTable
// writes its tables into this same state.
AppState& calibratedState() {
    static AppState state = [] {
        AppState s;
        PatientBuilder(s)
            .curve(Paper::Perio, {-0.4f, 180.25f, -42.5f, 9.75f, -1.125f})
            .curve(Paper::Sialo, {0.3f, 60.5f, -8.25f, 1.5f, -0.0625f});
        return s;
    }();
    return state;
}

void BM_BuildBothTables(benchmark::State& bench) {
    AppState& s = calibratedState();
    for (auto _ : bench) {
        BuildLookupTable(s, Paper::Perio);
        BuildLookupTable(s, Paper::Sialo);
        // Makes the finished table count as used, so that the optimiser cannot drop the builds as
        // dead work.
        benchmark::DoNotOptimize(s.Calibration.SialoTable.score.data());
    }
}
BENCHMARK(BM_BuildBothTables);

void BM_ConvertEveryScore(benchmark::State& bench, const QString& kind) {
    const AppState& s = calibratedState();
    for (auto _ : bench) {
        // One iteration is the whole sweep, 0 to 200 inclusive, so the reported time covers 201
        // conversions.
        for (int score = 0; score <= 200; ++score) {
            double volume = 0, thickness = 0;
            ConvertScore(s, volume, thickness, score, kind);
            benchmark::DoNotOptimize(volume);
            benchmark::DoNotOptimize(thickness);
        }
    }
}
BENCHMARK_CAPTURE(BM_ConvertEveryScore, perio, QStringLiteral("PERIO"));
BENCHMARK_CAPTURE(BM_ConvertEveryScore, sialo, QStringLiteral("SIALO"));

} // namespace

BENCHMARK_MAIN();
