#include "platform/Printer.h"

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

TEST_F(PrinterTest, TextPastTheRightEdgeIsCut) {
    printer.setFontSize(10); // 90 columns on a portrait page
    printer.print({Tab(88), "abcdef"});
    printer.endDoc();
    EXPECT_EQ(doc.pages[0][0].text, QStringLiteral("abc"));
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

TEST_F(PrinterTest, LongReportsBreakPages) {
    printer.setFontSize(12); // 50 lines a page
    for (int i = 0; i < 120; ++i)
        printer.print({QString::number(i)});
    printer.endDoc();
    EXPECT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(doc.pages[1].front().text, QStringLiteral("50"));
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
