/*
 * Checks the pieces the printed reports share: cell texts, headings, footers, rules and the
 * question asked before a print. The two plain tests compare returned texts. The fixture tests
 * hand print() a callback that draws between ReportSetup and ReportEnd, then read back from doc
 * where each text landed and in which font. The last two tests run whole report commands, so the
 * answer in ui and the printer state must be set before the command runs.
 */
#include "reports/ReportCommands.h"
#include "reports/ReportKit.h"

#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace reports;

// The text is trimmed and leading zeros go before padding, so "5   " and "007" become "   5" and "
// 7". Three characters stay as they are, "150" gets no blank in front, and zero or blank input
// gives an empty text. Text that is no number, such as "x", is still padded.
TEST(ScoreCellText, PadsOneAndTwoCharactersToFour) {
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"5", "   5"},    {"45", "  45"},  {"150", "150"},    {"0", ""},     {"    ", ""},
        {"5   ", "   5"}, {"007", "   7"}, {" 45 ", "  45"}, {"x", "   x"}, {"abcd", "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(ScoreCellText(c.in), c.out);
    }
    // The number overload has to agree with the text one. Qt compares a null and an empty QString
    // as equal, so the zero case accepts either.
    EXPECT_EQ(ScoreCellText(5.0), QStringLiteral("   5"));
    EXPECT_EQ(ScoreCellText(45.0), QStringLiteral("  45"));
    EXPECT_EQ(ScoreCellText(150.0), QStringLiteral("150"));
    EXPECT_EQ(ScoreCellText(0.0), QString());
}

// Volume keeps two decimals, while thickness is cut, not rounded, to three digits: 8.75 gives
// "008". A thickness of 0.5 is therefore cut to zero and prints blank although its volume still
// shows 0.02. Negative input gives asterisks and sets the flag.
TEST(ConversionCellText, VolumeThicknessBlanksAndAsterisks) {
    struct Case {
        double volume, thickness;
        QString v, t;
        bool asterisks;
    } cases[] = {
        {0.35, 8.75, "0.35", "008", false},  {1.25, 31.25, "1.25", "031", false},
        {0, 0, "    ", "   ", false},        {-1, -1, "*** ", "***", true},
        {0.02, 0.5, "0.02", "   ", false},   {4.5, 112.5, "4.50", "112", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        const ConversionCells cells = ConversionCellTexts(c.volume, c.thickness);
        EXPECT_EQ(cells.volume, c.v);
        EXPECT_EQ(cells.thickness, c.t);
        EXPECT_EQ(cells.asterisks, c.asterisks);
    }
}

class ReportKitTest : public ReportFixture {};

TEST_F(ReportKitTest, HeadingLinesSizesAndWeights) {
    // Filled inside the callback but compared after printing, so it must live outside and be
    // captured by reference.
    TableSpan span;
    print([&span](Printer& p, const AppState& s) {
        const double base = ReportSetup(p);
        EXPECT_EQ(base, 9);
        // A table from column 9 with visit columns 15..182, in the base font.
        span = TableColumns(p, 9, 15, 182);
        PrintHeading(p, base, s, QStringLiteral("Table of Sialo Scores"), 5, span);
        p.print({"body"});
        return ReportEnd(p);
    });
    EXPECT_EQ(doc.orientation, 2);
    EXPECT_EQ(doc.lastOrientation, 1);
    EXPECT_TRUE(doc.ended);
    // At the base size of 9 a column is 5.4 points wide. Column 9 begins after eight columns, at
    // 43.2, and the table ends at the right edge of column 182, at 982.8.
    EXPECT_DOUBLE_EQ(span.table.left, 8 * 5.4);
    EXPECT_DOUBLE_EQ(span.visits.left, 14 * 5.4);
    EXPECT_DOUBLE_EQ(span.visits.right, 182 * 5.4);
    EXPECT_DOUBLE_EQ(span.table.right, span.visits.right);
    // The two centres differ: 513 for the table and 529.2 for the visits. A "Visits" line centred
    // over the whole table would be 16.2 points off.
    const double table = (span.table.left + span.table.right) / 2;
    const double visits = (span.visits.left + span.visits.right) / 2;
    struct Expect {
        QString text;
        int line;
        double size;
        bool bold;
        double centre; // 0: at the margin
    } rows[] = {
        {"Table of Sialo Scores", 6, 14, true, table},
        {"Ada Lovelace", 8, 12, true, table},
        {"Visits", 10, 12, true, visits},
        {"body", 11, 12, false, 0},
    };
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.text.toStdString());
        const RecordedText* t = doc.find(1, e.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->line, e.line);
        if (e.centre > 0)
            EXPECT_NEAR(t->centre(), e.centre, 1e-9);
        else
            EXPECT_EQ(t->x, 0);
        // The body is printed without setting a font and is expected at 12, not bold. PrintHeading
        // thus leaves its size behind, and a report that wants the base size must set it again.
        EXPECT_EQ(t->fontSize, e.size);
        EXPECT_EQ(t->bold, e.bold);
    }
    // The blank line between name and "Visits" is at the base size.
    EXPECT_DOUBLE_EQ(doc.find(1, QStringLiteral("Visits"))->y - doc.find(1, QStringLiteral("Ada Lovelace"))->y,
                     1.2 * 12 + 1.2 * 9);
    expectNoOverlap();
}

TEST_F(ReportKitTest, FooterAndConversionPageEnd) {
    // Must be set before printing, since the first footer line comes from this setting.
    settings->setValue(QStringLiteral("Settings"), QStringLiteral("VendorNotice"), QStringLiteral("Notice"));
    // The left edges differ on purpose: the table's centre is 400 and the visits' would be 425, so
    // the footer check below shows which span is used.
    const TableSpan span{Span{100, 700}, Span{150, 700}};
    print([&span](Printer& p, const AppState&) {
        const double base = ReportSetup(p);
        p.print({"page one"});
        // The flag decides whether the asterisk note is printed above the footer.
        ConversionPageEnd(p, base, true, span);
        p.print({"page two"});
        ConversionPageEnd(p, base, false, span);
        return ReportEnd(p);
    });
    ASSERT_EQ(doc.pages.size(), 2u); // no empty third page
    const QStringList footer = FooterLines();
    ASSERT_EQ(footer.size(), 2);
    EXPECT_EQ(footer[0], QStringLiteral("Notice"));
    EXPECT_EQ(footer[1], QStringLiteral("         http://www.quorvatex.com"));
    // Page one: text, blank, note, six blanks, two footer lines.
    const RecordedText* note = doc.find(1, AsteriskNote);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->line, 3);
    EXPECT_EQ(note->column, 28);
    EXPECT_EQ(note->fontSize, 6);
    const auto& one = doc.pages[0];
    // Blank lines record no text, so the footer lines are entries 2 and 3, after the page text and
    // the note.
    ASSERT_EQ(one.size(), 4u);
    // Each footer line centred over the table, without its blanks in front.
    const QString lines[] = {QStringLiteral("Notice"), QStringLiteral("http://www.quorvatex.com")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const RecordedText& f = one[size_t(2 + i)];
        EXPECT_EQ(f.text, lines[i]);
        EXPECT_EQ(f.line, 10 + i);
        EXPECT_EQ(f.fontSize, 6);
        EXPECT_NEAR(f.centre(), 400, 1e-9);
    }
    // Page two has no note: the footer follows the text after 7 blank lines.
    EXPECT_EQ(doc.find(2, AsteriskNote), nullptr);
    ASSERT_EQ(doc.pages[1].size(), 3u);
    EXPECT_EQ(doc.pages[1][1].line, 9);
}

TEST_F(ReportKitTest, RuleFromAColumnToTheTableEnd) {
    // At 10 points a column is 6 points and a dash 3.6: a rule over 300
    // points takes 83 dashes (298.8), not the 50 its columns would count.
    const TableSpan span{Span{0, 6 * 60}, Span{0, 6 * 60}};
    print([&span](Printer& p, const AppState&) {
        ReportSetup(p);
        p.setFontSize(10);
        // Keep leaves the line open, so the first rule joins the row. Each PrintRule then ends its
        // line.
        p.print({"row"}, LineEnd::Keep);
        PrintRule(p, 11, span);
        PrintRule(p, 60, span); // one column wide
        // Column 61 starts at 60 * 6 = 360 points, exactly the table's right edge.
        PrintRule(p, 61, span); // nothing left: no rule, only the line
        p.print({"after"});
        return ReportEnd(p);
    });
    const auto& texts = doc.pages[0];
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, QString(83, QLatin1Char('-')));
    EXPECT_EQ(texts[1].line, 1); // after the row's text, on its line
    EXPECT_EQ(texts[1].column, 11);
    // One column is 6 points, and 6 / 3.6 = 1.67 gives two dashes, while 83.3 gave 83 above: the
    // count goes to the nearest whole dash.
    EXPECT_EQ(texts[2].text, QString(2, QLatin1Char('-')));
    EXPECT_EQ(texts[2].line, 2);
    EXPECT_EQ(texts[2].column, 60);
    EXPECT_EQ(texts[3].text, QStringLiteral("after"));
    EXPECT_EQ(texts[3].line, 4);
}

TEST_F(ReportKitTest, NoAtTheQuestionPrintsNothing) {
    struct Case {
        std::function<void()> run;
        QString question;
    } cases[] = {
        {[] { RunScoreReport(QStringLiteral("ACTUAL")); },
         QStringLiteral("About to Print Actual Quorvatex\rScore Table - Continue?")},
        {[] { RunScoreReport(QStringLiteral("AVG")); },
         QStringLiteral("About to Print Average Quorvatex\rScore Table - Continue?")},
        {[] { RunScoreReport(QStringLiteral("SIALO")); }, QStringLiteral("About to Print Sialo Score Table - Continue?")},
        {[] { EXPECT_FALSE(RunActualConversionReport()); },
         QStringLiteral("About to Print Actual Quorvatex\rScore Conversion Table - Continue?")},
        {[] { EXPECT_FALSE(RunAverageConversionReport()); },
         QStringLiteral("About to Print Average Quorvatex\rScore Table - Continue?")},
        {[] { RunSialoConversionReport(); }, QStringLiteral("About to Print Sialo \rScore Table - Continue?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        // Cleared for each case, so the count of one below belongs to this command alone.
        ui->messages.clear();
        ui->answer(Answer::No);
        c.run();
        EXPECT_TRUE(printers->documents.empty());
        ASSERT_EQ(ui->messages.size(), 1u);
        const Message& m = ui->messages[0];
        EXPECT_EQ(m.text, c.question);
        EXPECT_EQ(m.title, QStringLiteral("Print Table"));
        EXPECT_EQ(m.icon, Icon::Question);
        EXPECT_EQ(m.buttons, Buttons::YesNo);
        // Yes is the default, so it takes the explicit No above to stop the print.
        EXPECT_EQ(m.defaultAnswer, Answer::Yes);
    }
}

TEST_F(ReportKitTest, YesPrintsTheReportAndNoPrinterEndsQuietly) {
    struct Case {
        std::function<void()> run;
        size_t pages;
    } cases[] = {
        {[] { RunScoreReport(QStringLiteral("ACTUAL")); }, 4},
        {[] { RunScoreReport(QStringLiteral("AVG")); }, 1},
        {[] { RunScoreReport(QStringLiteral("SIALO")); }, 1},
        {[] { EXPECT_TRUE(RunActualConversionReport()); }, 4},
        {[] { EXPECT_TRUE(RunAverageConversionReport()); }, 1},
        {[] { RunSialoConversionReport(); }, 1},
    };
    for (const Case& c : cases) {
        printers->documents.clear();
        printers->available = true;
        ui->answer(Answer::Yes);
        c.run();
        ASSERT_EQ(printers->documents.size(), 1u);
        // This refers to an entry of printers->documents, so read it only before the list is
        // cleared again.
        const RecordedDocument& d = *printers->documents[0];
        SCOPED_TRACE(d.name.toStdString());
        EXPECT_EQ(d.pages.size(), c.pages);
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.orientation, 2);

        printers->documents.clear();
        // The same lambdas run again and still expect true from the conversion commands: their
        // result tells that the user said Yes, not that anything was printed.
        printers->available = false;
        ui->answer(Answer::Yes);
        c.run();
        EXPECT_TRUE(printers->documents.empty());
    }
    // Messages are not cleared in this test. Six cases run twice with one question each make 12,
    // so neither the missing printer nor the unknown report name may add a message.
    RunScoreReport(QStringLiteral("OTHER"));
    EXPECT_TRUE(ui->messages.size() == 12u);
}
