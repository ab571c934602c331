#pragma once

#include "app/AppState.h"
#include "calibration/CalibrationFile.h"

#include <QString>

// Patients and calibrations for the export tests.
namespace exportfix {

// A calibration whose tables are easy to read: perio score = 100 x volume
// (score s is s/100 µL up to 125, beyond that no row), sialo score = 50 x
// volume (score s is s/50 µL up to 149).
inline void Calibrate(AppState& s, bool perio = true, bool sialo = true) {
    s.Calibration = CalibrationState{};
    s.Calibration.PerioCalibrated = perio;
    s.Calibration.SialoCalibrated = sialo;
    s.Calibration.PerioCoefficients = {0, 100, 0, 0, 0};
    s.Calibration.SialoCoefficients = {0, 50, 0, 0, 0};
    BuildLookupTable(s, Paper::Perio);
    BuildLookupTable(s, Paper::Sialo);
}

// A perio record with the given six site values as typed.
inline QString Tooth(const char* flagsAndCode, const char* s1, const char* s2 = "", const char* s3 = "",
                     const char* s4 = "", const char* s5 = "", const char* s6 = "") {
    QString r = QString::fromLatin1(flagsAndCode);
    for (const char* v : {s1, s2, s3, s4, s5, s6})
        r += QString::fromLatin1(v).leftJustified(4, QLatin1Char(' '));
    return r;
}

// A patient with 2 perio visits and 1 sialo visit.
inline void TwoVisitPatient(AppState& s) {
    ClearPatientRecord(s);
    PatientRecord& r = s.Patient;
    r.FirstName = QStringLiteral("John");
    r.LastName = QStringLiteral("Doe");
    r.Address1 = QStringLiteral("12 Main St");
    r.Town = QStringLiteral("Springfield");
    r.State = QStringLiteral("IL");
    r.Zip = QStringLiteral("62704");
    r.DoctorName = QStringLiteral("Dr. Wells");
    r.PerioVisitCount = 2;
    r.PerioDates[1] = QStringLiteral("12/01/26");
    r.PerioDates[2] = QStringLiteral("12/15/26");
    r.PerioData[1][1] = Tooth("1100013", "12", "120");
    r.PerioData[2][1] = Tooth("1111114", "45", "46", "200", "7", "1", "3");
    r.PerioData[32][2] = Tooth("1000002", "45");
    r.SialoDates[1] = QStringLiteral("01/11/27");
    r.SialoData[1][1] = QStringLiteral(" 453");
    r.SialoData[18][1] = QStringLiteral("1601");
}

} // namespace exportfix
