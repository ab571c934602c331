#pragma once

#include "kit/AppState.h"
#include "support/PatientBuilder.h"

#include <QString>

// A patient for the report tests: a name, dated visits, readings and
// calibrated lookup tables.
namespace report_patient {

// The name every report test prints.
inline PatientBuilder Named(AppState& state) {
    return PatientBuilder(state).name(QStringLiteral("  Ada "), QStringLiteral("Lovelace"));
}

// The name and the calibration of the report tests. Perio row i: score
// i + 10 for i / 100 µL, so a score of 45 gives 0.35 µL and anything above
// 136 has no conversion. Sialo row i: score i for i / 50 µL; above 150 no
// conversion.
inline PatientBuilder NamedAndCalibrated(AppState& state) {
    return Named(state).lookupTable(Paper::Perio, 11, 136, 100, 10).lookupTable(Paper::Sialo, 1, 150, 50);
}

// A made-up score 1..150 for every site of every tooth and visit.
inline int Score(int tooth, int visit, int s) { return (tooth * 7 + visit * 5 + s * 3) % 150 + 1; }
inline int SialoScore(int site, int visit) { return (site * 11 + visit * 7) % 150 + 1; }

// Every visit filled with scores, visit v dated "vv/01/26" (perio) and
// "vv/02/26" (sialo).
inline void FillAll(AppState& state, int perio, int sialo) {
    PatientBuilder patient = NamedAndCalibrated(state).perioVisits(perio).sialoVisits(sialo).numberedDates();
    for (int t = 1; t <= ToothCount; ++t)
        for (int v = 1; v <= perio; ++v)
            for (int s = 1; s <= 6; ++s)
                patient.site(t, v, s, QString::number(Score(t, v, s)));
    for (int s = 1; s <= SialoSiteCount; ++s)
        for (int v = 1; v <= sialo; ++v)
            patient.sialoSite(s, v, u'1', SialoScore(s, v));
}

} // namespace report_patient
