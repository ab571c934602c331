/*
 * Prints the score tables without conversions. The actual scores take a page for each quadrant and
 * have columns for all visits; the average and sialo scores share PrintOnePageScores, which fits
 * font and columns to the visit count and leaves the rows to the function it is given. In all
 * three the table is measured in the data font, the heading changes the size, and the data font is
 * set again before the visit rows, because captions and cells line up just when both use the same
 * size.
 */
#include "reports/ScoreReports.h"

#include "calibration/Conversion.h"
#include "patient/Readings.h"
#include "reports/ReportKit.h"

namespace reports {

using platform::LineEnd;
using platform::Printer;
using platform::Tab;

namespace {

// Visit numbers, dates and "Score" captions over visits 1..columns, then a
// blank line.
void PrintVisitRows(Printer& printer, const std::array<DateText, DateSlots + 1>& dates, int columns) {
    // Visits lie 10 columns apart: visit 1 has its number at 18, its date at 15 and its caption at
    // 17, and visit 25 has them at 258, 255 and 257. The score cells use the caption's column.
    for (int v = 1; v <= columns; ++v)
        printer.print({Tab(18 + 10 * (v - 1)), v}, LineEnd::Keep);
    printer.print();
    for (int v = 1; v <= columns; ++v)
        printer.print({Tab(15 + 10 * (v - 1)), dates[size_t(v)].text()}, LineEnd::Keep);
    printer.print();
    for (int v = 1; v <= columns; ++v)
        printer.print({Tab(17 + 10 * (v - 1)), QStringLiteral("Score")}, LineEnd::Keep);
    printer.print();
    printer.print();
}

// The table of a score report in the current font: from column first to
// the end of the last visit's date, the widest text of a visit column (a
// date of eight columns from 15 + 10 (v - 1)).
TableSpan scoreTable(const Printer& printer, int first, int columns) {
    // A date that starts at 15 and is eight columns wide ends at 22; with 17 visit columns the
    // table ends at 22 + 160 = 182, with 25 at 262.
    return TableColumns(printer, first, 15, 22 + 10 * (columns - 1));
}

const QString kActualTitle = QStringLiteral("Table of Actual Quorvatex Scores");
const QString kAverageTitle = QStringLiteral("Table of Average Quorvatex Scores");
const QString kSialoTitle = QStringLiteral("Table of Sialo Scores");

} // namespace

// The change comes between 14 visits (8 points) and 15 (7 points). Just the size depends on the
// count here, since PrintActualScores prints all visit columns in either case.
double ActualDataFont(int visitCount) { return visitCount > 14 ? 7 : 8; }
double OnePageDataFont(int visitCount) { return visitCount > 14 ? 7 : 10; }
// 16 visits get 17 columns and 17 visits already get 25. The font of OnePageDataFont changes
// earlier, so 15 and 16 visits print 17 columns at 7 points.
int OnePageVisitColumns(int visitCount) { return visitCount < 17 ? 17 : 25; }

bool PrintActualScores(Printer& printer, const AppState& state) {
    const double base = ReportSetup(printer);
    const PatientRecord& p = state.Patient;
    const double font = ActualDataFont(p.PerioVisitCount);
    // The quadrant labels stand at the left margin, at the table's left end.
    printer.setFontSize(font);
    const TableSpan span = scoreTable(printer, 1, MaxVisits);
    printer.setFontSize(base);
    // Leaves the data font set and the line open after the label, which the first site row then
    // continues.
    auto pageHeading = [&](int quadrant) {
        PrintHeading(printer, base, state, kActualTitle, 3, span);
        printer.setFontSize(font);
        PrintVisitRows(printer, p.PerioDates, MaxVisits);
        PrintBoldKept(printer, 10, {QuadrantLabel(quadrant)}, font);
    };
    pageHeading(1);
    for (int t = 1; t <= ToothCount; ++t) {
        const int n = ToothPosition(t);
        for (int s = 1; s <= SitesPerTooth; ++s) {
            // The tooth number stands at column 2 and so has to be printed before the site number
            // at column 9.
            if (s == 3)
                PrintToothNumber(printer, n, font);
            printer.print({Tab(9), QString::number(s)}, LineEnd::Keep);
            for (int v = 1; v <= MaxVisits; ++v) {
                const QStringView field = PerioSiteField(p.PerioData[size_t(t)][size_t(v)], s);
                PrintCell(printer, 17 + 10 * (v - 1), ScoreCellText(field), AboveThreshold(WholeScore(field)));
            }
            printer.print();
        }
        PrintRule(printer, 9, span);
        // The page ends with the quadrant's last tooth; the heading of the next one is printed
        // just when a tooth follows, so the last page change brings no heading.
        if (n == 8) {
            printer.newPage();
            if (t < ToothCount)
                pageHeading(ToothQuadrant(t + 1));
        }
    }
    return ReportEnd(printer);
}

namespace {

// A score report on one page: the heading and the visit rows over the visit
// columns that fit the paper's visit count, in the data font that fits it,
// the table starting at column first; rows(columns, font, span) prints the
// rows.
template <class Rows>
bool PrintOnePageScores(Printer& printer, const AppState& state, const QString& title,
                        const std::array<DateText, DateSlots + 1>& dates, int visitCount, int first,
                        Rows&& rows) {
    // The base size is in force when PrintHeading begins and the data font when rows is called.
    // The font is also passed to rows, because a row that prints a label in another size has to
    // name the size to go back to.
    const double base = ReportSetup(printer);
    const double font = OnePageDataFont(visitCount);
    const int columns = OnePageVisitColumns(visitCount);
    printer.setFontSize(font);
    const TableSpan span = scoreTable(printer, first, columns);
    printer.setFontSize(base);
    PrintHeading(printer, base, state, title, 5, span);
    printer.setFontSize(font);
    PrintVisitRows(printer, dates, columns);
    rows(columns, font, span);
    return ReportEnd(printer);
}

} // namespace

// The table starts at column 1 because the quadrant labels stand there, on the row of each
// quadrant's fourth tooth.
bool PrintAverageScores(Printer& printer, const AppState& state) {
    const PatientRecord& p = state.Patient;
    return PrintOnePageScores(printer, state, kAverageTitle, p.PerioDates, p.PerioVisitCount, 1,
                              [&](int columns, double font, const TableSpan& span) {
                                  for (int t = 1; t <= ToothCount; ++t) {
                                      const int n = ToothPosition(t);
                                      if (n == 4)
                                          PrintBoldKept(printer, 12, {QuadrantLabel(ToothQuadrant(t))}, font);
                                      printer.print({Tab(9), QString::number(n)}, LineEnd::Keep);
                                      for (int v = 1; v <= columns; ++v) {
                                          double a = 0;
                                          AverageToothScore(state, a, t, v);
                                          // Bold depends on the average itself, while the cell
                                          // shows it after PadScore.
                                          PrintCell(printer, 17 + 10 * (v - 1),
                                                    ScoreCellText(double(PadScore(a))), AboveThreshold(a));
                                      }
                                      printer.print();
                                      // Unlike the average conversion table, the rule follows a
                                      // quadrant, so there is one under the last tooth too.
                                      if (n == 8)
                                          PrintRule(printer, 15, span);
                                  }
                              });
}

bool PrintSialoScores(Printer& printer, const AppState& state) {
    const PatientRecord& p = state.Patient;
    // There are no labels left of the site numbers, so the table starts at column 9 and the title
    // is centred accordingly. The rows keep one size throughout and have no use for the font
    // argument.
    return PrintOnePageScores(
        printer, state, kSialoTitle, p.SialoDates, p.SialoVisitCount, 9,
        [&](int columns, double, const TableSpan& span) {
            for (int s = 1; s <= SialoSiteCount; ++s) {
                printer.print({Tab(9), QString::number(s)}, LineEnd::Keep);
                // The stored field goes to ScoreCellText unconverted, so an entry that is no
                // number is printed as text. No threshold applies here, so no cell is bold.
                for (int v = 1; v <= columns; ++v)
                    PrintCell(printer, 17 + 10 * (v - 1),
                              ScoreCellText(SialoSiteField(p.SialoData[size_t(s)][size_t(v)])));
                printer.print();
                // Each site has its own rule, which starts at the first score column and leaves
                // the site numbers clear.
                PrintRule(printer, 17, span);
            }
        });
}

} // namespace reports
