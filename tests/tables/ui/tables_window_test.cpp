/*
 * Drives the score tables window through its buttons, grid cells, keys and menu, and checks what
 * it shows, opens, copies, prints and refuses. The fixture sets up a patient with two perio visits
 * and shows the main window, whose Tables command opens the window under test. Tests that need
 * readings or a calibration add them before opening it. Messages, printed documents and settings
 * land in the scripted services, where the checks read them. The message list grows until a test
 * clears it, so a check of its size covers everything since the last clear.
 */
#include "conversion/qt/frmSialoOne.h"
#include "conversion/qt/frmToothView.h"
#include "kit/AppState.h"
#include "kit/qt/AccessibleKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"
#include "kit/qt/WindowRegistry.h"
#include "shell/qt/frmMain.h"
#include "support/Typist.h"
#include "support/UiFixture.h"
#include "tables/ScoreGrids.h"
#include "tables/qt/frmTables.h"
#include "tables/qt/frmWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// The score tables window opened from the main window's Tables command.
class TablesWindow : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Visit 2 stays undated, which is where the N/A headings in the header test come from. No
        // calibration is set either: a test that needs conversions adds one itself.
        patient().perioVisits(2).perioDate(1, "1/11/02");
        main = showMainWithPatient();
    }

    // Null when the command opened no window, so each test asserts on the result before using it.
    frmTables* open() {
        main->mnuTables_Click();
        return Navigator::find<frmTables>();
    }
    AccessibleKit::PressableTable* grid(frmTables* w) {
        return find<AccessibleKit::PressableTable>(w, QStringLiteral("FlexGrid"));
    }
    // Clicks the grid's cell at grid row and column (both from 1), as the
    // user does.
    void clickCell(frmTables* w, int row, int col) {
        QTableView* view = grid(w);
        // The model holds the score cells alone, with the headings outside it, so grid row 3,
        // column 7 is index (2, 6).
        const QModelIndex i = view->model()->index(row - 1, col - 1);
        // ASSERT leaves only this helper: after a failure here no click is sent, but the calling
        // test runs on.
        ASSERT_TRUE(i.isValid()) << row << "," << col;
        // A cell outside the visible part has a rectangle outside the viewport, where the click
        // would miss it, so it is scrolled in before its rectangle is asked for.
        view->scrollTo(i);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
    }
    // The kind, "Perio" or "Sialo", ends the title and is the only part that differs. The answer
    // only fills the struct; expectMessages does not compare it.
    platform::Message calibrationMessage(const char* kind) {
        return {QStringLiteral("Sorry, Cannot Display Conversion Table\rQuorvatex Must Be Calibrated!"),
                QStringLiteral("Quorvatex Professional ") + QString::fromLatin1(kind), Icon::Exclamation,
                Buttons::Ok, Answer::Ok};
    }
    // Compares the whole list in order and leaves it as it is, so a test that goes on must clear
    // it. The size is asserted first, which keeps the loop from indexing past a shorter list.
    void expectMessages(const std::vector<platform::Message>& expected) {
        ASSERT_EQ(ui->messages.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ui->messages[i].text, expected[i].text);
            EXPECT_EQ(ui->messages[i].title, expected[i].title);
            EXPECT_EQ(ui->messages[i].icon, expected[i].icon);
            EXPECT_EQ(ui->messages[i].buttons, expected[i].buttons);
        }
    }

    // Not owned here: TearDown deletes the window with all the others in the registry.
    frmMain* main = nullptr;
};

} // namespace

TEST_F(TablesWindow, OpensWithoutATableAndHidesTheMainWindow) {
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvatex Professional - Data View"));
    EXPECT_FALSE(find<QAbstractButton>(w, QStringLiteral("CmdPrint"))->isEnabled());
    EXPECT_FALSE(find<QWidget>(w, QStringLiteral("PPicture"))->isVisible());
    EXPECT_FALSE(find<QWidget>(w, QStringLiteral("SPicture"))->isVisible());
    EXPECT_EQ(text(w, QStringLiteral("GridTitle")), QString());
    EXPECT_EQ(w->ReportType(), QString());
    EXPECT_FALSE(grid(w)->cellsOpen()) << "a screen reader is offered no cell to press";
    EXPECT_EQ(grid(w)->model()->rowCount(), 0);
    EXPECT_EQ(grid(w)->horizontalHeader()->height(), WindowKit::tw(800));
    EXPECT_EQ(find<QAbstractButton>(w, QStringLiteral("CmdDone"))->toolTip(),
              QStringLiteral("Click When Done"));

    // A click before any table does nothing.
    QTest::mouseClick(grid(w)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Calls the handler directly as well, so that it runs with no current cell even if the mouse
    // click never reached it.
    w->FlexGrid_Click();
    EXPECT_EQ(Navigator::find<frmToothView>(), nullptr);
    EXPECT_EQ(Navigator::find<frmSialoOne>(), nullptr);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(TablesWindow, GrowsWithTheGridAndKeepsItsSize) {
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The window first opens at its minimum size, so this is both the starting point and the lower
    // limit.
    const QSize least = w->size();
    EXPECT_EQ(w->minimumSize(), least);
    const QSize gridBefore = grid(w)->size();
    const QPoint doneBefore = find<QWidget>(w, QStringLiteral("Frame1"))->pos();

    w->resize(least + QSize(400, 300));
    // Lets the resize and the layout that follows it take effect before anything is measured.
    settle();
    // QVX_HOLD_MS keeps the window up for a screenshot on a real display.
    if (qEnvironmentVariableIsSet("QVX_HOLD_MS")) {
        click(w, "CmdActual");
        w->showMaximized();
        QTest::qWait(qEnvironmentVariableIntValue("QVX_HOLD_MS"));
        w->showNormal();
        // Returns to the size set before the hold; the checks below measure against exactly 400 by
        // 300 more than the least size.
        w->resize(least + QSize(400, 300));
        settle();
    }
    EXPECT_EQ(grid(w)->size(), gridBefore + QSize(400, 300));
    // The grid takes all the added space, while the button frame moves down by the full 300 and
    // right by 200, half of the added 400.
    EXPECT_EQ(find<QWidget>(w, QStringLiteral("Frame1"))->pos(), doneBefore + QPoint(200, 300));
    EXPECT_EQ(find<QWidget>(w, QStringLiteral("PPicture"))->height(), grid(w)->height());
    // Only the frames' titles are bold.
    for (const char* name : {"CmdAverage", "CmdActual", "CmdSialo", "CmdPerio", "CmdSialoConv", "CmdPrint", "CmdDone",
                             "CmdHelp"})
        EXPECT_FALSE(find<QWidget>(w, QLatin1String(name))->font().bold()) << name;
    EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame1"))->font().bold());

    click(w, "CmdDone");
    settle();
    // The window was closed unmaximized, and the setting is kept as text, so the value is "0" and
    // not a number.
    EXPECT_EQ(settings->value(QStringLiteral("Settings"), QStringLiteral("TablesMaximized")), QStringLiteral("0"));
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), least + QSize(400, 300)) << "opened again at the size it was left";
}

TEST_F(TablesWindow, EachTableFillsBehindTheWaitWindow) {
    struct Case {
        const char* button;
        const char* message;
        const char* reportType;
        bool perio;
        bool cellOkay;
        int rows, cols;
    };
    // The actual scores take 150 columns, 6 sites for each of 25 visits; the other two tables take
    // one column a visit. The columns are there although the patient has only two visits.
    // CmdActual comes again at the end so that a perio table is also loaded over a sialo one.
    const Case cases[] = {
        {"CmdActual", "Please Wait...\rLoading Actual Perio Score Table", "ACTUAL", true, false, 32, 150},
        {"CmdAverage", "Please Wait...\rLoading Average Perio Score Table", "AVG", true, true, 32, 25},
        {"CmdSialo", "Please Wait...\rLoading Sialo Table", "SIALO", false, true, 18, 25},
        {"CmdActual", "Please Wait...\rLoading Actual Perio Score Table", "ACTUAL", true, false, 32, 150},
    };
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    // What the screen shows at the moment the grid is refilled, and what a
    // click on a cell of the table being replaced does then: nothing, and
    // no cell is offered to a screen reader.
    QString waitShown;
    // Both flags start at the failing value, so the first case fails if the signal never comes.
    bool openWhileFilling = true;
    bool clickDidSomething = true;
    // The signal comes before the model changes its rows, so the slot sees the old table with the
    // wait box already up. One connection serves all four cases, which holds only while the window
    // resets the same model and does not set a new one.
    QObject::connect(grid(w)->model(), &QAbstractItemModel::modelAboutToBeReset, w, [&] {
        auto* wait = w->findChild<frmWait*>();
        waitShown = wait && wait->isVisible() ? wait->message() : QStringLiteral("(no wait window)");
        openWhileFilling = grid(w)->cellsOpen();
        const size_t before = ui->messages.size();
        // In the first case the model is still empty and this index is invalid; in the later ones
        // it is a real cell of the table being replaced.
        grid(w)->setCurrentIndex(grid(w)->model()->index(0, 0));
        w->FlexGrid_Click();
        clickDidSomething = ui->messages.size() != before || Navigator::find<frmToothView>() != nullptr ||
                            Navigator::find<frmSialoOne>() != nullptr;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared for each case, so a fill that sends no signal leaves it empty and fails the
        // comparison instead of passing on the previous message.
        waitShown.clear();
        click(w, c.button);
        EXPECT_EQ(waitShown, QString::fromLatin1(c.message));
        EXPECT_FALSE(openWhileFilling);
        EXPECT_FALSE(clickDidSomething);
        // The wait box is the tables window's own, one for its life, hidden
        // once the table is filled; no fill makes a window of its own for
        // the window manager to take in.
        EXPECT_EQ(w->findChildren<frmWait*>().size(), 1);
        EXPECT_FALSE(w->findChild<frmWait*>()->isVisible());
        // This list holds hidden windows too, so a separate wait window would be found even after
        // it was hidden.
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<frmWait*>(top), nullptr);
        EXPECT_EQ(w->ReportType(), QString::fromLatin1(c.reportType));
        // Without a calibration a cell that opens says which table is
        // missing; a cell of the actual scores does nothing.
        EXPECT_EQ(grid(w)->cellsOpen(), c.cellOkay);
        // The check below compares the whole list, so it has to start empty.
        ui->messages.clear();
        // Setting the current cell stands for the user's click on it; the handler is then called
        // directly.
        grid(w)->setCurrentIndex(grid(w)->model()->index(0, 0));
        w->FlexGrid_Click();
        if (c.cellOkay)
            expectMessages({calibrationMessage(c.perio ? "Perio" : "Sialo")});
        else
            EXPECT_TRUE(ui->messages.empty());
        ui->messages.clear();
        EXPECT_EQ(find<QWidget>(w, QStringLiteral("PPicture"))->isVisible(), c.perio);
        EXPECT_EQ(find<QWidget>(w, QStringLiteral("SPicture"))->isVisible(), !c.perio);
        EXPECT_EQ(text(w, QStringLiteral("GridTitle")), QStringLiteral("Visit(s)"));
        EXPECT_TRUE(find<QAbstractButton>(w, QStringLiteral("CmdPrint"))->isEnabled());
        QTableView* view = grid(w);
        EXPECT_EQ(view->model()->rowCount(), c.rows);
        EXPECT_EQ(view->model()->columnCount(), c.cols);
        EXPECT_EQ(view->columnWidth(c.cols - 1), WindowKit::tw(1200));
    }
}

// The wait box inside the tables window looks as the wait window of its own
// did: the same frame, picture and message on the window's background, over
// the middle of the window.
TEST_F(TablesWindow, TheWaitBoxInsideLooksAsTheWaitWindow) {
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    // Filled in during the reset, because the box is hidden again by the time click() returns.
    QImage inside;
    QPoint at;
    QObject::connect(grid(w)->model(), &QAbstractItemModel::modelAboutToBeReset, w, [&] {
        if (auto* wait = w->findChild<frmWait*>()) {
            inside = wait->grab().toImage();
            at = wait->geometry().center();
        }
    });
    click(w, "CmdActual");
    // Without a parent this is a window of its own; grab() draws it without it ever being shown.
    frmWait alone;
    alone.ShowMessage(WaitMessage(ScoreTable::Actual));
    const QImage own = alone.grab().toImage();
    // Still null if no wait box was found during the reset; asserted first so that the failure
    // says so.
    ASSERT_FALSE(inside.isNull());
    EXPECT_EQ(inside.size(), own.size());
    EXPECT_TRUE(inside == own);
    // The box's geometry is in its parent's coordinates, so it is compared with the centre of the
    // window's own rectangle. Two pixels allow for halves lost when odd sizes are centred.
    EXPECT_LE((at - w->rect().center()).manhattanLength(), 2);
}

TEST_F(TablesWindow, HeaderRowShowsTwoLinesAndUndatedVisits) {
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdActual");
    QAbstractItemModel* m = grid(w)->model();
    // Column 6 counts from 0: visit 1 fills columns 0 to 5 with its six sites, so this is site 1
    // of visit 2. That visit has no date, and eight spaces take the date's place above the site.
    EXPECT_EQ(m->headerData(6, Qt::Horizontal, Qt::UserRole).toString(),
              QString(8, u' ') + QStringLiteral("\rSite 1"));
    click(w, "CmdAverage");
    // The role gives the raw heading, with a carriage return between its two lines. A dated visit
    // has a space on both sides of the break and an undated one has none; the comparison is exact.
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("1/11/02 \r #1"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("N/A\r#2"));
    // SetUp gives no sialo dates, and an undated visit is named here as in the average table.
    click(w, "CmdSialo");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("N/A\r#2"));
    // Two lines of the bold header font fit the header row.
    QFont bold = grid(w)->horizontalHeader()->font();
    bold.setBold(true);
    // Twice the line spacing plus 4 pixels to spare must fit in the height the window gives the
    // header.
    EXPECT_LE(2 * QFontMetrics(bold).lineSpacing() + 4, grid(w)->horizontalHeader()->height());
}

TEST_F(TablesWindow, ActualTableIgnoresClicksAverageTableOpensTheTooth) {
    // Tooth 3 at visit 2, with one reading for each of the six sites; the empty one and the zero
    // test what counts as no score.
    patient().easyCalibration().tooth(3, 2, u'3', {"45", "", "100", "5", "0", "201"});
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdActual");
    // With six columns a visit, column 7 is site 1 of visit 2, so this cell holds the 45: it is
    // ignored because of the table, not because it is empty.
    clickCell(w, 3, 7);
    EXPECT_EQ(Navigator::find<frmToothView>(), nullptr);

    click(w, "CmdAverage");
    // The average table has one column a visit, so the same tooth and visit are now at column 2.
    clickCell(w, 3, 2);
    auto* tooth = Navigator::find<frmToothView>();
    ASSERT_NE(tooth, nullptr);
    EXPECT_TRUE(tooth->isVisible());
    const QColor face = WindowKit::buttonFace();
    const QColor colours[6] = {state.ColorYellow, face, state.ColorOrange, state.ColorGreen, face, face};
    // Scores are padded to four characters, and a zero reading shows as empty, like a missing one.
    const char* const scores[6] = {"45  ", "", "100 ", "5   ", "", "201 "};
    // With the easy calibration txtul shows a hundredth of the score and txtum a quarter without
    // its fraction: 45 gives 0.45 and 11 (from 11.25), 5 gives 0.05 and 1. The 201 gets asterisks
    // in both and the plain button colour.
    const char* const uls[6] = {"0.45", "", "1.00", "0.05", "", "***"};
    const char* const ums[6] = {"11", "", "25", "1", "", "***"};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(colour(tooth, QStringLiteral("txtscore_%1").arg(k)), colours[k - 1]);
        EXPECT_EQ(text(tooth, QStringLiteral("txtscore_%1").arg(k)), QString::fromLatin1(scores[k - 1]));
        EXPECT_EQ(text(tooth, QStringLiteral("txtul_%1").arg(k)), QString::fromLatin1(uls[k - 1]));
        EXPECT_EQ(text(tooth, QStringLiteral("txtum_%1").arg(k)), QString::fromLatin1(ums[k - 1]));
    }
    // A cell without readings opens the window with empty captions.
    clickCell(w, 4, 1);
    // Reads through the same pointer as before: the second click has to refill the open window,
    // clearing the old captions and colours, not open another.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(text(tooth, QStringLiteral("txtscore_%1").arg(k)), QString()) << k;
        EXPECT_EQ(colour(tooth, QStringLiteral("txtscore_%1").arg(k)), face) << k;
    }
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(TablesWindow, EnterOnACellOpensItAsAClickDoes) {
    // The arrow keys move between the cells; Enter opens the cell's
    // conversion, where a click would, and is Print on the actual scores.
    patient().easyCalibration().tooth(3, 2, u'3', {"45"}).sialoVisits(2).sialoSite(2, 2, u'3', "45");
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    // Typist sends its keys to the window that has the focus, so the tables window must be active
    // before each route.
    ASSERT_TRUE(activate(w));
    Typist typist;
    click(w, "CmdAverage");
    // Puts the current cell at row 1, column 1, from where the arrow keys count. The click also
    // opens the tooth window, which is closed again below so that the later search can only find
    // one that Enter opened.
    clickCell(w, 1, 1);
    auto* tooth = Navigator::find<frmToothView>();
    ASSERT_NE(tooth, nullptr);
    tooth->close();
    settle();
    ASSERT_TRUE(activate(w));
    grid(w)->setFocus(Qt::TabFocusReason);
    // From row 1, column 1, two steps down and one right lead to row 3, column 2: tooth 3 at visit
    // 2, the only one with a reading.
    typist.route(QStringLiteral("<Down><Down><Right><Enter>"));
    tooth = Navigator::find<frmToothView>();
    ASSERT_NE(tooth, nullptr);
    EXPECT_EQ(text(tooth, QStringLiteral("txtscore_1")), QStringLiteral("45  "));
    // Enter on this cell must not reach the Print button as well.
    EXPECT_TRUE(printers->documents.empty());

    click(w, "CmdSialo");
    ASSERT_TRUE(activate(w));
    grid(w)->setFocus(Qt::TabFocusReason);
    // Index (1, 1) is site 2 at visit 2, where the sialo reading was put.
    grid(w)->setCurrentIndex(grid(w)->model()->index(1, 1));
    typist.route(QStringLiteral("<Enter>"));
    auto* one = Navigator::find<frmSialoOne>();
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(text(one, QStringLiteral("txtscore")), QStringLiteral("45"));

    click(w, "CmdActual");
    ASSERT_TRUE(activate(w));
    grid(w)->setFocus(Qt::TabFocusReason);
    // Given before the key, because the print question comes up while the key is being handled.
    ui->answer(Answer::Yes);
    typist.route(QStringLiteral("<Enter>"));
    // The list was never cleared in this test, so exactly one message also means that none of the
    // conversions above asked or refused anything.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Print Table"));
}

TEST_F(TablesWindow, SialoCellOpensTheSiteConversion) {
    // Site 2 at visit 2, which is row 2, column 2 of the sialo table.
    patient().easyCalibration().sialoVisits(2).sialoSite(2, 2, u'3', "45");
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdSialo");
    clickCell(w, 2, 2);
    auto* one = Navigator::find<frmSialoOne>();
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->isVisible());
    // The same 45 is yellow in the tooth window, and its caption here has no padding.
    EXPECT_EQ(colour(one, QStringLiteral("txtscore")), state.ColorOrange);
    EXPECT_EQ(text(one, QStringLiteral("txtscore")), QStringLiteral("45"));
    EXPECT_EQ(text(one, QStringLiteral("txtul")), QStringLiteral("0.45"));
    EXPECT_EQ(text(one, QStringLiteral("txtum")), QStringLiteral("11"));
    // A site without a reading must empty the window already open, so the same pointer is read
    // again.
    clickCell(w, 1, 1);
    EXPECT_EQ(text(one, QStringLiteral("txtscore")), QString());
    EXPECT_EQ(text(one, QStringLiteral("txtul")), QString());
    EXPECT_EQ(text(one, QStringLiteral("txtum")), QString());
    EXPECT_EQ(colour(one, QStringLiteral("txtscore")), WindowKit::buttonFace());
}

TEST_F(TablesWindow, ConversionsWithoutCalibrationAreRefused) {
    // The clicked cells do hold readings, so the missing calibration is the only reason left to
    // refuse them.
    patient().tooth(1, 1, u'1', {"20"}).sialoSite(1, 1, u'4', "20");
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdPerio");
    click(w, "CmdAverage");
    clickCell(w, 1, 1);
    click(w, "CmdSialoConv");
    click(w, "CmdSialo");
    clickCell(w, 1, 1);
    // One refusal for each step, in the order of the clicks: the perio conversion button, the
    // average cell, the sialo conversion button, the sialo cell. Loading the two tables adds no
    // message.
    expectMessages({calibrationMessage("Perio"), calibrationMessage("Perio"), calibrationMessage("Sialo"),
                    calibrationMessage("Sialo")});
    for (const char* name : {"frmVolume", "frmSialoAll", "frmToothView", "frmSialoOne"})
        EXPECT_EQ(WindowRegistry::instance().find(QString::fromLatin1(name)), nullptr) << name;
    // Refused conversions leave the table on show as it was.
    EXPECT_EQ(w->ReportType(), QStringLiteral("SIALO"));
}

TEST_F(TablesWindow, CalibratedConversionsOpenTheirViews) {
    // One call calibrates both papers, so neither the perio nor the sialo conversion has a reason
    // to refuse.
    patient().easyCalibration();
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdPerio");
    QWidget* volume = WindowRegistry::instance().find(QStringLiteral("frmVolume"));
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isVisible());
    click(w, "CmdSialoConv");
    QWidget* sialo = WindowRegistry::instance().find(QStringLiteral("frmSialoAll"));
    ASSERT_NE(sialo, nullptr);
    EXPECT_TRUE(sialo->isVisible());
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(TablesWindow, ClosingGoesBackToWhereTheWindowWasOpenedFrom) {
    struct Case {
        const char* what;
        bool fromCharts;
        bool chartsLoaded;
        bool mainVisible;
    };
    // In the last case the flag still says the tables were opened from the charts but no chart
    // window is loaded, so closing has to fall back to the main window.
    const Case cases[] = {
        {"from the main window", false, false, true},
        {"from the chart window", true, true, false},
        {"from a chart window closed meanwhile", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left the main window hidden.
        main->show();
        QPointer<QWidget> charts;
        if (c.chartsLoaded) {
            charts = new QWidget;
            // A plain widget is enough: it carries the chart window's object name and kind and is
            // tracked in the registry like a loaded window.
            charts->setObjectName(QStringLiteral("frmChartTabs"));
            Navigator::setKind(charts, Navigator::Kind::Charts);
            WindowRegistry::instance().track(charts);
            charts->show();
        }
        state.TablesFromCharts = c.fromCharts;
        // The cases from the charts skip the main window's command and open the tables through
        // Navigator directly.
        frmTables* w = c.fromCharts ? Navigator::open<frmTables>(nullptr) : open();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(main->isVisible());
        click(w, "CmdDone");
        // Done only closes the window; the deletion is still queued and must run before the search
        // below.
        flush();
        EXPECT_EQ(Navigator::find<frmTables>(), nullptr);
        EXPECT_EQ(main->isVisible(), c.mainVisible);
        if (charts) {
            EXPECT_TRUE(charts->isVisible());
            // Closed and flushed so that the next case, which counts on there being no chart
            // window, does not find this one.
            charts->close();
            flush();
        }
    }
}

TEST_F(TablesWindow, HelpOpensTheScoreTablesPage) {
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdHelp");
    // The page and the sub-window flag are passed through the shared state, and the browser window
    // is opened besides.
    EXPECT_EQ(state.HelpPage, QStringLiteral("030.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
    EXPECT_NE(WindowRegistry::instance().find(QStringLiteral("frmBrowser")), nullptr);
}

TEST_F(TablesWindow, SelectedCellsCopyAsSpreadsheetRows) {
    // The average of 45 and 46 is 45.5, shown as 46. The empty site is not counted: divided by
    // three sites, the 91 would give about 30.
    patient().tooth(1, 1, u'2', {"45", "", "46"}).tooth(2, 2, u'1', {"12"});
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdAverage");
    QTableView* view = grid(w);
    // A known text, so that a copy that did nothing cannot pass for one that worked.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // The selection is a block from the first corner to the last: teeth 1 and 2 at visits 1 and 2,
    // four cells.
    view->selectionModel()->select(QItemSelection(view->model()->index(0, 0), view->model()->index(1, 1)),
                                   QItemSelectionModel::ClearAndSelect);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The headings are copied with the cells. The leading tab is the empty corner, an undated
    // visit has its number alone, and an empty cell keeps its tab so that the columns stay in
    // line.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("\tVisit 1 1/11/02\tVisit 2\nQI 1\t46\t\nQI 2\t\t12\n"));
    // Nothing selected: the clipboard keeps what it held.
    view->clearSelection();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    w->CopySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(TablesWindow, GridContextMenuCopiesTheSelection) {
    patient().sialoSite(3, 1, u'3', "45");
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdSialo");
    QTableView* view = grid(w);
    // Index (2, 0) is site 3 at visit 1, the one cell with a reading.
    view->selectionModel()->select(view->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QStringList offered;
    // The menu runs its own loop: choose Copy from it once it is up.
    QTimer::singleShot(0, [&] {
        // Runs inside the menu's own loop, so the timer has to be set before the menu is asked
        // for.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            offered << a->text();
        // Searches the menu's own children only, not those of anything nested in it.
        if (auto* copy = menu->findChild<QAction*>(QStringLiteral("mnuCopy"), Qt::FindDirectChildrenOnly))
            copy->trigger();
        // Ends the menu's loop; without it the signal below would not return.
        menu->close();
    });
    // Sent directly, with the position in the view's coordinates; it returns once the menu is
    // closed, so the results can be checked right after.
    Q_EMIT view->customContextMenuRequested(view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_EQ(offered, (QStringList{QStringLiteral("&Copy"), QStringLiteral("Select &All")}));
    // One cell still brings its column and row headings.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\tVisit 1\nSite 3\t45\n"));
}

TEST_F(TablesWindow, PrintPrintsTheTableOnShow) {
    patient().tooth(1, 1, u'2', {"45", "45"});
    frmTables* w = open();
    ASSERT_NE(w, nullptr);
    click(w, "CmdAverage");
    // The answer is set before the click, because the question is asked and answered within it.
    ui->answer(Answer::Yes);
    click(w, "CmdPrint");
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Print Table"));
    ASSERT_EQ(printers->documents.size(), 1u);
    EXPECT_EQ(printers->documents[0]->pages.size(), 1u); // the average table is one page

    click(w, "CmdActual");
    ui->answer(Answer::Yes);
    click(w, "CmdPrint");
    // The list keeps the average table's document, so the second print is at index 1.
    ASSERT_EQ(printers->documents.size(), 2u);
    EXPECT_EQ(printers->documents[1]->pages.size(), 4u); // one page per quadrant
}
