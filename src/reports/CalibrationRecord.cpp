/*
 * Collects a fitted calibration curve with its assessments into one record and prints that record
 * as a report page. The assessments are made when the record is built, so printing only words and
 * places them. Printing runs from top to bottom: title, standards table, coefficients and
 * findings, then the curve and the footer. The order matters, because the line position left by
 * the texts decides where the curve begins and how many blank lines come before the footer.
 */
#include "reports/CalibrationRecord.h"

#include "base/TextNumber.h"
#include "calibration/CalibrationTexts.h"
#include "reports/ReportKit.h"

#include <algorithm>

namespace reports {

using platform::LineEnd;
using platform::Printer;
using platform::Tab;

namespace {

constexpr double kBase = 10;
// The columns of the standards table, and the widest a line of text may be.
constexpr int kNominalColumn = 3;
constexpr int kScoreColumn = 16;
constexpr int kConvertedColumn = 24;
constexpr int kRecoveryColumn = 40;
constexpr int kFindingColumn = 52;
constexpr int kCoefficientColumn = 9;
constexpr int kLineColumns = 80;
// The curve takes the page down to this share of its height; the footer
// stands below it.
constexpr double kCurveBottom = 0.88;
constexpr double kFooterTop = 0.92;

// A long text in lines of at most kLineColumns characters, broken at blanks;
// a unit ("µL", "%") stays with the number before it.
QStringList Wrapped(const QString& text) {
    QStringList words;
    // Runs of blanks count as one, and a text of blanks alone gives no lines, so PrintWrapped then
    // prints nothing. A unit is joined to its number here, before any line is filled, so the pair
    // is measured and moved as one word.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool unit = word.startsWith(QChar(0x00B5)) || word.startsWith(QLatin1Char('%'));
        if (unit && !words.isEmpty())
            words.last() += QLatin1Char(' ') + word;
        else
            words << word;
    }
    QStringList lines;
    QString line;
    for (const QString& word : words) {
        // The 1 is the blank between the words: after 74 characters a word of 5 still fits (80),
        // while one of 6 starts a new line. A word longer than the limit is not cut; it gets a
        // line to itself, and the isEmpty test keeps an empty line from being added before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kLineColumns) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

void PrintWrapped(Printer& printer, const QString& text) {
    for (const QString& line : Wrapped(text))
        printer.print({Tab(kNominalColumn), line});
}

void PrintBoldLine(Printer& printer, const QString& text) {
    // Bold is switched off afterwards, not put back to what it was, so a caller printing in bold
    // has to set it again.
    printer.setFontBold(true);
    printer.print({Tab(kNominalColumn), text});
    printer.setFontBold(false);
}

void PrintStandards(Printer& printer, const CalibrationRecord& record) {
    PrintBoldLine(printer, QStringLiteral("Standards read back through the curve"));
    // The table needs at least five headings, in the same order as the fields of the rows below:
    // nominal, score, converted, recovery, finding.
    const QStringList headings = RecoveryColumnHeadings();
    printer.setFontBold(true);
    printer.print({Tab(kNominalColumn), headings.at(0), Tab(kScoreColumn), headings.at(1),
                   Tab(kConvertedColumn), headings.at(2), Tab(kRecoveryColumn), headings.at(3),
                   Tab(kFindingColumn), headings.at(4)});
    printer.setFontBold(false);
    for (const StandardRecovery& s : record.recovery.standards) {
        const RecoveryRowTexts t = RecoveryRow(s);
        // A standard outside its limit is printed bold, its finding in words.
        const bool outside = !s.within;
        if (outside)
            printer.setFontBold(true);
        printer.print({Tab(kNominalColumn), t.nominal, Tab(kScoreColumn), t.score, Tab(kConvertedColumn),
                       t.converted, Tab(kRecoveryColumn), t.recovery, Tab(kFindingColumn), t.finding});
        if (outside)
            printer.setFontBold(false);
    }
    printer.print();
    PrintWrapped(printer, RecoveryVerdictLine(record.recovery));
}

void PrintCurveFigures(Printer& printer, const CalibrationRecord& record) {
    PrintBoldLine(printer,
                  QStringLiteral("Coefficients (score = a0 + a1 v + a2 v\u00B2 + a3 v\u00B3 + a4 v\u2074, "
                                 "v in \u00B5L)"));
    // The index doubles as the power of v in the formula above, so the coefficients must be stored
    // from the constant term upwards. The label starts at column 5 and the value at column 11,
    // which leaves a gap after the four characters of "a0 =".
    for (std::size_t k = 0; k < record.coefficients.size(); ++k)
        printer.print(
            {Tab(kNominalColumn + 2),
             QStringLiteral("a") + TextNumber::Format(double(k), QStringLiteral("0")) + QStringLiteral(" ="),
             Tab(kCoefficientColumn + 2), TextNumber::SingleText(record.coefficients[k])});
    printer.print();
    PrintWrapped(printer, CurveFitLine(record.quality));
    PrintWrapped(printer, TurnBackFinding(record.quality));
}

} // namespace

CalibrationRecord MakeCalibrationRecord(Paper paper, const std::array<float, 5>& c,
                                        const QStringList& entries, const QDateTime& printedAt, bool saved) {
    CalibrationRecord r;
    r.paper = paper;
    r.printedAt = printedAt;
    r.saved = saved;
    r.coefficients = c;
    r.scores = entries;
    // Both assessments get the same converted scores, so the curve's quality and the recovery of
    // its standards can't rest on different readings. The record itself keeps the entries as they
    // were passed in.
    const std::vector<double> scores = CalibrationScores(paper, entries);
    r.quality = AssessStandardCurve(paper, c, CalibrationVolumes(paper), scores);
    r.recovery = AssessRecovery(paper, c, scores);
    return r;
}

QString PaperTypeText(Paper paper) {
    return paper == Paper::Perio ? QStringLiteral("Crevicore/Gingistrip (perio)")
                                 : QStringLiteral("Salistrip (sialo)");
}

// The most serious finding wins: a curve that doesn't rise steadily gets its warning even if it
// also has a dip volume. A negative dipVolume means no dip; 0 counts as one.
QString TurnBackFinding(const CurveQuality& quality) {
    if (!quality.risesSteadily)
        return CurveWarningLine(quality);
    if (quality.dipVolume >= 0)
        return CurveDipLine(quality);
    return QStringLiteral(
        "The curve rises over the whole calibrated range: every score up to its top converts to "
        "one volume.");
}

// With an area from 0 to 1000 the bottom is 880: a top of 300 gives a curve 580 high, and a top of
// 950 is pulled back to 880, giving a height of 0. The area's height must not be negative, since
// std::clamp needs its lower bound at or below its upper one.
QRectF CalibrationCurveArea(const QRectF& area, double top) {
    const double bottom = area.top() + area.height() * kCurveBottom;
    const double from = std::clamp(top, area.top(), bottom);
    return QRectF(area.left(), from, area.width(), bottom - from);
}

bool PrintCalibrationRecord(Printer& printer, const CalibrationRecord& record,
                            const platform::PagePainter& paintCurve) {
    printer.setOrientation(1);
    printer.setFontSize(kBase);
    // Read back from the printer, so the later return to body size and the footer use the size it
    // reports.
    const double base = printer.fontSize();
    // The title and the footer centre on the page's printable width.
    const platform::Span page{0, printer.layoutWidth() * platform::SmallestPrintScale};
    const TableSpan span{page, page};

    printer.print();
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.printCentred(CalibrationRecordTitle, span.table);
    printer.setFontBold(false);
    printer.print();
    printer.setFontSize(12);
    printer.printCentred(PaperTypeText(record.paper), span.table);
    printer.setFontSize(base);
    printer.printCentred(QStringLiteral("Printed ") +
                             record.printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                             (record.saved ? QStringLiteral(", the saved calibration")
                                           : QStringLiteral(", a fit not saved yet")),
                         span.table);
    printer.print();
    PrintStandards(printer, record);
    printer.print();
    PrintCurveFigures(printer, record);
    printer.print();

    // The curve fills the room between the texts and the footer.
    const double top = printer.lineTop();
    // The line position counts from the top of the page, so the area's own top is added to bring
    // it into the painter's coordinates. Both captures are copies and don't depend on this
    // function's locals. When the texts reach down to the curve's bottom limit, no height is left
    // and the curve is skipped.
    printer.printPainting([paintCurve, top](QPainter& painter, const QRectF& area) {
        const QRectF curve = CalibrationCurveArea(area, area.top() + top);
        if (curve.height() > 0)
            paintCurve(painter, curve);
    });
    // Blank lines move the position down to the footer's place: on a page 1000 high, to the first
    // line at or below 920. If the texts already end lower, none are added and the footer follows
    // them directly.
    while (printer.lineTop() < printer.pageHeight() * kFooterTop)
        printer.print();
    PrintFooter(printer, base, span);
    return ReportEnd(printer);
}

} // namespace reports
