#pragma once

#include "app/AppState.h"

#include <QString>

#include <random>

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

// A full patient as real files hold them, different for each seed: every
// visit slot of both kinds in use with its own date, each site with its own
// score (perio left-aligned as typed, sialo right-aligned below 100 as the
// sialo entry stores it, " 87"), and now and then a blank site or a field in
// an odd form (a leading blank, a decimal, leading zeros).
inline PatientRecord VariedPatientRecord(unsigned seed) {
    std::mt19937 gen(seed);
    const auto pick = [&gen](int from, int to) { return std::uniform_int_distribution<int>(from, to)(gen); };
    PatientRecord r = FullPatientRecord(QStringLiteral("P-%1").arg(seed));
    static const char* const first[] = {"John", "Mary", "Renée", "Ahmed", "Li", "Siobhan"};
    static const char* const last[] = {"Doe", "Roe", "O'Neil", "García", "Smith, Jr.", "Nguyen"};
    r.FirstName = QString::fromUtf8(first[pick(0, 5)]);
    r.LastName = QString::fromUtf8(last[pick(0, 5)]);
    // An odd field now and then: about one site in forty.
    const auto perioField = [&]() -> QString {
        const int score = pick(1, 200);
        switch (pick(0, 39)) {
        case 0:
            return QStringLiteral("    ");
        case 1:
            return QStringLiteral(" %1").arg(score).leftJustified(4, QLatin1Char(' '), true);
        case 2:
            return QStringLiteral("%1.5").arg(score % 100).leftJustified(4, QLatin1Char(' '), true);
        case 3:
            return QStringLiteral("0%1").arg(score % 100).leftJustified(4, QLatin1Char(' '), true);
        default:
            return QString::number(score).leftJustified(4, QLatin1Char(' '));
        }
    };
    for (int v = 1; v <= MaxVisits; ++v) {
        r.PerioDates[v] = QStringLiteral("%1/%2/%3")
                              .arg(pick(1, 12))
                              .arg(pick(1, 28))
                              .arg(pick(20, 27), 2, 10, QLatin1Char('0'));
        r.SialoDates[v] = QStringLiteral("%1/%2/%3")
                              .arg(pick(1, 12))
                              .arg(pick(1, 28))
                              .arg(pick(20, 27), 2, 10, QLatin1Char('0'));
        for (int t = 1; t <= ToothCount; ++t) {
            QString tooth = QStringLiteral("111111") + QChar(u'0' + pick(1, 4));
            for (int site = 0; site < 6; ++site)
                tooth += perioField();
            r.PerioData[t][v] = tooth;
        }
        for (int site = 1; site <= SialoSiteCount; ++site) {
            const int score = pick(1, 200);
            const QString field = pick(0, 39) == 0
                                      ? QStringLiteral("   ")
                                      : QString::number(score).rightJustified(3, QLatin1Char(' '));
            r.SialoData[site][v] = field + QChar(u'0' + pick(1, 4));
        }
    }
    return r;
}
