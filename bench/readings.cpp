// Reading the whole scores of varied stored fields (left-aligned perio
// scores, right-aligned sialo scores, blanks, zeros and the odd hand-edited
// field) through the readings home, against the general number rule alone
// (Val, then rounding half to even) on the same fields. The stored forms take
// the quick path, so the home is meant to be several times faster than the
// rule it must agree with; the batch export reads every field this way.
#include "base/TextNumber.h"
#include "patient/Readings.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const std::vector<QString>& Fields() {
    static const std::vector<QString> fields = [] {
        std::vector<QString> out;
        for (int i = 0; i < 10000; ++i) {
            const int score = (i * 37) % 201;
            switch (i % 10) {
            case 0:
            case 1:
                out.push_back(QStringLiteral("    ")); // a site not sampled
                break;
            case 2:
                out.push_back(QStringLiteral("0   "));
                break;
            case 3:
            case 4:
            case 5:
                out.push_back(QString::number(score).leftJustified(4)); // perio as typed
                break;
            case 6:
            case 7:
                out.push_back(QString::number(score).rightJustified(3)); // sialo
                break;
            case 8:
                out.push_back(QStringLiteral("   "));
                break;
            default:
                out.push_back(i % 20 == 9 ? QStringLiteral("8.5 ") : QStringLiteral(" 45 "));
                break;
            }
        }
        return out;
    }();
    return fields;
}

void BM_GeneralRule(benchmark::State& st) {
    double sum = 0;
    for (auto _ : st) {
        for (const QString& f : Fields())
            sum += TextNumber::RoundHalfEven(TextNumber::Val(f));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GeneralRule)->Unit(benchmark::kMicrosecond);

void BM_WholeScore(benchmark::State& st) {
    double sum = 0;
    for (auto _ : st) {
        for (const QString& f : Fields())
            sum += WholeScore(f);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WholeScore)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
