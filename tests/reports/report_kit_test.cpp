/*
 * Checks the shared building blocks of the printed reports: the text of score and conversion
 * cells, centred headings, the footer, and the Yes/No question asked before a table is printed.
 * The formatting helpers are called directly with tables of inputs and expected results. The
 * layout tests hand a callback to the fixture's print and then read line, column and font back
 * from doc. The last two tests run whole reports with a scripted answer and look at the recorded
 * messages and documents.
 */
#include "reports/ReportCommands.h"
#include "reports/ReportKit.h"

#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace reports;

// One character gets three blanks in front and two characters get two, while longer texts are not
// padded, so "150" stays three wide. Outer blanks and leading zeros go first: "007" becomes "7"
// and is then padded. A zero or an all-blank score gives an empty text, and a non-numeric text
// such as "x" is still padded.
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
    EXPECT_EQ(ScoreCellText(5.0), QStringLiteral("   5"));
    EXPECT_EQ(ScoreCellText(45.0), QStringLiteral("  45"));
    EXPECT_EQ(ScoreCellText(150.0), QStringLiteral("150"));
    EXPECT_EQ(ScoreCellText(0.0), QString());
}

// Volume is shown with two decimals and thickness as its whole part in three digits: 8.75 gives
// "008", not "009". A whole part of zero is left blank, so 0.5 prints no thickness although its
// volume 0.02 does print. The blank and asterisk texts keep the widths of four and three, and only
// the -1 pair sets the asterisks flag.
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

TEST(ReportHeading, CentredColumnsOfTheTitles) {
    // (112 - (length - 12)) \ 2 for the 14-point titles.
    EXPECT_EQ(CentredColumn(112, 32, 12), 46); // Table of Actual Quorvatex Scores
    // Here 112 - 21 leaves 91, and the half is dropped: 45, not 46.
    EXPECT_EQ(CentredColumn(112, 33, 12), 45); // Table of Average Quorvatex Scores
    EXPECT_EQ(CentredColumn(112, 21, 12), 51); // Table of Sialo Scores
    EXPECT_EQ(CentredColumn(146, 6, 5), 72);   // Visits
}

class ReportKitTest : public ReportFixture {};

TEST_F(ReportKitTest, HeadingLinesSizesAndWeights) {
    print([this](Printer& p, const AppState& s) {
        const double base = ReportSetup(p);
        EXPECT_EQ(base, 9);
        PrintHeading(p, base, s, QStringLiteral("Table of Sialo Scores"), 5);
        p.print({"body"});
        return ReportEnd(p);
    });
    EXPECT_EQ(doc.orientation, 2);
    EXPECT_EQ(doc.lastOrientation, 1);
    EXPECT_TRUE(doc.ended);
    // The "body" row pins the state the heading leaves behind: text that follows goes on the very
    // next line at 12 points and not bold, rather than at the base size of 9.
    struct Expect {
        QString text;
        int line, column;
        double size;
        bool bold;
    } rows[] = {
        {"Table of Sialo Scores", 6, 51, 14, true},
        {"Ada Lovelace", 8, 67, 12, true}, // (146 - 12) \ 2
        {"Visits", 10, 72, 12, true},
        {"body", 11, 1, 12, false},
    };
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.text.toStdString());
        const RecordedText* t = doc.find(1, e.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->line, e.line);
        EXPECT_EQ(t->column, e.column);
        EXPECT_EQ(t->fontSize, e.size);
        EXPECT_EQ(t->bold, e.bold);
    }
    // The blank line between name and "Visits" is at the base size.
    EXPECT_DOUBLE_EQ(doc.find(1, QStringLiteral("Visits"))->y - doc.find(1, QStringLiteral("Ada Lovelace"))->y,
                     1.2 * 12 + 1.2 * 9);
    expectNoOverlap();
}

TEST_F(ReportKitTest, FooterAndConversionPageEnd) {
    settings->setValue(QStringLiteral("Settings"), QStringLiteral("VendorNotice"), QStringLiteral("Notice"));
    print([](Printer& p, const AppState&) {
        const double base = ReportSetup(p);
        p.print({"page one"});
        // "page two" lands on its own page because this call ends the current one; the flag asks
        // for the asterisk note.
        ConversionPageEnd(p, base, true);
        p.print({"page two"});
        ConversionPageEnd(p, base, false);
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
    // Blank lines leave no entry in the recording, so the count covers only the text, the note and
    // the two footer lines.
    ASSERT_EQ(one.size(), 4u);
    // (373 - 6) / 2 = 183.5 -> 184 blanks; (373 - 33) / 2 = 170 blanks.
    EXPECT_EQ(one[2].text, QString(184, QLatin1Char(' ')) + QStringLiteral("Notice"));
    EXPECT_EQ(one[2].line, 10);
    EXPECT_EQ(one[2].fontSize, 6);
    // The nine leading blanks of this footer line count towards its 33 characters and so affect
    // its centring.
    EXPECT_EQ(one[3].text, QString(170, QLatin1Char(' ')) + footer[1]);
    EXPECT_EQ(one[3].line, 11);
    // Page two has no note: the footer follows the text after 7 blank lines.
    EXPECT_EQ(doc.find(2, AsteriskNote), nullptr);
    ASSERT_EQ(doc.pages[1].size(), 3u);
    EXPECT_EQ(doc.pages[1][1].line, 9);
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
        // Cleared on each pass so that message 0 belongs to this case; the answer has to be set
        // before the run that asks for it.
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
        const RecordedDocument& d = *printers->documents[0];
        SCOPED_TRACE(d.name.toStdString());
        EXPECT_EQ(d.pages.size(), c.pages);
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.orientation, 2);

        printers->documents.clear();
        printers->available = false;
        ui->answer(Answer::Yes);
        // The two conversion lambdas expect true here as well, so that result means the question
        // was answered with Yes, not that a document was printed.
        c.run();
        EXPECT_TRUE(printers->documents.empty());
    }
    RunScoreReport(QStringLiteral("OTHER"));
    // Messages are not cleared in this test: six cases asked twice make 12. So the unknown kind
    // "OTHER" has asked nothing, and the question also appears when no printer is available.
    EXPECT_TRUE(ui->messages.size() == 12u);
}
