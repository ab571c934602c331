/*
 * Drives the chart window as a user would and checks what the chart, the window registry and the
 * recorded dialogs and printers hold afterwards. A test usually fills the patient in the shared
 * application state, opens the window through the registry, clicks a chart button and steps with
 * the arrows, then reads titles, axes and series by object name. Answers to dialogs are queued
 * before the click that opens them, as the click runs the whole dialog. Tests of closing also
 * depend on the caller marker in the state, which decides which window comes back.
 */
#include "charts/ChartDescription.h"
#include "charts/qt/ChartRenderer.h"
#include "charts/qt/frmChartTabs.h"
#include "entry/qt/frmSialoView.h"
#include "kit/AppState.h"
#include "kit/PatientSession.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/Readings.h"
#include "patient/qt/frmSelect.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/SpinArrows.h"
#include "shell/qt/frmMain.h"
#include "support/Typist.h"
#include "support/UiFixture.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

using platform::Answer;

namespace {

// Spreads the readings over 10 to 159, so a filled visit is never mistaken for a missing reading
// drawn as 0. Site 1 at visit 2 gives 17 + 46 = 63, plus 10 is 73.
int sialoValue(int site, int visit) { return (site * 17 + visit * 23) % 150 + 10; }

// A patient of several visits with readings at every tooth and site.
// Teeth have the code "1" and sialo sites the code "2".
void fillPatient(int perioVisits, int sialoVisits) {
    // This is the application's shared state, which the chart window reads too, so the patient has
    // to be filled before a chart is drawn from it.
    AppState& s = State();
    s.PatientOpen = true;
    s.PatientFileTitle = QStringLiteral("Doe John");
    PatientBuilder patient(s);
    patient.perioVisits(perioVisits).sialoVisits(sialoVisits);
    for (int v = 1; v <= perioVisits; ++v) {
        // The month and day both move with the visit: visit 1 is 3/11/26, visit 2 is 4/12/26. The
        // expected titles below spell out these dates.
        patient.perioDate(v, QStringLiteral("%1/%2/26").arg(v + 2).arg(10 + v));
        for (int t = 1; t <= ToothCount; ++t) {
            QStringList sites;
            // Scores run from 5 to 124: tooth 1, site 1, visit 1 gives 31 + 5 = 36. Tests that
            // need a higher score or a missing one overwrite a tooth afterwards.
            for (int k = 1; k <= 6; ++k)
                sites << QString::number((t * 7 + k * 13 + v * 11) % 120 + 5);
            patient.tooth(t, v, u'1', sites);
        }
    }
    for (int v = 1; v <= sialoVisits; ++v) {
        // The days start at 21, against 11 for the perio visits, so a title with the wrong kind of
        // date fails its comparison.
        patient.sialoDate(v, QStringLiteral("%1/%2/26").arg(v + 2).arg(20 + v));
        for (int site = 1; site <= SialoSiteCount; ++site)
            patient.sialoSite(site, v, u'2', sialoValue(site, v));
    }
}

} // namespace

// Adds to the UI fixture the ways to open the chart window and to reach into its chart. The
// lookups return null when the name or the type does not fit, and the tests check for that where a
// missing item would otherwise crash them.
class ChartWindow : public UiFixture {
protected:
    // Goes through the main window's own menu handler, so the caller marker is set as in real use.
    // The result is null if the handler opened no chart window.
    frmChartTabs* openFromMain() {
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
        main->mnuCharts_Click();
        return WindowRegistry::instance().find<frmChartTabs>();
    }
    // Loads the window directly, with no other window announcing itself as the caller.
    frmChartTabs* openPlain() {
        auto* w = WindowRegistry::instance().load<frmChartTabs>();
        w->show();
        return w;
    }
    // Returns void because ASSERT_NE needs that; a missing control ends this helper but not the
    // calling test. It clicks the full number of times, so tests can ask for more steps than there
    // are to check the stop at either end.
    static void arrows(frmChartTabs* w, bool forward, int times) {
        auto* spin = w->findChild<SpinArrows*>(QStringLiteral("UpDown"));
        ASSERT_NE(spin, nullptr);
        for (int i = 0; i < times; ++i)
            forward ? spin->clickForward() : spin->clickBack();
    }
    // Gives the first series of that name. A line broken by gaps is several series with the same
    // name, so a test that cares about breaks counts them itself.
    static QAbstractSeries* series(frmChartTabs* w, const QString& name = QStringLiteral("Chart_Series")) {
        for (QAbstractSeries* s : w->chart()->series())
            if (s->objectName() == name)
                return s;
        return nullptr;
    }
    // k counts from 0. On a line chart the cast fails and the result is null, as it is for a k
    // past the last set.
    static QBarSet* barSet(frmChartTabs* w, int k) {
        auto* bars = qobject_cast<QBarSeries*>(series(w));
        return bars && k < bars->count() ? bars->barSets().at(k) : nullptr;
    }
    template <class A> static A* axis(frmChartTabs* w, const char* name) {
        for (QAbstractAxis* a : w->chart()->axes())
            if (a->objectName() == QLatin1String(name))
                return qobject_cast<A*>(a);
        return nullptr;
    }
    // Null until a test opens the main window, either through openFromMain or by loading it
    // itself.
    frmMain* main = nullptr;
};

TEST_F(ChartWindow, OpensMaximisedOnAnEmptyChartWithItsCaptionsAndTooltips) {
    frmChartTabs* w = openPlain();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvatex Professional - Chart"));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

    struct Row {
        const char* name;
        const char* caption;
        const char* tip;
    } buttons[] = {
        {"CmdAverage", "Average", "Show Average Perio Chart"},
        {"CmdPProgress", "Progress", "Show Perio Progress Chart"},
        {"CmdActual", "Actual", "Show Actual Perio Chart"},
        {"CmdSialo", "Sialo", "Show Sialo Chart"},
        {"CmdSProgress", "Progress", "Show Sialo Progress Chart"},
        {"Cmdprint", "Print", "Click to Print Chart"},
        {"Cmdview", "View", "Click to View Data"},
        {"Cmdone", "Done", "Click When Done"},
        {"CmdHelp", "Help", "Show Chart Help"},
    };
    // Two of the buttons are both captioned Progress, so they are found by object name and the
    // caption is checked separately.
    for (const Row& r : buttons) {
        SCOPED_TRACE(r.name);
        auto* b = find<QPushButton>(w, QString::fromLatin1(r.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromLatin1(r.caption));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(r.tip));
        // Widgets inherit their parent's font by default, so the bold of a group box would reach
        // the buttons inside it unless they are set back.
        EXPECT_FALSE(b->font().bold());
    }
    EXPECT_TRUE(find<QPushButton>(w, QStringLiteral("CmdAverage"))->isDefault());
    const std::pair<const char*, const char*> frames[] = {
        {"Frame1", "Options"}, {"Frame2", "Available Perio Charts"}, {"Frame3", "Available Sialo Charts"}};
    for (const auto& [name, caption] : frames) {
        auto* f = find<QGroupBox>(w, QString::fromLatin1(name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->title(), QString::fromLatin1(caption));
        EXPECT_TRUE(f->font().bold()) << name;
    }
    EXPECT_EQ(find<SpinArrows>(w, QStringLiteral("UpDown"))->toolTip(),
              QStringLiteral("Goto Next Visit (Page Up/Page Down)"));
    EXPECT_NE(find<QChartView>(w, QStringLiteral("MSChart")), nullptr);

    // Nothing chosen yet: Print and View are off, the arrows do nothing and
    // the chart is empty on its coloured background.
    EXPECT_FALSE(find<QPushButton>(w, QStringLiteral("Cmdprint"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(w, QStringLiteral("Cmdview"))->isEnabled());
    arrows(w, true, 2);
    EXPECT_EQ(w->positions().Perio_Visit, 1);
    EXPECT_EQ(w->chart()->backgroundBrush().color(), QColor(255, 150, 120));
    EXPECT_TRUE(w->chart()->title().isEmpty());
    EXPECT_FALSE(w->chart()->legend()->isVisible());
    auto* rows = axis<QBarCategoryAxis>(w, "Chart_Rows");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), 1);
    // The single row has a blank label that may hold zero-width spaces. at() returns a copy, so
    // stripping them here leaves the axis as it is.
    EXPECT_EQ(rows->at(0).remove(QChar(0x200B)), QString());
    ASSERT_NE(barSet(w, 0), nullptr);
    EXPECT_EQ(barSet(w, 0)->count(), 1);

    // Enter works the default button, Average; a focused button takes it itself.
    // The average chart is one row of bars over the 32 teeth, the sialo
    // chart one over the 18 sites.
    QTest::keyClick(w, Qt::Key_Return);
    // No patient has been filled in this test, yet the chart gets its axis title and all its rows.
    EXPECT_EQ(axis<QValueAxis>(w, "Chart_Values")->titleText(), QStringLiteral("Perio Scores"));
    EXPECT_EQ(axis<QBarCategoryAxis>(w, "Chart_Rows")->count(), 32);
    ASSERT_NE(qobject_cast<QBarSeries*>(series(w)), nullptr);
    EXPECT_EQ(qobject_cast<QBarSeries*>(series(w))->count(), 1);
    auto* sialo = find<QPushButton>(w, QStringLiteral("CmdSialo"));
    sialo->setFocus();
    QTest::keyClick(sialo, Qt::Key_Return);
    EXPECT_EQ(axis<QValueAxis>(w, "Chart_Values")->titleText(), QStringLiteral("Sialo Scores"));
    EXPECT_EQ(axis<QBarCategoryAxis>(w, "Chart_Rows")->count(), 18);
}

TEST_F(ChartWindow, EachButtonDrawsItsChartAndEnablesPrintAndView) {
    // The two visit counts differ so that a title ending in "of 3" or "of 2" shows which count the
    // chart used.
    fillPatient(3, 2);
    frmChartTabs* w = openPlain();
    // points is the number of rows on the category axis, not of drawn points: a progress chart has
    // 25 rows however few visits have readings. series counts the bar sets and is compared for the
    // bar charts only.
    struct Row {
        const char* button;
        ChartType type;
        const char* title;
        int points;
        int series;
        bool legend;
        const char* valueTitle;
        const char* printedAs; // heads the name of the PDF file Print offers
    } rows[] = {
        {"CmdAverage", ChartType::Average, "Visit 1 of 3 - 3/11/26 ", 32, 1, false, "Perio Scores", "Average Chart"},
        {"CmdActual", ChartType::Actual, "Visit 1 of 3 - 3/11/26 ", 32, 6, true, "Perio Scores", "Actual Chart"},
        {"CmdPProgress", ChartType::PerioProgress, "Site QI 1", 25, 1, false, "Perio Scores",
         "Perio Progress Chart"},
        {"CmdSialo", ChartType::Sialo, "Visit 1 of 2 - 3/21/26 ", 18, 1, false, "Sialo Scores", "Sialo Chart"},
        {"CmdSProgress", ChartType::SialoProgress, "Sialo Site 1", 25, 1, false, "Sialo Scores",
         "Sialo Progress Chart"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        click(w, r.button);
        // Print takes the chart on show.
        printers->requests.clear();
        // The requests were cleared above, so the single one expected after the click belongs to
        // this chart.
        ui->choosePrinter(QStringLiteral("Front Desk"));
        click(w, "Cmdprint");
        ASSERT_EQ(printers->requests.size(), 1u);
        ASSERT_NE(printers->requests[0].pdf, nullptr);
        // The filled patient has a file title but no first or last name, and the proposed name
        // then begins with the chart's name. With the names set they come first, as the printer
        // test further down shows.
        EXPECT_TRUE(printers->requests[0].pdf->proposedName().startsWith(
            QStringLiteral("%1 ").arg(QLatin1String(r.printedAs))))
            << printers->requests[0].pdf->proposedName().toStdString();
        // Read after printing, so this also shows that Print left the chart on screen with its
        // title. The space at the end of the visit titles is part of the text.
        EXPECT_EQ(w->chart()->title(), QString::fromLatin1(r.title));
        EXPECT_EQ(w->chart()->legend()->isVisible(), r.legend);
        EXPECT_TRUE(find<QPushButton>(w, QStringLiteral("Cmdprint"))->isEnabled());
        EXPECT_TRUE(find<QPushButton>(w, QStringLiteral("Cmdview"))->isEnabled());
        auto* rowsAxis = axis<QBarCategoryAxis>(w, "Chart_Rows");
        ASSERT_NE(rowsAxis, nullptr);
        EXPECT_EQ(rowsAxis->count(), r.points);
        auto* values = axis<QValueAxis>(w, "Chart_Values");
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->titleFont().pointSizeF(), 16);
        EXPECT_EQ(values->titleText(), QString::fromLatin1(r.valueTitle));
        if (r.type == ChartType::PerioProgress || r.type == ChartType::SialoProgress) {
            // A point for each visit with readings (three perio, two sialo);
            // the line stops where the readings do.
            auto* line = qobject_cast<QLineSeries*>(series(w));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->count(), r.type == ChartType::PerioProgress ? 3 : 2);
            EXPECT_EQ(rowsAxis->titleText(), QStringLiteral("Visit(s)"));
            EXPECT_EQ(rowsAxis->titleFont().pointSizeF(), 14);
        } else {
            auto* bars = qobject_cast<QBarSeries*>(series(w));
            ASSERT_NE(bars, nullptr);
            EXPECT_EQ(bars->count(), r.series);
            EXPECT_EQ(bars->barSets().at(0)->count(), r.points);
        }
    }
    // The legend of the actual chart names the six sites.
    click(w, "CmdActual");
    QStringList names;
    // The labels are collected in bar set order, so the comparison covers the order of the sites
    // as well as their names.
    for (QBarSet* set : qobject_cast<QBarSeries*>(series(w))->barSets())
        names << set->label();
    EXPECT_EQ(names, PerioSiteNames());
}

TEST_F(ChartWindow, TheToothChartsShowTheQuadrantsUnderTheirEightTeeth) {
    fillPatient(1, 1);
    frmChartTabs* w = openPlain();
    click(w, "CmdAverage");
    auto* rows = axis<QBarCategoryAxis>(w, "Chart_Rows");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), 32);
    // The numbering starts again in each quadrant: tooth 8 is labelled 8, tooth 9 is 1 and tooth
    // 32 is 8.
    for (int t = 0; t < 32; ++t) // the repeated labels carry invisible marks to stay distinct
        EXPECT_EQ(rows->at(t).remove(QChar(0x200B)), QString::number(t % 8 + 1)) << "tooth " << t + 1;
    EXPECT_EQ(rows->titleText(), QString()); // the quadrant names stand in for the title
    // The quadrants are on an axis of their own, beside the one with the tooth numbers.
    auto* groups = axis<QCategoryAxis>(w, "Chart_Groups");
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->categoriesLabels(), (QStringList{"QI", "QII", "QIII", "QIV"}));
    EXPECT_EQ(groups->labelsFont().pointSizeF(), 12);
    // On paper the spaced quadrant line stands under the teeth.
    EXPECT_EQ(w->printedChart().categoryTitle, QuadrantLine());
}

TEST_F(ChartWindow, ThreePerioVisitsStepForwardToThreeAndBackToOne) {
    fillPatient(3, 1);
    frmChartTabs* w = openPlain();
    click(w, "CmdAverage");
    arrows(w, true, 1);
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Visit 2 of 3 - 4/12/26 "));
    // From visit 2 one step reaches the last visit and the other two must do nothing; the five
    // steps back likewise stop at visit 1 and do not wrap round.
    arrows(w, true, 3);
    EXPECT_EQ(w->positions().Perio_Visit, 3);
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Visit 3 of 3 - 5/13/26 "));
    arrows(w, false, 5);
    EXPECT_EQ(w->positions().Perio_Visit, 1);
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Visit 1 of 3 - 3/11/26 "));
}

TEST_F(ChartWindow, TheVisitArrowsAnswerTheKeyboard) {
    // Tab comes to the arrows after the sialo charts' buttons; there the
    // arrow keys step the visits, and Page Up and Page Down step them from
    // anywhere in the window.
    fillPatient(3, 1);
    frmChartTabs* w = openPlain();
    // Without an active window QApplication::focusWidget() is null and typed keys have nowhere to
    // go.
    ASSERT_TRUE(activate(w));
    click(w, "CmdAverage");
    find<QPushButton>(w, QStringLiteral("CmdSProgress"))->setFocus(Qt::TabFocusReason);
    Typist typist;
    typist.route(QStringLiteral("<Tab>"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("UpDown"));
    // The steps build on one another, starting from visit 1. The second Up finds visit 3 already
    // reached and the second Down visit 1, so both stay. The Tab before Page Up takes the focus
    // off the arrows first, to show that the page keys work from elsewhere.
    const std::pair<const char*, int> steps[] = {
        {"<Up>", 2}, {"<Right>", 3}, {"<Up>", 3}, {"<Down>", 2}, {"<Left>", 1}, {"<Down>", 1},
        {"<PgUp>", 2}, {"<Tab><PgUp>", 3}, {"<PgDn><PgDn>", 1},
    };
    for (const auto& [keys, visit] : steps) {
        SCOPED_TRACE(keys);
        typist.route(QString::fromLatin1(keys));
        EXPECT_EQ(w->positions().Perio_Visit, visit);
    }
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Visit 1 of 3 - 3/11/26 "));
}

TEST_F(ChartWindow, AToothWithoutReadingsHasABarOfHeightZero) {
    fillPatient(2, 1);
    // Changes visit 1 after the general fill: tooth 5 loses its readings and tooth 6 keeps its
    // first and last site only.
    patient().tooth(5, 1, u'1', {});
    patient().tooth(6, 1, u'1', {"80", "", "", "", "", "20"});
    frmChartTabs* w = openPlain();
    click(w, "CmdAverage");
    QBarSet* set = barSet(w, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->at(4), 0);
    // Empty sites are left out of the average: (80 + 20) / 2 is 50, where dividing by all six
    // would give under 17.
    EXPECT_EQ(set->at(5), 50);
    click(w, "CmdActual");
    // In the actual chart a bar set is one site across all teeth, so index 4 in each of the six
    // sets is tooth 5.
    for (int k = 0; k < 6; ++k) {
        ASSERT_NE(barSet(w, k), nullptr);
        EXPECT_EQ(barSet(w, k)->at(4), 0) << "site " << k + 1;
    }
}

TEST_F(ChartWindow, ProgressChartsOfToothTwentyFiveAndOfTwoSialoVisits) {
    fillPatient(2, 2);
    frmChartTabs* w = openPlain();
    click(w, "CmdPProgress");
    arrows(w, true, 24);
    // 24 steps from tooth 1 lead to tooth 25. Three quadrants of eight teeth come before it, so it
    // is the first of QIV.
    EXPECT_EQ(w->positions().Perio_Site, 25);
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Site QIV 1"));
    // Ten more steps would pass the last tooth; the chart stops at tooth 32, which is QIV 8.
    arrows(w, true, 10);
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Site QIV 8"));

    click(w, "CmdSProgress");
    // Visits 3 to 25 have no reading: no point comes down to 0 there.
    auto* line = qobject_cast<QLineSeries*>(series(w));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), 2);
    // x is the visit number less one, so the two readings stand at 0 and 1.
    EXPECT_EQ(line->at(0).x(), 0);
    EXPECT_GT(line->at(0).y(), 0);
    EXPECT_EQ(line->at(1).x(), 1);
    EXPECT_GT(line->at(1).y(), 0);
    int lines = 0;
    // Counts the line's pieces: the visits without readings at the end must not start a further
    // series.
    for (QAbstractSeries* s : w->chart()->series())
        lines += s->objectName() == QStringLiteral("Chart_Series") ? 1 : 0;
    EXPECT_EQ(lines, 1);
    arrows(w, true, 30);
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Sialo Site 18"));
}

TEST_F(ChartWindow, SwitchingChartsReturnsEachToWhereItWasLeft) {
    // More than two visits of either kind leave room for the charts to stand at different
    // positions, so one shared position would show.
    fillPatient(4, 3);
    frmChartTabs* w = openPlain();
    click(w, "CmdAverage");
    arrows(w, true, 1); // average at visit 2
    click(w, "CmdActual");
    // The average chart was just moved to visit 2; the actual chart keeps a visit of its own and
    // still starts at 1.
    EXPECT_TRUE(w->chart()->title().startsWith(QStringLiteral("Visit 1 of 4")));
    arrows(w, true, 2); // actual at visit 3
    click(w, "CmdPProgress");
    arrows(w, true, 10); // tooth 11
    click(w, "CmdSialo");
    arrows(w, true, 1); // sialo visit 2
    click(w, "CmdSProgress");
    arrows(w, true, 6); // site 7

    // This second round clicks the buttons without touching the arrows, so the titles can come
    // only from the remembered positions. Tooth 11 is the third of the second quadrant, QII 3.
    const std::pair<const char*, const char*> back[] = {
        {"CmdAverage", "Visit 2 of 4 - 4/12/26 "}, {"CmdActual", "Visit 3 of 4 - 5/13/26 "},
        {"CmdPProgress", "Site QII 3"},             {"CmdSialo", "Visit 2 of 3 - 4/22/26 "},
        {"CmdSProgress", "Sialo Site 7"},
    };
    for (const auto& [button, title] : back) {
        click(w, button);
        EXPECT_EQ(w->chart()->title(), QString::fromLatin1(title)) << button;
    }
    // The next opening starts again at the first visit, tooth and site.
    click(w, "Cmdone");
    // Lets the closing finish, so that the next load meets a closed window and not one still on
    // its way out.
    flush();
    w = openPlain();
    click(w, "CmdPProgress");
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Site QI 1"));
}

TEST_F(ChartWindow, ComingBackToTheWindowShowsTheReadingsAsTheyAreNow) {
    fillPatient(3, 1);
    frmChartTabs* w = openPlain();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    click(w, "CmdAverage");
    // Leaves the chart at visit 3, a visit that is gone by the time the window becomes active
    // again.
    arrows(w, true, 2);
    // The chart window has to lose activation first, because coming back to it is what makes it
    // read the patient again.
    auto* other = new QWidget();
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other, waits::kLongMs));
    // Meanwhile a score is typed, and then the patient has one visit only.
    patient().tooth(1, 1, u'1', {"150"});
    patient().perioVisits(1);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    // The position has to be drawn back into the visits that are left, or the title would read
    // visit 3 of 1.
    EXPECT_EQ(w->positions().Perio_Visit, 1);
    EXPECT_EQ(w->chart()->title(), QStringLiteral("Visit 1 of 1 - 3/11/26 "));
    ASSERT_NE(barSet(w, 0), nullptr);
    // The tooth now has a single score, so its average is that score, 150.
    EXPECT_EQ(barSet(w, 0)->at(0), 150);
    delete other;
}

TEST_F(ChartWindow, OpenedFromTheMainWindowClosingBringsItBack) {
    frmChartTabs* w = openFromMain();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state.CallerMarker, QStringLiteral("MAIN"));
    // Hidden by the test itself, so that the main window being visible later can only come from
    // the chart's closing.
    main->hide();
    click(w, "Cmdone");
    flush();
    EXPECT_EQ(WindowRegistry::instance().find<frmChartTabs>(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(state.CallerMarker.isEmpty());
}

// A closed chart window is kept hidden for the patient's next chart: opened
// again it is the same window, back on the empty chart with nothing to print
// or view, each chart at its start. It goes with its patient: after Close,
// or another patient opened, the next chart is a window made anew, and no
// window of the patient before is kept.
TEST_F(ChartWindow, KeptForThePatientsNextChartAndGoneWithThePatient) {
    fillPatient(3, 2);
    // A QPointer turns null when its window is deleted, which lets the test tell a window that is
    // hidden and kept from one that is destroyed.
    QPointer<frmChartTabs> first = openFromMain();
    ASSERT_FALSE(first.isNull());
    click(first, "CmdActual");
    arrows(first, true, 2);
    ASSERT_EQ(first->positions().Perio_VisitA, 3);
    click(first, "Cmdone");
    flush();
    // The registry's find passes over a kept window: it reports none although the object still
    // exists.
    EXPECT_EQ(WindowRegistry::instance().find<frmChartTabs>(), nullptr);
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());

    main->mnuCharts_Click();
    frmChartTabs* again = WindowRegistry::instance().find<frmChartTabs>();
    // The same object comes back, so everything a fresh window would start with has to be reset by
    // hand: positions, chart, buttons and the chosen chart.
    EXPECT_EQ(again, first.data());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->positions().Perio_VisitA, 1);
    EXPECT_EQ(again->chart()->title(), EmptyChart().title);
    EXPECT_FALSE(find<QPushButton>(again, QStringLiteral("Cmdprint"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(again, QStringLiteral("Cmdview"))->isEnabled());
    // No chart is chosen again: the arrows step none.
    arrows(again, true, 1);
    EXPECT_EQ(again->positions().Perio_VisitA, 1);
    EXPECT_EQ(again->chart()->title(), EmptyChart().title);

    // The steps capture nothing, so the lambdas convert to plain function pointers and the table
    // needs no further type.
    const struct {
        const char* what;
        bool closedOpen; // closed while open, or kept closed when the patient goes
        void (*step)();
    } cases[] = {
        {"Close, the chart open", true, [] { Session().close(); }},
        {"Close, the chart kept", false, [] { Session().close(); }},
        {"another patient, the chart kept", false,
         [] { Session().start(PatientSession::Start::Opened, [](AppState& s) { s.PatientOpen = true; }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every round, so that a round does not depend on what the step of the one before
        // left in the state.
        State().PatientOpen = true;
        main->mnuCharts_Click();
        QPointer<frmChartTabs> shown = WindowRegistry::instance().find<frmChartTabs>();
        ASSERT_FALSE(shown.isNull());
        // Done puts the window among the kept ones before the patient goes. Without this the case
        // would only repeat the one with the chart open.
        if (!c.closedOpen) {
            click(shown, "Cmdone");
            flush();
            ASSERT_EQ(WindowRegistry::instance().kept().size(), 1);
        }
        c.step();
        // The window's end is checked after the pending events have run, as its deletion need not
        // be complete when the step returns.
        flush();
        EXPECT_TRUE(shown.isNull());
        EXPECT_TRUE(WindowRegistry::instance().kept().isEmpty());
        EXPECT_EQ(WindowRegistry::instance().find<frmChartTabs>(), nullptr);
    }
}

TEST_F(ChartWindow, OpenedForPrintingClosingBringsTheMainWindowBack) {
    main = WindowRegistry::instance().load<frmMain>();
    main->show();
    auto* select = WindowRegistry::instance().load<frmSelect>();
    select->show();
    select->CmdCharts_Click();
    flush();
    auto* w = WindowRegistry::instance().find<frmChartTabs>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state.CallerMarker, QStringLiteral("PRINT"));
    main->hide();
    // Uses the window's own close instead of the Done button; bringing the main window back must
    // not depend on which way it is closed. It happens during close(), so no flush is needed
    // before the check.
    w->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(state.CallerMarker.isEmpty());
}

TEST_F(ChartWindow, OpenedFromTheSialoViewClosingGivesItTheFocusBack) {
    fillPatient(1, 1);
    auto* sialo = WindowRegistry::instance().load<frmSialoView>();
    sialo->show();
    sialo->activateWindow();
    // The chart must be opened from a window that really has the focus, otherwise getting it back
    // at the end would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sialo, waits::kLongMs));
    sialo->cmdChart_Click();
    auto* w = WindowRegistry::instance().find<frmChartTabs>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    EXPECT_EQ(state.CallerMarker, QStringLiteral("SIALOVIEW"));
    click(w, "Cmdone");
    EXPECT_TRUE(QTest::qWaitForWindowActive(sialo, waits::kLongMs));
    EXPECT_TRUE(state.CallerMarker.isEmpty());
}

TEST_F(ChartWindow, AnUnknownCallerIsOnlyForgotten) {
    main = WindowRegistry::instance().load<frmMain>();
    main->hide();
    // A marker other than the three the callers above set. Closing must still clear it, but the
    // hidden main window stays hidden.
    state.CallerMarker = QStringLiteral("PATIENT");
    frmChartTabs* w = openPlain();
    w->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(state.CallerMarker.isEmpty());
}

TEST_F(ChartWindow, ViewOpensTheScoreTablesForTheChartsAndHelpItsPage) {
    fillPatient(1, 1);
    frmChartTabs* w = openPlain();
    click(w, "CmdSialo");
    click(w, "Cmdview");
    // The flag records that the tables were opened from the charts; the chart window stays open
    // beside them.
    EXPECT_TRUE(state.TablesFromCharts);
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmTables")), nullptr);
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmChartTabs")), nullptr);
    click(w, "CmdHelp");
    EXPECT_EQ(state.HelpPage, QStringLiteral("031.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
}

TEST_F(ChartWindow, PointingAtABarOrAPointShowsWhatItIs) {
    fillPatient(1, 2);
    // The six readings all differ, so a tooltip that took the wrong site would show another
    // number. The 57 is at the fourth site, which is bar set 3.
    patient().tooth(11, 1, u'1', {"1", "2", "3", "57", "5", "6"});
    frmChartTabs* w = openPlain();
    click(w, "CmdActual");
    auto* bars = qobject_cast<QBarSeries*>(series(w));
    ASSERT_NE(bars, nullptr);
    // The signal is emitted directly, so no real pointer is needed: bar index 10 is tooth 11, the
    // third tooth of QII.
    Q_EMIT bars->hovered(true, 10, bars->barSets().at(3));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Tooth QII 3, Lingual: 57"));
    // The pointer comes to rest: the view gets its tooltip event, and the
    // value stays.
    auto* view = w->findChild<QChartView*>();
    ASSERT_NE(view, nullptr);
    const QPoint rest = view->viewport()->rect().center();
    QHelpEvent resting(QEvent::ToolTip, rest, view->viewport()->mapToGlobal(rest));
    // The scene answers that event with the tooltip of the item under the
    // pointer, which is the chart's while the pointer is on the bar.
    EXPECT_EQ(w->chart()->toolTip(), QStringLiteral("Tooth QII 3, Lingual: 57"));
    QApplication::sendEvent(view->viewport(), &resting);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Tooth QII 3, Lingual: 57"));
    Q_EMIT bars->hovered(false, 10, bars->barSets().at(3));
    EXPECT_EQ(w->chart()->toolTip(), QString()) << "nothing to show once the pointer left the bar";

    click(w, "CmdSProgress");
    auto* line = qobject_cast<QLineSeries*>(series(w));
    ASSERT_NE(line, nullptr);
    // The hovered point is deliberately a little off: x 1.1 still means the point at 1, visit 2.
    // The text gives the stored reading, 73, and not the pointer's height of 40.
    Q_EMIT line->hovered(QPointF(1.1, 40), true);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Site 1, Visit 2: ") + QString::number(sialoValue(1, 2)));
}

TEST_F(ChartWindow, TheValueAxisStaysPutWhileSteppingThroughTheVisits) {
    fillPatient(2, 1);
    // Visit 1 reaches 150, visit 2 no more than 124: the bars of both are
    // drawn against the same axis.
    patient().tooth(3, 1, u'1', {"150"});
    frmChartTabs* w = openPlain();
    click(w, "CmdActual");
    // Gives the top of the first vertical value axis. The -1 for a chart without one fails the
    // check against 200 below.
    auto axisTop = [w] {
        for (QAbstractAxis* axis : w->chart()->axes(Qt::Vertical))
            if (auto* values = qobject_cast<QValueAxis*>(axis))
                return values->max();
        return -1.0;
    };
    const double first = axisTop();
    EXPECT_GE(first, 200);
    arrows(w, true, 1);
    // Visit 2 alone would do with a lower axis, so an equal top shows that the range is taken over
    // the visits together.
    EXPECT_EQ(axisTop(), first);
    // QVX_HOLD_MS keeps the window up for a screenshot on a real display.
    if (qEnvironmentVariableIsSet("QVX_HOLD_MS"))
        QTest::qWait(qEnvironmentVariableIntValue("QVX_HOLD_MS"));
}

TEST_F(ChartWindow, ThePerioChartsDrawTheThresholdAtForty) {
    fillPatient(1, 1);
    frmChartTabs* w = openPlain();
    for (const char* b : {"CmdAverage", "CmdActual", "CmdPProgress"}) {
        click(w, b);
        // The threshold is a series with a name of its own, apart from the readings. Its two
        // points at the same height make a level line.
        auto* line = qobject_cast<QLineSeries*>(series(w, QStringLiteral("Chart_Threshold")));
        ASSERT_NE(line, nullptr) << b;
        ASSERT_EQ(line->count(), 2);
        EXPECT_EQ(line->at(0).y(), 40);
        EXPECT_EQ(line->at(1).y(), 40);
        EXPECT_EQ(line->pen().style(), Qt::DashLine);
    }
    click(w, "CmdActual");
    // The line is no site: the legend names the six sites only.
    int shown = 0;
    // Lets pending chart events run before the legend's markers are counted.
    QApplication::processEvents();
    for (QLegendMarker* m : w->chart()->legend()->markers())
        shown += m->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 6);
    for (const char* b : {"CmdSialo", "CmdSProgress"}) {
        click(w, b);
        // The perio charts were drawn in this same window just before, so this also shows that
        // changing charts takes the threshold away.
        EXPECT_EQ(series(w, QStringLiteral("Chart_Threshold")), nullptr) << b;
    }
}

TEST_F(ChartWindow, CancellingThePrinterDialogChangesNothing) {
    fillPatient(2, 1);
    frmChartTabs* w = openPlain();
    click(w, "CmdActual");
    const QString title = w->chart()->title();
    const double titleSize = w->chart()->titleFont().pointSizeF();
    // The picture of the whole window is compared pixel by pixel at the end, which catches changes
    // that the separate checks do not name.
    const QImage before = w->grab().toImage();
    // Queues a cancelled printer dialog for the click that follows.
    ui->printer(false);
    click(w, "Cmdprint");
    EXPECT_TRUE(printers->documents.empty());
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(w->isVisible());
    for (const char* f : {"Frame1", "Frame2", "Frame3"})
        EXPECT_TRUE(find<QGroupBox>(w, QString::fromLatin1(f))->isVisible()) << f;
    EXPECT_EQ(w->chart()->title(), title);
    EXPECT_EQ(w->chart()->titleFont().pointSizeF(), titleSize);
    EXPECT_EQ(w->chart()->backgroundBrush().color(), QColor(255, 150, 120));
    EXPECT_EQ(w->grab().toImage(), before);
}

TEST_F(ChartWindow, PrintingPutsTheChartAloneOnAWhitePageAndLeavesTheWindowAsItWas) {
    fillPatient(2, 1);
    frmChartTabs* w = openPlain();
    click(w, "CmdAverage");
    const QImage before = w->grab().toImage();
    ui->printer(true);
    click(w, "Cmdprint");
    ASSERT_EQ(printers->documents.size(), 1u);
    const platform::RecordedDocument& doc = *printers->documents[0];
    EXPECT_TRUE(doc.ended);
    EXPECT_EQ(doc.orientation, 2); // the wide chart goes across the page
    EXPECT_EQ(doc.images, 0);      // drawn, not a picture of the screen
    ASSERT_EQ(doc.drawings.size(), 1u);
    // Played back: a white page with the chart in dark ink and none of the
    // window's colour.
    const platform::RecordedDrawing& d = doc.drawings[0];
    QImage page(d.area.size().toSize(), QImage::Format_RGB32);
    // Starts from black, so that white in the corners has to come from the drawing itself and not
    // from an untouched page.
    page.fill(Qt::black);
    {
        QPainter p(&page);
        // play() is not const and the recorded drawing is, so a copy is played.
        QPicture picture = d.picture;
        picture.play(&p);
    }
    // The painter has been ended by the block above, so the image is complete when its pixels are
    // read. Two opposite corners show that the white covers the page.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(page.width() - 3, page.height() - 3), QColor(Qt::white));
    int salmon = 0, dark = 0;
    // Looks at every second pixel both ways, a quarter of the page, which is enough to meet a
    // coloured background or the ink of the text and bars.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            salmon += c == QColor(255, 150, 120) ? 1 : 0;
            dark += c.lightness() < 80 ? 1 : 0;
        }
    EXPECT_EQ(salmon, 0);
    EXPECT_GT(dark, 50);
    EXPECT_EQ(w->grab().toImage(), before);
    // The font size on screen is unchanged, so any size used for the paper has not leaked into the
    // window.
    EXPECT_EQ(w->chart()->titleFont().pointSizeF(), 14);
    // On paper the title line names the patient; on screen it does not.
    state.Patient.FirstName = QStringLiteral("Ann");
    state.Patient.LastName = QStringLiteral("Lee");
    state.Patient.PatientNumber = QStringLiteral("12345");
    // printedChart() takes the names from the state when it is called, so setting them after the
    // print above is enough.
    EXPECT_EQ(w->printedChart().title,
              QStringLiteral("Patient: Ann Lee, patient number 12345 - ") + w->chart()->title());
    EXPECT_FALSE(w->chart()->title().contains(QStringLiteral("Ann Lee")));
}

TEST_F(ChartWindow, ThePrinterChosenInTheDialogTakesThePrint) {
    fillPatient(2, 1);
    state.Patient.FirstName = QStringLiteral("Lee");
    state.Patient.LastName = QStringLiteral("Ann");
    frmChartTabs* w = openPlain();
    click(w, "CmdSialo");
    ui->choosePrinter(QStringLiteral("Front Desk"));
    click(w, "Cmdprint");
    ASSERT_EQ(printers->requests.size(), 1u);
    const platform::DocumentRequest& r = printers->requests[0];
    // The chosen printer is checked twice: in the request the window makes, and below in the
    // document that was opened for it.
    ASSERT_TRUE(r.printer.has_value());
    EXPECT_EQ(r.printer->printerName, QStringLiteral("Front Desk"));
    EXPECT_EQ(r.noun, QStringLiteral("chart"));
    ASSERT_NE(r.pdf, nullptr);
    // The name begins with the first name and then the last name, followed by the chart on show.
    EXPECT_EQ(r.pdf->proposedName(), QStringLiteral("Lee Ann - Sialo Chart 2026-12-15.pdf"));
    ASSERT_EQ(printers->documents.size(), 1u);
    EXPECT_EQ(printers->documents[0]->printerName, QStringLiteral("Front Desk"));
}

TEST_F(ChartWindow, WithoutAPrinterTheChartGoesStraightToThePdfOffer) {
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the tests are to see no printer";
    // Puts the real Qt printer service in the place of the recording one, so from here on the
    // results are read from the dialogs and from the written file.
    platform::install(std::unique_ptr<platform::PrinterService>(new platform::QtPrinterService));
    fillPatient(3, 2);
    state.Patient.FirstName = QStringLiteral("Lee");
    state.Patient.LastName = QStringLiteral("Ann");
    frmChartTabs* w = openPlain();
    click(w, "CmdActual");
    const QString path = appPath(QStringLiteral("chart.pdf"));
    // No printer dialog: there is nothing to choose in it.
    ui->answer(Answer::Yes).pickFile(path);
    // The Yes and the file name were queued above, since this one click runs through both the
    // question and the save dialog.
    click(w, "Cmdprint");
    EXPECT_EQ(ui->printerDialogs, 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("No printer is set up on this computer.\r\n"
                                                   "Do you want to save the chart as a PDF file instead?"));
    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    EXPECT_EQ(ui->saveDialogs[0].title, QStringLiteral("Save Chart As PDF"));
    EXPECT_EQ(ui->saveDialogs[0].initialDir, state.ReportDir);
    EXPECT_EQ(ui->saveDialogs[0].fileName, QStringLiteral("Lee Ann - Actual Chart 2026-12-15.pdf"));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The signature at the start shows that the file is a PDF, and the size that it holds more
    // than an empty frame.
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.size(), 2000);
    // Kept for looking at when asked for.
    const QString keep = qEnvironmentVariable("QVX_KEEP_CHART_PDF");
    if (!keep.isEmpty()) {
        // QFile::copy does not overwrite, so a copy kept from an earlier run has to go first.
        QFile::remove(keep);
        QFile::copy(path, keep);
    }
}
