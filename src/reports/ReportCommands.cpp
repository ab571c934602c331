/*
 * Connects each print command with its question, its names and the function that prints it. All of
 * them go through Run, which asks first and starts a document just after a Yes, so answering No
 * leaves the printer untouched. The report then reads the patient from State() at that moment.
 */
#include "reports/ReportCommands.h"

#include "kit/AppState.h"
#include "reports/ConversionReports.h"
#include "reports/PrintRequests.h"
#include "reports/ReportKit.h"
#include "reports/ScoreReports.h"

namespace reports {

namespace {

using Report = bool (*)(platform::Printer&, const AppState&);

// Prints one report when the user says Yes; false for No. title names the
// report's PDF file where there is no printer.
bool Run(const QString& question, const QString& documentName, const QString& title, Report report) {
    if (!ConfirmPrint(question))
        return false;
    auto printer = platform::StartDocument(PatientDocument(documentName, title, QStringLiteral("report")));
    // StartDocument can come back empty, and then nothing is printed. The report's own result is
    // dropped, so true from Run means that the user agreed, not that pages came out.
    if (printer)
        report(*printer, State());
    return true;
}

} // namespace

QString ScoreReportQuestion(const QString& reportType) {
    if (reportType == QStringLiteral("ACTUAL"))
        return QStringLiteral("About to Print Actual Quorvatex\rScore Table - Continue?");
    if (reportType == QStringLiteral("AVG"))
        return QStringLiteral("About to Print Average Quorvatex\rScore Table - Continue?");
    if (reportType == QStringLiteral("SIALO"))
        return QStringLiteral("About to Print Sialo Score Table - Continue?");
    // An empty question is not shown to the user: RunScoreReport compares with the same three
    // texts and calls Run for none but those. A new report type has to be added in both functions.
    return {};
}

void RunScoreReport(const QString& reportType) {
    const QString question = ScoreReportQuestion(reportType);
    if (reportType == QStringLiteral("ACTUAL"))
        Run(question, QStringLiteral("Actual Quorvatex Scores"), QStringLiteral("Actual Scores"), PrintActualScores);
    else if (reportType == QStringLiteral("AVG"))
        Run(question, QStringLiteral("Average Quorvatex Scores"), QStringLiteral("Average Scores"),
            PrintAverageScores);
    else if (reportType == QStringLiteral("SIALO"))
        Run(question, QStringLiteral("Sialo Scores"), QStringLiteral("Sialo Scores"), PrintSialoScores);
}

bool RunActualConversionReport() {
    return Run(ActualConversionQuestion, QStringLiteral("Converted Actual Quorvatex Scores"),
               QStringLiteral("Actual Conversions"), PrintActualConversions);
}

bool RunAverageConversionReport() {
    return Run(AverageConversionQuestion, QStringLiteral("Volume Conversions for Quorvatex Scores"),
               QStringLiteral("Average Conversions"), PrintAverageConversions);
}

void RunSialoConversionReport() {
    Run(SialoConversionQuestion, QStringLiteral("Volume Conversions for Sialo Scores"), QStringLiteral("Sialo Conversions"),
        PrintSialoConversions);
}

} // namespace reports
