/*
 * Prints the reports into real PDF files and reads their text and word positions back, so that
 * page counts, last columns, margins and centring are checked as they land on Letter or A4 paper.
 * The report tests go through printPdf(), which leaves the path in lastPdf for the checks that
 * need positions as well as text. The shrinking and calibration tests open their own device. In
 * each case the printer is destroyed before its file is read.
 */
#include "calibration/CurveChart.h"
#include "charts/qt/ChartRenderer.h"
#include "platform/qt/QtServices.h"
#include "reports/ActualScorePage.h"
#include "reports/CalibrationRecord.h"
#include "reports/ConversionReports.h"
#include "reports/ReportPatient.h"
#include "reports/ScoreReports.h"
#include "support/PdfDevice.h"
#include "support/PdfText.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

using namespace platform;
using namespace reports;

class ReportPdfTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Skipping in SetUp keeps the test body from running, so a computer without the tool
        // reports skipped tests and not failed ones.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }

    // Prints a report into a PDF on the given paper and reads it back.
    QStringList printPdf(const QString& name, bool (*report)(Printer&, const AppState&), QPageSize::PageSizeId paper) {
        // QVX_REPORT_DIR keeps the files for a look at them.
        const QString dir = qEnvironmentVariable("QVX_REPORT_DIR", appDir.path());
        const QString path = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        lastPdf = path;
        {
            // The inner braces end the printer's life before the file is read; a PDF still being
            // written could lack its last part.
            Printer printer(OpenPdfDevice(path, name, paper));
            EXPECT_TRUE(report(printer, state));
        }
        return pdf_text::Pages(path);
    }
    // Holds only the latest file: each printPdf() call overwrites it, so margins and words are
    // read before the next report is printed.
    QString lastPdf;
};

TEST_F(ReportPdfTest, ActualScoreReportOfTwentyFiveVisitsLandsWholeOnFourPages) {
    report_patient::FillAll(state, 25, 1);
    for (const auto& [paper, name] : {std::pair{QPageSize::Letter, QStringLiteral("actual-letter")},
                                      std::pair{QPageSize::A4, QStringLiteral("actual-a4")}}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList pages = printPdf(name, PrintActualScores, paper);
        // Asserted because the loop below indexes pages 0 to 3.
        ASSERT_EQ(pages.size(), 4);
        for (int q = 1; q <= 4; ++q)
            ExpectActualScorePage(pages[q - 1], q);
        // Shrunk to fit, the widest report still keeps 10 mm of paper on
        // every side, where printers can print.
        const auto margins = pdf_text::Margins(lastPdf);
        ASSERT_EQ(margins.size(), 4u);
        // PDF positions are in points, 72 to the inch, and an inch is 25.4 mm: 720 / 25.4 is 28.35
        // points, less 0.05 for rounding in the file, so 28.30 is the least margin accepted.
        const double tenMm = 72.0 * 10 / 25.4 - 0.05;
        for (const pdf_text::PageMargins& m : margins) {
            // A nearly empty page would pass the margin checks easily, so the page must first
            // prove to be full.
            EXPECT_GT(m.words, 1000);
            EXPECT_GE(m.left, tenMm);
            EXPECT_GE(m.top, tenMm);
            EXPECT_GE(m.right, tenMm);
            EXPECT_GE(m.bottom, tenMm);
        }
    }
}

TEST_F(ReportPdfTest, ConversionReportsKeepTheirLastColumns) {
    report_patient::FillAll(state, 25, 25);
    // lastCaption is the text the caption row has to end with. A column lost on the right would
    // leave the row ending in another caption. The unit is spelt "µm" in two reports and "um" in
    // the sialo one, and the comparison is exact.
    struct Case {
        QString name;
        bool (*report)(Printer&, const AppState&);
        int pages;
        QString lastCaption;
    } cases[] = {
        {QStringLiteral("actual-conversions"), PrintActualConversions, 8, QStringLiteral("µm")},
        {QStringLiteral("average-conversions"), PrintAverageConversions, 3, QStringLiteral("µm")},
        {QStringLiteral("sialo-conversions"), PrintSialoConversions, 3, QStringLiteral("um")},
        {QStringLiteral("average-scores"), PrintAverageScores, 1, QStringLiteral("Score")},
        {QStringLiteral("sialo-scores"), PrintSialoScores, 1, QStringLiteral("Score")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList pages = printPdf(c.name, c.report, QPageSize::A4);
        ASSERT_EQ(pages.size(), c.pages);
        for (const QString& page : pages) {
            // The footer's web address is the last line, and the caption row
            // keeps its last group.
            const QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            bool captions = false;
            for (const QString& l : lines)
                if (l.contains(QStringLiteral("Score")) && l.trimmed().endsWith(c.lastCaption))
                    captions = true;
            EXPECT_TRUE(captions);
            // The three reports named here are not checked for a closing web address; the two
            // others must have it on every page.
            if (c.report != PrintActualConversions && c.report != PrintAverageScores && c.report != PrintSialoScores) {
                // back() on an empty list is undefined, so this has to stop the test first.
                ASSERT_FALSE(lines.isEmpty());
                EXPECT_TRUE(lines.back().trimmed().startsWith(QStringLiteral("http://")));
            }
        }
    }
}

TEST_F(ReportPdfTest, WideAndLongPagesShrinkOntoOneSheet) {
    const QString path = appPath(QStringLiteral("wide.pdf"));
    {
        Printer printer(OpenPdfDevice(path, QStringLiteral("wide"), QPageSize::Letter));
        printer.setOrientation(2);
        printer.setFontSize(10);
        // 204 characters across and, with the 80 lines below, 81 lines down: too much for the
        // sheet both ways, so width and height must both be shrunk.
        printer.print({QString(200, QLatin1Char('x')) + QStringLiteral(" END")});
        for (int i = 1; i <= 80; ++i)
            printer.print({QStringLiteral("line %1").arg(i)});
        EXPECT_TRUE(printer.endDoc());
    }
    const QStringList pages = pdf_text::Pages(path);
    ASSERT_EQ(pages.size(), 1);
    // The end of the wide line and the last line are what a cut at the right or the bottom would
    // lose first.
    EXPECT_TRUE(pages[0].contains(QStringLiteral(" END")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("line 80")));
}

namespace {

// The words of a page grouped into lines, top to bottom: the words whose
// boxes start at the same height, as one font size on one line gives them.
std::vector<std::vector<pdf_text::Word>> Lines(const std::vector<pdf_text::Word>& words) {
    std::vector<std::vector<pdf_text::Word>> lines;
    std::vector<pdf_text::Word> sorted = words;
    // Stable, so words of equal height keep the order they came in. The callers rely on this when
    // they take front() as a line's first word.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.yMin < b.yMin; });
    for (const pdf_text::Word& w : sorted) {
        // Each word is compared with the first word of the line, not with the one before it, so
        // small differences can't add up. Tops at 100.00, 100.08 and 100.16 give two lines, as the
        // third is 0.16 from the first.
        if (lines.empty() || std::abs(lines.back().front().yMin - w.yMin) > 0.1)
            lines.emplace_back();
        lines.back().push_back(w);
    }
    return lines;
}

// An empty list gives 1e9 here and 0 in Right(), values that fail the position checks instead of
// passing as a real edge.
double Left(const std::vector<pdf_text::Word>& words) {
    double x = 1e9;
    for (const auto& w : words)
        x = std::min(x, w.xMin);
    return x;
}

double Right(const std::vector<pdf_text::Word>& words) {
    double x = 0;
    for (const auto& w : words)
        x = std::max(x, w.xMax);
    return x;
}

// A single dash is not taken for a rule, and neither is a negative number: "-12" has one dash in
// three characters.
bool IsRule(const QString& text) {
    return text.size() > 1 && text.count(QLatin1Char('-')) == text.size();
}

} // namespace

TEST_F(ReportPdfTest, RulesReachTheTableEndAndHeadingsAndFootersCentreOverIt) {
    // In the report face a dash is narrower than a column and a title's
    // letters are not a column each: measured on the PDF, where the fonts
    // are the real ones.
    report_patient::FillAll(state, 25, 25);
    struct Case {
        QString name;
        bool (*report)(Printer&, const AppState&);
        bool footer;
    } cases[] = {
        {QStringLiteral("actual-scores"), PrintActualScores, false},
        {QStringLiteral("average-scores"), PrintAverageScores, false},
        {QStringLiteral("sialo-scores"), PrintSialoScores, false},
        {QStringLiteral("actual-conversions"), PrintActualConversions, false},
        {QStringLiteral("average-conversions"), PrintAverageConversions, true},
        {QStringLiteral("sialo-conversions"), PrintSialoConversions, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The text is not needed here; the call is made for the file, whose word positions are
        // read through lastPdf.
        printPdf(c.name, c.report, QPageSize::A4);
        const auto pages = pdf_text::Words(lastPdf);
        ASSERT_FALSE(pages.empty());
        for (size_t page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const auto lines = Lines(pages[page]);
            // Also guards the fixed indexes 0 to 5 and the subtraction of the footer lines below.
            ASSERT_GT(lines.size(), 10u);
            // The title, the name, "Visits", then the visit numbers, dates
            // and captions; the footer's two lines last.
            const size_t footerLines = c.footer ? 2 : 0;
            std::vector<pdf_text::Word> table;
            for (size_t i = 3; i + footerLines < lines.size(); ++i)
                if (lines[i].front().text != QStringLiteral("Note:"))
                    for (const pdf_text::Word& w : lines[i])
                        if (!IsRule(w.text))
                            table.push_back(w);
            const double left = Left(table);
            const double right = Right(table);
            // About a column of the data font: a date's slashes are narrower
            // than the digits its column was counted in.
            const double column = 5;
            // Counted because the loop checks nothing on a page without rules and would pass.
            int rules = 0;
            for (const pdf_text::Word& w : pages[page])
                if (IsRule(w.text)) {
                    ++rules;
                    EXPECT_NEAR(w.xMax, right, column) << w.text.size() << " dashes";
                }
            EXPECT_GT(rules, 0);
            // The middle of a line's extent: words reaching from 100 to 300 give 200, whatever the
            // gaps between them.
            auto centre = [](const std::vector<pdf_text::Word>& line) {
                return (Left(line) + Right(line)) / 2;
            };
            EXPECT_NEAR(centre(lines[0]), (left + right) / 2, column) << lines[0].front().text.toStdString();
            EXPECT_NEAR(centre(lines[1]), (left + right) / 2, column) << lines[1].front().text.toStdString();
            ASSERT_EQ(lines[2].front().text, QStringLiteral("Visits"));
            // "Visits" is centred over the visit columns only, not the whole table, so its left
            // limit is the leftmost start among the visit numbers, dates and captions.
            const double visitsLeft = std::min({Left(lines[3]), Left(lines[4]), Left(lines[5])});
            EXPECT_NEAR(centre(lines[2]), (visitsLeft + right) / 2, column);
            // With no footer the loop starts at lines.size() and does nothing.
            for (size_t i = lines.size() - footerLines; i < lines.size(); ++i)
                EXPECT_NEAR(centre(lines[i]), (left + right) / 2, column)
                    << lines[i].front().text.toStdString();
        }
    }
}

// The calibration record on real paper: one page on Letter and A4, its
// figures readable, the curve drawn below the texts with its own titles.
TEST_F(ReportPdfTest, CalibrationRecordLandsOnOnePage) {
    // The inputs are chosen for the texts looked for below: the score "160" has to appear as
    // "160.0 %", and the coefficient -165.428574 rounded to four places as "-165.4286".
    const CalibrationRecord record = MakeCalibrationRecord(
        Paper::Perio, {2.14285707f, -165.428574f, 1285.33337f, -1536.0f, 554.666687f},
        {"30", "62", "150", "130", "160"}, QDateTime(QDate(2027, 1, 5), QTime(9, 30)), false);
    // Built from the record's own scores and coefficients, so the drawn curve and the printed
    // figures share one source.
    const ChartDescription curve = CurveChartDescription(Paper::Perio, record.scores, record.coefficients);
    for (const auto& [paper, name] : {std::pair{QPageSize::Letter, QStringLiteral("calibration-letter")},
                                      std::pair{QPageSize::A4, QStringLiteral("calibration-a4")}}) {
        SCOPED_TRACE(name.toStdString());
        const QString dir = qEnvironmentVariable("QVX_REPORT_DIR", appDir.path());
        const QString path = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        {
            Printer printer(OpenPdfDevice(path, name, paper));
            // The report lays out the page and calls back with the painter and the area left for
            // the chart. Capturing curve by reference is enough, as it outlives the printer.
            EXPECT_TRUE(PrintCalibrationRecord(printer, record, [&curve](QPainter& painter, const QRectF& area) {
                ChartRenderer::Paint(painter, area, curve, ChartLook{Qt::white, 12, false});
            }));
        }
        const QStringList pages = pdf_text::Pages(path);
        ASSERT_EQ(pages.size(), 1);
        const QString& page = pages[0];
        // "Quorvatex Score" is a title of the curve itself, so finding it shows that the callback
        // drew on the page and not just that the texts were printed.
        for (const QString& text : {QStringLiteral("Calibration Record"), QStringLiteral("160.0 %"),
                                    QStringLiteral("beyond the curve"), QStringLiteral("-165.4286"),
                                    QStringLiteral("Does not meet the acceptance rule"),
                                    QStringLiteral("Quorvatex Score"), QStringLiteral("http://")}) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(page.contains(text)) << page.toStdString();
        }
        // The texts come before the curve's own titles on the page.
        EXPECT_LT(page.indexOf(QStringLiteral("The curve falls from")), page.indexOf(QStringLiteral("Quorvatex Score")));
    }
}
