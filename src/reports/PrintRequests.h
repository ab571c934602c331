#pragma once

#include "kit/AppState.h"
#include "platform/Printer.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

// What the printing commands hand to the printer service about a document of
// the open patient: its name, and where it goes as a PDF file when no printer
// can be had. A PDF holds the patient's readings, so it is proposed in the
// report folder (never among the patient files, which end in ".pdf" too),
// named after the patient, the document and the day, never written over a
// patient file, and made readable by its owner only.
namespace reports {

// "Lee Ann - Actual Scores 2026-12-15.pdf": the patient's name, the title of
// the document and the date. Characters a file name cannot hold become "-";
// without a name the file is named after the document and the date alone.
QString ProposedPdfName(const AppState& state, const QString& title, const QDate& date);

// Why a PDF may not be written to path, or an empty text when it may: path
// is the open patient's file, or a file that starts as a patient file does.
QString PdfRefusal(const AppState& state, const QString& path);

// Where a document of the open patient in State() goes as a PDF file: the
// report folder (made on first use), the proposed name for title on today's
// date by the platform clock, and the refusal above. The file is written
// whole or not at all; a new one is its owner's alone, a replaced one keeps
// its permissions.
std::shared_ptr<platform::PdfDestination> PatientPdf(const QString& title);

// A request to print a document of the open patient. documentName is the
// print job's name, title names the PDF file, noun is what the messages
// call the document ("report", "chart", "notes").
platform::DocumentRequest PatientDocument(const QString& documentName, const QString& title, const QString& noun,
                                          std::optional<platform::PrinterChoice> printer = std::nullopt);

// "PerioCal - Calibration Record 2027-01-05.pdf": a calibration belongs to
// no patient, so its record is named after the paper's calibration file.
QString ProposedCalibrationPdfName(Paper paper, const QDate& date);

// A request to print the calibration record of a paper, on the default
// printer or, with none, as a PDF file in the report folder under the name
// above (today by the platform clock).
platform::DocumentRequest CalibrationDocument(Paper paper);

} // namespace reports
