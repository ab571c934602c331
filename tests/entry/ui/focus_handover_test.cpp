#include "charts/qt/frmChartTabs.h"
#include "conversion/qt/frmSialoAll.h"
#include "conversion/qt/frmSialoOne.h"
#include "conversion/qt/frmVolume.h"
#include "entry/SampleEntry.h"
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/AppState.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/Readings.h"
#include "patient/qt/frmNotes.h"
#include "reports/qt/frmVolPrint.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"
#include "tables/qt/frmTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using platform::Answer;

// Where the focus goes when an entry window closes: back to the view that
// opened it, in front of the main window, which is visible behind it after a
// tooth.
class FocusHandover : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // With visit 1 dated, a click on a tooth or site opens its entry window directly; an
        // undated visit brings the no-date question first.
        state.Patient.PerioDates[1] = QStringLiteral("1/11/02");
        state.Patient.SialoDates[1] = QStringLiteral("1/11/02");
        main = showMainWithPatient();
        ASSERT_TRUE(activate(main));
    }

    // Waits until window is the active window; false when it never became so.
    [[nodiscard]] static bool activeIs(QWidget* window) {
        settle();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, waits::kLongMs);
    }
    static QString activeName() {
        QWidget* w = QApplication::activeWindow();
        return w ? w->objectName() : QStringLiteral("(none)");
    }

    frmMain* main = nullptr;
};

TEST_F(FocusHandover, ClosingTheToothWindowLeavesTheMouthViewInFrontOfTheMainWindow) {
    main->mnuPerio_Click();
    auto* view = find<frmDataView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(activeIs(view)) << activeName().toStdString();

    struct Way {
        const char* name;
        std::function<void(frmTooth*)> close;
    };
    const Way ways[] = {
        {"Done", [](frmTooth* w) { click(w, QStringLiteral("cmdok")); }},
        {"Cancel", [](frmTooth* w) { click(w, QStringLiteral("cmdcancel")); }},
        {"Enter in a score box",
         [](frmTooth* w) {
             // A site's score box stays hidden until its check box is set, so this comes before
             // the focus and the keys.
             find<QCheckBox>(w, QStringLiteral("Check_2"))->setChecked(true);
             auto* box = find<QLineEdit>(w, QStringLiteral("vals_2"));
             box->setFocus();
             QTest::keyClicks(box, QStringLiteral("55"));
             QTest::keyClick(box, Qt::Key_Return);
         }},
        {"close box", [](frmTooth* w) { w->close(); }},
    };
    // Each way gets its own tooth: Done 1, Cancel 2, Enter 3, close box 4. The record checked
    // after the loop is therefore tooth 3.
    int tooth = 1;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_%1").arg(tooth)), Qt::LeftButton);
        auto* tw = find<frmTooth>();
        ASSERT_NE(tw, nullptr);
        EXPECT_TRUE(activeIs(tw)) << activeName().toStdString();
        // The main window is hidden while a tooth window is open and shown again when it closes,
        // which is when it could take the focus from the view.
        EXPECT_FALSE(main->isVisible());
        way.close(tw);
        EXPECT_EQ(find<frmTooth>(), nullptr);
        EXPECT_TRUE(activeIs(view)) << "active: " << activeName().toStdString();
        EXPECT_TRUE(main->isVisible());
        ++tooth;
    }
    // Six site flags come first, then the colour code, so position 7, counted from 1, is the code;
    // the 55 typed for site 2 makes it 2.
    EXPECT_EQ(state.Patient.PerioData[3][1].mid(7, 1), QStringLiteral("2")); // typed by keys, 55
}

TEST_F(FocusHandover, ClosingTheSialoEntryGivesTheFocusBackToTheSiteView) {
    main->mnuSialo_Click();
    auto* view = find<frmSialoView>();
    ASSERT_NE(view, nullptr);
    for (const char* button : {"cmdok", "cmdcancel"}) {
        SCOPED_TRACE(button);
        QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_5")), Qt::LeftButton);
        auto* entry = find<frmSaliva>();
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(activeIs(entry)) << activeName().toStdString();
        click(entry, QString::fromLatin1(button));
        EXPECT_EQ(find<frmSaliva>(), nullptr);
        EXPECT_TRUE(activeIs(view)) << "active: " << activeName().toStdString();
    }
}

TEST_F(FocusHandover, ClosingTheCalendarGivesTheFocusBackToItsView) {
    // Blanks out the date from SetUp, so that the click on a tooth asks the no-date question.
    state.Patient.PerioDates[1] = QString(8, u' ');
    main->mnuPerio_Click();
    auto* perio = find<frmDataView>();
    // Opened second, so handing the focus to the latest view would fail the perio check below.
    main->mnuSialo_Click();
    auto* sialo = find<frmSialoView>();
    ASSERT_NE(perio, nullptr);
    ASSERT_NE(sialo, nullptr);

    // The perio calendar, opened from the no-date question and picked: the
    // perio view comes back in front of the sialo view.
    ui->answer(Answer::Yes);
    QTest::mouseClick(find<QLabel>(perio, QStringLiteral("color_1")), Qt::LeftButton);
    auto* cal = find<frmCalendar>();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(activeIs(cal)) << activeName().toStdString();
    cal->MonthView_DateDblClick();
    EXPECT_TRUE(activeIs(perio)) << "active: " << activeName().toStdString();

    // The sialo calendar, cancelled.
    ui->answer(Answer::Yes);
    QTest::mouseClick(find<QWidget>(sialo, QStringLiteral("cmdCalendar")), Qt::LeftButton);
    // The first calendar has been closed, so the second is looked up afresh.
    cal = find<frmCalendar>();
    ASSERT_NE(cal, nullptr);
    click(cal, QStringLiteral("cmdCancel"));
    EXPECT_TRUE(activeIs(sialo)) << "active: " << activeName().toStdString();
}

TEST_F(FocusHandover, AToothWindowClosesWithItsViewAndTheMainWindowHasTheFocus) {
    main->mnuPerio_Click();
    auto* view = find<frmDataView>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_4")), Qt::LeftButton);
    QPointer<frmTooth> tw = find<frmTooth>();
    ASSERT_NE(tw, nullptr);
    view->close();
    settle();
    EXPECT_TRUE(tw.isNull()) << "nothing was typed in it: it goes without a question";
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(activeIs(main)) << "active: " << activeName().toStdString();
}

// The windows that serve the one that opened them close with it: nothing of
// the score tables floats over the main window once they are closed.
TEST_F(FocusHandover, WindowsOpenedFromAnotherCloseWithIt) {
    patient().easyCalibration();
    main->mnuTables_Click();
    auto* tables = find<frmTables>();
    ASSERT_NE(tables, nullptr);
    tables->CmdSialoConv_Click();
    QPointer<QWidget> sialoAll = find<frmSialoAll>();
    tables->CmdPerio_Click();
    auto* volume = find<frmVolume>();
    ASSERT_NE(volume, nullptr);
    QPointer<QWidget> conversions = volume;
    volume->Cmdprint_Click();
    QPointer<QWidget> choice = find<frmVolPrint>();
    ASSERT_TRUE(sialoAll && choice);

    // The perio conversion view takes its print choice along.
    volume->Cmdok_Click();
    settle();
    EXPECT_TRUE(choice.isNull());
    EXPECT_TRUE(conversions.isNull());
    EXPECT_FALSE(sialoAll.isNull()) << "the tables opened it, and they are still there";
    EXPECT_TRUE(activeIs(tables)) << "active: " << activeName().toStdString();

    // The tables take everything they opened along.
    QPointer<QWidget> one = Navigator::open<frmSialoOne>(tables);
    tables->CmdDone_Click();
    settle();
    EXPECT_TRUE(sialoAll.isNull());
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(activeIs(main)) << "active: " << activeName().toStdString();
}

// A view closing with its tooth window open: scores typed there are answered
// for first, and Cancel keeps both windows.
TEST_F(FocusHandover, AViewAsksForTheScoresTypedInItsToothWindowBeforeItCloses) {
    main->mnuPerio_Click();
    auto* view = find<frmDataView>();
    QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_4")), Qt::LeftButton);
    QPointer<frmTooth> tw = find<frmTooth>();
    ASSERT_NE(tw, nullptr);
    find<QCheckBox>(tw, QStringLiteral("Check_2"))->setChecked(true);
    find<QLineEdit>(tw, QStringLiteral("vals_2"))->setText(QStringLiteral("88"));
    const QString before = state.Patient.PerioData[4][1].text();
    ui->answer(Answer::Cancel);
    view->close();
    settle();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Site Selection"));
    EXPECT_FALSE(tw.isNull());
    EXPECT_NE(find<frmDataView>(), nullptr);

    ui->answer(Answer::Yes);
    view->close();
    settle();
    EXPECT_TRUE(tw.isNull());
    EXPECT_EQ(find<frmDataView>(), nullptr);
    EXPECT_NE(state.Patient.PerioData[4][1].text(), before);
    EXPECT_EQ(PerioSiteField(state.Patient.PerioData[4][1], 2).toString().trimmed(), QStringLiteral("88"));
}

// Each window goes back by the marker it was opened with: notes opened from
// the main window go back there even after a chart was opened from a view.
TEST_F(FocusHandover, NotesGoBackToTheirOwnCallerWhateverWasOpenedSince) {
    main->mnuNotes_Click();
    auto* notes = find<frmNotes>();
    ASSERT_NE(notes, nullptr);
    main->mnuPerio_Click();
    auto* view = find<frmDataView>();
    ASSERT_NE(view, nullptr);
    view->cmdchart_Click();
    auto* chart = find<frmChartTabs>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(state.CallerMarker, Navigator::DataView);
    ASSERT_TRUE(activate(notes));
    notes->close();
    settle();
    EXPECT_TRUE(activeIs(main)) << "active: " << activeName().toStdString();
    // The chart still goes back to its view.
    ASSERT_TRUE(activate(chart));
    chart->close();
    settle();
    EXPECT_TRUE(activeIs(view)) << "active: " << activeName().toStdString();
}
