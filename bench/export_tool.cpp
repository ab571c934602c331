// The batch export over 1,000 varied full patient files (25 visits of both
// kinds, each site with its own score, sialo scores right-aligned, a few
// blank and odd fields):
// - BM_ExportFiles against BM_ParseFiles: reading, parsing and turning every
//   reading into a CSV row is meant to cost at most twice the reading and
//   parsing. The rows go to memory, as the tool builds them before each
//   write, so that the disk's speed does not blur the ratio.
// - BM_WriteSqlite against BM_WriteCsv: the research database against the CSV
//   table of the same files, both written to a file as the tool writes them
//   (aim: at most five times).
// Compare CPU times. On a machine that other work shares, run the
// repetitions interleaved (--benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true) so that both sides of a ratio
// see the same load.
#include "FullPatient.h"
#include "app/AppState.h"
#include "app/SafeFile.h"
#include "calibration/CalibrationFile.h"
#include "export/CsvExport.h"
#include "export/SqliteExport.h"
#include "patient/PatientFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kFiles = 1000;

struct Folder {
    QTemporaryDir dir;
    std::vector<QString> paths;
    AppState calibration;
    Folder() {
        for (int n = 0; n < kFiles; ++n) {
            const QString path = dir.filePath(QStringLiteral("patient %1.pdf").arg(n));
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(WritePatientBytes(VariedPatientRecord(unsigned(n + 1))));
            paths.push_back(path);
        }
        // Both papers calibrated, so that every row carries its conversion.
        PatientBuilder(calibration)
            .curve(Paper::Perio, {-2, 180, -20, 0, 0})
            .curve(Paper::Sialo, {0, 60, -5, 0, 0});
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

// Reads every file and hands its rows to take(rows), as the tool does.
template <class Take>
void ExportAll(benchmark::State& st, const Folder& f, const CsvExport& csv, Take&& take) {
    PatientRecord r;
    QString error;
    CsvRows rows;
    int key = 0;
    for (const QString& path : f.paths) {
        if (!ReadPatientFile(path, r, error))
            st.SkipWithError("cannot read");
        rows.clear();
        csv.AppendRows(rows, path, ++key, r);
        take(rows);
    }
}

void BM_ExportFiles(benchmark::State& st) {
    Folder& f = Shared();
    const CsvExport csv(f.calibration.Calibration);
    size_t bytes = 0;
    for (auto _ : st) {
        bytes = csv.header().size();
        ExportAll(st, f, csv, [&bytes](const CsvRows& rows) {
            bytes += rows.size();
            benchmark::DoNotOptimize(rows.data());
            benchmark::ClobberMemory();
        });
    }
    st.counters["csv_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ExportFiles)->Unit(benchmark::kMillisecond);

void BM_WriteCsv(benchmark::State& st) {
    Folder& f = Shared();
    const CsvExport csv(f.calibration.Calibration);
    const QString out = f.dir.filePath(QStringLiteral("study.csv"));
    for (auto _ : st) {
        AtomicFileWriter file(out);
        file.open();
        const std::string header = csv.header();
        file.write(header.data(), qint64(header.size()));
        ExportAll(st, f, csv, [&file](const CsvRows& rows) { file.write(rows.data(), qint64(rows.size())); });
        if (!file.commit())
            st.SkipWithError("cannot write");
    }
    st.counters["file_MB"] = double(QFile(out).size()) / 1e6;
}
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteSqlite(benchmark::State& st) {
    Folder& f = Shared();
    const CsvExport csv(f.calibration.Calibration);
    PatientRecord r;
    QString error;
    const QString out = f.dir.filePath(QStringLiteral("study.sqlite"));
    for (auto _ : st) {
        QFile::remove(out);
        SqliteExport db(csv);
        db.open(out);
        int key = 0;
        for (const QString& path : f.paths) {
            if (!ReadPatientFile(path, r, error))
                st.SkipWithError("cannot read");
            db.add(path, ++key, r);
        }
        if (!db.finish())
            st.SkipWithError("cannot write");
    }
    st.counters["file_MB"] = double(QFile(out).size()) / 1e6;
}
BENCHMARK(BM_WriteSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
