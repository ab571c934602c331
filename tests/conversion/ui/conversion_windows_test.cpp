/*
 * Drives the perio and sialo conversion windows by clicks on their buttons, arrows, cells and
 * background, and checks the texts, colours, places and visibility that result. A test first
 * writes its readings into the shared patient state and then opens the window, which reads them on
 * opening, on a visit step or on ReDraw. Expected volumes are score / 100 µL, and expected depths
 * are 25 times the volume with the fraction cut off, so 35 gives 0.35 and 8 (from 8.75). A score
 * past its calibration table gives *** for both. Closing is checked by looking the window up again
 * after flush().
 */
#include "conversion/qt/frmSialoAll.h"
#include "conversion/qt/frmSialoOne.h"
#include "conversion/qt/frmToothView.h"
#include "conversion/qt/frmVolume.h"
#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"
#include "kit/qt/WindowRegistry.h"
#include "platform/qt/SpinArrows.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"
#include "tables/qt/frmTables.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The base set-up runs before the patient is filled, and the calibration has to be there before a
// window opens, because the expected volumes and depths are worked out from it. Tests add visits
// and readings themselves, so each starts from its own fresh fixture.
class ConversionWindows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        patient().easyCalibration();
        state.PatientOpen = true;
    }

    // Clicks a spot of the window that no control covers.
    static void clickBackground(QWidget* w, QPoint spot) {
        // A spot covered by a child widget would test that child's click and not the window's. The
        // assertion leaves only this helper when it fails: the click is skipped, but the calling
        // test runs on and then fails at its check that the window has closed.
        ASSERT_EQ(w->childAt(spot), nullptr) << spot.x() << "," << spot.y();
        QTest::mouseClick(w, Qt::LeftButton, {}, spot);
    }
    // The visit shown as "Visit v of n".
    static QString visitText(int v, int n) { return QStringLiteral("Visit %1 of %2").arg(v).arg(n); }
};

} // namespace

// --- Perio conversion view ---------------------------------------------------

TEST_F(ConversionWindows, VisitWithoutReadingsShowsEmptyRows) {
    patient().perioVisits(2);
    state.CurrentPerioVisit = 2; // the view starts at visit 1 whatever the mouth view shows
    auto* v = Navigator::open<frmVolume>(nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Quorvatex Professional Conversions"));
    EXPECT_EQ(text(v, QStringLiteral("lbl_visit")), visitText(1, 2));
    EXPECT_EQ(text(v, QStringLiteral("Label1")), QStringLiteral("Quorvatex Score Conversion Table"));
    // The legend for the *** that stands in place of a volume and a depth when the score lies
    // beyond the calibration table.
    EXPECT_EQ(text(v, QStringLiteral("Label17")), QStringLiteral("*** Exceeds Standard Curve"));
    for (int t = 1; t <= ToothCount; ++t) {
        SCOPED_TRACE(t);
        const QString n = QString::number(t);
        EXPECT_EQ(colour(v, QStringLiteral("txtooth_") + n), WindowKit::buttonFace());
        // The boxes count 1 to 8 within each quadrant, while the control names run through all the
        // teeth: txtooth_8 shows 8, txtooth_9 shows 1 again and txtooth_32 shows 8.
        EXPECT_EQ(text(v, QStringLiteral("txtooth_") + n), QString::number((t - 1) % 8 + 1));
        for (const char* cell : {"txtscore_", "txtul_", "txtum_"})
            EXPECT_EQ(text(v, QString::fromLatin1(cell) + n), QString()) << cell;
    }
    // Quadrants stand left to right, teeth top to bottom.
    auto place = [&](int t) { return find<QLabel>(v, QStringLiteral("txtooth_%1").arg(t))->geometry(); };
    // Tooth 9 starts the second column, level with tooth 1, so the names run down one quadrant and
    // then on to the next.
    EXPECT_LT(place(1).top(), place(2).top());
    EXPECT_EQ(place(1).top(), place(9).top());
    EXPECT_LT(place(8).right(), place(9).left());
    EXPECT_LT(place(24).right(), place(25).left());
    // Plain grey lines stand between the quadrants.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        auto* line = v->findChild<LineShape*>(QStringLiteral("Line_%1").arg(i));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->pen().style(), Qt::SolidLine);
        EXPECT_EQ(line->pen().color(), QColor(128, 128, 128));
        // Line i lies between the last tooth of quadrant i and the first of the next one: Line_2
        // stands right of tooth 16 and left of tooth 17. The strict comparisons also rule out a
        // line that touches a box.
        EXPECT_GT(line->geometry().left(), place(8 * i).right());
        EXPECT_LT(line->geometry().right(), place(8 * i + 1).left());
    }
}

// A row shows one rounded average for the tooth, and its volume, depth and bold type go with that
// average. Blank sites are left out of it: 45, blank and 46 give 45.5, shown as 46, where counting
// the blank as zero would give about 30.
TEST_F(ConversionWindows, ToothRowsShowAveragesConvertedAndBoldFrom40) {
    struct Case {
        int tooth;
        QStringList sites;
        QChar code;
        const char *score, *ul, *um;
        bool bold;
    };
    // Teeth 2 and 3 stand on either side of the bold limit: 39 is plain and 40 is bold. Tooth 2
    // also shows that depths are cut and not rounded, as 0.39 µL makes 9.75 and the cell says 9.
    // Tooth 20 keeps its score of 150 in bold although it cannot be converted, and tooth 32 has a
    // colour code but leaves its three cells blank.
    const Case cases[] = {
        {1, {"45", "", "46"}, u'2', "46", "0.46", "11", true},
        {2, {"39"}, u'1', "39", "0.39", "9", false},
        {3, {"40"}, u'1', "40", "0.40", "10", true},
        {12, {"35"}, u'1', "35", "0.35", "8", false},
        {20, {"150"}, u'4', "150", "***", "***", true}, // past the standard curve
        {32, {}, u'5', "", "", "", false},              // selected, no score yet
    };
    // All readings go in before the window opens, since nothing redraws it afterwards.
    for (const Case& c : cases)
        patient().tooth(c.tooth, 1, c.code, c.sites);
    auto* v = Navigator::open<frmVolume>(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooth);
        const QString n = QString::number(c.tooth);
        // The box colour follows the record's code and not the score, so tooth 32 is looked up by
        // its code like the others although it has no score.
        EXPECT_EQ(colour(v, QStringLiteral("txtooth_") + n),
                  ColorForCode(state, c.code, WindowKit::buttonFace()));
        EXPECT_EQ(text(v, QStringLiteral("txtscore_") + n), QString::fromLatin1(c.score));
        EXPECT_EQ(text(v, QStringLiteral("txtul_") + n), QString::fromLatin1(c.ul));
        EXPECT_EQ(text(v, QStringLiteral("txtum_") + n), QString::fromLatin1(c.um));
        for (const char* cell : {"txtscore_", "txtul_", "txtum_"})
            EXPECT_EQ(bold(v, QString::fromLatin1(cell) + n), c.bold) << cell;
    }
}

TEST_F(ConversionWindows, VisitStepStopsAtBothEnds) {
    patient().perioVisits(3);
    for (int visit = 1; visit <= 3; ++visit)
        patient().tooth(5, visit, u'1', {QString::number(10 * visit)});
    // Each visit holds its own score for tooth 5 (10, 20 and 30), so the score cell proves that
    // the rows were redrawn and not just the visit text.
    auto* v = Navigator::open<frmVolume>(nullptr);
    auto* arrows = find<SpinArrows>(v, QStringLiteral("UpDown"));
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->toolTip(), QStringLiteral("Move to Next Visit"));
    struct Step {
        bool forward;
        int visit;
    };
    // The first step goes back from visit 1 and the fourth goes forward from visit 3; both must
    // stay where they are. The last step repeats the lower end after a full way back, which would
    // show a counter that had run past an end unseen.
    const Step steps[] = {{false, 1}, {true, 2}, {true, 3}, {true, 3}, {false, 2}, {false, 1}, {false, 1}};
    for (const Step& s : steps) {
        s.forward ? arrows->clickForward() : arrows->clickBack();
        SCOPED_TRACE(s.visit);
        EXPECT_EQ(v->visit(), s.visit);
        EXPECT_EQ(text(v, QStringLiteral("lbl_visit")), visitText(s.visit, 3));
        EXPECT_EQ(text(v, QStringLiteral("txtscore_5")), QString::number(10 * s.visit));
    }
}

// What decides whether the single-tooth window appears is the colour code of the tooth record:
// tooth 10 has a score but a blank code, tooth 9 has code 2. The window is loaded and filled in
// both cases.
TEST_F(ConversionWindows, ToothClickShowsTheSitesOnlyForAToothWithAReading) {
    patient()
        .tooth(9, 1, u'2', {"45", "", "100", "5", "0", "201"})
        .tooth(10, 1, u' ', {"30"}); // scores but no colour
    auto* v = Navigator::open<frmVolume>(nullptr);
    QTest::mouseClick(find<QLabel>(v, QStringLiteral("txtooth_10")), Qt::LeftButton);
    auto* tooth = Navigator::find<frmToothView>();
    ASSERT_NE(tooth, nullptr);        // filled ...
    EXPECT_FALSE(tooth->isVisible()); // ... but not shown
    EXPECT_EQ(text(tooth, QStringLiteral("txtscore_1")), QStringLiteral("30  "));

    // The pointer from the first click is used again here, so this click has to refill and show
    // the window already loaded and not replace it with a new one.
    QTest::mouseClick(find<QLabel>(v, QStringLiteral("txtooth_9")), Qt::LeftButton);
    EXPECT_TRUE(tooth->isVisible());
    const QColor face = WindowKit::buttonFace();
    // Sites are coloured by their own scores and not by the tooth's code: under the single code 2,
    // a 45 is yellow, a 100 orange and a 5 green. A blank site, a zero and the 201 keep the plain
    // button face.
    const QColor colours[6] = {state.ColorYellow, face, state.ColorOrange, state.ColorGreen, face, face};
    // Scores appear here as they stand in the record, padded to four characters, unlike the
    // unpadded averages of the conversion view. A typed 0 shows as an empty cell, just like a site
    // without a score.
    const char* const scores[6] = {"45  ", "", "100 ", "5   ", "", "201 "};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(colour(tooth, QStringLiteral("txtscore_%1").arg(k)), colours[k - 1]) << k;
        EXPECT_EQ(text(tooth, QStringLiteral("txtscore_%1").arg(k)), QString::fromLatin1(scores[k - 1])) << k;
    }
    EXPECT_EQ(text(tooth, QStringLiteral("txtul_6")), QStringLiteral("***"));
    EXPECT_EQ(text(tooth, QStringLiteral("txtum_6")), QStringLiteral("***"));
}

TEST_F(ConversionWindows, DoneGivesTheFocusBackToTheScoreTables) {
    auto* tables = Navigator::open<frmTables>(nullptr);
    // Opening the view from the score tables matters here, because Done has to hand the focus back
    // to that window.
    tables->CmdPerio_Click();
    auto* v = Navigator::find<frmVolume>();
    ASSERT_NE(v, nullptr);
    click(v, "cmdHelp");
    EXPECT_EQ(state.HelpPage, QStringLiteral("016.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
    v->activateWindow();
    click(v, "Cmdprint"); // no print choice in this program yet: nothing happens
    EXPECT_NE(Navigator::find<frmVolume>(), nullptr);
    click(v, "Cmdok");
    // Pending events are worked off before the lookup, which expects the closed view to be gone
    // from the registry.
    flush();
    EXPECT_EQ(Navigator::find<frmVolume>(), nullptr);
    EXPECT_FALSE(state.HelpFromSubWindow);
    EXPECT_TRUE(tables->isVisible());
    // Activation reaches a window through the event loop some time after the click, so the test
    // waits for it with a time limit and does not ask just once.
    EXPECT_TRUE(QTest::qWaitForWindowActive(tables, waits::kLongMs));
}

// --- Single-tooth window -------------------------------------------------------

TEST_F(ConversionWindows, ToothViewClosesByDoneOrItsBackground) {
    patient().tooth(1, 1, u'1', {"20"});
    // Each way of closing needs a newly opened and loaded window, because the pass before it has
    // removed its own.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Done" : "background");
        auto* tooth = Navigator::open<frmToothView>(nullptr);
        tooth->LoadTooth(1, 1);
        EXPECT_EQ(tooth->windowTitle(), QStringLiteral("Quorvatex Professional Conversions"));
        // A click on a cell is not one on the background.
        QTest::mouseClick(find<QLabel>(tooth, QStringLiteral("txtscore_1")), Qt::LeftButton);
        EXPECT_TRUE(tooth->isVisible());
        if (way == 0)
            click(tooth, "cmdOK");
        else
            clickBackground(tooth, QPoint(WindowKit::tw(3300), WindowKit::tw(3400)));
        flush();
        EXPECT_EQ(Navigator::find<frmToothView>(), nullptr);
    }
    auto* tooth = Navigator::open<frmToothView>(nullptr);
    click(tooth, "cmdHelp");
    EXPECT_EQ(state.HelpPage, QStringLiteral("029.htm"));
}

// --- Sialo conversion table ------------------------------------------------------

TEST_F(ConversionWindows, SialoTableShowsTwoGroupsOfNineSites) {
    patient()
        .sialoVisits(2)
        .sialoSite(1, 1, u'4', "35")
        .sialoSite(10, 1, u'1', "149")
        .sialoSite(18, 1, u'1', "160")
        .sialoSite(5, 1, u'C', QString());
    auto* w = Navigator::open<frmSialoAll>(nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvatex Professional - Sialo Conversions"));
    EXPECT_EQ(text(w, QStringLiteral("lblTitle")), QStringLiteral("Sialo Conversion Table"));
    EXPECT_EQ(text(w, QStringLiteral("lblVisit")), visitText(1, 2));
    struct Row {
        int site;
        QColor colour;
        const char *score, *ul, *um;
    };
    // Site 10 has 149, the last score the table can convert, and site 18 has 160, which is past it
    // and keeps its colour and score beside the ***. Site 5 has a code but no score and must look
    // exactly like site 2, which has no record from this test.
    const Row rows[] = {
        {1, state.ColorRed, "35", "0.35", "8"},      {10, state.ColorGreen, "149", "1.49", "37"},
        {18, state.ColorGreen, "160", "***", "***"}, {5, WindowKit::buttonFace(), "", "", ""},
        {2, WindowKit::buttonFace(), "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.site);
        const QString n = QString::number(r.site);
        EXPECT_EQ(text(w, QStringLiteral("txtooth_") + n), n);
        EXPECT_EQ(colour(w, QStringLiteral("txtooth_") + n), r.colour);
        EXPECT_EQ(text(w, QStringLiteral("txtscore_") + n), QString::fromLatin1(r.score));
        EXPECT_EQ(text(w, QStringLiteral("txtul_") + n), QString::fromLatin1(r.ul));
        EXPECT_EQ(text(w, QStringLiteral("txtum_") + n), QString::fromLatin1(r.um));
    }
    auto place = [&](int s) { return find<QLabel>(w, QStringLiteral("txtooth_%1").arg(s))->geometry(); };
    // The loop ends at 8 because it compares each site with the one below it: site 9 is the last
    // of the left group, and site 10 is back at the top of the right one.
    for (int s = 1; s <= 8; ++s) {
        EXPECT_LT(place(s).top(), place(s + 1).top()) << s;
        EXPECT_LT(place(s).right(), place(s + 9).left()) << s;
        EXPECT_EQ(place(s).top(), place(s + 9).top()) << s;
    }
    // A click on a site does nothing.
    QTest::mouseClick(find<QLabel>(w, QStringLiteral("txtooth_1")), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Navigator::find<frmSialoOne>(), nullptr);
}

TEST_F(ConversionWindows, SialoVisitStepRedrawsAndStopsAtBothEnds) {
    patient().sialoVisits(2).sialoSite(3, 1, u'4', "20").sialoSite(3, 2, u'2', "90");
    auto* w = Navigator::open<frmSialoAll>(nullptr);
    auto* arrows = find<SpinArrows>(w, QStringLiteral("UpDown"));
    ASSERT_NE(arrows, nullptr);
    struct Step {
        bool forward;
        int visit;
        const char* score;
    };
    const Step steps[] = {{false, 1, "20"}, {true, 2, "90"}, {true, 2, "90"}, {false, 1, "20"}};
    for (const Step& s : steps) {
        s.forward ? arrows->clickForward() : arrows->clickBack();
        SCOPED_TRACE(s.visit);
        EXPECT_EQ(w->visit(), s.visit);
        EXPECT_EQ(text(w, QStringLiteral("lblVisit")), visitText(s.visit, 2));
        EXPECT_EQ(text(w, QStringLiteral("txtscore_3")), QString::fromLatin1(s.score));
    }
    // ReDraw picks up changed readings.
    patient().sialoSite(3, 1, u'4', "21");
    // The steps end on visit 1, so the reading changed just before is the one on show. The window
    // does not have to be opened again.
    w->ReDraw();
    EXPECT_EQ(text(w, QStringLiteral("txtscore_3")), QStringLiteral("21"));
}

TEST_F(ConversionWindows, SialoWindowsCloseByDoneOrTheirBackground) {
    struct Case {
        const char* what;
        const char* window;
        const char* done;
        bool background;
    };
    // The background rows have no button name, so done may be read only where background is false.
    const Case cases[] = {
        {"table, Done", "frmSialoAll", "CmdDone", false},
        {"table, background", "frmSialoAll", nullptr, true},
        {"site, Done", "frmSialoOne", "CmdDone", false},
        {"site, background", "frmSialoOne", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = WindowsByName::load(QString::fromLatin1(c.window));
        Navigator::focus(w);
        ASSERT_NE(w, nullptr);
        if (c.background)
            clickBackground(w, QPoint(5, w->height() - 5));
        else
            click(w, c.done);
        flush();
        EXPECT_EQ(WindowRegistry::instance().find(QString::fromLatin1(c.window)), nullptr);
    }
    click(Navigator::open<frmSialoAll>(nullptr), "cmdHelp");
    EXPECT_EQ(state.HelpPage, QStringLiteral("026.htm"));
    click(Navigator::open<frmSialoOne>(nullptr), "CmdHelp");
    EXPECT_EQ(state.HelpPage, QStringLiteral("025.htm"));
}

TEST_F(ConversionWindows, SialoSiteWindowShowsOneSite) {
    patient().sialoVisits(3).sialoSite(7, 3, u'5', "35");
    auto* one = Navigator::open<frmSialoOne>(nullptr);
    // Site 7 has a reading in visit 3 only, so mixing up the two arguments or falling back to
    // visit 1 would not give the 35 checked below.
    one->LoadSite(7, 3);
    EXPECT_EQ(one->windowTitle(), QStringLiteral("Quorvatex Professional - Sialo Conversions"));
    EXPECT_EQ(colour(one, QStringLiteral("txtscore")), state.ColorWhite);
    EXPECT_EQ(text(one, QStringLiteral("txtscore")), QStringLiteral("35"));
    EXPECT_EQ(text(one, QStringLiteral("txtul")), QStringLiteral("0.35"));
    EXPECT_EQ(text(one, QStringLiteral("txtum")), QStringLiteral("8"));
    EXPECT_EQ(find<QAbstractButton>(one, QStringLiteral("CmdDone"))->toolTip(),
              QStringLiteral("Click When Done"));
}

TEST_F(ConversionWindows, PrintButtonsLeadToTheirReports) {
    patient().sialoVisits(2).sialoSite(1, 1, u'4', "35");
    auto* w = Navigator::open<frmSialoAll>(nullptr);
    // The sialo table prints after its question; No prints nothing.
    ui->answer(platform::Answer::No).answer(platform::Answer::Yes);
    // The two answers are used up in the order they were queued: this click gets No and leaves no
    // document, the next gets Yes and prints one. Both clicks ask, which is why two messages are
    // expected.
    click(w, "Cmdprint");
    EXPECT_TRUE(printers->documents.empty());
    click(w, "Cmdprint");
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("About to Print Sialo \rScore Table - Continue?"));
    ASSERT_EQ(printers->documents.size(), 1u);
    EXPECT_TRUE(printers->documents[0]->ended);

    // The perio view's Print opens the print choice.
    auto* v = Navigator::open<frmVolume>(nullptr);
    // The shift adds up to 180 pixels while the check at the end allows 2, so a print choice
    // centred on the screen would fail. The small allowance covers centres rounded to whole pixels
    // when a width or height is odd or even.
    v->move(v->pos() + QPoint(120, 60)); // away from the screen's centre
    click(v, "Cmdprint");
    QWidget* choice = WindowRegistry::instance().find(QStringLiteral("frmVolPrint"));
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isVisible());
    // ... centred over the view that opened it.
    EXPECT_LE((choice->frameGeometry().center() - v->frameGeometry().center()).manhattanLength(), 2);
}
