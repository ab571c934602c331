// Reading and parsing a full patient file against reading the same bytes raw,
// and writing one against writing the same bytes raw. Parsing is meant to
// stay within three times the raw read when the reader keeps its working
// record from one file to the next, as the batch export does
// (BM_ReadAndParse); BM_ReadAndParseAlone reads as the program opens a single
// file, through a working record of its own each time.
#include "FullPatient.h"
#include "kit/AppState.h"
#include "patient/PatientFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

PatientRecord FullRecord() { return FullPatientRecord(); }

// The order of the members matters, since they are initialised from top to bottom: bytes is
// formatted from record, and path needs dir to exist. The temporary directory goes when the object
// is destroyed.
struct Files {
    QTemporaryDir dir;
    PatientRecord record = FullRecord();
    QByteArray bytes = WritePatientBytes(record);
    QString path = dir.filePath(QStringLiteral("Doe John.pdf"));
    Files() {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

Files& Shared() {
    static Files files;
    return files;
}

void BM_ReadRaw(benchmark::State& st) {
    Files& f = Shared();
    for (auto _ : st) {
        // The file is opened afresh in each iteration, so that opening and closing count towards
        // the raw baseline too.
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly))
            st.SkipWithError("cannot open");
        QByteArray b = file.readAll();
        benchmark::DoNotOptimize(b.data());
    }
    // The total over all iterations, from which the library works out bytes per second. The four
    // benchmarks all use the size of the same formatted record, so their rates compare directly.
    st.SetBytesProcessed(int64_t(st.iterations()) * f.bytes.size());
}
BENCHMARK(BM_ReadRaw);

void BM_ReadAndParse(benchmark::State& st) {
    Files& f = Shared();
    PatientRecord r, working;
    QString error;
    for (auto _ : st) {
        if (!ReadPatientFile(f.path, r, error, nullptr, &working))
            st.SkipWithError("cannot read");
        benchmark::DoNotOptimize(&r);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * f.bytes.size());
}
BENCHMARK(BM_ReadAndParse);

void BM_ReadAndParseAlone(benchmark::State& st) {
    Files& f = Shared();
    PatientRecord r;
    QString error;
    for (auto _ : st) {
        if (!ReadPatientFile(f.path, r, error))
            st.SkipWithError("cannot read");
        benchmark::DoNotOptimize(&r);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * f.bytes.size());
}
BENCHMARK(BM_ReadAndParseAlone);

void BM_WriteRaw(benchmark::State& st) {
    Files& f = Shared();
    const QString out = f.dir.filePath(QStringLiteral("raw.pdf"));
    for (auto _ : st) {
        // A QSaveFile writes to a temporary file and puts it in place at commit, so a new one is
        // needed for each write. A short write counts as a failure, and commit is then not
        // reached.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes) != f.bytes.size() || !file.commit())
            st.SkipWithError("cannot write");
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * f.bytes.size());
}
BENCHMARK(BM_WriteRaw);

// Starts from the record, so turning it into bytes is timed along with the write. The output has
// its own name and leaves alone the file that the read benchmarks use.
void BM_FormatAndWrite(benchmark::State& st) {
    Files& f = Shared();
    const QString out = f.dir.filePath(QStringLiteral("patient.pdf"));
    QString error;
    for (auto _ : st)
        if (!WritePatientFile(out, f.record, error))
            st.SkipWithError("cannot write");
    st.SetBytesProcessed(int64_t(st.iterations()) * f.bytes.size());
}
BENCHMARK(BM_FormatAndWrite);

} // namespace

BENCHMARK_MAIN();
