#pragma once

#include "app/AppState.h"

#include <QString>

// A patient for the report tests: a name, dated visits, readings and
// calibrated lookup tables.
namespace report_patient {

// Perio row i: score i + 10 for i / 100 µL, so a score of 45 gives 0.35 µL
// and anything above 136 has no conversion. Sialo row i: score i for
// i / 50 µL; above 150 no conversion.
inline void Calibrate(AppState& state) {
    for (int i = 1; i <= 126; ++i) {
        state.Calibration.PerioTable.score[size_t(i)] = float(i + 10);
        state.Calibration.PerioTable.volume[size_t(i)] = float(i) / 100.0f;
    }
    for (int i = 1; i <= 150; ++i) {
        state.Calibration.SialoTable.score[size_t(i)] = float(i);
        state.Calibration.SialoTable.volume[size_t(i)] = float(i) / 50.0f;
    }
    state.Calibration.PerioCalibrated = state.Calibration.SialoCalibrated = true;
}

inline void Name(AppState& state) {
    state.Patient.FirstName = QStringLiteral("  Ada ");
    state.Patient.LastName = QStringLiteral("Lovelace");
}

// Sets the visit counts and dates visit v "vv/01/26" (perio), "vv/02/26" (sialo).
inline void Visits(AppState& state, int perio, int sialo) {
    state.Patient.PerioVisitCount = std::uint8_t(perio);
    state.Patient.SialoVisitCount = std::uint8_t(sialo);
    for (int v = 1; v <= perio; ++v)
        state.Patient.PerioDates[size_t(v)] = QStringLiteral("%1/01/26").arg(v, 2, 10, QLatin1Char('0'));
    for (int v = 1; v <= sialo; ++v)
        state.Patient.SialoDates[size_t(v)] = QStringLiteral("%1/02/26").arg(v, 2, 10, QLatin1Char('0'));
}

// Sets site s of tooth t at visit v, with its selection flag.
inline void Site(AppState& state, int tooth, int visit, int s, const QString& value) {
    ToothRecord& r = state.Patient.PerioData[size_t(tooth)][size_t(visit)];
    r.replace(s, QStringLiteral("1"));
    r.replace(7, QStringLiteral("1"));
    r.replace(4 + 4 * s, value.leftJustified(4));
}

inline void Sialo(AppState& state, int site, int visit, int score) {
    state.Patient.SialoData[size_t(site)][size_t(visit)] = QStringLiteral("%1").arg(score, 3) + QStringLiteral("1");
}

// A made-up score 1..150 for every site of every tooth and visit.
inline int Score(int tooth, int visit, int s) { return (tooth * 7 + visit * 5 + s * 3) % 150 + 1; }
inline int SialoScore(int site, int visit) { return (site * 11 + visit * 7) % 150 + 1; }

// Every visit filled with scores.
inline void FillAll(AppState& state, int perio, int sialo) {
    Calibrate(state);
    Name(state);
    Visits(state, perio, sialo);
    for (int t = 1; t <= ToothCount; ++t)
        for (int v = 1; v <= perio; ++v)
            for (int s = 1; s <= 6; ++s)
                Site(state, t, v, s, QString::number(Score(t, v, s)));
    for (int s = 1; s <= SialoSiteCount; ++s)
        for (int v = 1; v <= sialo; ++v)
            Sialo(state, s, v, SialoScore(s, v));
}

} // namespace report_patient
