/*
 * Tests the three printed conversion reports: actual scores by site, tooth averages and sialo
 * scores, each with its volume and thickness. One kind of test varies the visit count around the
 * page breaks and checks page counts and caption columns; the other stores a few chosen readings
 * and checks the text, column and weight of their cells. Each follows the same order: set the
 * visits, store readings, print, then look at doc, which print replaces on every call. The
 * expected volumes come from the fixture's lookup tables, so changing those tables changes the
 * numbers here.
 */
#include "reports/ConversionReports.h"
#include "reports/ReportKit.h"

#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace reports;

namespace {
// The perio reports caption their units with the micro sign U+00B5, whereas the sialo report
// prints a plain "uL" and "um".
const QString Micro = QString(QChar(0x00B5));

// The first text that starts exactly at the column, or null when that cell printed nothing. The
// pointer leads into row, so the caller must keep the row in a variable for as long as it uses the
// result.
const RecordedText* at(const std::vector<RecordedText>& row, int column) {
    for (const RecordedText& t : row)
        if (t.column == column)
            return &t;
    return nullptr;
}
} // namespace

class ConversionReportTest : public ReportFixture {};

TEST_F(ConversionReportTest, ActualReportHasTwoHalvesFromFourteenVisits) {
    struct Case {
        // A page holds one quadrant and up to 13 visits, so 13 visits need four pages and the
        // fourteenth adds four more. 25 visits still fit in the second set.
        int visits;
        size_t pages;
    } cases[] = {{1, 4}, {13, 4}, {14, 8}, {25, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visits);
        visits(c.visits, 1);
        print(PrintActualConversions);
        ASSERT_EQ(doc.pages.size(), c.pages);
        for (int page = 1; page <= int(c.pages); ++page) {
            SCOPED_TRACE(page);
            const RecordedText* title = doc.find(page, QStringLiteral("Table of Converted (Actual) Quorvatex Scores"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->line, 4);
            const bool second = page > 4;
            // Visit numbers at 20 + 17 (v - first): 13 visits, then 12.
            const RecordedText* firstVisit = doc.find(page, second ? QStringLiteral(" 14 ") : QStringLiteral(" 1 "));
            // The headings don't depend on the visit count: with a single visit stored the page
            // still runs to 13, and with 14 it runs to 25.
            const RecordedText* lastVisit = doc.find(page, second ? QStringLiteral(" 25 ") : QStringLiteral(" 13 "));
            ASSERT_TRUE(firstVisit && lastVisit);
            EXPECT_EQ(firstVisit->column, 20);
            EXPECT_EQ(lastVisit->column, second ? 207 : 224);
            EXPECT_EQ(lastVisit->fontSize, 8);
            EXPECT_EQ(all(page, QStringLiteral("Score")).size(), second ? 12u : 13u);
            // The unit captions stand 2 and 6 columns right of the visit number: 224 gives 226 and
            // 230, 207 gives 209 and 213.
            EXPECT_EQ(all(page, Micro + QStringLiteral("l")).back().column, second ? 209 : 226);
            EXPECT_EQ(all(page, Micro + QStringLiteral("m")).back().column, second ? 213 : 230);
            // The quadrants repeat in the second half: page 6 gives (6 - 1) % 4 = 1, which is QII
            // again.
            const QString label = QStringList{"QI", "QII", "QIII", "QIV"}[(page - 1) % 4];
            EXPECT_EQ(doc.find(page, label)->line, 13);
            const auto dashes = rules(page);
            ASSERT_EQ(dashes.size(), 8u);
            EXPECT_EQ(dashes[0].column, 9);
        }
        expectNoOverlap();
    }
}

TEST_F(ConversionReportTest, ActualReportCellsBoldAboveFortyAndBlankForZero) {
    visits(14, 1);
    // The thickness is 25 µm for each µL and is printed without its fraction, so 8.75 shows as
    // 008, not 009.
    site(1, 1, 1, "45");   // 0.35 µL, 8.75 µm
    site(1, 1, 2, "0");    // zero: nothing at all
    site(1, 2, 3, "30");   // 0.20 µL, 5 µm
    site(1, 14, 4, "190"); // beyond the curve
    print(PrintActualConversions);
    ASSERT_EQ(doc.pages.size(), 8u);
    const auto row1 = line(1, 13);
    struct Cell {
        int column;
        QString text;
        bool bold;
    } cells1[] = {{15, "  45", true}, {21, "0.35", true}, {26, "008", true}};
    // A score of two digits is led by two blanks, one of three digits by none, which is why 190 is
    // expected without padding further down.
    for (const Cell& c : cells1) {
        SCOPED_TRACE(c.column);
        const RecordedText* t = at(row1, c.column);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->bold, c.bold);
    }
    // Site 2: only its number; visit 2 of site 3: regular cells.
    EXPECT_EQ(line(1, 14).size(), 1u);
    const auto row3 = line(1, 15);
    ASSERT_NE(at(row3, 32), nullptr);
    EXPECT_EQ(at(row3, 32)->text, QStringLiteral("  30"));
    EXPECT_FALSE(at(row3, 32)->bold);
    EXPECT_EQ(at(row3, 38)->text, QStringLiteral("0.20"));
    EXPECT_EQ(at(row3, 43)->text, QStringLiteral("005"));
    // Visit 14 is the first of the second half (page 5): asterisks.
    const auto row4 = line(5, 16);
    ASSERT_NE(at(row4, 15), nullptr);
    EXPECT_EQ(at(row4, 15)->text, QStringLiteral("190"));
    // The volume's asterisks carry a trailing blank to fill the four characters of "0.00"; the
    // thickness has three characters and needs none.
    EXPECT_EQ(at(row4, 21)->text, QStringLiteral("*** "));
    EXPECT_EQ(at(row4, 26)->text, QStringLiteral("***"));
    EXPECT_TRUE(at(row4, 26)->bold);
}

TEST_F(ConversionReportTest, AverageReportPagesOfNineVisits) {
    // A page shows nine visits, and its columns are printed even where no visit is stored, so one
    // visit still gives nine groups. Only the third page is shorter: it covers visits 19 to 25,
    // seven groups.
    struct Case {
        int visits;
        size_t pages;
        size_t lastGroups;
    } cases[] = {{1, 1, 9}, {9, 1, 9}, {10, 2, 9}, {18, 2, 9}, {19, 3, 7}, {25, 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visits);
        visits(c.visits, 1);
        print(PrintAverageConversions);
        ASSERT_EQ(doc.pages.size(), c.pages);
        const int last = int(c.pages);
        const auto captions = all(last, QStringLiteral("Score"));
        EXPECT_EQ(captions.size(), c.lastGroups);
        // Captions at 25 + 19 (i - 1), µL 7 and µm 12 columns further.
        EXPECT_EQ(captions.back().column, 25 + 19 * int(c.lastGroups - 1));
        EXPECT_EQ(all(last, Micro + QStringLiteral("L")).back().column, 32 + 19 * int(c.lastGroups - 1));
        EXPECT_EQ(all(last, Micro + QStringLiteral("m")).back().column, 37 + 19 * int(c.lastGroups - 1));
        // The first visit number of the last page, such as 19 on page three, stands 8 columns
        // right of the first caption.
        EXPECT_EQ(doc.find(last, QStringLiteral(" %1 ").arg(9 * (last - 1) + 1))->column, 33);
        EXPECT_EQ(lineOf(1, QStringLiteral("Volume Conversions for Quorvatex Scores")), 6);
        EXPECT_EQ(doc.find(1, QStringLiteral("Score"))->fontSize, 9);
        expectNoOverlap();
    }
}

TEST_F(ConversionReportTest, AverageReportCellsAndTheNoteOnlyWhereAsterisksAre) {
    // Ten visits are the fewest that give a second page, where visit 10 takes the first group.
    visits(10, 1);
    // The other four sites of the tooth stay empty and don't count in the average; over all six it
    // would be 90 / 6 = 15.
    for (int s = 1; s <= 2; ++s)
        site(1, 1, s, "45"); // averages 45: 0.35 µL, 008
    site(2, 1, 1, "30");     // 0.20 µL, 005
    site(9, 10, 1, "190");   // beyond the curve, on page two
    print(PrintAverageConversions);
    ASSERT_EQ(doc.pages.size(), 2u);
    // Lines: 5 blank, title 6, name 8, Visits 10, rows 11-13, tooth 1 on 15.
    const auto tooth1 = line(1, 15);
    // Bold volumes and thicknesses start one column further left than regular ones, at 30 and 36
    // against 31 and 37. The score stays at 26 in both weights.
    struct Cell {
        int column;
        QString text;
        bool bold;
    } cells[] = {{21, "1", false}, {26, "  45", true}, {30, "0.35", true}, {36, "008", true}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.column);
        const RecordedText* t = at(tooth1, c.column);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.text);
        EXPECT_EQ(t->bold, c.bold);
    }
    const auto tooth2 = line(1, 16);
    EXPECT_EQ(at(tooth2, 26)->text, QStringLiteral("  30"));
    EXPECT_EQ(at(tooth2, 31)->text, QStringLiteral("0.20"));
    EXPECT_EQ(at(tooth2, 37)->text, QStringLiteral("005"));
    EXPECT_FALSE(at(tooth2, 31)->bold);
    // A tooth without readings: blanks only in the µL and µm columns.
    const auto tooth3 = line(1, 17);
    EXPECT_EQ(at(tooth3, 26), nullptr);
    EXPECT_EQ(at(tooth3, 31)->text, QStringLiteral("    "));
    EXPECT_EQ(at(tooth3, 37)->text, QStringLiteral("   "));
    // Quadrant labels at column 8 on the fourth tooth's line; a dash line
    // before tooth 9.
    const RecordedText* q2 = doc.find(1, QStringLiteral("QII"));
    ASSERT_NE(q2, nullptr);
    EXPECT_EQ(q2->column, 8);
    EXPECT_EQ(q2->fontSize, 12);
    // Tooth numbers start again at 1 in each quadrant, so the text after the label is 4 and not
    // 12.
    EXPECT_EQ(line(1, q2->line)[1].text, QStringLiteral("4"));
    const auto dashes = rules(1);
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_EQ(dashes[0].column, 21);
    EXPECT_EQ(dashes[0].line, 15 + 8);
    // The note only on page two, which has the asterisks.
    EXPECT_EQ(doc.find(1, AsteriskNote), nullptr);
    EXPECT_EQ(doc.find(1, QStringLiteral("*** ")), nullptr);
    ASSERT_NE(doc.find(2, AsteriskNote), nullptr);
    EXPECT_EQ(doc.find(2, AsteriskNote)->column, 28);
    // Scores above 40 take the bold columns.
    EXPECT_EQ(doc.find(2, QStringLiteral("***"))->column, 36);
    // A lookup for "***" without a blank finds the thickness, since the volume prints "*** ".
    EXPECT_TRUE(doc.find(2, QStringLiteral("***"))->bold);
    // Both pages end with the footer.
    for (int page = 1; page <= 2; ++page)
        EXPECT_EQ(doc.pages[size_t(page - 1)].back().fontSize, 6);
}

TEST_F(ConversionReportTest, SialoReportPagesColumnsAndNote) {
    struct Case {
        int visits;
        size_t pages;
        size_t lastGroups;
    } cases[] = {{4, 1, 9}, {12, 2, 9}, {25, 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visits);
        visits(1, c.visits);
        print(PrintSialoConversions);
        ASSERT_EQ(doc.pages.size(), c.pages);
        const int last = int(c.pages);
        EXPECT_EQ(all(last, QStringLiteral("Score")).size(), c.lastGroups);
        // Visit numbers at 33 + 19 i: all nine of the block, also beyond the count.
        const int lastVisit = 9 * (last - 1) + int(c.lastGroups);
        // With 12 visits the last page still numbers its groups up to 18; with 25 it ends at 18 +
        // 7 = 25, in column 33 + 19 * 6 = 147.
        EXPECT_EQ(doc.find(last, QStringLiteral(" %1 ").arg(lastVisit))->column, 33 + 19 * int(c.lastGroups - 1));
        EXPECT_EQ(all(last, QStringLiteral("uL")).back().column, 32 + 19 * int(c.lastGroups - 1));
        EXPECT_EQ(all(last, QStringLiteral("um")).back().column, 37 + 19 * int(c.lastGroups - 1));
        EXPECT_EQ(lineOf(1, QStringLiteral("Volume Conversions for Sialo Scores")), 6);
        expectNoOverlap();
    }

    // The second part uses 12 visits, so that visit 12 falls in the third group of page two.
    visits(1, 12);
    sialo(1, 1, 7);
    sialo(2, 1, 45);   // 0.90 µL, 22.5 µm
    sialo(3, 2, 145);  // 2.90 µL, 72.5 µm
    sialo(18, 12, 190); // beyond the curve, page two
    print(PrintSialoConversions);
    ASSERT_EQ(doc.pages.size(), 2u);
    // Lines: site 1 on 15, the separator before site 10.
    struct Cell {
        int line, column;
        QString text;
    } cells[] = {
        {15, 21, "1"},   {15, 26, "   7"}, {15, 31, "0.14"}, {15, 37, "003"}, {16, 26, "  45"},
        {16, 31, "0.90"}, {16, 37, "022"}, {17, 45, "145"}, {17, 50, "2.90"}, {17, 56, "072"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text.toStdString());
        const auto row = line(1, c.line);
        const RecordedText* t = at(row, c.column);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.text);
        // Sialo cells stay regular even above 40, as for 45 and 145, so their volumes and
        // thicknesses keep to columns 31 and 37, plus 19 for visit 2.
        EXPECT_FALSE(t->bold);
    }
    const auto separator = rules(1);
    ASSERT_EQ(separator.size(), 1u);
    EXPECT_EQ(separator[0].column, 21);
    EXPECT_EQ(separator[0].line, 15 + 9);
    EXPECT_EQ(doc.find(1, AsteriskNote), nullptr);
    ASSERT_NE(doc.find(2, AsteriskNote), nullptr);
    // Two groups of 19 columns lead to visit 12, and the volume stands 5 columns after the score:
    // 26 + 38 + 5 = 69.
    EXPECT_EQ(doc.find(2, QStringLiteral("*** "))->column, 26 + 19 * 2 + 5);
}
