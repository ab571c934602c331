#pragma once

#include "app/AppState.h"

#include <QString>

// A patient with every visit slot of both kinds filled, every site with a
// score, and a page of notes: the largest file the program writes.
inline PatientRecord FullPatientRecord(const QString& number = QString()) {
    AppState s;
    ClearPatientRecord(s);
    PatientRecord& r = s.Patient;
    r.PatientNumber = number;
    r.FirstName = QStringLiteral("John");
    r.LastName = QStringLiteral("Doe");
    r.Address1 = QStringLiteral("12 Main St");
    r.Town = QStringLiteral("Springfield");
    r.PerioVisitCount = 25;
    r.SialoVisitCount = 25;
    for (int v = 1; v <= MaxVisits; ++v) {
        r.PerioDates[v] = QStringLiteral("12/15/26");
        r.SialoDates[v] = QStringLiteral("01/02/27");
        for (int t = 1; t <= ToothCount; ++t)
            r.PerioData[t][v] = QStringLiteral("1111113120 45  87  200 12  9   ");
        for (int site = 1; site <= SialoSiteCount; ++site)
            r.SialoData[site][v] = QStringLiteral("1872");
    }
    for (int line = 0; line < 40; ++line)
        r.PatientNotes += QStringLiteral("Notes line with some words in it, and a comma.\r\n");
    return r;
}
