#pragma once

#include "kit/AppState.h"
#include "platform/Printer.h"

#include <QString>
#include <QStringList>

// The printed-page conventions every report shares: the setup, the
// question before printing, the heading, the score and conversion cell
// texts, the footer, the conversion page end and the report end.
namespace reports {

using platform::Printer;

// Landscape, 9 points; returns the size the printer took (the base size B).
double ReportSetup(Printer& printer);

// The question before a report: Yes and No, the question icon, Yes the
// default, titled "Print Table". True for Yes.
bool ConfirmPrint(const QString& question);

// FirstName and LastName, each trimmed, joined by one blank.
QString PatientName(const AppState& state);

// Where a report's table stands across the page: the whole table, from its
// row labels to the right end of its last visit column, and the visit
// columns within it. The title, the patient's name and the footer centre
// over the table, "Visits" over the visit columns, and the rules end where
// the table does.
struct TableSpan {
    platform::Span table;
    platform::Span visits;
};

// The table span of a report whose table starts at column first and whose
// visit columns run from column visitsFirst to the right end of column
// visitsLast, all in the current font.
TableSpan TableColumns(const Printer& printer, int first, int visitsFirst, int visitsLast);

// The report heading: blank lines, the title centred over the table at 14
// points bold, a blank line, the patient's name centred likewise at 12
// points, a blank line at the base size and "Visits" centred over the visit
// columns in 12 points; bold is off afterwards and the size stays 12.
void PrintHeading(Printer& printer, double base, const AppState& state, const QString& title, int blankLines,
                  const TableSpan& span);

// A dashed rule from column (in the current font) to the right end of the
// table, ending the line.
void PrintRule(Printer& printer, int column, const TableSpan& span);

// A whole score as a cell: "###" (zero gives nothing), one or two characters
// padded on the left to four.
QString ScoreCellText(double whole);
// A stored field as a cell: its whole score as above (blank gives nothing); a
// text that is no number is printed trimmed, padded the same way.
QString ScoreCellText(QStringView field);

// Moves to column, then prints text (bold when asked, and bold off after
// it), staying on the line.
void PrintCell(Printer& printer, int column, const QString& text, bool bold = false);

// Prints items in size points bold, staying on the line, then goes back to
// the font size back, not bold: the quadrant labels and tooth numbers.
void PrintBoldKept(Printer& printer, double size, const std::vector<platform::PrintItem>& items, double back);
// The tooth's number n within its quadrant at column 2 in 10 points bold, on
// the third site row of a tooth block; the font goes back to size.
void PrintToothNumber(Printer& printer, int n, double size);


// The two footer lines: the vendor notice and the vendor's web address
// (nine blanks in front).
QStringList FooterLines();
// The footer at 6 points, each line (without its blanks in front) centred
// over the table, then the base size again.
void PrintFooter(Printer& printer, double base, const TableSpan& span);

inline const QString AsteriskNote =
    QStringLiteral("Note: Volumes marked with asterisks (***) are in error and have exceeded limitations "
                   "set by the standard curve.");

// Closes a page of a conversion table: a blank line, the asterisk note when
// the page printed asterisks, six blank lines, the footer, a new page.
void ConversionPageEnd(Printer& printer, double base, bool asterisks, const TableSpan& span);

// Ends the document and sets portrait again; false when printing failed.
bool ReportEnd(Printer& printer);

// The printed texts of one conversion: the volume "0.00" and the thickness
// "000", blanks for zero, asterisks when the score has no conversion.
struct ConversionCells {
    QString volume;
    QString thickness;
    bool asterisks = false;
};
ConversionCells ConversionCellTexts(double volume, double thickness);
// Converts a whole score of the paper and gives its cell texts; a score of 0
// is no reading and prints blanks.
ConversionCells ConvertedCells(const AppState& state, double whole, Paper paper);

} // namespace reports
