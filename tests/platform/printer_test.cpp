#include "platform/Printer.h"
#include "support/RecordingPrinter.h"

#include <gtest/gtest.h>

using namespace platform;

class PrinterTest : public ::testing::Test {
protected:
    RecordedDocument doc;
    Printer printer{std::make_unique<RecordingDevice>(doc)};
};

TEST_F(PrinterTest, ItemsFollowOnTheLineAndNumbersCarryBlanks) {
    printer.setFontSize(12);
    printer.print({Tab(5), "Visit", 3, "of"});
    printer.print({"next"});
    ASSERT_TRUE(printer.endDoc());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pageText(1), QStringLiteral("Visit 3 of\nnext"));
    const RecordedText* of = doc.find(1, QStringLiteral("of"));
    ASSERT_NE(of, nullptr);
    EXPECT_EQ(of->column, 5 + 5 + 3);
    EXPECT_EQ(doc.find(1, QStringLiteral("next"))->line, 2);
}

TEST_F(PrinterTest, KeptLineContinuesAndEmptyListEndsIt) {
    printer.print({"a"}, LineEnd::Keep);
    printer.print({"b"}, LineEnd::Keep);
    printer.print();
    printer.print();
    printer.print({"c"});
    printer.endDoc();
    EXPECT_EQ(doc.find(1, QStringLiteral("b"))->column, 2);
    EXPECT_EQ(doc.find(1, QStringLiteral("c"))->line, 3);
}

TEST_F(PrinterTest, TabBehindThePositionGoesToTheNextLine) {
    printer.print({Tab(10), "0123456789", Tab(18), "x", Tab(0), "y"});
    printer.endDoc();
    const auto* x = doc.find(1, QStringLiteral("x"));
    EXPECT_EQ(x->line, 2);
    EXPECT_EQ(x->column, 18);
    const auto* y = doc.find(1, QStringLiteral("y"));
    EXPECT_EQ(y->line, 3);
    EXPECT_EQ(y->column, 1);
}

TEST_F(PrinterTest, BoldAndSizeAreRecordedPerText) {
    printer.setOrientation(2);
    printer.setFontSize(12);
    printer.setFontBold(true);
    printer.print({Tab(72), "Visits"});
    printer.setFontBold(false);
    printer.setFontSize(9.75);
    printer.print({"small"});
    printer.endDoc();
    const auto* v = doc.find(1, QStringLiteral("Visits"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->bold);
    EXPECT_EQ(v->fontSize, 12);
    EXPECT_EQ(v->column, 72);
    EXPECT_FALSE(doc.find(1, QStringLiteral("small"))->bold);
}

TEST_F(PrinterTest, TextPastThePaperIsKeptAndCutOnlyPastTheSmallestScale) {
    printer.setFontSize(10); // 6 points a column: 90 columns on a portrait page
    printer.print({Tab(88), "abcdef"});
    // The layout may reach 1 / SmallestPrintScale of the paper's width
    // (225 columns here); beyond that the text is cut.
    printer.print({Tab(223), "ghijkl"});
    printer.print({Tab(300), "gone"});
    printer.endDoc();
    ASSERT_EQ(doc.pages[0].size(), 2u);
    EXPECT_EQ(doc.pages[0][0].text, QStringLiteral("abcdef"));
    EXPECT_EQ(doc.pages[0][1].text, QStringLiteral("ghi"));
    EXPECT_EQ(doc.width(1), 225 * 6.0);
    // "ghijkl" lost its end and "gone" all of it.
    EXPECT_EQ(doc.find(1, QStringLiteral("ghijkl")), nullptr);
    EXPECT_EQ(doc.find(1, QStringLiteral("gone")), nullptr);
}

TEST_F(PrinterTest, NewPageBeforeEndDocAddsNoEmptyPage) {
    printer.print({"one"});
    printer.newPage();
    printer.print({"two"});
    printer.newPage();
    EXPECT_TRUE(printer.endDoc());
    EXPECT_EQ(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.ended);
}

TEST_F(PrinterTest, OnlyPagesTooLongForTheSmallestScaleBreak) {
    printer.setFontSize(12); // 14.4 points a line: 50 lines on the paper
    for (int i = 0; i < 120; ++i)
        printer.print({QString::number(i)});
    // 120 lines stay on one page, shrunk to fit.
    EXPECT_EQ(doc.pages.size(), 1u);
    // The layout may run to 1 / SmallestPrintScale of the paper: 125 lines.
    for (int i = 120; i < 300; ++i)
        printer.print({QString::number(i)});
    printer.endDoc();
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(doc.pages[1].front().text, QStringLiteral("125"));
    EXPECT_EQ(doc.pages[1].front().line, 1);
    EXPECT_DOUBLE_EQ(doc.pages[1].front().y, 0);
}

TEST_F(PrinterTest, AMixedLineIsAsHighAsItsLargestTextOnOneBaseline) {
    // A 10-point label followed by 7-point cells on the same line.
    printer.setFontSize(10);
    printer.setFontBold(true);
    printer.print({"QI"}, LineEnd::Keep);
    printer.setFontBold(false);
    printer.setFontSize(7);
    printer.print({Tab(9), "1", Tab(17), "  45"});
    printer.print({Tab(9), "2"});
    printer.setFontSize(14);
    printer.print();
    printer.print({"big"});
    printer.endDoc();

    const RecordedText* label = doc.find(1, QStringLiteral("QI"));
    const RecordedText* one = doc.find(1, QStringLiteral("1"));
    const RecordedText* two = doc.find(1, QStringLiteral("2"));
    const RecordedText* big = doc.find(1, QStringLiteral("big"));
    ASSERT_TRUE(label && one && two && big);
    EXPECT_EQ(label->line, 1);
    EXPECT_EQ(one->line, 1);
    EXPECT_EQ(two->line, 2);
    // The label's line is 12 points high (1.2 x 10), not 8.4.
    EXPECT_DOUBLE_EQ(two->y, 12.0);
    // Baselines meet: top + 0.9 x size is the same for both texts.
    EXPECT_DOUBLE_EQ(label->y + 0.9 * 10, one->y + 0.9 * 7);
    // An empty line takes the height of the font in effect: 16.8 at 14 pt.
    EXPECT_DOUBLE_EQ(big->y, 12.0 + 8.4 + 16.8);
    // No text reaches into the next line.
    for (const RecordedText& a : doc.pages[0]) {
        for (const RecordedText& b : doc.pages[0]) {
            if (a.line < b.line) {
                EXPECT_LE(a.y + a.height(), b.y + 1e-9) << a.text.toStdString() << " / " << b.text.toStdString();
            }
        }
    }
}

TEST_F(PrinterTest, TabCountsInTheFontInEffectAfterASizeChange) {
    printer.setFontSize(10);
    printer.print({"abc"}, LineEnd::Keep); // ends at 18 points
    printer.setFontSize(5);                // 3 points a column
    printer.print({Tab(10), "x"}, LineEnd::Keep);
    EXPECT_EQ(printer.column(), 11);
    printer.setFontSize(20); // 12 points a column: column 2 lies behind
    printer.print({Tab(2), "y"});
    printer.endDoc();
    const RecordedText* x = doc.find(1, QStringLiteral("x"));
    const RecordedText* y = doc.find(1, QStringLiteral("y"));
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->line, 1);
    EXPECT_DOUBLE_EQ(x->x, 27.0);
    EXPECT_EQ(y->line, 2);
    EXPECT_DOUBLE_EQ(y->x, 12.0);
    // The first line holds 10- and 5-point texts: 12 points high.
    EXPECT_DOUBLE_EQ(y->y, 12.0);
}

TEST_F(PrinterTest, TextsOfAnUnendedLineStayOnTheirPage) {
    printer.print({"kept"}, LineEnd::Keep);
    printer.newPage();
    printer.print({"next"}, LineEnd::Keep);
    printer.endDoc();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pageText(1), QStringLiteral("kept"));
    EXPECT_EQ(doc.pageText(2), QStringLiteral("next"));
}

TEST_F(PrinterTest, RulesAndCentredTextsGoByTheDevicesWidths) {
    // Dashes and blanks as narrow as in most faces: half a column here.
    doc.dashWidth = doc.blankWidth = 0.3;
    printer.setFontSize(10); // 6 points a column, a dash or blank 3
    const Span span = printer.columns(11, 60);
    EXPECT_DOUBLE_EQ(span.left, 60);
    EXPECT_DOUBLE_EQ(span.right, 360);
    printer.printCentred(QStringLiteral("a b"), span, LineEnd::Keep); // 15 points wide
    printer.printCentred(QStringLiteral("again"), span);              // behind: next line
    printer.printRule(span);
    printer.printRule(Span{100, 100}); // empty: only the line ends
    printer.printCentred(QStringLiteral("too wide for it"), Span{0, 20});
    printer.endDoc();
    struct Expect {
        QString text;
        int line;
        double x;
    } rows[] = {
        {"a b", 1, 60 + (300 - 15) / 2.0},
        {"again", 2, 60 + (300 - 30) / 2.0},
        {QString(100, QLatin1Char('-')), 3, 60},
        {"too wide for it", 5, 0}, // not left of the margin
    };
    ASSERT_EQ(doc.pages[0].size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].text.toStdString());
        const RecordedText& t = doc.pages[0][i];
        EXPECT_EQ(t.text, rows[i].text);
        EXPECT_EQ(t.line, rows[i].line);
        EXPECT_DOUBLE_EQ(t.x, rows[i].x);
    }
}

TEST(FitScale, ShrinksToTheTighterSideAndNeverEnlarges) {
    EXPECT_DOUBLE_EQ(FitScale(100, 100, 720, 540), 1.0);
    EXPECT_DOUBLE_EQ(FitScale(1440, 540, 720, 540), 0.5);
    EXPECT_DOUBLE_EQ(FitScale(720, 1080, 720, 540), 0.5);
    EXPECT_DOUBLE_EQ(FitScale(1440, 2160, 720, 540), 0.25);
}

TEST(PrinterLifetime, AnUnfinishedDocumentIsAborted) {
    RecordedDocument doc;
    {
        Printer p(std::make_unique<RecordingDevice>(doc));
        p.print({"x"});
    }
    EXPECT_TRUE(doc.aborted);
    EXPECT_FALSE(doc.ended);
}
