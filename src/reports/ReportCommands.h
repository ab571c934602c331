#pragma once

#include <QString>

// The print commands the windows call: each asks its question, starts a
// document on the printer (or a PDF file where there is none) and prints the
// report of the open patient in State(). A failed print has been reported to
// the user by the time they return; the program goes on.
namespace reports {

// The score tables window's Print for its ReportType "ACTUAL", "AVG" or
// "SIALO"; any other text prints nothing.
void RunScoreReport(const QString& reportType);

// Print Actual and Print Average of the perio conversion print choice. True
// when the user answered Yes (whether or not a printer could be had).
bool RunActualConversionReport();
bool RunAverageConversionReport();

// The Print button of the sialo conversion table.
void RunSialoConversionReport();

// The question texts, carriage return included.
QString ScoreReportQuestion(const QString& reportType);
inline const QString ActualConversionQuestion =
    QStringLiteral("About to Print Actual Quorvatex\rScore Conversion Table - Continue?");
inline const QString AverageConversionQuestion =
    QStringLiteral("About to Print Average Quorvatex\rScore Table - Continue?");
inline const QString SialoConversionQuestion = QStringLiteral("About to Print Sialo \rScore Table - Continue?");

} // namespace reports
