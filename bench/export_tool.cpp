// The batch export over 1,000 varied full patient files (25 visits of both
// kinds, each site with its own score, sialo scores right-aligned, a few
// blank and odd fields):
// - BM_ExportFiles against BM_ParseFiles: reading, parsing and turning every
//   reading into a CSV row is meant to cost at most twice the reading and
//   parsing. The rows go to memory, as the tool builds them before each
//   write, so that the disk's speed does not blur the ratio.
// - BM_WriteSqlite against BM_WriteCsv: the research database against the CSV
//   table of the same files, both written to a file as the tool writes them
//   (aim: at most three times).
// - BM_ToolSqliteAgainstCsv and BM_ToolCsvAgainstItsBytes: the tool itself,
//   run as a user runs it on the same files (--files-from, both
//   calibrations), by wall time: the database against the CSV table (aim: at
//   most 3x), and the CSV table against writing the same bytes to a file the
//   way the tool replaces one (aim: at most 1.2x). Each iteration times both
//   sides, in turn, so that they share the machine's load; the ratio is a
//   counter of the same run.
// Compare CPU times, except for the two ratios of the tool. On a machine that other work shares, run the
// repetitions interleaved (--benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true) so that both sides of a ratio
// see the same load.
#include "FullPatient.h"
#include "calibration/CalibrationFile.h"
#include "export/CsvExport.h"
#include "export/SqliteExport.h"
#include "kit/AppState.h"
#include "kit/SafeFile.h"
#include "patient/PatientFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    PatientRecord r, working;
    QString error;
    for (auto _ : st) {
        for (const QString& path : f.paths)
            if (!ReadPatientFile(path, r, error, nullptr, &working))
                st.SkipWithError("cannot read");
        benchmark::DoNotOptimize(&r);
    }
}
BENCHMARK(BM_ParseFiles)->Unit(benchmark::kMillisecond);

// Reads every file and hands its rows to take(rows), as the tool does.
template <class Take>
void ExportAll(benchmark::State& st, const Folder& f, const CsvExport& csv, Take&& take) {
    PatientRecord r, working;
    QString error;
    CsvRows rows;
    int key = 0;
    for (const QString& path : f.paths) {
        if (!ReadPatientFile(path, r, error, nullptr, &working))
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
    PatientRecord r, working;
    QString error;
    const QString out = f.dir.filePath(QStringLiteral("study.sqlite"));
    for (auto _ : st) {
        QFile::remove(out);
        SqliteExport db(csv);
        db.open(out);
        int key = 0;
        for (const QString& path : f.paths) {
            if (!ReadPatientFile(path, r, error, nullptr, &working))
                st.SkipWithError("cannot read");
            db.add(path, ++key, r);
        }
        if (!db.finish())
            st.SkipWithError("cannot write");
    }
    st.counters["file_MB"] = double(QFile(out).size()) / 1e6;
}
BENCHMARK(BM_WriteSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

// The tool's own files: the list of patient files and the calibrations.
struct ToolFolder {
    QString list, calibrations;
    ToolFolder() {
        Folder& f = Shared();
        list = f.dir.filePath(QStringLiteral("files.txt"));
        QByteArray names;
        for (const QString& path : f.paths)
            names += QFile::encodeName(path) + '\n';
        QString error;
        if (!WriteFileAtomically(list, names, &error))
            std::abort();
        calibrations = f.dir.filePath(QStringLiteral("cal"));
        QDir().mkpath(calibrations);
        AppState cal = f.calibration;
        cal.AppDir = calibrations + QLatin1Char('/');
        cal.FilesBesideProgram = true;
        if (!WriteCalibrationFile(cal, Paper::Perio, {"0", "25", "50", "75", "100"}, &error) ||
            !WriteCalibrationFile(cal, Paper::Sialo, {"0", "20", "40", "60", "80", "100"}, &error))
            std::abort();
    }
};

ToolFolder& Tool() {
    static ToolFolder folder;
    return folder;
}

// The wall time of one run of the tool writing format to out, in seconds; a
// negative time when it failed.
double RunTool(const char* format, const QString& out) {
    const QByteArray tool = QVX_EXPORT_TOOL, list = QFile::encodeName(Tool().list),
                     cal = QFile::encodeName(Tool().calibrations), output = QFile::encodeName(out);
    const char* argv[] = {tool.constData(), "--format",       format, "--calibration-dir", cal.constData(),
                          "--files-from",   list.constData(), "-o",   output.constData(),  nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    const bool ran =
        posix_spawn(&pid, tool.constData(), &quiet, nullptr, const_cast<char**>(argv), environ) == 0 &&
        waitpid(pid, &status, 0) == pid;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&quiet);
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The wall time of writing bytes to the file at path as the tool replaces a
// file: in pieces of up to a megabyte, made durable, renamed into place.
double WriteBytes(const QByteArray& bytes, const QString& path) {
    const auto start = std::chrono::steady_clock::now();
    AtomicFileWriter file(path);
    bool ok = file.open();
    for (qsizetype at = 0; ok && at < bytes.size(); at += 1 << 20)
        ok = file.write(bytes.constData() + at, std::min<qsizetype>(1 << 20, bytes.size() - at));
    ok = ok && file.commit();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok ? seconds : -1;
}

// Times subject and baseline in turn each iteration (which goes first
// alternates); the iteration's time is the subject's, and the counters give
// the baseline's mean time and the ratio of the sums.
template <class Subject, class Baseline>
void Against(benchmark::State& st, Subject&& subject, Baseline&& baseline, double aim) {
    double subjectSum = 0, baselineSum = 0;
    bool first = true;
    for (auto _ : st) {
        double s = 0, b = 0;
        if (first) {
            s = subject();
            b = baseline();
        } else {
            b = baseline();
            s = subject();
        }
        first = !first;
        if (s < 0 || b < 0) {
            st.SkipWithError("the tool or the write failed");
            return;
        }
        subjectSum += s;
        baselineSum += b;
        st.SetIterationTime(s);
    }
    st.counters["baseline_ms"] = benchmark::Counter(baselineSum * 1e3 / double(st.iterations()));
    st.counters["ratio"] = subjectSum / baselineSum;
    st.counters["aim_at_most"] = aim;
}

void BM_ToolSqliteAgainstCsv(benchmark::State& st) {
    const QString db = Shared().dir.filePath(QStringLiteral("tool.sqlite")),
                  csv = Shared().dir.filePath(QStringLiteral("tool.csv"));
    Against(
        st, [&] { return RunTool("sqlite", db); }, [&] { return RunTool("csv", csv); }, 3.0);
    st.counters["sqlite_MB"] = double(QFile(db).size()) / 1e6;
}
BENCHMARK(BM_ToolSqliteAgainstCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_ToolCsvAgainstItsBytes(benchmark::State& st) {
    const QString csv = Shared().dir.filePath(QStringLiteral("tool.csv")),
                  copy = Shared().dir.filePath(QStringLiteral("bytes.csv"));
    if (RunTool("csv", csv) < 0) {
        st.SkipWithError("the tool failed");
        return;
    }
    QFile made(csv);
    if (!made.open(QIODevice::ReadOnly)) {
        st.SkipWithError("cannot read the table");
        return;
    }
    const QByteArray bytes = made.readAll();
    Against(
        st, [&] { return RunTool("csv", csv); }, [&] { return WriteBytes(bytes, copy); }, 1.2);
    st.counters["csv_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ToolCsvAgainstItsBytes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace

BENCHMARK_MAIN();
