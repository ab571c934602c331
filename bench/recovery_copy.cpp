// Writing the copy of unsaved readings (the whole record and the small record
// beside it, each atomically) against the program's own Save of the same
// record (WritePatientFile), in the same run. The copy is meant to cost no
// more than twice the Save, so that entry never waits on the disk much longer
// than a Save would make it.
#include "FullPatient.h"
#include "kit/AppState.h"
#include "patient/PatientFile.h"
#include "patient/RecoveryCopy.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Files {
    QTemporaryDir dir;
    AppState state;
    Files() {
        state.Patient = FullPatientRecord();
        state.PatientOpen = true;
        state.PatientFilePath = dir.filePath(QStringLiteral("Doe John.pdf"));
        state.PatientFileTitle = QStringLiteral("Doe John");
        state.RecoveryDir = dir.filePath(QStringLiteral("Recovery/"));
    }
};

Files& Shared() {
    static Files files;
    return files;
}

void BM_SavePatientFile(benchmark::State& st) {
    Files& f = Shared();
    QString error;
    for (auto _ : st)
        if (!WritePatientFile(f.state.PatientFilePath, f.state.Patient, error))
            st.SkipWithError("cannot save");
}
BENCHMARK(BM_SavePatientFile);

void BM_WriteRecoveryCopy(benchmark::State& st) {
    Files& f = Shared();
    const QDateTime time = QDateTime::currentDateTime();
    QString error;
    for (auto _ : st)
        if (!Recovery::Write(f.state, time, error))
            st.SkipWithError("cannot write the copy");
}
BENCHMARK(BM_WriteRecoveryCopy);

} // namespace

BENCHMARK_MAIN();
