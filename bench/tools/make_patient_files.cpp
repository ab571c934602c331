// Writes a folder of generated patient files for timing the batch export by
// hand: make_patient_files full|varied COUNT FOLDER
//   full    every file a full patient (25 visits of both kinds, every site
//           scored), each with its own scores and dates;
//   varied  files as a practice holds them: 1 to 25 visits of each kind,
//           some teeth without readings.
// The same COUNT gives the same files in every run.
#include "../FullPatient.h"
#include "patient/PatientFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

PatientRecord VariedVisitsRecord(unsigned seed) {
    PatientRecord r = VariedPatientRecord(seed);
    std::mt19937 gen(seed * 7919u + 1u);
    const auto pick = [&gen](int from, int to) { return std::uniform_int_distribution<int>(from, to)(gen); };
    r.PerioVisitCount = std::uint8_t(pick(1, MaxVisits));
    r.SialoVisitCount = std::uint8_t(pick(1, MaxVisits));
    // A few teeth without readings in every visit (extracted, not probed).
    const int missing = pick(0, 8);
    for (int k = 0; k < missing; ++k) {
        const int t = pick(1, ToothCount);
        for (int v = 1; v <= MaxVisits; ++v)
            r.PerioData[t][v] = ToothText(u'1', {});
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "full") != 0 && std::strcmp(argv[1], "varied") != 0)) {
        std::fputs("Usage: make_patient_files full|varied COUNT FOLDER\n", stderr);
        return 2;
    }
    const bool full = std::strcmp(argv[1], "full") == 0;
    const int count = std::atoi(argv[2]);
    const QString folder = QFile::decodeName(argv[3]);
    if (count <= 0 || !QDir().mkpath(folder)) {
        std::fputs("make_patient_files: a count above 0 and a folder that can be made\n", stderr);
        return 2;
    }
    for (int n = 1; n <= count; ++n) {
        QFile f(QDir(folder).filePath(QStringLiteral("patient %1.pdf").arg(n)));
        const PatientRecord r = full ? VariedPatientRecord(unsigned(n)) : VariedVisitsRecord(unsigned(n));
        if (!f.open(QIODevice::WriteOnly) || f.write(WritePatientBytes(r)) < 0) {
            std::fprintf(stderr, "make_patient_files: %s\n", f.errorString().toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
