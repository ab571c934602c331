/*
 * Prints the scores of the patient in state beside their converted volume and thickness, with the
 * visits split over pages. Each report calls ReportSetup first, measures its table in the font its
 * rows use, then prints heading, captions and rows, and returns what ReportEnd reports. A row is
 * built cell by cell on a line kept open until an empty print() ends it, so its cells are printed
 * from left to right. Columns are counted in the current font, so the size has to be set before
 * columns are measured or a Tab is printed.
 */
#include "reports/ConversionReports.h"

#include "calibration/Conversion.h"
#include "patient/Readings.h"
#include "reports/ReportKit.h"

#include <algorithm>

namespace reports {

using platform::LineEnd;
using platform::Printer;
using platform::Tab;

namespace {

const QString kActualTitle = QStringLiteral("Table of Converted (Actual) Quorvatex Scores");
const QString kAverageTitle = QStringLiteral("Volume Conversions for Quorvatex Scores");
const QString kSialoTitle = QStringLiteral("Volume Conversions for Sialo Scores");
const QString kMicro = QString(QChar(0x00B5));

// The visit numbers and dates of a nine-visit block, and its caption
// groups: "Score", the volume and the thickness heading.
void PrintNineVisitRows(Printer& printer, const std::array<DateText, DateSlots + 1>& dates, int first, int last,
                        const QString& volume, const QString& thickness, int volumeShift) {
    // Visits lie 19 columns apart, counted from the first visit of the block: on a page that
    // starts at visit 10, visit 12 has its number at 33 + 38 = 71 and its date at 67.
    for (int v = first; v <= last; ++v)
        printer.print({Tab(33 + 19 * (v - first)), v}, LineEnd::Keep);
    printer.print();
    for (int v = first; v <= last; ++v)
        printer.print({Tab(29 + 19 * (v - first)), dates[size_t(v)].text()}, LineEnd::Keep);
    printer.print();
    // Here i counts places on the page, not visits. With a volumeShift of 7 the first visit has
    // its captions at columns 25, 32 and 37, the second at 44, 51 and 56.
    for (int i = 0; i <= last - first; ++i)
        printer.print({Tab(25 + 19 * i), QStringLiteral("Score"), Tab(25 + 19 * i + volumeShift), volume,
                       Tab(25 + 19 * i + 12), thickness},
                      LineEnd::Keep);
    printer.print();
    printer.print();
}

} // namespace

// Divides by nine rounding up: 9 visits give 17 / 9 = 1 page, 10 give 18 / 9 = 2. The clamp gives
// a patient without visits one page and holds larger counts at three.
int NineVisitPages(int visitCount) { return std::clamp((visitCount + 8) / 9, 1, 3); }

bool PrintActualConversions(Printer& printer, const AppState& state) {
    const double base = ReportSetup(printer);
    const PatientRecord& p = state.Patient;
    // True while the pass over the later visits is still to come; it is cleared when that pass
    // starts, so the loop runs twice at most.
    bool secondTime = true;
    int first = 1;
    int last = 13;
    for (;;) {
        auto g = [&](int v) { return 17 * (v - first); };
        // A visit takes columns 15 to 28 (its score to its thickness); the
        // quadrant labels stand at the left margin.
        printer.setFontSize(8);
        // Measured at 8 points because the rows print in that size. With visits 1 to 13 the table
        // ends at column 28 + 17 * 12 = 232.
        const TableSpan span = TableColumns(printer, 1, 15, 28 + g(last));
        printer.setFontSize(base);
        // Leaves the font at 8 points and the line open after the quadrant label, so site 1 of the
        // quadrant's first tooth continues on the label's line from column 9.
        auto pageHeading = [&](int quadrant) {
            PrintHeading(printer, base, state, kActualTitle, 3, span);
            printer.setFontSize(8);
            for (int v = first; v <= last; ++v)
                printer.print({Tab(20 + g(v)), v}, LineEnd::Keep);
            printer.print();
            for (int v = first; v <= last; ++v)
                printer.print({Tab(18 + g(v)), p.PerioDates[size_t(v)].text()}, LineEnd::Keep);
            printer.print();
            for (int v = first; v <= last; ++v)
                printer.print({Tab(15 + g(v)), QStringLiteral("Score"), Tab(22 + g(v)), kMicro + QLatin1Char('l'),
                               Tab(26 + g(v)), kMicro + QLatin1Char('m')},
                              LineEnd::Keep);
            printer.print();
            printer.print();
            PrintBoldKept(printer, 10, {QuadrantLabel(quadrant)}, 8);
        };
        pageHeading(1);
        for (int t = 1; t <= ToothCount; ++t) {
            const int n = ToothPosition(t);
            for (int s = 1; s <= SitesPerTooth; ++s) {
                if (s == 3)
                    PrintToothNumber(printer, n, 8);
                printer.print({Tab(9), QString::number(s)}, LineEnd::Keep);
                for (int v = first; v <= last; ++v) {
                    const QStringView field = PerioSiteField(p.PerioData[size_t(t)][size_t(v)], s);
                    const double x = WholeScore(field);
                    ConversionCells cells; // a site without a reading prints nothing
                    if (x != 0)
                        cells = ConvertedCells(state, x, Paper::Perio);
                    // The weight is decided once from the site's score, so score, volume and
                    // thickness of a visit are bold together or not at all.
                    const bool bold = AboveThreshold(x);
                    PrintCell(printer, 15 + g(v), ScoreCellText(field), bold);
                    PrintCell(printer, 21 + g(v), cells.volume, bold);
                    PrintCell(printer, 26 + g(v), cells.thickness, bold);
                }
                printer.print();
            }
            PrintRule(printer, 9, span);
            // Position 8 ends a quadrant and with it the page. The next heading takes its quadrant
            // from tooth t + 1; after the last tooth there is none, and a second pass prints its
            // own heading on the new page.
            if (n == 8) {
                printer.newPage();
                if (t < ToothCount)
                    pageHeading(ToothQuadrant(t + 1));
            }
        }
        // With 13 visits the report ends after one pass; with 14 the whole table is printed again
        // for visits 14 to 25, and g then counts from 14.
        if (p.PerioVisitCount >= 14 && secondTime) {
            secondTime = false;
            first = 14;
            last = 25;
            continue;
        }
        break;
    }
    return ReportEnd(printer);
}

bool PrintAverageConversions(Printer& printer, const AppState& state) {
    const double base = ReportSetup(printer);
    const PatientRecord& p = state.Patient;
    const int pages = NineVisitPages(p.PerioVisitCount);
    for (int page = 0; page < pages; ++page) {
        // Page 0 starts at visit 1, page 1 at 10 and page 2 at 19, where first + 8 would be 27 and
        // is cut to MaxVisits so that the date and score arrays are not read past their visits.
        const int first = 9 * page + 1;
        const int last = std::min(first + 8, MaxVisits);
        auto g = [&](int v) { return 19 * (v - first); };
        // A visit takes columns 25 to 39 (its caption to its thickness); the
        // table starts at its 12-point quadrant labels.
        printer.setFontSize(base);
        TableSpan span = TableColumns(printer, 21, 25, 39 + g(last));
        printer.setFontSize(12);
        // The labels are printed at column 8 in 12 points, so that column is measured in the same
        // size; the smaller left edge makes the centred texts take the labels into account.
        span.table.left = std::min(span.table.left, printer.columns(8, 8).left);
        printer.setFontSize(base);
        PrintHeading(printer, base, state, kAverageTitle, 5, span);
        printer.setFontSize(base);
        PrintNineVisitRows(printer, p.PerioDates, first, last, kMicro + QLatin1Char('L'), kMicro + QLatin1Char('m'),
                           7);
        // Starts anew on each page, so the note about asterisks appears just on the pages that
        // printed some.
        bool asterisks = false;
        for (int t = 1; t <= ToothCount; ++t) {
            const int n = ToothPosition(t);
            // The label keeps the line open and so stands beside the quadrant's fourth tooth.
            if (n == 4) {
                PrintBoldKept(printer, 12, {Tab(8), QuadrantLabel(ToothQuadrant(t))}, base);
            }
            // The rule goes above the first tooth of a quadrant, except the very first, so it
            // separates quadrants and none follows the last row.
            if (n == 1 && t > 1)
                PrintRule(printer, 21, span);
            printer.print({Tab(21), QString::number(n)}, LineEnd::Keep);
            for (int v = first; v <= last; ++v) {
                double a = 0;
                AverageToothScore(state, a, t, v);
                // The conversion and the threshold test take the average itself; just the printed
                // score goes through PadScore.
                const ConversionCells cells = ConvertedCells(state, a, Paper::Perio);
                asterisks = asterisks || cells.asterisks;
                const QString score = ScoreCellText(double(PadScore(a)));
                // In bold, volume and thickness start one column earlier than in plain type, at 30
                // and 36 instead of 31 and 37 for the page's first visit. The score starts at 26
                // either way.
                if (AboveThreshold(a)) {
                    PrintCell(printer, 26 + g(v), score, true);
                    PrintCell(printer, 30 + g(v), cells.volume, true);
                    PrintCell(printer, 36 + g(v), cells.thickness, true);
                } else {
                    PrintCell(printer, 26 + g(v), score);
                    PrintCell(printer, 31 + g(v), cells.volume);
                    PrintCell(printer, 37 + g(v), cells.thickness);
                }
            }
            printer.print();
        }
        // This also starts the next page, so the loop goes straight on to the next heading.
        ConversionPageEnd(printer, base, asterisks, span);
    }
    return ReportEnd(printer);
}

bool PrintSialoConversions(Printer& printer, const AppState& state) {
    const double base = ReportSetup(printer);
    const PatientRecord& p = state.Patient;
    const int pages = NineVisitPages(p.SialoVisitCount);
    for (int page = 0; page < pages; ++page) {
        const int first = 9 * page + 1;
        const int last = std::min(first + 8, MaxVisits);
        // A visit takes columns 25 to 39 (its caption to its thickness).
        printer.setFontSize(base);
        const TableSpan span = TableColumns(printer, 21, 25, 39 + 19 * (last - first));
        printer.setFontSize(base);
        PrintHeading(printer, base, state, kSialoTitle, 5, span);
        printer.setFontSize(base);
        PrintNineVisitRows(printer, p.SialoDates, first, last, QStringLiteral("uL"), QStringLiteral("um"), 7);
        bool asterisks = false;
        for (int s = 1; s <= SialoSiteCount; ++s) {
            // The rule above site 10 parts the first nine sites from the rest.
            if (s == 10)
                PrintRule(printer, 21, span);
            printer.print({Tab(21), QString::number(s)}, LineEnd::Keep);
            for (int v = first; v <= last; ++v) {
                const double x = WholeScore(SialoSiteField(p.SialoData[size_t(s)][size_t(v)]));
                const ConversionCells cells = ConvertedCells(state, x, Paper::Sialo);
                asterisks = asterisks || cells.asterisks;
                // The page's second visit has c = 45, which puts its volume at 50 and its
                // thickness at 56, under the captions of PrintNineVisitRows.
                const int c = 26 + 19 * (v - first);
                PrintCell(printer, c, ScoreCellText(x));
                PrintCell(printer, c + 5, cells.volume);
                PrintCell(printer, c + 11, cells.thickness);
            }
            printer.print();
        }
        ConversionPageEnd(printer, base, asterisks, span);
    }
    return ReportEnd(printer);
}

} // namespace reports
