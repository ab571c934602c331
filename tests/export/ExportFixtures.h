#pragma once

#include "kit/AppState.h"
#include "support/PatientBuilder.h"

#include <QString>

// Patients and calibrations for the export tests.
namespace exportfix {

// A calibration whose tables are easy to read: perio score = 100 x volume
// (score s is s/100 µL up to 125, beyond that no row), sialo score = 50 x
// volume (score s is s/50 µL up to 149). A paper left out is not calibrated.
inline void Calibrate(AppState& s, bool perio = true, bool sialo = true) {
    s.Calibration = CalibrationState{};
    PatientBuilder calibration(s);
    if (perio)
        calibration.straightCurve(Paper::Perio, 100);
    if (sialo)
        calibration.straightCurve(Paper::Sialo, 50);
}

// A patient with 2 perio visits and 1 sialo visit.
inline void TwoVisitPatient(AppState& s) {
    ClearPatientRecord(s);
    PatientRecord& r = s.Patient;
    r.Address1 = QStringLiteral("12 Main St");
    r.Town = QStringLiteral("Springfield");
    r.State = QStringLiteral("IL");
    r.Zip = QStringLiteral("62704");
    r.DoctorName = QStringLiteral("Dr. Wells");
    PatientBuilder(s)
        .name(QStringLiteral("John"), QStringLiteral("Doe"))
        .perioVisits(2)
        .perioDate(1, QStringLiteral("12/01/26"))
        .perioDate(2, QStringLiteral("12/15/26"))
        .tooth(1, 1, u'3', {"12", "120"}, QStringLiteral("110001"))
        .tooth(2, 1, u'4', {"45", "46", "200", "7", "1", "3"})
        .tooth(32, 2, u'2', {"45"}, QStringLiteral("100000"))
        .sialoDate(1, QStringLiteral("01/11/27"))
        .sialoSite(1, 1, u'3', "45")
        .sialoSite(18, 1, u'1', "160");
}

} // namespace exportfix
