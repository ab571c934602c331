#pragma once

#include "kit/AppState.h"
#include "support/PatientBuilder.h"

#include <QString>
#include <QStringList>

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
    PatientBuilder patient(s);
    patient.perioVisits(25).sialoVisits(25);
    for (int v = 1; v <= MaxVisits; ++v) {
        patient.perioDate(v, QStringLiteral("12/15/26")).sialoDate(v, QStringLiteral("01/02/27"));
        for (int t = 1; t <= ToothCount; ++t)
            patient.tooth(t, v, u'3', {"120", "45", "87", "200", "12", "9"});
        for (int site = 1; site <= SialoSiteCount; ++site)
            patient.sialoSite(site, v, u'2', 187);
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
    AppState s;
    s.Patient = FullPatientRecord(QStringLiteral("P-%1").arg(seed));
    PatientRecord& r = s.Patient;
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
    PatientBuilder patient(s);
    for (int v = 1; v <= MaxVisits; ++v) {
        patient.perioDate(v, QStringLiteral("%1/%2/%3")
                                 .arg(pick(1, 12))
                                 .arg(pick(1, 28))
                                 .arg(pick(20, 27), 2, 10, QLatin1Char('0')));
        patient.sialoDate(v, QStringLiteral("%1/%2/%3")
                                 .arg(pick(1, 12))
                                 .arg(pick(1, 28))
                                 .arg(pick(20, 27), 2, 10, QLatin1Char('0')));
        for (int t = 1; t <= ToothCount; ++t) {
            const QChar code(u'0' + pick(1, 4));
            QStringList sites;
            for (int site = 0; site < 6; ++site)
                sites << perioField();
            patient.tooth(t, v, code, sites);
        }
        for (int site = 1; site <= SialoSiteCount; ++site) {
            const int score = pick(1, 200);
            const QString field = pick(0, 39) == 0 ? QStringLiteral("   ") : QString::number(score);
            patient.sialoSite(site, v, QChar(u'0' + pick(1, 4)), field);
        }
    }
    return r;
}
