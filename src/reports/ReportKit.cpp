/*
 * Supplies the building blocks from which the reports put their pages together, from the setup to
 * the end of the document. The helpers share the printer's state: font size, bold and the open
 * line carry over from one call to the next, so each caller has to know what the previous helper
 * left behind. Base is the size returned by ReportSetup, which the callers pass on so that helpers
 * can go back to it.
 */
#include "reports/ReportKit.h"

#include "base/TextNumber.h"
#include "calibration/Conversion.h"
#include "kit/AppInfo.h"
#include "patient/Readings.h"
#include "patient/WebAddress.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <cmath>

namespace reports {

using platform::LineEnd;
using platform::Tab;

double ReportSetup(Printer& printer) {
    // The orientation stays changed until ReportEnd sets it back, so a report that begins here has
    // to finish there.
    printer.setOrientation(2);
    printer.setFontSize(9);
    return printer.fontSize();
}

bool ConfirmPrint(const QString& question) {
    using namespace platform;
    return ui().ask(Message{question, QStringLiteral("Print Table"), Icon::Question, Buttons::YesNo, Answer::Yes}) ==
           Answer::Yes;
}

QString PatientName(const AppState& state) {
    // With both names empty the result is one blank, not an empty text.
    return state.Patient.FirstName.trimmed() + QLatin1Char(' ') + state.Patient.LastName.trimmed();
}

TableSpan TableColumns(const Printer& printer, int first, int visitsFirst, int visitsLast) {
    // The edges are fixed in the font of this moment; a caller that changes the size of its rows
    // has to measure again.
    const platform::Span visits = printer.columns(visitsFirst, visitsLast);
    return TableSpan{platform::Span{printer.columns(first, first).left, visits.right}, visits};
}

void PrintHeading(Printer& printer, double base, const AppState& state, const QString& title, int blankLines,
                  const TableSpan& span) {
    // These lines come before the first size change and so print in the size the caller left.
    for (int i = 0; i < blankLines; ++i)
        printer.print();
    printer.setFontSize(14);
    printer.setFontBold(true);
    printer.printCentred(title, span.table);
    printer.print();
    printer.setFontSize(12);
    printer.printCentred(PatientName(state), span.table);
    printer.setFontSize(base);
    printer.print();
    printer.setFontSize(12);
    printer.printCentred(QStringLiteral("Visits"), span.visits);
    printer.setFontBold(false);
}

void PrintRule(Printer& printer, int column, const TableSpan& span) {
    // The left end is measured in the font at the time of the call, the right end was fixed with
    // the span, so a different size moves just the left end.
    printer.printRule(platform::Span{printer.columns(column, column).left, span.table.right});
}

namespace {
// One or two characters padded on the left to four.
QString padCell(const QString& t) {
    // "7" becomes three blanks and 7, "12" two blanks and 12. Three characters stay as they are,
    // and an empty text stays empty.
    return t.size() == 1 || t.size() == 2 ? QString(4 - t.size(), QLatin1Char(' ')) + t : t;
}
} // namespace

QString ScoreCellText(double whole) { return padCell(TextNumber::Format(whole, QStringLiteral("###")).trimmed()); }

QString ScoreCellText(QStringView field) {
    const Reading r = ReadField(field);
    return r.numeric ? ScoreCellText(r.whole) : padCell(field.trimmed().toString());
}

void PrintCell(Printer& printer, int column, const QString& text, bool bold) {
    // The move to the column is made before bold goes on, so bold and plain cells start from the
    // same place.
    printer.print({Tab(column)}, LineEnd::Keep);
    if (bold)
        printer.setFontBold(true);
    printer.print({text}, LineEnd::Keep);
    if (bold)
        printer.setFontBold(false);
}

// A Tab among the items is resolved in size, not in back, so its column differs from the same
// column number in the rows.
void PrintBoldKept(Printer& printer, double size, const std::vector<platform::PrintItem>& items, double back) {
    printer.setFontSize(size);
    printer.setFontBold(true);
    printer.print(items, LineEnd::Keep);
    printer.setFontBold(false);
    printer.setFontSize(back);
}

void PrintToothNumber(Printer& printer, int n, double size) { PrintBoldKept(printer, 10, {Tab(2), n}, size); }

QStringList FooterLines() {
    QString address = WebAddress(platform::settings().value(QStringLiteral("Settings"), QStringLiteral("WebHost"),
                                                            QString::fromLatin1(DefaultWebHost)));
    // A WebHost setting from which WebAddress makes an empty text is replaced by the default
    // address.
    if (address.isEmpty())
        address = WebAddress(QString::fromLatin1(DefaultWebHost));
    return {AppInfo::VendorNotice(), QString(9, QLatin1Char(' ')) + address};
}

void PrintFooter(Printer& printer, double base, const TableSpan& span) {
    printer.setFontSize(6);
    // The blanks in front of a line would push its text off the centre.
    for (const QString& line : FooterLines())
        printer.printCentred(line.trimmed(), span.table);
    printer.setFontSize(base);
}

void ConversionPageEnd(Printer& printer, double base, bool asterisks, const TableSpan& span) {
    printer.print();
    if (asterisks) {
        printer.setFontSize(6);
        printer.print({Tab(28), AsteriskNote});
        printer.setFontSize(base);
    }
    for (int i = 0; i < 6; ++i)
        printer.print();
    PrintFooter(printer, base, span);
    printer.newPage();
}

bool ReportEnd(Printer& printer) {
    // The result is kept first so that portrait is restored after a failed print as well.
    const bool ok = printer.endDoc();
    printer.setOrientation(1);
    return ok;
}

ConversionCells ConversionCellTexts(double volume, double thickness) {
    ConversionCells c;
    c.volume = TextNumber::Format(volume, QStringLiteral("0.00"));
    c.thickness = TextNumber::Format(std::floor(thickness), QStringLiteral("000"));
    // The tests compare the formatted texts, so they follow what would be printed: a volume of -1
    // becomes asterisks in both cells, and 0.001 counts as zero and prints blank. Thickness is cut
    // down, not rounded: 12.9 gives "012" and 0.9 gives blanks.
    if (c.volume == QStringLiteral("-1.00")) {
        c.volume = QStringLiteral("*** ");
        c.thickness = QStringLiteral("***");
        c.asterisks = true;
    }
    if (c.volume == QStringLiteral("0.00"))
        c.volume = QString(4, QLatin1Char(' '));
    if (c.thickness == QStringLiteral("000"))
        c.thickness = QString(3, QLatin1Char(' '));
    return c;
}

ConversionCells ConvertedCells(const AppState& state, double whole, Paper paper) {
    const ReadingConversion r = ConvertReading(state, paper, whole);
    if (!r.reading)
        return {QString(4, QLatin1Char(' ')), QString(3, QLatin1Char(' ')), false};
    return ConversionCellTexts(r.volume, r.thickness);
}

} // namespace reports
