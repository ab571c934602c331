// Feeds arbitrary bytes to the calibration file reader as either paper, then
// builds the lookup table and converts every score with what it read.

#include "calibration/CalibrationFile.h"
#include "calibration/Conversion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <int Rows> void checkTable(const LookupTable<Rows>& table, int builtRows) {
    for (int r = builtRows + 1; r <= Rows; ++r)
        if (table.volume[size_t(r)] != 0 || table.score[size_t(r)] != 0)
            std::abort();
}

void exercise(const QByteArray& bytes, Paper paper) {
    CalibrationValues values;
    const bool ok = ParseCalibrationFile(bytes, paper, values);
    if (CalibrationFileLines(bytes).size() > 15 && ok)
        std::abort();
    if (!ok)
        return;
    for (float c : values.coefficients)
        if (!std::isfinite(c))
            std::abort();

    // The state is large; one is kept and only its calibration is reset.
    static AppState state;
    CalibrationState& cal = state.Calibration;
    cal = CalibrationState{};
    if (paper == Paper::Perio) {
        cal.PerioCalibrated = true;
        cal.PerioCoefficients = values.coefficients;
    } else {
        cal.SialoCalibrated = true;
        cal.SialoCoefficients = values.coefficients;
    }
    BuildLookupTable(state, paper);
    if (paper == Paper::Perio)
        checkTable(cal.PerioTable, 126);
    else
        checkTable(cal.SialoTable, 150);

    const QString kind = paper == Paper::Perio ? QStringLiteral("PERIO") : QStringLiteral("SIALO");
    for (int score = 0; score <= 200; ++score) {
        double volume = 0, thickness = 0;
        ConvertScore(state, volume, thickness, score, kind);
        if (volume < 0 && (volume != -1 || thickness != -1))
            std::abort();
    }

    // What is written back from the values read parses again.
    const QByteArray written = CalibrationFileBytes(state, paper, {});
    CalibrationValues again;
    if (!ParseCalibrationFile(written, paper, again))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    exercise(bytes, Paper::Perio);
    exercise(bytes, Paper::Sialo);
    return 0;
}
