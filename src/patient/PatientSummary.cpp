#include "patient/PatientSummary.h"

#include "entry/SampleEntry.h"

namespace {

QString VisitsLine(const AppState& s, Paper paper, const QString& kind) {
    const int count = VisitCount(s, paper);
    const DateText& last = VisitDate(s, paper, count);
    const QString date = last.isBlank() ? QStringLiteral("no date") : last.text().trimmed();
    return kind + QStringLiteral(" visits: ") + QString::number(count) + QStringLiteral(" (last visit: ") + date +
           QStringLiteral(")");
}

} // namespace

namespace PatientSummary {

QStringList Lines(const AppState& s) {
    if (!s.PatientOpen)
        return {};
    const PatientRecord& p = s.Patient;
    QString name = (p.FirstName.trimmed() + QLatin1Char(' ') + p.LastName.trimmed()).trimmed();
    if (name.isEmpty())
        name = s.PatientFileTitle.trimmed();
    QStringList lines{QStringLiteral("Patient: ") + name};
    if (!p.PatientNumber.trimmed().isEmpty())
        lines << QStringLiteral("Patient number: ") + p.PatientNumber.trimmed();
    lines << VisitsLine(s, Paper::Perio, QStringLiteral("Perio")) << VisitsLine(s, Paper::Sialo, QStringLiteral("Sialo"));
    lines << (s.PatientChanged ? QStringLiteral("Unsaved changes") : QStringLiteral("No unsaved changes"));
    return lines;
}

} // namespace PatientSummary
