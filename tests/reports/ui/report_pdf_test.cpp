#include "platform/qt/QtServices.h"
#include "reports/ConversionReports.h"
#include "reports/ScoreReports.h"
#include "support/UiFixture.h"

#include "reports/ReportPatient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace platform;
using namespace reports;

namespace {

// The text of a PDF as pdftotext -layout lays it out, one entry per page.
QStringList PdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList Tokens(const QString& line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

} // namespace

class ReportPdfTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }

    // Prints a report into a PDF on the given paper and reads it back.
    QStringList printPdf(const QString& name, bool (*report)(Printer&, const AppState&), QPageSize::PageSizeId paper) {
        // QVX_REPORT_DIR keeps the files for a look at them.
        const QString dir = qEnvironmentVariable("QVX_REPORT_DIR", appDir.path());
        const QString path = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        {
            Printer printer(OpenPdfDevice(path, name, paper));
            EXPECT_TRUE(report(printer, state));
        }
        return PdfPages(path);
    }
};

TEST_F(ReportPdfTest, ActualScoreReportOfTwentyFiveVisitsLandsWholeOnFourPages) {
    report_patient::FillAll(state, 25, 1);
    for (const auto& [paper, name] : {std::pair{QPageSize::Letter, QStringLiteral("actual-letter")},
                                      std::pair{QPageSize::A4, QStringLiteral("actual-a4")}}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList pages = printPdf(name, PrintActualScores, paper);
        ASSERT_EQ(pages.size(), 4);
        for (int q = 1; q <= 4; ++q) {
            SCOPED_TRACE(q);
            const QStringList lines = pages[q - 1].split(QLatin1Char('\n'));
            EXPECT_TRUE(pages[q - 1].contains(QStringLiteral("Table of Actual Quorvatex Scores")));
            // Visit 25's number closes the visit row, its date the date row.
            bool visitRow = false;
            bool dateRow = false;
            int dashLines = 0;
            std::vector<QStringList> siteRows;
            for (const QString& l : lines) {
                const QStringList tokens = Tokens(l);
                if (tokens.size() == 25 && tokens.front() == QStringLiteral("1") &&
                    tokens.back() == QStringLiteral("25"))
                    visitRow = true;
                if (tokens.size() == 25 && tokens.back() == QStringLiteral("25/01/26"))
                    dateRow = true;
                if (l.count(QLatin1Char('-')) == 308 && l.trimmed().size() == 308)
                    ++dashLines;
                if (tokens.size() >= 26)
                    siteRows.push_back(tokens.mid(tokens.size() - 25));
            }
            EXPECT_TRUE(visitRow);
            EXPECT_TRUE(dateRow);
            EXPECT_EQ(dashLines, 8);
            // Every site row holds all 25 visits' scores, visit 25 last.
            ASSERT_EQ(siteRows.size(), 48u);
            for (size_t k = 0; k < siteRows.size(); ++k) {
                const int tooth = 8 * (q - 1) + int(k) / 6 + 1;
                const int s = int(k) % 6 + 1;
                for (int v = 1; v <= 25; ++v)
                    EXPECT_EQ(siteRows[k][v - 1], QString::number(report_patient::Score(tooth, v, s)))
                        << "tooth " << tooth << " site " << s << " visit " << v;
            }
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
            bool captions = false;
            for (const QString& l : lines)
                if (l.contains(QStringLiteral("Score")) && l.trimmed().endsWith(c.lastCaption))
                    captions = true;
            EXPECT_TRUE(captions);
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
        printer.print({QString(200, QLatin1Char('x')) + QStringLiteral(" END")});
        for (int i = 1; i <= 80; ++i)
            printer.print({QStringLiteral("line %1").arg(i)});
        EXPECT_TRUE(printer.endDoc());
    }
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral(" END")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("line 80")));
}
