/*
 * Checks the layout of the actual, average and sialo score reports. Each test first fills the
 * patient through visits, site or sialo, then calls print, and only then looks up texts in doc by
 * page, line and column, all counted from 1. The cells of visit v start at column 17 + 10 (v - 1),
 * so a column in a check stands for a visit: 17 is the first, 27 the second and 257 the
 * twenty-fifth.
 */
#include "reports/ScoreReports.h"

#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace reports;

class ScoreReportTest : public ReportFixture {};

TEST_F(ScoreReportTest, ActualReportHasFourQuadrantPagesOfAllVisits) {
    visits(25, 1);
    // The arguments are tooth, visit, site and score. With eight teeth to a page, teeth 1, 9 and
    // 32 land on pages one, two and four, and 41 and 40 lie on either side of the limit for bold.
    site(1, 1, 1, "41");
    site(1, 1, 2, "40");
    site(1, 25, 6, "150");
    site(9, 2, 3, "5");
    site(32, 25, 1, "45");
    print(PrintActualScores);

    ASSERT_EQ(doc.pages.size(), 4u); // and no fifth
    EXPECT_EQ(doc.orientation, 2);
    // Page three has no scores at all, yet it must carry the same heading, label and rules.
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const RecordedText* title = doc.find(page, QStringLiteral("Table of Actual Quorvatex Scores"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->line, 4); // after three blank lines
        // Visit 25's number, date and caption stand in every page's heading.
        const RecordedText* v25 = doc.find(page, QStringLiteral(" 25 "));
        ASSERT_NE(v25, nullptr);
        EXPECT_EQ(v25->line, 9);
        EXPECT_EQ(v25->column, 258);
        EXPECT_EQ(v25->fontSize, 7);
        EXPECT_EQ(doc.find(page, QStringLiteral("25/01/26"))->column, 255);
        const auto captions = all(page, QStringLiteral("Score"));
        ASSERT_EQ(captions.size(), 25u);
        EXPECT_EQ(captions.back().column, 257);
        // The quadrant label starts the first site row, at 10 points bold.
        const QString label = QStringList{"QI", "QII", "QIII", "QIV"}[page - 1];
        const RecordedText* q = doc.find(page, label);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->line, 13);
        EXPECT_EQ(q->column, 1);
        EXPECT_EQ(q->fontSize, 10);
        EXPECT_TRUE(q->bold);
        const auto row = line(page, 13);
        ASSERT_GE(row.size(), 2u);
        EXPECT_EQ(row[1].text, QStringLiteral("1"));
        EXPECT_EQ(row[1].column, 9);
        // Eight teeth: the number on the third site row, a rule after each.
        const auto dashes = rules(page);
        ASSERT_EQ(dashes.size(), 8u);
        EXPECT_EQ(dashes[0].column, 9);
        EXPECT_EQ(dashes[0].line, 13 + 6);
        const auto third = line(page, 15); // the first tooth's third site row
        ASSERT_FALSE(third.empty());
        const RecordedText* n3 = &third[0];
        // Teeth are numbered afresh in each quadrant: tooth 9, the first on page two, also prints
        // as 1.
        EXPECT_EQ(n3->text, QStringLiteral(" 1 "));
        EXPECT_EQ(n3->column, 2);
        EXPECT_EQ(n3->fontSize, 10);
        EXPECT_TRUE(n3->bold);
    }
    // Cells: bold above 40 only, padded to four.
    const auto row1 = line(1, 13);
    // Returns a pointer into the row passed in, or null where nothing was printed. The row must
    // outlive the pointer, so keep it in a variable as row1 is; passing the result of line()
    // directly would leave the pointer dangling.
    auto cellAt = [](const std::vector<RecordedText>& row, int column) -> const RecordedText* {
        for (const RecordedText& t : row)
            if (t.column == column)
                return &t;
        return nullptr;
    };
    ASSERT_NE(cellAt(row1, 17), nullptr);
    EXPECT_EQ(cellAt(row1, 17)->text, QStringLiteral("  41"));
    EXPECT_TRUE(cellAt(row1, 17)->bold);
    const auto row2 = line(1, 14);
    ASSERT_NE(cellAt(row2, 17), nullptr);
    EXPECT_EQ(cellAt(row2, 17)->text, QStringLiteral("  40"));
    EXPECT_FALSE(cellAt(row2, 17)->bold);
    const auto row6 = line(1, 18);
    ASSERT_NE(cellAt(row6, 257), nullptr);
    EXPECT_EQ(cellAt(row6, 257)->text, QStringLiteral("150"));
    EXPECT_TRUE(cellAt(row6, 257)->bold);
    // The padding tells this score from a site number, which prints without blanks.
    const RecordedText* five = doc.find(2, QStringLiteral("   5"));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->column, 27);
    EXPECT_FALSE(five->bold);
    // Blank cells print nothing: row 2 holds its site number and one cell.
    EXPECT_EQ(row2.size(), 2u);
    const RecordedText* last = doc.find(4, QStringLiteral("  45"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->column, 257);
    expectNoOverlap();
}

// Two limits are tested from both sides. The font shrinks between 14 and 15 visits, while the
// one-page reports widen from 17 to 25 columns between 16 and 17. With 15 or 16 visits the small
// font is therefore used with the narrow table.
TEST_F(ScoreReportTest, DataFontAndVisitColumnsFollowTheVisitCount) {
    // Visit v's number stands at column 18 + 10 (v - 1): 178 for visit 17,
    // 258 for visit 25.
    struct Case {
        int visits;
        // The actual report has 25 columns at any visit count, so only its font varies. The fields
        // after this one describe the average and sialo reports.
        double actualFont;
        double oneFont;
        int oneColumns;
        int lastColumn;
    } cases[] = {
        {1, 8, 10, 17, 178}, {14, 8, 10, 17, 178}, {15, 7, 7, 17, 178}, {16, 7, 7, 17, 178},
        {17, 7, 7, 25, 258}, {25, 7, 7, 25, 258},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visits);
        visits(c.visits, c.visits);
        print(PrintActualScores);
        EXPECT_EQ(all(1, QStringLiteral("Score")).size(), 25u);
        EXPECT_EQ(doc.find(1, QStringLiteral("Score"))->fontSize, c.actualFont);
        EXPECT_EQ(doc.find(1, QStringLiteral("1"))->fontSize, c.actualFont);

        for (const auto& report : {PrintAverageScores, PrintSialoScores}) {
            // doc holds only the latest print, which is why one page is expected below even after
            // the four-page report. Pointers found earlier must not be used past this call.
            print(report);
            const auto captions = all(1, QStringLiteral("Score"));
            EXPECT_EQ(int(captions.size()), c.oneColumns);
            EXPECT_EQ(captions.front().fontSize, c.oneFont);
            // The last heading number follows the columns, not the visits: a patient with one
            // visit still gets headings up to 17.
            const RecordedText* lastVisit = doc.find(1, QStringLiteral(" %1 ").arg(c.oneColumns));
            ASSERT_NE(lastVisit, nullptr);
            EXPECT_EQ(lastVisit->column, c.lastColumn);
            EXPECT_EQ(doc.pages.size(), 1u);
            expectNoOverlap();
        }
    }
}

TEST_F(ScoreReportTest, AverageReportLabelsTheFourthToothAndDashesAfterTheEighth) {
    visits(3, 1);
    // All six sites are alike, so the averages are exactly 41 and 40, one on each side of the
    // limit for bold.
    for (int s = 1; s <= 6; ++s) {
        site(2, 1, s, "41");
        site(3, 1, s, "40");
    }
    // Only filled sites count: (45 + 46) / 2 = 45.5. Dividing by all six would give about 15. In
    // the same way the single 5 below averages to 5.
    site(5, 2, 1, "45");
    site(5, 2, 3, "46"); // 45.5 rounds to the even 46
    site(6, 3, 2, "5");
    print(PrintAverageScores);
    ASSERT_EQ(doc.pages.size(), 1u);
    const RecordedText* title = doc.find(1, QStringLiteral("Table of Average Quorvatex Scores"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->line, 6);

    const auto& texts = doc.pages[0];
    const QStringList labels{"QI", "QII", "QIII", "QIV"};
    // Also the index of the next expected label, so the loop checks the order of the quadrants as
    // well as their number.
    int labelsSeen = 0;
    int dashesSeen = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (labels.contains(texts[i].text)) {
            SCOPED_TRACE(texts[i].text.toStdString());
            EXPECT_EQ(texts[i].text, labels[labelsSeen]);
            EXPECT_EQ(texts[i].fontSize, 12);
            EXPECT_TRUE(texts[i].bold);
            // Stops the test before the next entry is read past the end. The label is printed just
            // ahead of tooth 4's number, on the same line.
            ASSERT_LT(i + 1, texts.size());
            EXPECT_EQ(texts[i + 1].line, texts[i].line);
            EXPECT_EQ(texts[i + 1].text, QStringLiteral("4"));
            EXPECT_EQ(texts[i + 1].column, 9);
            ++labelsSeen;
        }
        if (texts[i].text.startsWith(QStringLiteral("--"))) {
            EXPECT_EQ(texts[i].column, 15);
            ASSERT_GT(i, 0u);
            // The line before holds tooth 8's row (its number, maybe cells).
            const auto before = line(1, texts[i].line - 1);
            ASSERT_FALSE(before.empty());
            // Numbers restart in each quadrant, so all four rules follow a row numbered 8. That
            // row has no label, which leaves its number as the first text.
            EXPECT_EQ(before[0].text, QStringLiteral("8"));
            ++dashesSeen;
        }
    }
    EXPECT_EQ(labelsSeen, 4);
    EXPECT_EQ(dashesSeen, 4);

    // Tooth rows start on line 15; tooth t on line 15 + t - 1 in quadrant I.
    auto cell = [this](int ln, int column) -> const RecordedText* {
        // Unlike cellAt above, this searches doc itself, so its pointers stay good until the next
        // print.
        for (const RecordedText& t : doc.pages[0])
            if (t.line == ln && t.column == column)
                return &t;
        return nullptr;
    };
    ASSERT_NE(cell(16, 17), nullptr);
    EXPECT_EQ(cell(16, 17)->text, QStringLiteral("  41"));
    EXPECT_TRUE(cell(16, 17)->bold);
    ASSERT_NE(cell(17, 17), nullptr);
    EXPECT_EQ(cell(17, 17)->text, QStringLiteral("  40"));
    EXPECT_FALSE(cell(17, 17)->bold);
    ASSERT_NE(cell(19, 27), nullptr);
    EXPECT_EQ(cell(19, 27)->text, QStringLiteral("  46"));
    EXPECT_TRUE(cell(19, 27)->bold);
    ASSERT_NE(cell(20, 37), nullptr);
    EXPECT_EQ(cell(20, 37)->text, QStringLiteral("   5"));
    expectNoOverlap();
}

TEST_F(ScoreReportTest, SialoReportDashesAfterEverySiteAndNeverBold) {
    // The second count is the sialo one, giving two sialo visits here.
    visits(1, 2);
    sialo(1, 1, 5);
    // 45 and 150 would be bold in the other two reports; here they must stay plain.
    sialo(2, 1, 45);
    sialo(3, 2, 150);
    print(PrintSialoScores);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(lineOf(1, QStringLiteral("Table of Sialo Scores")), 6);
    const auto dashes = rules(1);
    ASSERT_EQ(dashes.size(), 18u);
    for (int s = 1; s <= 18; ++s) {
        SCOPED_TRACE(s);
        const RecordedText& d = dashes[size_t(s - 1)];
        // The rule starts at the first visit's cells and leaves the site number's column 9 free.
        EXPECT_EQ(d.column, 17);
        const auto before = line(1, d.line - 1);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before[0].text, QString::number(s));
        EXPECT_EQ(before[0].column, 9);
    }
    struct Cell {
        QString text;
        int column;
    } cells[] = {{"   5", 17}, {"  45", 17}, {"150", 27}};
    // Each of these texts stands for one score, so finding it by text is enough to check its
    // column.
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text.toStdString());
        const RecordedText* t = doc.find(1, c.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->column, c.column);
        EXPECT_FALSE(t->bold);
    }
    // A visit without a date prints blanks in the date row.
    EXPECT_NE(doc.find(1, QStringLiteral("        ")), nullptr);
    expectNoOverlap();
}
