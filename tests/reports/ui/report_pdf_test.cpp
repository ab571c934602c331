/*
 * Prints reports into real PDF files and reads their text back, so that page counts, column
 * captions and margins are judged on the finished pages. Each test fills a report or prints its
 * own lines through OpenPdfDevice, then inspects what pdf_text returns. Whole reports go through
 * printPdf, which also keeps the path in lastPdf for the margin check.
 */
#include "platform/qt/QtServices.h"
#include "reports/ActualScorePage.h"
#include "reports/ConversionReports.h"
#include "reports/ReportPatient.h"
#include "reports/ScoreReports.h"
#include "support/PdfText.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace platform;
using namespace reports;

class ReportPdfTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // GTEST_SKIP in SetUp also keeps the test body from running, so a computer without the
        // tool reports a skip and not a failure.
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
            // The inner block ends the printer's life before the file is read back.
            Printer printer(OpenPdfDevice(path, name, paper));
            EXPECT_TRUE(report(printer, state));
        }
        return pdf_text::Pages(path);
    }
    QString lastPdf;
};

TEST_F(ReportPdfTest, ActualScoreReportOfTwentyFiveVisitsLandsWholeOnFourPages) {
    report_patient::FillAll(state, 25, 1);
    for (const auto& [paper, name] : {std::pair{QPageSize::Letter, QStringLiteral("actual-letter")},
                                      std::pair{QPageSize::A4, QStringLiteral("actual-a4")}}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList pages = printPdf(name, PrintActualScores, paper);
        // Fatal, since the loop below indexes pages up to 3.
        ASSERT_EQ(pages.size(), 4);
        for (int q = 1; q <= 4; ++q)
            ExpectActualScorePage(pages[q - 1], q);
        // Shrunk to fit, the widest report still keeps 10 mm of paper on
        // every side, where printers can print.
        const auto margins = pdf_text::Margins(lastPdf);
        ASSERT_EQ(margins.size(), 4u);
        // Ten millimetres in points, 72 to the inch: 720 / 25.4 is about 28.35, and less the 0.05
        // of tolerance the smallest margin accepted is about 28.30.
        const double tenMm = 72.0 * 10 / 25.4 - 0.05;
        for (const pdf_text::PageMargins& m : margins) {
            // The word count keeps a blank or nearly blank page from passing on its wide margins.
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
            // One line must both contain "Score" and end with the caption, so a row that lost its
            // last column does not count. For the two score reports the caption is "Score" itself.
            bool captions = false;
            for (const QString& l : lines)
                if (l.contains(QStringLiteral("Score")) && l.trimmed().endsWith(c.lastCaption))
                    captions = true;
            EXPECT_TRUE(captions);
            // Only the average and sialo conversions reach the footer check; the other three
            // reports are left out by comparing function pointers.
            if (c.report != PrintActualConversions && c.report != PrintAverageScores && c.report != PrintSialoScores) {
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
        // The line is 204 characters wide with END at its far right, so finding END in the PDF
        // shows that the line was not cut.
        printer.print({QString(200, QLatin1Char('x')) + QStringLiteral(" END")});
        for (int i = 1; i <= 80; ++i)
            printer.print({QStringLiteral("line %1").arg(i)});
        EXPECT_TRUE(printer.endDoc());
    }
    const QStringList pages = pdf_text::Pages(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral(" END")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("line 80")));
}
