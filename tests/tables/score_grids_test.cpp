/*
 * Checks how stored perio and sialo scores become three display grids, and what is made from those
 * grids: the table model, the copied text and the tints. A test stores its scores through
 * patient() before it builds the grid that reads them. Row 0 and column 0 of a grid hold the
 * headers, so scores start at (1, 1). Visits run along the columns, six columns to a visit in the
 * actual table and one in the other two.
 */
#include "support/Fixture.h"
#include "tables/ScoreGrids.h"

#include <gtest/gtest.h>

namespace {
const QString kCR = QStringLiteral("\r");
// The date field of an undated visit: eight blanks, as wide as a stored date such as "1/11/02 ".
const QString kBlankDate(8, u' ');

class ScoreGridsTest : public AppFixture {
protected:
    // Perio visit 2 and sialo visits 2 and 3 stay undated, which gives the header tests both
    // cases.
    void SetUp() override {
        AppFixture::SetUp();
        patient()
            .perioVisits(3)
            .sialoVisits(3)
            .perioDate(1, "1/11/02")
            .perioDate(3, "12/15/26")
            .sialoDate(1, "1/11/02");
    }
    static bool isPale(const QColor& c) {
        // Pale means that each channel is at least 190 of 255. Validity is tested as well, since
        // the channels of an invalid colour say nothing.
        return c.isValid() && c.red() >= 190 && c.green() >= 190 && c.blue() >= 190;
    }
};
} // namespace

TEST_F(ScoreGridsTest, ToothLabelsAndTheirAlignment) {
    struct Case {
        int row;
        const char* text;
        CellAlign align;
    };
    // Rows 1 to 32 are four groups of eight teeth. The first row of a group carries its name and
    // is left aligned; the others show only the number within the group, so row 32 reads 32 - 24 =
    // 8.
    const Case cases[] = {
        {1, "QI   1", CellAlign::LeftCenter},  {2, "2", CellAlign::CenterCenter},
        {8, "8", CellAlign::CenterCenter},     {9, "QII  1", CellAlign::LeftCenter},
        {17, "QIII 1", CellAlign::LeftCenter}, {25, "QIV 1", CellAlign::LeftCenter},
        {32, "8", CellAlign::CenterCenter},
    };
    // The sialo table is left out because its first column numbers sites 1 to 18 instead.
    for (ScoreTable table : {ScoreTable::Actual, ScoreTable::Average}) {
        const ScoreGrid g = BuildScoreGrid(state, table);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            EXPECT_EQ(g.cell(c.row, 0).text, QString::fromLatin1(c.text));
            EXPECT_EQ(g.cell(c.row, 0).align, c.align);
            EXPECT_TRUE(g.cell(c.row, 0).bold);
        }
        EXPECT_EQ(g.cell(0, 0).text, QString()); // the corner is never written
    }
}

TEST_F(ScoreGridsTest, ActualTableHoldsEverySiteAsStored) {
    patient().tooth(3, 2, u'2', {"45", "", "100", "5", "0", "201"});
    const ScoreGrid g = BuildActualGrid(state);
    ASSERT_EQ(g.rows(), 33);
    // 25 visits of 6 sites plus the label column make 151. Site k of visit v is in column (v - 1)
    // * 6 + k, so visit 3, site 6 is column 18.
    ASSERT_EQ(g.cols(), 151);
    // Headers: the date as stored (8 characters), CR, the site caption.
    EXPECT_EQ(g.cell(0, 1).text, QStringLiteral("1/11/02 ") + kCR + QStringLiteral("Site 1"));
    EXPECT_EQ(g.cell(0, 7).text, kBlankDate + kCR + QStringLiteral("Site 1")); // undated visit 2
    EXPECT_EQ(g.cell(0, 18).text, QStringLiteral("12/15/26") + kCR + QStringLiteral("Site 6"));
    EXPECT_EQ(g.cell(0, 150).text, kBlankDate + kCR + QStringLiteral("Site 6"));
    for (int c = 1; c <= 150; ++c) {
        EXPECT_TRUE(g.cell(0, c).bold) << c;
        EXPECT_EQ(g.cell(0, c).align, CellAlign::CenterCenter) << c;
    }
    // Tooth 3, visit 2 fills columns 7..12 with the 4-character fields.
    const char* const fields[6] = {"45  ", "    ", "100 ", "5   ", "0   ", "201 "};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const GridCell& cell = g.cell(3, 6 + k);
        EXPECT_EQ(cell.text, QString::fromLatin1(fields[k - 1]));
        EXPECT_EQ(cell.align, CellAlign::RightBottom);
        EXPECT_FALSE(cell.bold);
    }
    // Nothing was stored here, yet the cell holds the four blanks of the unused field, not an
    // empty string.
    EXPECT_EQ(g.cell(32, 150).text, QStringLiteral("    "));
    EXPECT_EQ(g.cell(32, 150).align, CellAlign::RightBottom);
}

TEST_F(ScoreGridsTest, AverageTableHeadersAndAverages) {
    patient().tooth(5, 1, u'2', {"45", "", "46"}).tooth(5, 3, u'5', {});
    const ScoreGrid g = BuildAverageGrid(state);
    ASSERT_EQ(g.rows(), 33);
    ASSERT_EQ(g.cols(), 26);
    EXPECT_EQ(g.cell(0, 1).text, QStringLiteral("1/11/02 ") + kCR + QStringLiteral(" #1"));
    // Unlike the actual table, an undated visit reads N/A here, and the blank before a one-digit
    // number appears only under a date.
    EXPECT_EQ(g.cell(0, 2).text, QStringLiteral("N/A") + kCR + QStringLiteral("#2"));
    EXPECT_EQ(g.cell(0, 3).text, QStringLiteral("12/15/26") + kCR + QStringLiteral(" #3"));
    EXPECT_EQ(g.cell(0, 25).text, QStringLiteral("N/A") + kCR + QStringLiteral("#25"));
    EXPECT_TRUE(g.cell(0, 3).bold);
    EXPECT_EQ(g.cell(0, 3).align, CellAlign::CenterCenter);
    // (45 + 46) / 2 = 45.5 shows as 46. The blank site is left out; counted as 0 it would give 91
    // / 3, about 30.
    EXPECT_EQ(g.cell(5, 1).text, QStringLiteral("46"));
    EXPECT_EQ(g.cell(5, 1).align, CellAlign::RightBottom);
    EXPECT_EQ(g.cell(5, 3).text, QString()); // selected, no score yet
    EXPECT_EQ(g.cell(6, 1).text, QString()); // never written
}

TEST_F(ScoreGridsTest, SialoTableHeadersAndScores) {
    patient().sialoSite(2, 1, u'3', "45").sialoSite(18, 25, u'4', "7");
    const ScoreGrid g = BuildSialoGrid(state);
    ASSERT_EQ(g.rows(), 19);
    ASSERT_EQ(g.cols(), 26);
    for (int s = 1; s <= 18; ++s) {
        EXPECT_EQ(g.cell(s, 0).text, QString::number(s));
        EXPECT_EQ(g.cell(s, 0).align, CellAlign::CenterCenter);
        EXPECT_TRUE(g.cell(s, 0).bold);
    }
    // No blank before "#" here.
    EXPECT_EQ(g.cell(0, 1).text, QStringLiteral("1/11/02 ") + kCR + QStringLiteral("#1"));
    EXPECT_EQ(g.cell(0, 2).text, QStringLiteral("N/A") + kCR + QStringLiteral("#2"));
    // Sialo fields are three characters wide and filled with blanks on the left, so 45 becomes "
    // 45"; an unscored site is three blanks.
    EXPECT_EQ(g.cell(2, 1).text, QStringLiteral(" 45"));
    EXPECT_EQ(g.cell(18, 25).text, QStringLiteral("  7"));
    EXPECT_EQ(g.cell(1, 1).text, QStringLiteral("   "));
    EXPECT_EQ(g.cell(2, 1).align, CellAlign::RightBottom);
}

TEST_F(ScoreGridsTest, DataCellsCarryAPaleTintOfTheirBand) {
    // The average of this tooth is (30 + 150) / 2 = 90: the 0 is skipped like the blank, as
    // counting it would give 180 / 3 = 60.
    patient()
        .tooth(1, 1, u'4', {"30", "", "150", "0"})
        .sialoSite(1, 1, u'4', "30")
        .sialoSite(2, 1, u'1', "150");
    const ScoreGrid actual = BuildActualGrid(state);
    const ScoreGrid average = BuildAverageGrid(state);
    const ScoreGrid sialo = BuildSialoGrid(state);
    struct Case {
        const char* what;
        const GridCell& cell;
        QColor band; // invalid: no tint
    };
    const Case cases[] = {
        {"actual 30", actual.cell(1, 1), state.ColorGreen},
        {"actual blank", actual.cell(1, 2), QColor()},
        {"actual 150", actual.cell(1, 3), state.ColorRed},
        {"actual 0", actual.cell(1, 4), QColor()},
        {"average 90", average.cell(1, 1), state.ColorOrange},
        {"average empty", average.cell(2, 1), QColor()},
        {"sialo 30", sialo.cell(1, 1), state.ColorRed}, // reversed bands
        {"sialo 150", sialo.cell(2, 1), state.ColorGreen},
        {"sialo blank", sialo.cell(3, 1), QColor()},
        {"header", actual.cell(0, 1), QColor()},
        {"tooth label", actual.cell(1, 0), QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.band.isValid()) {
            EXPECT_FALSE(c.cell.tint.isValid());
            continue;
        }
        // ASSERT leaves the test here, because comparing hues means nothing without a tint. The 2
        // degrees of slack below leave room for rounding in the pale channels.
        ASSERT_TRUE(isPale(c.cell.tint)) << c.cell.tint.name().toStdString();
        // The tint keeps the band's hue.
        EXPECT_NEAR(c.cell.tint.hue(), c.band.hue(), 2);
    }
}

TEST_F(ScoreGridsTest, ModelShowsTheGridWithItsHeaders) {
    patient().tooth(1, 1, u'2', {"45"});
    ScoreGridModel model;
    // Before setGrid the model must answer as an empty table.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    model.setGrid(BuildActualGrid(state));
    // The grid's header row and column become the model's headers, so 33 by 151 turns into 32 by
    // 150 and model index (0, 0) is grid cell (1, 1).
    EXPECT_EQ(model.rowCount(), 32);
    EXPECT_EQ(model.columnCount(), 150);
    // The display text has a newline in place of the CR; UserRole returns the caption as the grid
    // holds it.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("1/11/02 \nSite 1"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::UserRole).toString(),
              QStringLiteral("1/11/02 ") + kCR + QStringLiteral("Site 1"));
    EXPECT_TRUE(model.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Section 8 is grid row 9, the first tooth of the second group and so left aligned; section 9
    // is an ordinary, centred one.
    EXPECT_EQ(model.headerData(8, Qt::Vertical).toString(), QStringLiteral("QII  1"));
    EXPECT_EQ(model.headerData(8, Qt::Vertical, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(model.headerData(9, Qt::Vertical, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(model.data(first).toString(), QStringLiteral("45  "));
    EXPECT_EQ(model.data(first, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignBottom);
    EXPECT_TRUE(model.data(first, Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.flags(first).testFlag(Qt::ItemIsEditable));
    // Sections run from 0 to 149, so 150 is the first past the end.
    EXPECT_FALSE(model.headerData(150, Qt::Horizontal).isValid());
    // Header sections take the sizes the view gives them, not their texts'.
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::SizeHintRole).isValid());
    // The first size is for the column headers, the second for the row headers. Asking the last
    // section of each shows that the size is not kept for the first one alone.
    model.setSectionSizes(QSize(80, 53), QSize(64, 20));
    EXPECT_EQ(model.headerData(149, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(80, 53));
    EXPECT_EQ(model.headerData(31, Qt::Vertical, Qt::SizeHintRole).toSize(), QSize(64, 20));
    EXPECT_FALSE(model.data(model.index(32, 0)).isValid());
}

TEST_F(ScoreGridsTest, CopiedCellsPasteAsSpreadsheetRows) {
    patient().tooth(5, 1, u'2', {"45", "", "46"}).tooth(6, 2, u'1', {"12"});
    // A copy covers the rows and columns that hold a selected cell, in grid order, so naming (9,
    // 2) before (5, 1) still puts QI 5 first. The leading tab keeps the corner above the row names
    // empty.
    const ScoreGrid g = BuildAverageGrid(state);
    // An empty selection copies nothing, not even the heading line.
    EXPECT_EQ(GridCopyText(g, {}), QString());
    // Every row names its whole tooth and every column its visit and date,
    // so the cells explain themselves in a spreadsheet.
    EXPECT_EQ(GridCopyText(g, {{5, 1}, {5, 2}, {6, 1}, {6, 2}}),
              QStringLiteral("\tVisit 1 1/11/02\tVisit 2\nQI 5\t46\t\nQI 6\t\t12\n"));
    // Cells outside the selection stay empty; the header row and column
    // are never cells of their own.
    EXPECT_EQ(GridCopyText(g, {{9, 2}, {5, 1}, {0, 1}, {5, 0}}),
              QStringLiteral("\tVisit 1 1/11/02\tVisit 2\nQI 5\t46\t\nQII 1\t\t\n"));
    const ScoreGrid actual = BuildActualGrid(state);
    // The field is stored as "45  "; the copy drops its padding.
    EXPECT_EQ(GridCopyText(actual, {{5, 1}}), QStringLiteral("\tVisit 1 1/11/02 Site 1\nQI 5\t45\n"));
    // An undated visit leaves the date out of its heading, with neither N/A nor blanks in its
    // place.
    EXPECT_EQ(GridCopyText(actual, {{5, 7}, {5, 8}}), QStringLiteral("\tVisit 2 Site 1\tVisit 2 Site 2\nQI 5\t\t\n"));
    // Dating the visit before the sialo grid is built brings the date into the heading. Site 3 has
    // no score, so its three blanks copy as an empty cell.
    patient().sialoDate(2, "9/8/26");
    EXPECT_EQ(GridCopyText(BuildSialoGrid(state), {{3, 2}}), QStringLiteral("\tVisit 2 9/8/26\nSite 3\t\n"));
}

TEST_F(ScoreGridsTest, TintsReadScoreFieldsLikeTheConversions) {
    // Odd fields the entry windows never write still tint by their number.
    struct Case {
        const char* field;
        QColor band;
    };
    // Perio bands rise from green at 40 through yellow at 45 to orange at 100, written here as
    // 1E2. Text without a number, a negative number and the outsized 9999 and 9E99 get no tint.
    const Case cases[] = {
        {"  45", state.ColorYellow}, {"4 5 ", state.ColorYellow}, {"45.6", state.ColorYellow},
        {"1E2 ", state.ColorOrange}, {"abc ", QColor()},          {"9999", QColor()},
        {"9E99", QColor()},          {"-5  ", QColor()},          {"0040", state.ColorGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Writes the raw field straight into the stored record instead of going through patient().
        // Each case is four characters, the width of a perio field, so nothing of the case before
        // remains.
        state.Patient.PerioData[1][1].replace(8, QString::fromLatin1(c.field));
        const QColor tint = BuildActualGrid(state).cell(1, 1).tint;
        EXPECT_EQ(tint.isValid(), c.band.isValid());
        // Without a tint there is no hue to compare.
        if (c.band.isValid()) {
            EXPECT_NEAR(tint.hue(), c.band.hue(), 2);
        }
    }
}

TEST_F(ScoreGridsTest, TextsOfEachTable) {
    EXPECT_EQ(ReportTypeText(ScoreTable::Actual), QStringLiteral("ACTUAL"));
    EXPECT_EQ(ReportTypeText(ScoreTable::Average), QStringLiteral("AVG"));
    EXPECT_EQ(ReportTypeText(ScoreTable::Sialo), QStringLiteral("SIALO"));
    // The line break in a wait message is a CR, as in the grid's headers.
    EXPECT_EQ(WaitMessage(ScoreTable::Actual),
              QStringLiteral("Please Wait...\rLoading Actual Perio Score Table"));
    EXPECT_EQ(WaitMessage(ScoreTable::Average),
              QStringLiteral("Please Wait...\rLoading Average Perio Score Table"));
    EXPECT_EQ(WaitMessage(ScoreTable::Sialo), QStringLiteral("Please Wait...\rLoading Sialo Table"));
}
