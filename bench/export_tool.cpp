// The batch export over 1,000 full patient files (25 visits of both kinds,
// every site with a score) against parsing the same files alone: reading,
// parsing and turning every reading into a CSV row is meant to cost at most
// twice the reading and parsing. The rows go to memory, as the tool builds
// them before each write, so that the disk's speed does not blur the ratio.
#include "FullPatient.h"
#include "app/AppState.h"
#include "calibration/CalibrationFile.h"
#include "export/CsvExport.h"
#include "patient/PatientFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kFiles = 1000;

PatientRecord FullRecord(int n) { return FullPatientRecord(QStringLiteral("P-%1").arg(n)); }

struct Folder {
    QTemporaryDir dir;
    std::vector<QString> paths;
    AppState calibration;
    Folder() {
        for (int n = 0; n < kFiles; ++n) {
            const QString path = dir.filePath(QStringLiteral("patient %1.pdf").arg(n));
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(WritePatientBytes(FullRecord(n)));
            paths.push_back(path);
        }
        // Both papers calibrated, so that every row carries its conversion.
        CalibrationState& c = calibration.Calibration;
        c.PerioCalibrated = c.SialoCalibrated = true;
        c.PerioCoefficients = {-2, 180, -20, 0, 0};
        c.SialoCoefficients = {0, 60, -5, 0, 0};
        BuildLookupTable(calibration, Paper::Perio);
        BuildLookupTable(calibration, Paper::Sialo);
    }
};

Folder& Shared() {
    static Folder folder;
    return folder;
}

void BM_ParseFiles(benchmark::State& st) {
    Folder& f = Shared();
    PatientRecord r;
    QString error;
    for (auto _ : st) {
        for (const QString& path : f.paths)
            if (!ReadPatientFile(path, r, error))
                st.SkipWithError("cannot read");
        benchmark::DoNotOptimize(&r);
    }
}
BENCHMARK(BM_ParseFiles)->Unit(benchmark::kMillisecond);

void BM_ExportFiles(benchmark::State& st) {
    Folder& f = Shared();
    const CsvExport csv(f.calibration.Calibration);
    PatientRecord r;
    QString error;
    CsvRows rows;
    size_t bytes = 0;
    for (auto _ : st) {
        bytes = CsvExport::Header().size();
        for (const QString& path : f.paths) {
            if (!ReadPatientFile(path, r, error))
                st.SkipWithError("cannot read");
            rows.clear();
            csv.AppendRows(rows, QStringLiteral("patient.pdf"), 1, r);
            bytes += rows.size();
            benchmark::DoNotOptimize(rows.data());
            benchmark::ClobberMemory();
        }
    }
    st.counters["csv_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ExportFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
