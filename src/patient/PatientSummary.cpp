/*
 * Turns the patient record in AppState into the short texts that name and summarise the open
 * patient. PrintedTitle builds on PrintedLine, which like Lines takes the name from Name, so
 * screen and paper name a patient alike. The state is only read.
 */
#include "patient/PatientSummary.h"

#include "patient/Readings.h"

namespace {

QString VisitsLine(const AppState& s, Paper paper, const QString& kind) {
    const int count = VisitCount(s, paper);
    // Visits count from 1, so the count is also the index of the last visit's date.
    const DateText& last = VisitDate(s, paper, count);
    const QString date = last.isBlank() ? QStringLiteral("no date") : last.text().trimmed();
    return kind + QStringLiteral(" visits: ") + QString::number(count) + QStringLiteral(" (last visit: ") + date +
           QStringLiteral(")");
}

} // namespace

namespace PatientSummary {

QString Name(const AppState& s) {
    const PatientRecord& p = s.Patient;
    // The outer trim drops the joining blank when one name is missing; two blank names leave an
    // empty text, which selects the file title.
    const QString name = (p.FirstName.trimmed() + QLatin1Char(' ') + p.LastName.trimmed()).trimmed();
    return name.isEmpty() ? s.PatientFileTitle.trimmed() : name;
}

QString PrintedLine(const AppState& s) {
    if (!s.PatientOpen)
        return {};
    const QString number = s.Patient.PatientNumber.trimmed();
    return QStringLiteral("Patient: ") + Name(s) +
           (number.isEmpty() ? QString() : QStringLiteral(", patient number ") + number);
}

QString PrintedTitle(const AppState& s, const QString& title) {
    const QString patient = PrintedLine(s);
    // An open patient's line holds at least "Patient: ", so an empty one means no patient is open.
    if (patient.isEmpty())
        return title;
    return title.isEmpty() ? patient : patient + QStringLiteral(" - ") + title;
}

QStringList Lines(const AppState& s) {
    if (!s.PatientOpen)
        return {};
    const PatientRecord& p = s.Patient;
    QStringList lines{QStringLiteral("Patient: ") + Name(s)};
    if (!p.PatientNumber.trimmed().isEmpty())
        lines << QStringLiteral("Patient number: ") + p.PatientNumber.trimmed();
    lines << VisitsLine(s, Paper::Perio, QStringLiteral("Perio")) << VisitsLine(s, Paper::Sialo, QStringLiteral("Sialo"));
    lines << (s.PatientChanged ? QStringLiteral("Unsaved changes") : QStringLiteral("No unsaved changes"));
    return lines;
}

} // namespace PatientSummary
