/*
 * Drives the perio and sialo entry windows through their real controls, from the main window down
 * to the stored record. A typical test seeds visits in the shared state, opens a view, clicks a
 * box to open the entry window, enters scores, presses a button, and then compares the record text
 * and the colour of the box. Questions to the user are answered from a queue, so an answer has to
 * be set before the click that raises its question. A visit also needs a date before a click on a
 * box opens an entry window; without one the date question comes first.
 */
#include "entry/SampleEntry.h"
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/AppState.h"
#include "kit/qt/WindowKit.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientFile.h"
#include "platform/qt/SpinArrows.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {
// A perio record is 31 characters wide: six site flags, one code, then six score fields of four
// characters each (6 + 1 + 24). All blanks means the tooth has no entry for the visit, which is
// not the same as the "0000000" that Done writes when no site is selected.
const QString kBlank31(31, u' ');
} // namespace

// The sample-entry windows driven through their named controls, opened from
// the main window as the user opens them.
class EntryWindows : public UiFixture {
protected:
    // Overriding SetUp replaces the base version, so that one is called here by hand, and before
    // the main window is opened. Once this has run, main is set and a patient is loaded.
    void SetUp() override {
        UiFixture::SetUp();
        main = showMainWithPatient();
    }

    using UiFixture::colour;
    // The colour of tooth or site box k ("color_k").
    static QColor colour(QWidget* w, int box) { return colour(w, QStringLiteral("color_%1").arg(box)); }

    // Calls the menu handler directly and then looks the window up. The lookup gives nullptr when
    // no such window exists, so a test can check the result before using it.
    frmDataView* openPerio() {
        main->mnuPerio_Click();
        return find<frmDataView>();
    }
    frmSialoView* openSialo() {
        main->mnuSialo_Click();
        return find<frmSialoView>();
    }
    // Clicks tooth t's box in the view, as the user does.
    frmTooth* clickTooth(frmDataView* view, int t) {
        // The result is nullptr when the click raised the date question, or opened the calendar,
        // instead of a tooth window.
        QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_%1").arg(t)), Qt::LeftButton);
        return find<frmTooth>();
    }
    // The counterpart of clickTooth for the sialo view. Both views name their boxes color_1,
    // color_2 and so on, so the lookup has to start from the given view to find the right box when
    // both are open.
    frmSaliva* clickSite(frmSialoView* view, int s) {
        QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_%1").arg(s)), Qt::LeftButton);
        return find<frmSaliva>();
    }
    // Selects sites and types their scores into the tooth window.
    static void enter(frmTooth* w, const std::vector<std::pair<int, QString>>& sites) {
        // The site is selected first because its score box stays hidden and disabled until then.
        // setText moves no focus, so the checks made on leaving a score box do not run from here;
        // the tests of those checks move the focus themselves.
        for (const auto& [k, score] : sites) {
            find<QCheckBox>(w, QStringLiteral("Check_%1").arg(k))->setChecked(true);
            find<QLineEdit>(w, QStringLiteral("vals_%1").arg(k))->setText(score);
        }
    }
    static QLineEdit* vals(frmTooth* w, int k) { return find<QLineEdit>(w, QStringLiteral("vals_%1").arg(k)); }
    static QCheckBox* check(frmTooth* w, int k) {
        return find<QCheckBox>(w, QStringLiteral("Check_%1").arg(k));
    }
    // Any non-blank date will do to get past the date question. Visits count from 1, as teeth and
    // sites do.
    void datePerio(int visit) { state.Patient.PerioDates[visit] = QStringLiteral("1/11/02"); }
    void dateSialo(int visit) { state.Patient.SialoDates[visit] = QStringLiteral("1/11/02"); }
    QColor face() const { return WindowKit::buttonFace(); }
    // The colour a box shows for a code: "1" green, "2" yellow, "3" orange,
    // "4" red, "5" white.
    QColor codeColour(QChar code) const {
        // Works from the code character alone, so it serves both kinds of record although their
        // bands run in opposite directions. Blank, the "0" of an entry without a reading and the
        // "C" of a cleared sialo site all fall through to the plain button face.
        switch (code.unicode()) {
        case u'1':
            return state.ColorGreen;
        case u'2':
            return state.ColorYellow;
        case u'3':
            return state.ColorOrange;
        case u'4':
            return state.ColorRed;
        case u'5':
            return state.ColorWhite;
        default:
            return face();
        }
    }

    // Set again by SetUp for each test. The tests only look at it and call its handlers; nothing
    // here deletes it.
    frmMain* main = nullptr;
};

// --- Perio mouth view --------------------------------------------------------

TEST_F(EntryWindows, PerioViewOfANewPatient) {
    frmDataView* view = openPerio();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Patient Chart - Doe John"));
    for (int t = 1; t <= ToothCount; ++t) {
        EXPECT_EQ(colour(view, t), face()) << t;
        // A box carries the position within its quadrant, not the running tooth number: tooth 25
        // is the first of the fourth quadrant and shows 1.
        EXPECT_EQ(text(view, QStringLiteral("color_%1").arg(t)), QString::number(ToothPosition(t)));
    }
    EXPECT_EQ(text(view, QStringLiteral("visit")), QStringLiteral("Visit 1"));
    EXPECT_EQ(text(view, QStringLiteral("visitof")), QStringLiteral("of 1"));
    // A visit date is a field of eight characters, and an undated visit shows it as eight blanks
    // rather than as an empty text.
    EXPECT_EQ(text(view, QStringLiteral("visit_date")), QString(8, u' '));
    EXPECT_EQ(find<QLabel>(view, QStringLiteral("Label1"))->toolTip(), QStringLiteral("Quandrant I"));
    EXPECT_EQ(find<QLabel>(view, QStringLiteral("Label3"))->toolTip(), QStringLiteral("Quandrant IV"));
    EXPECT_EQ(text(view, QStringLiteral("Label4")), QStringLiteral("III"));
    EXPECT_TRUE(find<QCheckBox>(view, QStringLiteral("AutoFill"))->isChecked());
    EXPECT_TRUE(main->isVisible()); // hidden only once the user works in the view
}

// Checks the layout by geometry instead of fixed coordinates, so boxes may be moved as long as
// they stay in their quadrant, in order and clear of each other.
TEST_F(EntryWindows, TeethStandInTheirQuadrantsFromMidlineToArchEnd) {
    frmDataView* view = openPerio();
    // Line1 is the vertical midline and gives the left/right border; Line2 is the horizontal one
    // and gives the upper/lower border.
    const QPoint centre = find<QWidget>(view, QStringLiteral("Line1"))->geometry().center();
    const int midY = find<QWidget>(view, QStringLiteral("Line2"))->geometry().center().y();
    // geometry() is relative to the parent widget, so these comparisons hold only while the boxes
    // and both lines share one parent.
    auto place = [&](int t) { return find<QLabel>(view, QStringLiteral("color_%1").arg(t))->geometry(); };
    for (int t = 1; t <= ToothCount; ++t) {
        const QRect r = place(t);
        // Quadrants run round the mouth: 1 upper left, 2 upper right, 3 lower right, 4 lower left.
        // That is why 1 and 4 make up the left side, while 1 and 2 make up the upper half.
        const bool left = ToothQuadrant(t) == 1 || ToothQuadrant(t) == 4;
        const bool upper = ToothQuadrant(t) <= 2;
        EXPECT_EQ(r.right() < centre.x(), left) << t;
        EXPECT_EQ(r.bottom() < midY, upper) << t;
        // Starting at t + 1 compares each pair of boxes once and never a box with itself.
        for (int u = t + 1; u <= ToothCount; ++u)
            EXPECT_FALSE(r.intersects(place(u))) << t << " overlaps " << u;
    }
    // Tooth 1 of each quadrant next to the vertical midline, tooth 8 at the end
    // of the arch next to the horizontal one.
    for (int q = 0; q < 4; ++q) {
        // Teeth are numbered in blocks of eight, so 8 * q + 1 is the first and 8 * q + 8 the last
        // of quadrant q + 1. For q = 2 these are teeth 17 and 24.
        EXPECT_LT(std::abs(place(8 * q + 1).center().x() - centre.x()), 400);
        EXPECT_LT(std::abs(place(8 * q + 8).center().y() - midY), 100);
    }
}

TEST_F(EntryWindows, AddVisitWithAutoFillGoesToTheNewVisit) {
    auto& p = state.Patient;
    // Tooth 3 has two sites with scores and code 2. Tooth 5 was saved with no site selected.
    // AutoFill has to treat the two differently.
    p.PerioData[3][1] = QStringLiteral("1100002 45  46");
    p.PerioData[5][1] = QStringLiteral("0000000");
    frmDataView* view = openPerio();
    click(view, QStringLiteral("cmdaddvisit"));
    EXPECT_TRUE(state.PatientChanged);
    // AutoFill carries the site flags over, but not the readings: "110000" stays, the code becomes
    // 5 for selected without a score, and the 24 score characters are blank.
    EXPECT_EQ(p.PerioData[3][2].text(), QStringLiteral("1100005") + QString(24, u' '));
    // With no flag set there is nothing to carry over, so the new record is wholly blank and not
    // "0000000".
    EXPECT_EQ(p.PerioData[5][2].text(), kBlank31);
    // The view shows the new visit at once, so that nothing typed next goes
    // over the visit before.
    EXPECT_EQ(state.CurrentPerioVisit, 2);
    EXPECT_EQ(text(view, QStringLiteral("visit")), QStringLiteral("Visit 2"));
    EXPECT_EQ(text(view, QStringLiteral("visitof")), QStringLiteral("of 2"));
    EXPECT_EQ(colour(view, 3), state.ColorWhite);
    EXPECT_EQ(colour(view, 5), face());

    find<SpinArrows>(view, QStringLiteral("UpDown1"))->clickBack();
    EXPECT_EQ(text(view, QStringLiteral("visit")), QStringLiteral("Visit 1"));
    // Yellow is the colour of code 2, so the visit copied from has kept its own record.
    EXPECT_EQ(colour(view, 3), state.ColorYellow);

    // With AutoFill off even tooth 3, which has flags to copy, starts the new visit blank.
    find<QCheckBox>(view, QStringLiteral("AutoFill"))->setChecked(false);
    click(view, QStringLiteral("cmdaddvisit"));
    EXPECT_EQ(p.PerioData[3][3].text(), kBlank31);
    EXPECT_EQ(text(view, QStringLiteral("visitof")), QStringLiteral("of 3"));
}

TEST_F(EntryWindows, TheKeysOfTheEntryPathAreNamedOnTheTipsAndAddVisitShowsItsLetter) {
    // Both visits are dated so that the two clicks below open the entry windows instead of asking
    // for a date.
    datePerio(1);
    dateSialo(1);
    frmDataView* perio = openPerio();
    frmSialoView* sialo = openSialo();
    frmTooth* tooth = clickTooth(perio, 1);
    frmSaliva* saliva = clickSite(sialo, 1);
    ASSERT_NE(tooth, nullptr);
    ASSERT_NE(saliva, nullptr);
    const struct {
        QWidget* window;
        const char* control;
        const char* tip;
    } rows[] = {
        {perio, "cmdaddvisit", "Make Another Visit (Alt+A)"},
        {perio, "calyesno", "Click to Show Calendar (Alt+D)"},
        {perio, "UpDown1", "Click for Previous/Next Visit (Page Down/Page Up)"},
        {sialo, "cmdaddvisit", "Make Another Visit (Alt+A)"},
        {sialo, "cmdCalendar", "Show Calendar (Alt+D)"},
        {sialo, "UpDown1", "Click for Previous/Next Visit (Page Down/Page Up)"},
        {tooth, "Check_1", "Click to Select/Deselect (or Type the Score)"},
        {tooth, "Check_6", "Click to Select/Deselect (or Type the Score)"},
        {tooth, "cmdok", "Return to Mouth View and Save Selections (Enter; Ctrl+Enter Goes On to the Next Tooth)"},
        {saliva, "cmdok", "Save Sialo Entry (Enter; Ctrl+Enter Goes On to the Next Site)"},
    };
    // The trace names the control in a failure message. Several rows share a control name, so the
    // lookup goes through the window of the row.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control);
        QWidget* control = find(r.window, QString::fromLatin1(r.control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->toolTip(), QString::fromLatin1(r.tip));
    }
    // Add Visit underlines its letter; the key is the view's own, so the
    // button has no second shortcut that would make Alt+A ambiguous.
    for (QWidget* view : {static_cast<QWidget*>(perio), static_cast<QWidget*>(sialo)}) {
        // QPushButton takes a shortcut from the "&" in its text whenever the text is set. For the
        // shortcut to be empty while the text still has its "&", it has to be cleared after the
        // last setText; setting the text again would bring it back.
        auto* add = find<QPushButton>(view, QStringLiteral("cmdaddvisit"));
        EXPECT_EQ(add->text(), QStringLiteral("&Add Visit"));
        EXPECT_TRUE(add->shortcut().isEmpty());
    }
}

TEST_F(EntryWindows, VisitCountStopsAtTwentyFive) {
    frmDataView* view = openPerio();
    // A new patient has one visit, so 24 clicks reach 25. The click after that must change nothing
    // and must not bring up a message.
    for (int i = 0; i < 24; ++i)
        click(view, QStringLiteral("cmdaddvisit"));
    EXPECT_EQ(state.Patient.PerioVisitCount, 25);
    click(view, QStringLiteral("cmdaddvisit"));
    EXPECT_EQ(state.Patient.PerioVisitCount, 25);
    EXPECT_EQ(text(view, QStringLiteral("visitof")), QStringLiteral("of 25"));
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(EntryWindows, VisitStepAtBothEndsStaysButRedraws) {
    state.Patient.PerioVisitCount = 2;
    frmDataView* view = openPerio();
    auto* arrows = find<SpinArrows>(view, QStringLiteral("UpDown1"));
    // Records changed behind the view's back show up on the next step, even
    // one that cannot move.
    state.Patient.PerioData[1][1].replace(7, QStringLiteral("4"));
    // The step back from visit 1 cannot move, yet it has to read the records again: code 4 was
    // written to tooth 1 without telling the view, and the box must now be red.
    arrows->clickBack();
    EXPECT_EQ(state.CurrentPerioVisit, 1);
    EXPECT_EQ(colour(view, 1), state.ColorRed);
    arrows->clickForward();
    // replace and at on a record count characters from 1, so position 7 is the code. A plain
    // QString counts from 0, where the same character is at 6.
    state.Patient.PerioData[1][2].replace(7, QStringLiteral("3"));
    state.Patient.PerioDates[2] = QStringLiteral("2/2/02");
    // The step before this one reached visit 2, the last, so this one stays where it is. It still
    // has to pick up both the new code and the new date.
    arrows->clickForward();
    EXPECT_EQ(state.CurrentPerioVisit, 2);
    EXPECT_EQ(colour(view, 1), state.ColorOrange);
    // A date of six characters is shown padded to the full eight.
    EXPECT_EQ(text(view, QStringLiteral("visit_date")), QStringLiteral("2/2/02  "));
}

TEST_F(EntryWindows, ToothOnAnUndatedVisitOffersTheCalendarWithYesAsDefault) {
    frmDataView* view = openPerio();
    // The answer No leaves the user in the view: no tooth window, no calendar. The main window is
    // hidden all the same, because the click already counts as working in the view.
    ui->answer(Answer::No);
    EXPECT_EQ(clickTooth(view, 3), nullptr);
    ASSERT_EQ(ui->messages.size(), 1u);
    const auto& m = ui->messages[0];
    EXPECT_EQ(m.text, QStringLiteral("Visit Has No Date!\rDo You Wish to Enter One?"));
    EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional Date Entry"));
    EXPECT_EQ(m.icon, Icon::Question);
    EXPECT_EQ(m.buttons, Buttons::YesNo);
    EXPECT_EQ(m.defaultAnswer, Answer::Yes);
    EXPECT_EQ(find<frmCalendar>(), nullptr);
    EXPECT_FALSE(main->isVisible());

    ui->answer(Answer::Yes);
    // Yes opens the calendar in place of the tooth window, so the click still gives no tooth
    // window. The user has to click the tooth again once the date is stored.
    EXPECT_EQ(clickTooth(view, 3), nullptr);
    ASSERT_NE(find<frmCalendar>(), nullptr);
    EXPECT_EQ(find<frmCalendar>()->paper(), Paper::Perio);
}

TEST_F(EntryWindows, ToothNamesAndTheMainWindowWhileTheToothWindowIsOpen) {
    datePerio(1);
    frmDataView* view = openPerio();
    // The name is the quadrant in Roman numerals and the position in it. Tooth 24 closes the third
    // block of eight, hence "III - 8", and tooth 25 opens the fourth, hence "IV - 1". Each click
    // after the first comes while a tooth window is still open and has to switch it to the new
    // tooth.
    for (const auto& [t, name] : {std::pair{24, "III - 8"}, {25, "IV - 1"}, {8, "I - 8"}}) {
        frmTooth* w = clickTooth(view, t);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(w, QStringLiteral("toothname")), QString::fromLatin1(name));
        EXPECT_EQ(state.SelectedTooth, t);
        EXPECT_FALSE(main->isVisible());
    }
    click(find<frmTooth>(), QStringLiteral("cmdcancel"));
    // Events are processed before the lookup so that the closing of the window has taken effect by
    // then.
    QApplication::processEvents();
    EXPECT_EQ(find<frmTooth>(), nullptr);
    EXPECT_TRUE(main->isVisible());
    // Tooth 8 was the last one opened. Cancel leaves its record wholly blank, without even the
    // zero flags that Done would write.
    EXPECT_EQ(state.Patient.PerioData[8][1].text(), kBlank31);
}

// --- Tooth sample entry -------------------------------------------------------

TEST_F(EntryWindows, BlankToothOpensEmptyAndDoneWritesNoReading) {
    datePerio(1);
    frmDataView* view = openPerio();
    frmTooth* w = clickTooth(view, 5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Site Selection"));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(check(w, k)->isChecked());
        // A score box belongs to a selected site, so it is both out of sight and disabled until
        // its check box is set.
        EXPECT_TRUE(vals(w, k)->isHidden());
        EXPECT_FALSE(vals(w, k)->isEnabled());
    }
    EXPECT_EQ(text(w, QStringLiteral("samplenum")), QStringLiteral("Number of Samples: 0"));
    EXPECT_EQ(text(w, QStringLiteral("threshold")), QStringLiteral("Sites Above \r\nThresehold:  0"));
    EXPECT_EQ(text(w, QStringLiteral("average")), QStringLiteral("Sample\r\nAverage:  0"));
    click(w, QStringLiteral("cmdok"));
    // Done on an untouched tooth writes zero flags and code 0. The box still keeps the button
    // face, as for a tooth that was never opened.
    EXPECT_EQ(state.Patient.PerioData[5][1].text(), QStringLiteral("0000000") + QString(24, u' '));
    EXPECT_EQ(colour(view, 5), face());
}

TEST_F(EntryWindows, AveragesAndCodesOfTheTooth) {
    struct Row {
        std::vector<std::pair<int, QString>> sites;
        const char* average;
        const char* above;
        QChar code;
        QColor colour;
        const char* record;
    };
    // The average is rounded half to even: 45 and 46 give 45.5, shown as 46, while 44 and 45 give
    // 44.5, shown as 44. A selected site without a score counts as a sample of 0, so 40, 40 and
    // empty give 80 / 3, shown as 27. The threshold count takes scores above 40, and 40 itself is
    // not counted. If no selected site has a score, the code is 5 whatever the average.
    const Row rows[] = {
        {{{1, "45"}, {3, "46"}},
         "46",
         "2",
         u'2',
         state.ColorYellow,
         "1010002"
         "45      46              "},
        {{{1, "44"}, {2, "45"}},
         "44",
         "2",
         u'2',
         state.ColorYellow,
         "1100002"
         "44  45                  "},
        {{{1, "40"}, {2, "40"}, {3, ""}},
         "27",
         "0",
         u'1',
         state.ColorGreen,
         "1110001"
         "40  40                  "},
        {{{4, ""}},
         "0",
         "0",
         u'5',
         state.ColorWhite,
         "0001005"
         "                        "},
        {{{6, "121"}, {5, "200"}},
         "160",
         "2",
         u'4',
         state.ColorRed,
         "0000114"
         "                200 121 "},
        {{{2, "81"}},
         "81",
         "1",
         u'3',
         state.ColorOrange,
         "0100003"
         "    81                  "},
    };
    datePerio(1);
    frmDataView* view = openPerio();
    int tooth = 0;
    for (const Row& r : rows) {
        // Each row uses the next tooth, so no row starts from a record that an earlier one has
        // written.
        ++tooth;
        SCOPED_TRACE(tooth);
        frmTooth* w = clickTooth(view, tooth);
        // Recording the failure and going on lets the other rows run. Going on with a null window
        // would crash the whole test program.
        if (!w) {
            ADD_FAILURE() << "no tooth window";
            continue;
        }
        // The fifth row enters site 6 before site 5. The record still comes out in site order, as
        // each score has its own fixed field.
        enter(w, r.sites);
        // The labels are checked before Done, since they have to follow each selection and each
        // score as it is entered.
        EXPECT_EQ(text(w, QStringLiteral("average")),
                  QStringLiteral("Sample\r\nAverage:  ") + QLatin1String(r.average));
        EXPECT_EQ(text(w, QStringLiteral("threshold")),
                  QStringLiteral("Sites Above \r\nThresehold:  ") + QLatin1String(r.above));
        EXPECT_EQ(text(w, QStringLiteral("samplenum")),
                  QStringLiteral("Number of Samples:  %1").arg(r.sites.size()));
        click(w, QStringLiteral("cmdok"));
        EXPECT_EQ(state.Patient.PerioData[tooth][1].text(), QString::fromLatin1(r.record)) << tooth;
        EXPECT_EQ(state.Patient.PerioData[tooth][1].at(7), r.code);
        EXPECT_EQ(colour(view, tooth), r.colour) << tooth;
    }
    EXPECT_TRUE(state.PatientChanged);
}

TEST_F(EntryWindows, DoneMarksThePatientChangedOnlyWhenTheRecordChanges) {
    // The scores are left-aligned in their fields, the form in which Done writes them. Done on the
    // untouched window therefore builds the same 31 characters and has no change to report.
    const QString record = QStringLiteral("110000245  46  ") + QString(16, u' ');
    state.Patient.PerioData[4][1] = record;
    datePerio(1);
    frmDataView* view = openPerio();
    click(clickTooth(view, 4), QStringLiteral("cmdok"));
    EXPECT_EQ(state.Patient.PerioData[4][1].text(), record);
    EXPECT_FALSE(state.PatientChanged);
    // Selecting one more site, without typing a score, is a change to keep:
    // (45 + 46 + 0) / 3 rounds to 30.
    frmTooth* w = clickTooth(view, 4);
    check(w, 6)->setChecked(true);
    click(w, QStringLiteral("cmdok"));
    // The extra site pulls the average from 46 down to 30, so the code falls from 2 to 1 along
    // with the new flag for site 6. Its score field stays blank.
    EXPECT_EQ(state.Patient.PerioData[4][1].text(), QStringLiteral("110001145  46  ") + QString(16, u' '));
    EXPECT_TRUE(state.PatientChanged);
}

TEST_F(EntryWindows, TheThreeEntryMessagesAndWhereTheFocusGoes) {
    datePerio(1);
    frmDataView* view = openPerio();
    frmTooth* w = clickTooth(view, 2);
    enter(w, {{1, ""}, {2, ""}});
    // Qt gives a widget the keyboard focus only in an active window, so without this the focus
    // checks below would mean nothing.
    ASSERT_TRUE(activate(w));
    QLineEdit* box = vals(w, 1);

    struct Row {
        const char* typed;
        const char* message;
        bool focusBack;
    };
    // A bad character or too many of them sends the focus back to the box at once. A number above
    // 200 brings up its message but lets the focus go; Done is what holds it back later.
    const Row rows[] = {
        {"12a", "Invalid Character(s) in Sample Value!", true},
        {"1234", "Too Many Characters\r\nLength Cannot Exceed 3!", true},
        {"201", "Incorrect Range Specified\r\nMust Be Between 0 and 200!", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ui->messages.clear();
        box->setFocus();
        // Selecting the old text makes the typed characters replace it. Otherwise each row would
        // be added to the one before.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(r.typed));
        QTest::keyClick(box, Qt::Key_Tab); // leave the box
        EXPECT_EQ(ui->messages.size(), 1u);
        if (ui->messages.empty())
            continue;
        EXPECT_EQ(ui->messages[0].text, QString::fromLatin1(r.message));
        EXPECT_EQ(ui->messages[0].icon, Icon::Information);
        EXPECT_EQ(QApplication::focusWidget() == box, r.focusBack);
    }
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Quorvatex Professional"));

    // Done refuses while 201 stands in a box, and sends the focus there.
    ui->messages.clear();
    // The focus is put on the other box first, so finding it on box 1 afterwards shows that Done
    // moved it there. Box 1 still holds the 201 of the last row.
    vals(w, 2)->setFocus();
    click(w, QStringLiteral("cmdok"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(state.Patient.PerioData[2][1].text(), kBlank31);
    EXPECT_EQ(find<frmTooth>(), w);

    // 200 and 0 pass; a score between blanks is stored bare.
    for (const char* ok : {"200", "0", " 7 "}) {
        ui->messages.clear();
        box->setFocus();
        box->setText(QString::fromLatin1(ok));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_TRUE(ui->messages.empty()) << ok;
    }
    // A score entered in the window marks the patient changed before Done has written anything.
    EXPECT_TRUE(state.PatientChanged);
    click(w, QStringLiteral("cmdok"));
    // The last text, " 7 ", is stored without its blanks. Site 2 is selected but empty and counts
    // as 0, so the average is 3.5 and the code is 1.
    EXPECT_EQ(state.Patient.PerioData[2][1].text(),
              QStringLiteral("1100001") + QStringLiteral("7") + QString(23, u' '));
}

TEST_F(EntryWindows, UnselectingASiteAsksFirst) {
    state.Patient.PerioData[4][1] = QStringLiteral("1100002 45  46");
    datePerio(1);
    frmDataView* view = openPerio();
    frmTooth* w = clickTooth(view, 4);
    EXPECT_EQ(text(w, QStringLiteral("average")), QStringLiteral("Sample\r\nAverage:  46"));
    EXPECT_EQ(text(w, QStringLiteral("samplenum")), QStringLiteral("Number of Samples:  2"));

    ui->answer(Answer::No);
    // click() goes through the question, as a user's click does. After No both the check mark and
    // the score have to be as they were.
    check(w, 2)->click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
              QStringLiteral("Unselecting This Site Will Also \r\nClear Sample.  Is That What You Want?"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Unselecting Site"));
    EXPECT_EQ(ui->messages[0].defaultAnswer, Answer::No);
    EXPECT_TRUE(check(w, 2)->isChecked());
    // A score is shown as it stands in its four-character field, blanks included. The seeded
    // record keeps 46 as " 46 ", and that is what the box holds.
    EXPECT_EQ(vals(w, 2)->text(), QStringLiteral(" 46 "));
    EXPECT_FALSE(vals(w, 2)->isHidden());

    // Each unselected site asks its own question, so two answers are queued for the two clicks.
    ui->answer(Answer::Yes).answer(Answer::Yes);
    check(w, 2)->click();
    check(w, 1)->click();
    EXPECT_TRUE(vals(w, 2)->isHidden());
    // An emptied score box holds four blanks, the width of its field, and not an empty text.
    EXPECT_EQ(vals(w, 2)->text(), QStringLiteral("    "));
    EXPECT_EQ(text(w, QStringLiteral("average")), QStringLiteral("Sample\r\nAverage:  0"));
    click(w, QStringLiteral("cmdok"));
    // With the last site gone the code is 0, not 5: code 5 needs at least one selected site.
    EXPECT_EQ(state.Patient.PerioData[4][1].text(), QStringLiteral("0000000") + QString(24, u' '));
}

TEST_F(EntryWindows, ClearAnsweredNoThenYes) {
    state.Patient.PerioData[4][1] = QStringLiteral("1100002 45  46");
    datePerio(1);
    frmDataView* view = openPerio();
    frmTooth* w = clickTooth(view, 4);
    ui->answer(Answer::No);
    click(w, QStringLiteral("cmdreset"));
    EXPECT_EQ(ui->messages.back().text,
              QStringLiteral("Sample Values and Site Selections Will\r\nBe Cleared! Is That What You Want?"));
    EXPECT_EQ(ui->messages.back().title, QStringLiteral("Reset Sample Values"));
    EXPECT_EQ(ui->messages.back().defaultAnswer, Answer::No);
    EXPECT_TRUE(check(w, 1)->isChecked());
    EXPECT_EQ(vals(w, 1)->text(), QStringLiteral(" 45 "));
    EXPECT_FALSE(state.PatientChanged);

    ui->answer(Answer::Yes);
    click(w, QStringLiteral("cmdreset"));
    // One message for each of the two clicks on the button. Clear unselects both sites without the
    // question that a click on a check box brings up.
    EXPECT_EQ(ui->messages.size(), 2u); // no question per site
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(check(w, k)->isChecked());
        EXPECT_TRUE(vals(w, k)->isHidden());
        EXPECT_EQ(vals(w, k)->text(), QStringLiteral("    "));
    }
    EXPECT_EQ(text(w, QStringLiteral("threshold")), QStringLiteral("Sites Above \r\nThresehold:  0"));
    EXPECT_EQ(text(w, QStringLiteral("average")), QStringLiteral("Sample\r\nAverage:  0"));
    // The patient counts as changed from the moment of Clear, although the stored record changes
    // only if Done follows.
    EXPECT_TRUE(state.PatientChanged);
    // Clear changes only the window.
    EXPECT_EQ(state.Patient.PerioData[4][1].text(), QStringLiteral("1100002 45  46") + QString(17, u' '));
}

TEST_F(EntryWindows, TabWalksTheSitesOneTabPerScoreAndEnterIsDone) {
    datePerio(1);
    frmDataView* view = openPerio();
    frmTooth* w = clickTooth(view, 9);
    // Sites 2 and 5 are left out, so the walk has to skip their hidden boxes as well as the check
    // boxes lying between the scores.
    enter(w, {{1, ""}, {3, ""}, {4, ""}, {6, ""}});
    ASSERT_TRUE(activate(w));
    vals(w, 1)->setFocus();
    QTest::keyClicks(vals(w, 1), QStringLiteral("10"));
    // From a score box Tab goes to the next selected site's score box: one
    // Tab per score.
    const std::pair<const char*, const char*> walk[] = {{"vals_3", "20"}, {"vals_4", "30"}, {"vals_6", "50"}};
    for (const auto& [name, score] : walk) {
        // The key goes to whatever has the focus, and the name is checked before the score is
        // typed. A wrong tab order therefore stops the test here instead of filling the wrong box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        if (score)
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(score));
    }
    // Return in the last score box works as Done: it writes all four scores and closes the window.
    QTest::keyClick(vals(w, 6), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(find<frmTooth>(), nullptr);
    EXPECT_EQ(state.Patient.PerioData[9][1].text(),
              QStringLiteral("1011011") + QStringLiteral("10      20  30      50  "));
    EXPECT_EQ(colour(view, 9), state.ColorGreen); // 110 / 4 = 27.5 goes to 28
}

TEST_F(EntryWindows, EnterWorksDoneFromASiteCheckBoxButAFocusedButtonTakesItsOwn) {
    datePerio(1);
    frmDataView* view = openPerio();

    // Enter in a score box runs Done once: one message for a refused score.
    frmTooth* w = clickTooth(view, 6);
    enter(w, {{1, "12a"}});
    ASSERT_TRUE(activate(w));
    vals(w, 1)->setFocus();
    // Leaving a score box and Done both check the score. Return must end in one check only, or the
    // user would see the same message twice.
    QTest::keyClick(vals(w, 1), Qt::Key_Return);
    EXPECT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(find<frmTooth>(), w);
    vals(w, 1)->setText(QStringLiteral("45"));

    // From a site check box Enter is Done.
    check(w, 1)->setFocus();
    QTest::keyClick(check(w, 1), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(find<frmTooth>(), nullptr);
    // Flag for site 1, code 2 for an average of 45, then the score itself: "100000", "2", "45",
    // and 22 blanks to fill the 31 characters.
    EXPECT_EQ(state.Patient.PerioData[6][1].text(), QStringLiteral("100000245") + QString(22, u' '));

    // A focused Cancel takes Enter itself: nothing is written.
    w = clickTooth(view, 7);
    enter(w, {{2, "90"}});
    ASSERT_TRUE(activate(w));
    auto* cancel = find<QPushButton>(w, QStringLiteral("cmdcancel"));
    cancel->setFocus();
    // Done would have stored the 90 entered for site 2. The blank record below shows that Return
    // went to the focused button.
    QTest::keyClick(cancel, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(find<frmTooth>(), nullptr);
    EXPECT_EQ(state.Patient.PerioData[7][1].text(), kBlank31);
}

TEST_F(EntryWindows, ToothWindowWritesToTheToothAndVisitItWasOpenedFor) {
    state.Patient.PerioVisitCount = 2;
    // Visit 2 is dated as well, because teeth 11 and 12 are clicked after the view has moved
    // there.
    datePerio(1);
    datePerio(2);
    frmDataView* view = openPerio();
    frmTooth* w = clickTooth(view, 10);
    enter(w, {{1, "150"}});
    // The view moves on while the tooth window is open.
    find<SpinArrows>(view, QStringLiteral("UpDown1"))->clickForward();
    click(w, QStringLiteral("cmdok"));
    // The reading goes to visit 1, where the window was opened, and not to the visit the view
    // shows now. 150 lies in the top band, hence code 4.
    EXPECT_EQ(state.Patient.PerioData[10][1].at(7), QChar(u'4'));
    EXPECT_EQ(state.Patient.PerioData[10][2].text(), kBlank31);
    EXPECT_EQ(colour(view, 10), face()); // visit 2 shows no reading for it

    // A click on another tooth loads the window afresh for that tooth.
    w = clickTooth(view, 11);
    // Nothing is saved for tooth 11: the click on tooth 12 drops the unsaved 30, as Cancel would.
    enter(w, {{2, "30"}});
    frmTooth* again = clickTooth(view, 12);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tooth(), 12);
    EXPECT_FALSE(check(again, 2)->isChecked());
    click(again, QStringLiteral("cmdcancel"));
    EXPECT_EQ(state.Patient.PerioData[11][2].text(), kBlank31);
    EXPECT_EQ(state.Patient.PerioData[12][2].text(), kBlank31);
}

// --- Calendar -------------------------------------------------------------------

TEST_F(EntryWindows, CalendarStoresTheDoubleClickedDayForTheVisitItServes) {
    state.Patient.PerioVisitCount = 2;
    state.CurrentPerioVisit = 2;
    frmDataView* perio = openPerio();
    // Makes sure the view shows visit 2, the last one, before the calendar is opened. The date has
    // to go to the visit in view.
    find<SpinArrows>(perio, QStringLiteral("UpDown1"))->clickForward();
    ASSERT_EQ(state.CurrentPerioVisit, 2);
    QTest::mouseClick(find<QWidget>(perio, QStringLiteral("calyesno")), Qt::LeftButton);
    frmCalendar* cal = find<frmCalendar>();
    ASSERT_NE(cal, nullptr);
    EXPECT_FALSE(main->isVisible());
    auto* month = find<QCalendarWidget>(cal, QStringLiteral("MonthView"));
    EXPECT_EQ(month->selectedDate(), QDate(2026, 12, 15)); // today by the clock
    // A single click only moves the selection.
    month->setSelectedDate(QDate(2002, 1, 11));
    EXPECT_TRUE(state.Patient.PerioDates[2].isBlank());
    // Emitting the signal stands in for the double click. QCalendarWidget sends activated on a
    // double click or on Enter, whereas a single click only changes the selection.
    Q_EMIT month->activated(month->selectedDate());
    QApplication::processEvents();
    EXPECT_EQ(find<frmCalendar>(), nullptr);
    // The expected text is built with the system locale, so the test does not depend on the date
    // format of the machine it runs on.
    const QString stored = VisitDateText(QDate(2002, 1, 11), QLocale::system());
    EXPECT_EQ(state.Patient.PerioDates[2].text(), stored);
    // The other perio visit and the same visit number on the sialo side are checked as well, as
    // they are the likeliest places for a misplaced date.
    EXPECT_TRUE(state.Patient.PerioDates[1].isBlank());
    EXPECT_TRUE(state.Patient.SialoDates[2].isBlank());
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_EQ(text(perio, QStringLiteral("visit_date")), stored);

    // With a date set the picture asks first; No keeps the calendar closed.
    ui->answer(Answer::No);
    QTest::mouseClick(find<QWidget>(perio, QStringLiteral("calyesno")), Qt::LeftButton);
    EXPECT_EQ(ui->messages.back().text, QStringLiteral("Date Already Set - Change It?"));
    EXPECT_EQ(ui->messages.back().title, QStringLiteral("Quorvatex Professional"));
    EXPECT_EQ(ui->messages.back().defaultAnswer, Answer::Yes);
    EXPECT_EQ(find<frmCalendar>(), nullptr);

    // Yes opens it again on today; Cancel leaves the old date.
    ui->answer(Answer::Yes);
    QTest::mouseClick(find<QWidget>(perio, QStringLiteral("calyesno")), Qt::LeftButton);
    cal = find<frmCalendar>();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(find<QCalendarWidget>(cal, QStringLiteral("MonthView"))->selectedDate(), QDate(2026, 12, 15));
    // The selection was not moved, so a store on Cancel would have put today's date over the old
    // one.
    click(cal, QStringLiteral("cmdCancel"));
    QApplication::processEvents();
    EXPECT_EQ(state.Patient.PerioDates[2].text(), stored);
}

TEST_F(EntryWindows, CalendarFromTheSialoViewWritesOnlySialoDatesWithBothViewsOpen) {
    frmDataView* perio = openPerio();
    // With both views open there is more than one candidate for the date. The calendar has to
    // remember which paper it was opened for.
    frmSialoView* sialo = openSialo();
    ASSERT_NE(perio, nullptr);
    QTest::mouseClick(find<QWidget>(sialo, QStringLiteral("cmdCalendar")), Qt::LeftButton);
    frmCalendar* cal = find<frmCalendar>();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->paper(), Paper::Sialo);
    // Calling the double-click handler stores the day selected at opening, which is today. The
    // test needs only some date on the right paper.
    cal->MonthView_DateDblClick();
    QApplication::processEvents();
    EXPECT_FALSE(state.Patient.SialoDates[1].isBlank());
    EXPECT_TRUE(state.Patient.PerioDates[1].isBlank());
    EXPECT_EQ(text(sialo, QStringLiteral("Sialovisit_date")), state.Patient.SialoDates[1].text());

    // Then from the perio view: only the perio date.
    state.Patient.SialoDates[1] = QStringLiteral("x");
    QTest::mouseClick(find<QWidget>(perio, QStringLiteral("calyesno")), Qt::LeftButton);
    find<frmCalendar>()->MonthView_DateDblClick();
    QApplication::processEvents();
    EXPECT_FALSE(state.Patient.PerioDates[1].isBlank());
    EXPECT_EQ(state.Patient.SialoDates[1].text(), QStringLiteral("x       "));
}

// --- Sialo view and entry ----------------------------------------------------------

TEST_F(EntryWindows, SialoViewOpensOnVisitOneAndAsksForADateWithNoAsDefault) {
    // A sialo record is four characters: the score right-aligned in three, then the code. "1451"
    // is a score of 145 with code 1, and "   C" is a site that was cleared.
    state.Patient.SialoData[4][1] = QStringLiteral("1451");
    state.Patient.SialoData[5][1] = QStringLiteral("   C");
    frmSialoView* view = openSialo();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Patient Chart - Doe John"));
    EXPECT_EQ(text(view, QStringLiteral("Sialovisit")), QStringLiteral("Visit 1"));
    EXPECT_EQ(text(view, QStringLiteral("Sialovisitof")), QStringLiteral("of 1"));
    EXPECT_EQ(colour(view, 4), state.ColorGreen);
    EXPECT_EQ(colour(view, 5), face());
    // Where the sites stand: WindowTexts.SialoSitesStandOnTheMouthDrawing.

    ui->answer(Answer::No);
    EXPECT_EQ(clickSite(view, 3), nullptr);
    EXPECT_EQ(ui->messages.back().text, QStringLiteral("Visit Has No Date!\rDo You Wish to Enter One?"));
    // The sialo view asks the same question as the perio view but defaults to No, where the perio
    // view defaults to Yes.
    EXPECT_EQ(ui->messages.back().defaultAnswer, Answer::No);
    EXPECT_EQ(find<frmCalendar>(), nullptr);
    EXPECT_FALSE(main->isVisible());

    view->close();
    QApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
}

TEST_F(EntryWindows, SialoScoresAndTheirColours) {
    dateSialo(1);
    frmSialoView* view = openSialo();
    struct Row {
        int site;
        const char* typed;
        const char* record;
        QColor colour;
    };
    // The sialo bands are 1 to 40 code 4, 41 to 80 code 3, 81 to 120 code 2 and above that code 1,
    // so a high score is green here. An empty entry is stored as code 5, and " 81 " loses its
    // blanks before it is right-aligned.
    const Row rows[] = {
        {1, "7", "  74", state.ColorRed},       {2, "145", "1451", state.ColorGreen},
        {3, "30", " 304", state.ColorRed},      {4, "", "   5", state.ColorWhite},
        {5, " 81 ", " 812", state.ColorYellow}, {6, "41", " 413", state.ColorOrange},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.site);
        frmSaliva* w = clickSite(view, r.site);
        if (!w) {
            ADD_FAILURE() << "no entry window";
            continue;
        }
        EXPECT_EQ(text(w, QStringLiteral("LblSaliva")), QStringLiteral("Site %1").arg(r.site));
        find<QLineEdit>(w, QStringLiteral("txtsaliva"))->setText(QString::fromLatin1(r.typed));
        click(w, QStringLiteral("cmdok"));
        QApplication::processEvents();
        EXPECT_EQ(find<frmSaliva>(), nullptr);
        EXPECT_EQ(state.Patient.SialoData[r.site][1].text(), QString::fromLatin1(r.record)) << r.site;
        EXPECT_EQ(colour(view, r.site), r.colour) << r.site;
    }
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(EntryWindows, SialoClearThenDoneOrCancel) {
    state.Patient.SialoData[1][1] = QStringLiteral("1451");
    state.Patient.SialoData[2][1] = QStringLiteral("1451");
    dateSialo(1);
    frmSialoView* view = openSialo();

    frmSaliva* w = clickSite(view, 1);
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtsaliva"))->text(), QStringLiteral("145"));
    click(w, QStringLiteral("cmdreset"));
    EXPECT_TRUE(state.PatientChanged);
    // Clear writes to the record at once, unlike Clear in the tooth window, which waits for Done.
    EXPECT_EQ(state.Patient.SialoData[1][1].text(), QStringLiteral("   C"));
    EXPECT_EQ(find<frmSaliva>(), w); // stays open
    click(w, QStringLiteral("cmdok"));
    // Done after Clear turns the mark "C" into "0" and does not store code 5, which is what Done
    // gives for an entry left empty without Clear.
    EXPECT_EQ(state.Patient.SialoData[1][1].text(), QStringLiteral("   0"));
    EXPECT_EQ(colour(view, 1), face());

    // The flag was set by the first site, so it is reset to show that Clear alone sets it again.
    state.PatientChanged = false;
    w = clickSite(view, 2);
    click(w, QStringLiteral("cmdreset"));
    EXPECT_TRUE(state.PatientChanged);
    click(w, QStringLiteral("cmdcancel"));
    // Cancel does not bring the old score back, because Clear had already replaced it in the
    // record.
    EXPECT_EQ(state.Patient.SialoData[2][1].text(), QStringLiteral("   C"));
    // The view is redrawn by hand, so the check below is about how a "C" record is shown and not
    // about whether Cancel repaints.
    view->ShowVisit();
    EXPECT_EQ(colour(view, 2), face());
}

TEST_F(EntryWindows, SialoScoreLeftInTheBoxIsKeptAfterCancel) {
    state.Patient.SialoData[7][1] = QStringLiteral("  74");
    dateSialo(1);
    frmSialoView* view = openSialo();
    frmSaliva* w = clickSite(view, 7);
    ASSERT_TRUE(activate(w));
    auto* box = find<QLineEdit>(w, QStringLiteral("txtsaliva"));
    box->setFocus();
    box->setText(QStringLiteral("45"));
    QTest::keyClick(box, Qt::Key_Tab); // leave the box
    // Leaving the box stores the score straight away but keeps the code character that was there:
    // "  74" becomes " 45" followed by the old 4. The band of 45 would be 3, so the expected text
    // also shows that no new code is worked out at this point.
    EXPECT_EQ(state.Patient.SialoData[7][1].text(), QStringLiteral(" 454"));
    EXPECT_TRUE(state.PatientChanged);
    click(w, QStringLiteral("cmdcancel"));
    EXPECT_EQ(state.Patient.SialoData[7][1].text(), QStringLiteral(" 454"));
    EXPECT_EQ(colour(view, 7), state.ColorRed);
}

TEST_F(EntryWindows, SialoEntriesThatAreRefusedAreNotStored) {
    state.Patient.SialoData[8][1] = QStringLiteral(" 454");
    dateSialo(1);
    frmSialoView* view = openSialo();
    frmSaliva* w = clickSite(view, 8);
    ASSERT_TRUE(activate(w));
    auto* box = find<QLineEdit>(w, QStringLiteral("txtsaliva"));
    // The length is checked before the value: "0045" is only 45 and "0200" is within the limit,
    // yet both are refused for their four characters.
    const std::pair<const char*, const char*> rows[] = {
        {"0045", "Too Many Characters\r\nLength Cannot Exceed 3!"},
        {"0200", "Too Many Characters\r\nLength Cannot Exceed 3!"},
        {"4a", "Non-Numeric Entry Not Permitted!\rPlease Try Again"},
        {"201", "Saliva Scores Cannot Exceed 200!\rPlease Try Again"},
    };
    for (const auto& [typed, message] : rows) {
        SCOPED_TRACE(typed);
        ui->messages.clear();
        box->setFocus();
        box->setText(QString::fromLatin1(typed));
        // Moves the focus as Tab would, without relying on the tab order. Unlike the tooth window,
        // this one takes the focus back for a score above 200 too.
        find<QPushButton>(w, QStringLiteral("cmdHelp"))->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(ui->messages.size(), 1u);
        if (ui->messages.empty())
            continue;
        EXPECT_EQ(ui->messages[0].text, QString::fromLatin1(message));
        EXPECT_EQ(QApplication::focusWidget(), box) << typed;
        // Done refuses too, and the window stays.
        click(w, QStringLiteral("cmdok"));
        // One message from leaving the box and one from Done. The count also shows that the return
        // of the focus in between brought up no extra one.
        EXPECT_EQ(ui->messages.size(), 2u);
        EXPECT_EQ(find<frmSaliva>(), w);
        EXPECT_EQ(state.Patient.SialoData[8][1].text(), QStringLiteral(" 454")) << typed;
    }
    EXPECT_FALSE(state.PatientChanged);
}

TEST_F(EntryWindows, SialoAddVisitAutoFillAndEntryWindowKeepsItsVisit) {
    state.Patient.SialoData[1][1] = QStringLiteral(" 304");
    dateSialo(1);
    // Visit 2 gets its date before it exists, so that the click on site 2 after Add Visit opens
    // the entry window without asking.
    dateSialo(2);
    frmSialoView* view = openSialo();
    click(view, QStringLiteral("cmdaddvisit"));
    // The view goes to the new visit.
    EXPECT_EQ(text(view, QStringLiteral("Sialovisit")), QStringLiteral("Visit 2"));
    EXPECT_EQ(text(view, QStringLiteral("Sialovisitof")), QStringLiteral("of 2"));
    EXPECT_EQ(colour(view, 1), state.ColorWhite);
    EXPECT_TRUE(state.PatientChanged);
    // As with the teeth, AutoFill takes over that the site was used but not its reading: 30 with
    // code 4 becomes a blank score with code 5.
    EXPECT_EQ(state.Patient.SialoData[1][2].text(), QStringLiteral("   5"));

    // The entry window names its visit and keeps to it whatever the view
    // shows meanwhile.
    frmSaliva* w = clickSite(view, 2);
    EXPECT_EQ(text(w, QStringLiteral("sitevisit")), QStringLiteral("Visit 2 of 2"));
    find<SpinArrows>(view, QStringLiteral("UpDown1"))->clickBack();
    EXPECT_EQ(colour(view, 1), state.ColorRed);
    find<QLineEdit>(w, QStringLiteral("txtsaliva"))->setText(QStringLiteral("150"));
    click(w, QStringLiteral("cmdok"));
    EXPECT_EQ(state.Patient.SialoData[2][2].text(), QStringLiteral("1501"));
    EXPECT_EQ(state.Patient.SialoData[2][1].text(), QStringLiteral("    "));
    // The view is back on visit 1, where site 2 has no entry. The 150 saved for visit 2 must not
    // colour the box here.
    EXPECT_EQ(colour(view, 2), face());
}

// --- Help and Chart -------------------------------------------------------------

TEST_F(EntryWindows, HelpPagesAndChartHandOver) {
    datePerio(1);
    dateSialo(1);
    frmDataView* perio = openPerio();
    frmSialoView* sialo = openSialo();
    frmTooth* tooth = clickTooth(perio, 1);
    frmSaliva* saliva = clickSite(sialo, 1);
    ui->answer(Answer::Yes); // the date is set: change it
    perio->calyesno_Click();
    // The windows are looked up while the table is built, so all five have to be open by now, the
    // calendar included.
    const std::pair<QWidget*, const char*> rows[] = {
        {perio, "015.htm"},
        {tooth, "023.htm"},
        {sialo, "024.htm"},
        {saliva, "028.htm"},
        {find<frmCalendar>(), "010.htm"},
    };
    for (const auto& [window, page] : rows) {
        // Cleared for each window, so that one window setting the flag cannot hide another that
        // does not.
        state.HelpFromSubWindow = false;
        click(window, QStringLiteral("cmdHelp"));
        EXPECT_EQ(state.HelpPage, QString::fromLatin1(page));
        EXPECT_TRUE(state.HelpFromSubWindow) << page;
    }
    click(perio, QStringLiteral("cmdchart"));
    EXPECT_EQ(state.CallerMarker, QStringLiteral("DATAVIEW"));
    click(sialo, QStringLiteral("cmdChart"));
    EXPECT_EQ(state.CallerMarker, QStringLiteral("SIALOVIEW"));
    // Closing a window that asked for help clears the flag.
    click(tooth, QStringLiteral("cmdcancel"));
    EXPECT_FALSE(state.HelpFromSubWindow);
    // The cancelled tooth window has already cleared the flag. It is set by hand to show that
    // closing the perio view clears it too.
    state.HelpFromSubWindow = true;
    click(perio, QStringLiteral("cmdone"));
    QApplication::processEvents();
    EXPECT_FALSE(state.HelpFromSubWindow);
    EXPECT_EQ(find<frmDataView>(), nullptr);
    EXPECT_TRUE(main->isVisible());
}

// --- A whole visit typed through the windows --------------------------------------

TEST_F(EntryWindows, AWholePerioAndSialoVisitTypedThroughTheWindows) {
    frmDataView* perio = openPerio();
    ui->answer(Answer::Yes);
    clickTooth(perio, 1); // no date yet: the calendar opens instead
    find<frmCalendar>()->MonthView_DateDblClick();
    QApplication::processEvents();
    const QString date = VisitDateText(QDate(2026, 12, 15), QLocale::system());
    ASSERT_EQ(state.Patient.PerioDates[1].text(), date);

    // Tooth t selects the sites whose bit is set in t and scores site k with
    // (t * 7 + k * 13) % 201.
    auto score = [](int t, int k) { return (t * 7 + k * 13) % 201; };
    for (int t = 1; t <= ToothCount; ++t) {
        SCOPED_TRACE(t);
        frmTooth* w = clickTooth(perio, t);
        if (!w) {
            ADD_FAILURE() << "no tooth window";
            continue;
        }
        // Numbers from 1 to 32 always have a bit set, so every tooth has at least one score. Tooth
        // 5 is binary 101 and selects sites 1 and 3.
        std::vector<std::pair<int, QString>> sites;
        for (int k = 1; k <= 6; ++k)
            if ((t >> (k - 1)) & 1)
                sites.push_back({k, QString::number(score(t, k))});
        enter(w, sites);
        click(w, QStringLiteral("cmdok"));
        QApplication::processEvents();
    }
    // Flags, code and scores of each tooth; the code is the band of the
    // average (rounded half to even): 1..40 "1", 41..80 "2", 81..120 "3",
    // 121..200 "4".
    const char* const perioRecords[ToothCount] = {
        "1000001" "20                      ", // 1: average 20
        "0100001" "    40                  ", // 2: average 40
        "1100001" "34  47                  ", // 3: average 40.5, rounded to even
        "0010002" "        67              ", // 4: average 67
        "1010002" "48      74              ", // 5: average 61
        "0110002" "    68  81              ", // 6: average 74.5, rounded to even
        "1110002" "62  75  88              ", // 7: average 75
        "0001003" "            108         ", // 8: average 108
        "1001003" "76          115         ", // 9: average 95.5, rounded to even
        "0101003" "    96      122         ", // 10: average 109
        "1101003" "90  103     129         ", // 11: average 107.3
        "0011004" "        123 136         ", // 12: average 129.5, rounded to even
        "1011004" "104     130 143         ", // 13: average 125.7
        "0111004" "    124 137 150         ", // 14: average 137
        "1111004" "118 131 144 157         ", // 15: average 137.5, rounded to even
        "0000104" "                177     ", // 16: average 177
        "1000104" "132             184     ", // 17: average 158
        "0100104" "    152         191     ", // 18: average 171.5, rounded to even
        "1100104" "146 159         198     ", // 19: average 167.7
        "0010103" "        179     4       ", // 20: average 91.5, rounded to even
        "1010103" "160     186     11      ", // 21: average 119
        "0110104" "    180 193     18      ", // 22: average 130.3
        "1110104" "174 187 200     25      ", // 23: average 146.5, rounded to even
        "0001101" "            19  32      ", // 24: average 25.5, rounded to even
        "1001103" "188         26  39      ", // 25: average 84.3
        "0101101" "    7       33  46      ", // 26: average 28.7
        "1101101" "1   14      40  53      ", // 27: average 27
        "0011102" "        34  47  60      ", // 28: average 47
        "1011102" "15      41  54  67      ", // 29: average 44.25
        "0111102" "    35  48  61  74      ", // 30: average 54.5, rounded to even
        "1111102" "29  42  55  68  81      ", // 31: average 55
        "0000013" "                    101 ", // 32: average 101
    };
    // Compared in a second pass, after all teeth are entered, so a later tooth that wrote over an
    // earlier one would be noticed.
    for (int t = 1; t <= ToothCount; ++t) {
        SCOPED_TRACE(t);
        const QString expected = QLatin1String(perioRecords[t - 1]);
        EXPECT_EQ(state.Patient.PerioData[t][1].text(), expected);
        // The colour is derived from the expected record and not from the stored one, so a wrong
        // code cannot agree with itself.
        EXPECT_EQ(colour(perio, t), codeColour(expected.at(6)));
    }
    perio->close();
    QApplication::processEvents();

    frmSialoView* sialo = openSialo();
    // The sialo date is separate from the perio date entered above, so the first site asks again.
    ui->answer(Answer::Yes);
    clickSite(sialo, 1);
    find<frmCalendar>()->MonthView_DateDblClick();
    QApplication::processEvents();
    ASSERT_EQ(state.Patient.SialoDates[1].text(), date);
    for (int s = 1; s <= SialoSiteCount; ++s) {
        SCOPED_TRACE(s);
        frmSaliva* w = clickSite(sialo, s);
        if (!w) {
            ADD_FAILURE() << "no entry window";
            continue;
        }
        // Multiples of 11 run from 11 to 187, stay below the limit of 200 and cross each band
        // border. Site 18 is left empty to cover code 5.
        find<QLineEdit>(w, QStringLiteral("txtsaliva"))
            ->setText(s == 18 ? QString() : QString::number(s * 11));
        click(w, QStringLiteral("cmdok"));
        QApplication::processEvents();
    }
    // Score and code of each site: the sialo bands run the other way, 1..40
    // "4" down to 121..200 "1"; the site left empty is "5".
    const char* const sialoRecords[SialoSiteCount] = {
        " 114", " 224", " 334", " 443", " 553", " 663", " 773", " 882", " 992",
        "1102", "1211", "1321", "1431", "1541", "1651", "1761", "1871", "   5",
    };
    for (int s = 1; s <= SialoSiteCount; ++s) {
        SCOPED_TRACE(s);
        const QString expected = QLatin1String(sialoRecords[s - 1]);
        EXPECT_EQ(state.Patient.SialoData[s][1].text(), expected);
        EXPECT_EQ(colour(sialo, s), codeColour(expected.at(3)));
    }
    EXPECT_TRUE(state.PatientChanged);

    // Saved and read back, every record and date comes back byte for byte.
    const QString path = appPath(QStringLiteral("Patient Files/visit.pdf"));
    QString error;
    ASSERT_TRUE(WritePatientFile(path, state.Patient, error)) << error.toStdString();
    // Reading into a new record means that a field missing from the file cannot be covered by what
    // is still in memory.
    PatientRecord reread;
    ASSERT_TRUE(ReadPatientFile(path, reread, error)) << error.toStdString();
    EXPECT_EQ(reread.PerioDates[1].text(), date);
    EXPECT_EQ(reread.SialoDates[1].text(), date);
    // All visits are compared, not just the one filled in, so that the unused ones are known to
    // come back blank and no record has slipped to another visit.
    for (int v = 1; v <= MaxVisits; ++v) {
        for (int t = 1; t <= ToothCount; ++t)
            EXPECT_EQ(reread.PerioData[t][v].text(), state.Patient.PerioData[t][v].text()) << t << "/" << v;
        for (int s = 1; s <= SialoSiteCount; ++s)
            EXPECT_EQ(reread.SialoData[s][v].text(), state.Patient.SialoData[s][v].text()) << s << "/" << v;
    }
}
