/*
 * Works the program's windows with key and mouse events and holds the outcome against a table of
 * what each should do. A row of windows() names the controls that take the first focus, Enter and
 * Escape, the Tab order, the entries refused, and the answers to questions that a key leads to.
 * The fixture's open() loads the window of a row afresh, while the patient and calibration state
 * is set up once for each test and shared by its rows. Answers are scripted before a key is
 * pressed, because the question comes while the key is being worked.
 */
#include "calibration/CalibrationTexts.h"
#include "calibration/qt/frmCurve.h"
#include "entry/qt/frmTooth.h"
#include "kit/AppState.h"
#include "kit/qt/KeyRule.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientFile.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <set>

#include <gtest/gtest.h>

using platform::Answer;
using WindowKit::EscapeKey;

namespace {

// An entry a box refuses as the user leaves it: the box, what is typed and the
// start of the message.
struct Refused {
    const char* box;
    // Typed over the selected old text, so the box holds exactly this.
    const char* typed;
    // Compared from the start only, so the rest of the message may vary.
    const char* message;
};

// One window of the program as the keyboard sees it.
struct WindowKeys {
    // The name the window is loaded by and later found by in the registry.
    const char* window;
    // Left empty, the tests of the first focus and of the Tab order pass the row over.
    const char* firstFocus;    // the control that has the focus when it opens
    // A row with refused entries needs this button and the cancel button too: those tests click
    // them without asking whether they exist.
    const char* defaultButton; // "" when the window has none
    const char* cancelButton;  // "" when Escape closes the window or does nothing
    // A row with a cancel button can leave this as it is; a row without one has to say Close or
    // Ignore.
    EscapeKey escape = EscapeKey::Cancel;
    // It is given the focus and Enter to show that a focused button goes before the default one,
    // so it must be another button than that.
    const char* otherButton = ""; // a button besides the default one; "" when there is none
    // The answers to the questions that Enter (on the default or the other
    // button) and Escape lead to.
    std::function<void(ScriptedUi&)> onDefault = {};
    // Used instead of onDefault when Enter is pressed on the other button, since the two buttons
    // can lead to different questions.
    std::function<void(ScriptedUi&)> onOther = {};
    std::function<void(ScriptedUi&)> onEscape = {};
    // Buttons that Tab does not reach by design.
    std::set<QString> notByTab = {};
    // What the user has done in the window before the keys are pressed.
    std::function<void(QWidget*)> prepare = {};
    // Where the first Tabs go from the first focus, in order.
    std::vector<const char*> tabs = {};
    // For a window that checks typed entries: entries its boxes refuse.
    std::vector<Refused> refused = {};
};

// Scripts no answer, just as a function left unset does; a row uses it to say outright that no
// question is expected.
void nothing(ScriptedUi&) {}

// Built on the first call and shared by the tests. The rows stand in the order of
// WindowsByName::names(), which one test compares exactly, so a new window's row has to go in at
// the same place.
const std::vector<WindowKeys>& windows() {
    static const std::vector<WindowKeys> rows = {
        {.window = "frmAbout", .firstFocus = "cmdOK", .defaultButton = "cmdOK", .cancelButton = "cmdOK"},
        {.window = "frmBrowser",
         .firstFocus = "brwWebBrowser",
         .defaultButton = "",
         .cancelButton = "",
         .escape = EscapeKey::Close,
         .otherButton = "cmdBack",
         .tabs = {"cmdBack", "cmdForward", "cmdHelp", "cmdExit"}},
        {.window = "frmCalculator",
         .firstFocus = "CmdMode",
         .defaultButton = "CmdCalc",
         .cancelButton = "CmdOK",
         .otherButton = "CmdAC",
         .onDefault = nothing,
         .onOther = nothing,
         .onEscape = nothing,
         // The keypad takes the focus by click only: the keys work it from
         // CmdMode.
         .notByTab = {"CmdNum_0", "CmdNum_1", "CmdNum_2", "CmdNum_3", "CmdNum_4", "CmdNum_5", "CmdNum_6",
                      "CmdNum_7", "CmdNum_8", "CmdNum_9", "CmdAC", "CmdClear", "CmdCalc", "CmdOK"},
         .tabs = {"CmdMode"}},
        {.window = "frmCalendar",
         .firstFocus = "MonthView",
         .defaultButton = "",
         .cancelButton = "cmdCancel",
         .otherButton = "cmdHelp",
         .tabs = {"cmdCancel", "cmdHelp"}},
        // Help, the two papers, then round again (Calibrate waits for a
        // paper).
        {.window = "frmCalibrate",
         .firstFocus = "Cmdcancel",
         .defaultButton = "Cmdcancel",
         .cancelButton = "",
         .escape = EscapeKey::Close,
         .otherButton = "cmdHelp",
         .tabs = {"cmdHelp", "ChkPeriocal", "ChkSialo", "Cmdcancel"}},
        {.window = "frmChartTabs",
         .firstFocus = "CmdAverage",
         .defaultButton = "CmdAverage",
         .cancelButton = "Cmdone",
         .otherButton = "CmdHelp"},
        // The scores, then the buttons (Done waits for a fit; Print is there
        // for the calibration shown); Enter is still Calibrate.
        {.window = "frmCurve",
         .firstFocus = "persial_val_1",
         .defaultButton = "cmdcal",
         .cancelButton = "Cmdcancel",
         .otherButton = "Cmdhelp",
         .tabs = {"persial_val_2", "persial_val_3", "persial_val_4", "persial_val_5", "cmdcal", "cmdprint", "Cmdcancel",
                  "Cmdhelp", "persial_val_1"},
         .refused = {{"persial_val_1", "3x", "Invalid Character(s) Entered in Quorvatex Score!"},
                     {"persial_val_2", "250", "Incorrect Range Specified"}}},
        {.window = "frmDataView",
         .firstFocus = "color_8",
         .defaultButton = "cmdchart",
         .cancelButton = "cmdone",
         .otherButton = "cmdHelp"},
        {.window = "frmMain",
         .firstFocus = "",
         .defaultButton = "",
         .cancelButton = "",
         .escape = EscapeKey::Ignore},
        {.window = "frmNotes",
         .firstFocus = "RichTextBox",
         .defaultButton = "",
         .cancelButton = "",
         .escape = EscapeKey::Close},
        // The patient number, the boxes as they read, then the buttons.
        {.window = "frmPatient",
         .firstFocus = "txtnum",
         .defaultButton = "cmdok",
         .cancelButton = "cmdcancel",
         .otherButton = "cmdHelp",
         .tabs = {"txtfirst", "txtlast", "txtaddr", "txt2addr", "txtown", "txtstate", "txtzip", "txthome",
                  "txtbus", "txtdoc", "cmdok", "cmdcancel", "cmdNotes", "cmdHelp", "txtnum"},
         .refused = {{"txtzip", "123", "Invalid Entry for Zip Code"},
                     {"txthome", "12345", "Invalid Entry for Home Phone"}}},
        {.window = "frmSaliva",
         .firstFocus = "txtsaliva",
         .defaultButton = "cmdok",
         .cancelButton = "cmdcancel",
         .otherButton = "cmdHelp",
         .tabs = {"cmdok", "cmdcancel", "cmdreset", "cmdHelp", "txtsaliva"},
         .refused = {{"txtsaliva", "12a", "Non-Numeric Entry Not Permitted!"}}},
        {.window = "frmSelect",
         .firstFocus = "CmdCharts",
         .defaultButton = "",
         .cancelButton = "CmdCancel",
         .otherButton = "CmdTables"},
        // The site boxes take no focus: Tab walks the buttons.
        {.window = "frmSialoAll",
         .firstFocus = "CmdDone",
         .defaultButton = "CmdDone",
         .cancelButton = "CmdDone",
         .otherButton = "cmdHelp",
         .tabs = {"cmdHelp", "Cmdprint", "CmdDone"}},
        {.window = "frmSialoOne",
         .firstFocus = "CmdDone",
         .defaultButton = "CmdDone",
         .cancelButton = "CmdDone",
         .otherButton = "CmdHelp",
         .tabs = {"CmdHelp", "CmdDone"}},
        {.window = "frmSialoView",
         .firstFocus = "color_11",
         .defaultButton = "cmdChart",
         .cancelButton = "cmdDone",
         .otherButton = "cmdHelp"},
        {.window = "frmSplash",
         .firstFocus = "",
         .defaultButton = "",
         .cancelButton = "",
         .escape = EscapeKey::Ignore},
        // Print, the default button, is enabled once a table is shown; until
        // then the grid has the first focus.
        {.window = "frmTables",
         .firstFocus = "FlexGrid",
         .defaultButton = "CmdPrint",
         .cancelButton = "CmdDone",
         .otherButton = "CmdHelp",
         .onDefault = [](ScriptedUi& ui) { ui.answer(Answer::No); },
         .onOther = nothing,
         .onEscape = nothing,
         .prepare =
             [](QWidget* w) {
                 // With Print still disabled, Enter would not work it and the tests of the default
                 // button would count no click.
                 if (auto* actual = w->findChild<QAbstractButton*>(QStringLiteral("CmdActual")))
                     actual->click();
             }},
        // Tooth 8 at an Auto-Filled visit: sites 2 and 4 selected, no scores
        // yet. The first score box has the focus, the scores are one Tab
        // apart, then the check boxes of the sites after them, the buttons.
        {.window = "frmTooth",
         .firstFocus = "vals_2",
         .defaultButton = "cmdok",
         .cancelButton = "cmdcancel",
         .otherButton = "cmdHelp",
         .tabs = {"vals_4", "Check_5", "Check_6", "cmdok", "cmdcancel", "cmdreset", "cmdHelp", "Check_1",
                  "vals_2"},
         // A score out of range leaves the focus where the user puts it,
         // except on Done.
         .refused = {{"vals_2", "12a", "Invalid Character(s) in Sample Value!"},
                     {"vals_4", "201", "Incorrect Range Specified"}}},
        {.window = "frmToothView",
         .firstFocus = "cmdOK",
         .defaultButton = "cmdOK",
         .cancelButton = "cmdOK",
         .otherButton = "cmdHelp",
         .tabs = {"cmdHelp", "cmdOK"}},
        {.window = "frmVolPrint",
         .firstFocus = "CmdActual",
         .defaultButton = "",
         .cancelButton = "CmdCancel",
         .otherButton = "CmdAverage",
         .onDefault = nothing,
         .onOther = [](ScriptedUi& ui) { ui.answer(Answer::No); }},
        // The buttons, then the teeth quadrant by quadrant, each column from
        // the top.
        {.window = "frmVolume",
         .firstFocus = "Cmdprint",
         .defaultButton = "Cmdprint",
         .cancelButton = "Cmdok",
         .otherButton = "cmdHelp",
         .tabs = {"Cmdok",      "cmdHelp",    "txtooth_1",  "txtooth_2",  "txtooth_3",  "txtooth_4",
                  "txtooth_5",  "txtooth_6",  "txtooth_7",  "txtooth_8",  "txtooth_9",  "txtooth_10",
                  "txtooth_11", "txtooth_12", "txtooth_13", "txtooth_14", "txtooth_15", "txtooth_16",
                  "txtooth_17", "txtooth_18", "txtooth_19", "txtooth_20", "txtooth_21", "txtooth_22",
                  "txtooth_23", "txtooth_24", "txtooth_25", "txtooth_26", "txtooth_27", "txtooth_28",
                  "txtooth_29", "txtooth_30", "txtooth_31", "txtooth_32", "Cmdprint"}},
        {.window = "frmWait",
         .firstFocus = "",
         .defaultButton = "",
         .cancelButton = "",
         .escape = EscapeKey::Ignore},
        {.window = "frmexport",
         .firstFocus = "Cmdexport",
         .defaultButton = "Cmdexport",
         .cancelButton = "CmdCancel",
         .otherButton = "cmdHelp",
         .onDefault = [](ScriptedUi& ui) { ui.cancelFile(); },
         .onOther = nothing,
         .onEscape = nothing,
         .prepare =
             [](QWidget* w) {
                 // The choice is made before any key, so that Enter goes on to the file dialog,
                 // which onDefault cancels.
                 if (auto* actual = w->findChild<QAbstractButton*>(QStringLiteral("ChkActual")))
                     actual->click();
             }},
    };
    return rows;
}

// Gives the tests a patient with data, a fresh window for each row, and keys and clicks that
// return only after the events they caused are worked. Windows are found by name where they may
// have closed, as a pointer to one could then be stale.
class KeyboardRule : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        openDoeJohn()
            // Tooth 8 as an Auto-Filled visit leaves it: sites 2 and 4
            // selected, no scores typed yet.
            .tooth(8, 1, u'5', {}, QStringLiteral("010100"));
        // Set before any window is loaded. The tooth is the one filled above, and open() hands it
        // on to frmTooth.
        state.SelectedTooth = 8;
        state.SelectedSialoSite = 1;
    }

    // The window of row loaded afresh, shown and active.
    QWidget* open(const WindowKeys& row) {
        // The window before is unloaded first, so that text, focus and visibility left by the last
        // row cannot help or harm this one.
        UnloadAllWindows();
        settle();
        QWidget* w = WindowsByName::load(QString::fromLatin1(row.window));
        // A failed load is recorded here and null returned, since an ASSERT cannot leave a
        // function that returns a value. Callers then skip the row or end the test.
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        // These two windows must be told their paper or their tooth before they are shown; the
        // first focus depends on what they hold.
        if (auto* curve = qobject_cast<frmCurve*>(w))
            curve->prepare(Paper::Perio);
        if (auto* tooth = qobject_cast<frmTooth*>(w))
            tooth->LoadTooth(state.SelectedTooth, 1);
        // Keyboard focus follows the active window, so the window has to be active before a test
        // looks at the focus or presses a key.
        EXPECT_TRUE(activate(w));
        settle();
        // Runs on the shown window, because it clicks its buttons as a user would, and settles
        // again before the test begins.
        if (row.prepare) {
            row.prepare(w);
            settle();
        }
        return w;
    }
    // An empty name gives null, which is also what a window without such a button is expected to
    // declare.
    static QAbstractButton* button(QWidget* w, const char* name) {
        return *name ? find<QAbstractButton>(w, QString::fromLatin1(name)) : nullptr;
    }
    // Presses key where the focus of w is, or on w itself.
    static void press(QWidget* w, Qt::Key key) {
        // With no focus in the window the key still arrives, sent to the window itself. After the
        // key w is not touched again, as the key may have closed it.
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(target, key);
        settle();
    }
    // A control of w that takes the focus and is no button, or null.
    static QWidget* nonButton(QWidget* w) {
        // The first match in the order of the children serves. A control marked qvxTakesEnter is
        // passed over, because Enter would stay with it and never come to the default button.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (!qobject_cast<QAbstractButton*>(c) && c->isVisible() && c->isEnabled() &&
                (c->focusPolicy() & Qt::TabFocus) && !c->property("qvxTakesEnter").toBool())
                return c;
        return nullptr;
    }
    // A window that is gone and one that is only hidden both count as closed, so this can be asked
    // after any key.
    static bool isWindowOpen(const char* name) {
        QWidget* w = WindowRegistry::instance().find(QString::fromLatin1(name));
        return w && w->isVisible();
    }
    // Takes a null window too. The text for no focus is not the name of a control in the table, so
    // a comparison fails with words that explain it.
    static QString focusName(QWidget* w) {
        QWidget* focus = w ? w->focusWidget() : nullptr;
        return focus ? focus->objectName() : QStringLiteral("no focus");
    }
    // What Enter, a click or Escape could have stored: the patient record and
    // the fits of both papers.
    QByteArray stored() const {
        // Serves only to be compared with a result taken earlier in the same test. The calibration
        // is included because frmCurve stores fits there and not in the patient record.
        QByteArray bytes = WritePatientBytes(state.Patient);
        for (Paper p : {Paper::Perio, Paper::Sialo})
            for (float c : StoredCoefficients(state.Calibration, p))
                bytes += QByteArray::number(double(c));
        return bytes;
    }
    // Types row's refused entry into its box, which then has the focus.
    static QLineEdit* typeRefused(QWidget* w, const Refused& refused) {
        auto* box = find<QLineEdit>(w, QString::fromLatin1(refused.box));
        if (!box)
            return nullptr;
        if (w->focusWidget() != box)
            box->setFocus(Qt::TabFocusReason);
        // Selecting first makes the typing replace what stood there: over "100", "3x" gives "3x"
        // and not "1003x".
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(refused.typed));
        settle();
        return box;
    }
    // A click with the mouse, which gives the focus as it presses.
    static void mouseClick(QAbstractButton* button) {
        // The button's own click() would work it without moving the focus, and the box would never
        // be left by the mouse as a user leaves it.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
};

} // namespace

// --- Every window by the one rule --------------------------------------------

TEST_F(KeyboardRule, TheTableHoldsEveryWindowOfTheProgram) {
    QStringList rows;
    for (const WindowKeys& row : windows())
        rows << QString::fromLatin1(row.window);
    // Compares the order as well as the names, so a missing, an extra or a misplaced row fails.
    EXPECT_EQ(rows, WindowsByName::names());
}

// Compares what each window has declared with its row, then looks at where the focus really went.
TEST_F(KeyboardRule, EveryWindowDeclaresItsKeysAndOpensOnItsFirstFocus) {
    for (const WindowKeys& row : windows()) {
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        const WindowKit::DeclaredKeys* keys = WindowKit::declaredKeys(w);
        // Ends the whole test, not just the row, since the lines below read through the pointer.
        ASSERT_NE(keys, nullptr);
        // An empty name in the row expects null here, so a button declared without the table
        // knowing of it fails too.
        EXPECT_EQ(keys->defaultButton.data(), button(w, row.defaultButton));
        EXPECT_EQ(keys->cancelButton.data(), button(w, row.cancelButton));
        EXPECT_EQ(keys->escape, row.escape);
        if (*row.firstFocus) {
            // A control made of parts (the calendar) gives the focus to one.
            QWidget* first = find<QWidget>(w, QString::fromLatin1(row.firstFocus));
            QWidget* focus = w->focusWidget();
            EXPECT_TRUE(first && focus && (focus == first || first->isAncestorOf(focus)))
                << (focus ? focus->objectName().toStdString() : std::string("no focus"));
        }
    }
}

// Enter pressed in a box, or with no focus at all, must click the default button exactly once.
TEST_F(KeyboardRule, EnterFromAControlThatIsNoButtonWorksTheDefaultButton) {
    for (const WindowKeys& row : windows()) {
        if (!*row.defaultButton)
            continue;
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        // With no such control in the window the focus is cleared instead; left on a button, that
        // button would take Enter itself and the test would say nothing about the rule.
        if (QWidget* box = nonButton(w))
            box->setFocus(Qt::TabFocusReason);
        else if (QWidget* focus = w->focusWidget())
            focus->clearFocus();
        // The spy is set before the key and keeps its count even if the click closes the window.
        QSignalSpy worked(button(w, row.defaultButton), &QAbstractButton::clicked);
        if (row.onDefault)
            row.onDefault(*ui);
        press(w, Qt::Key_Return);
        // Two clicks would be as wrong as none: a key worked both by the control and by the
        // window's rule would show here.
        EXPECT_EQ(worked.count(), 1);
        // Checks that the answers scripted for this row were called for. The script is then
        // replaced, so nothing left of it reaches the next row.
        EXPECT_TRUE(ui->scriptUsed());
        *ui = ScriptedUi();
    }
}

// Enter belongs to the button that has the focus, even in a window with a default button of its
// own. Rows that name no other button are passed over.
TEST_F(KeyboardRule, AFocusedButtonTakesEnterItself) {
    for (const WindowKeys& row : windows()) {
        if (!*row.otherButton)
            continue;
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        QAbstractButton* other = button(w, row.otherButton);
        ASSERT_NE(other, nullptr);
        other->setFocus(Qt::TabFocusReason);
        QSignalSpy worked(other, &QAbstractButton::clicked);
        // Held by pointer because a window without a default button has nothing to spy on.
        std::unique_ptr<QSignalSpy> notDefault;
        if (*row.defaultButton)
            notDefault = std::make_unique<QSignalSpy>(button(w, row.defaultButton), &QAbstractButton::clicked);
        if (row.onOther)
            row.onOther(*ui);
        press(w, Qt::Key_Return);
        EXPECT_EQ(worked.count(), 1);
        if (notDefault) {
            EXPECT_EQ(notDefault->count(), 0);
        }
        EXPECT_TRUE(ui->scriptUsed());
        *ui = ScriptedUi();
    }
}

// Covers the three kinds of Escape in one pass: working the cancel button, closing the window
// without one, and doing nothing.
TEST_F(KeyboardRule, EscapeWorksTheCancelButtonAndChangesNoData) {
    for (const WindowKeys& row : windows()) {
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        // Taken after the window is open, so that only what Escape changes can make a difference.
        const QByteArray before = WritePatientBytes(state.Patient);
        const bool changed = state.PatientChanged;
        std::unique_ptr<QSignalSpy> worked;
        if (*row.cancelButton)
            worked = std::make_unique<QSignalSpy>(button(w, row.cancelButton), &QAbstractButton::clicked);
        if (row.onEscape)
            row.onEscape(*ui);
        press(w, Qt::Key_Escape);
        if (worked) {
            EXPECT_EQ(worked->count(), 1);
        }
        // Only Ignore leaves the window open; a cancel button that is clicked but does not end its
        // window fails here.
        EXPECT_EQ(isWindowOpen(row.window), row.escape == EscapeKey::Ignore);
        EXPECT_EQ(WritePatientBytes(state.Patient), before);
        // The mark for unsaved changes is compared too, as it could be set although the bytes stay
        // the same.
        EXPECT_EQ(state.PatientChanged, changed);
        EXPECT_TRUE(ui->scriptUsed());
        *ui = ScriptedUi();
    }
}

// Walks by Tab and collects the names of the controls reached, then asks for each visible, enabled
// button among them.
TEST_F(KeyboardRule, RepeatedTabReachesEveryEnabledButton) {
    for (const WindowKeys& row : windows()) {
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        std::set<QString> reached;
        // The number must cover the longest round. frmVolume needs 35 Tabs to come back to its
        // first control, so 80 goes round it twice; a window with more than 80 stops would need
        // more.
        for (int i = 0; i < 80; ++i) {
            // Recorded before the Tab, so that the control with the first focus is counted as
            // reached.
            if (QWidget* focus = w->focusWidget())
                reached.insert(focus->objectName());
            press(w, Qt::Key_Tab);
        }
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            // Check boxes and radio buttons are left out: Tab commonly stops at one radio button
            // of a group, and the arrows do the rest.
            const bool pushOrTool = qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b);
            // The arrows of a visit step and the tool bar's buttons are
            // worked by their keys, not by Tab.
            const bool arrows = b->parentWidget() && (b->parentWidget()->inherits("SpinArrows") ||
                                                      b->parentWidget()->inherits("QToolBar"));
            // The calendar's own month and year buttons are its parts.
            const bool part = b->objectName().startsWith(QLatin1String("qt_"));
            // Buttons that are disabled or hidden now cannot be reached and are not asked for;
            // those in notByTab are left out by the row's own word.
            if (!pushOrTool || arrows || part || !b->isVisible() || !b->isEnabled() || row.notByTab.count(b->objectName()))
                continue;
            EXPECT_TRUE(reached.count(b->objectName())) << "Tab never reaches " << b->objectName().toStdString();
        }
    }
}

// Presses nothing before looking at the first focus, so the focus ring has to be there from the
// moment the window opens.
TEST_F(KeyboardRule, TheFirstFocusIsShownAndTabGoesOnInReadingOrder) {
    for (const WindowKeys& row : windows()) {
        if (!*row.firstFocus)
            continue;
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        // The style draws the focus ring of the control it is given.
        QWidget* focus = w->focusWidget();
        EXPECT_NE(focus, nullptr);
        if (!focus)
            continue;
        QStyleOption option;
        option.initFrom(focus);
        EXPECT_TRUE(option.state & QStyle::State_HasFocus) << focusName(w).toStdString();
        // Many styles draw the ring only when this flag is set as well. Qt sets it when the focus
        // moves by keyboard, so a window that gives its first focus for another reason can have
        // the focus without showing it.
        EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange) << focusName(w).toStdString();
        // Each stop is one Tab further. In frmSaliva five Tabs go from txtsaliva by cmdok,
        // cmdcancel, cmdreset and cmdHelp back to txtsaliva, which shows that the round closes. A
        // row without stops ends after the first focus.
        for (const char* stop : row.tabs) {
            press(w, Qt::Key_Tab);
            EXPECT_EQ(focusName(w), QString::fromLatin1(stop));
        }
    }
}

TEST_F(KeyboardRule, TheFirstKeyTypedLandsInTheFirstBox) {
    const struct {
        const char* window;
        const char* typed;
        const char* box;
    } cases[] = {{"frmPatient", "P-1042", "txtnum"},
                 {"frmCurve", "25", "persial_val_1"},
                 {"frmSaliva", "77", "txtsaliva"},
                 {"frmTooth", "33", "vals_2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Only the window's name matters to open(), which otherwise reads just prepare; the empty
        // names stand for fields that this test does not use.
        QWidget* w = open({c.window, "", "", ""});
        ASSERT_NE(w, nullptr);
        // The test sets no focus itself: the keys go where the window put it, and a wrong first
        // focus leaves the box without the text.
        QTest::keyClicks(w->focusWidget() ? w->focusWidget() : w, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(w, QString::fromLatin1(c.box)), QString::fromLatin1(c.typed));
    }
}

// Tries every refused entry twice, by Enter and by a click on the default button, since the click
// moves the focus off the box and Enter does not. With "123" in txtzip both must show one message,
// leave cmdok unworked and frmPatient open, and keep the focus in txtzip.
TEST_F(KeyboardRule, EnterOrAClickWithARefusedEntryShowsTheCheckAndStoresNothing) {
    enum class Way { Enter, Click };
    for (const WindowKeys& row : windows()) {
        for (const Refused& refused : row.refused) {
            for (Way way : {Way::Enter, Way::Click}) {
                SCOPED_TRACE(std::string(row.window) + " " + refused.typed +
                             (way == Way::Enter ? " Enter" : " click"));
                QPointer<QWidget> w = open(row); // gone should Enter end the window
                if (!w)
                    continue;
                // Brings the focus to the box first where it is not the first one, as with txtzip
                // or vals_4.
                QLineEdit* box = typeRefused(w, refused);
                ASSERT_NE(box, nullptr);
                // Taken after the typing, so that a difference can only come from the Enter or the
                // click.
                const QByteArray before = stored();
                // Forgets messages shown while the window opened or the entry was typed; the count
                // below is for the Enter or the click alone.
                ui->messages.clear();
                QAbstractButton* done = button(w, row.defaultButton);
                QSignalSpy worked(done, &QAbstractButton::clicked);
                if (way == Way::Enter)
                    press(w, Qt::Key_Return);
                else
                    mouseClick(done);
                // Exactly one: the check on leaving the box and the check by the button must not
                // both speak up for the same entry.
                EXPECT_EQ(ui->messages.size(), 1u);
                if (!ui->messages.empty()) {
                    EXPECT_TRUE(ui->messages[0].text.startsWith(QString::fromLatin1(refused.message)))
                        << ui->messages[0].text.toStdString();
                }
                // The button must not even report a click, so nothing tied to it can run on the
                // refused entry.
                EXPECT_EQ(worked.count(), 0);
                EXPECT_TRUE(isWindowOpen(row.window));
                // The user is put back where the mistake is and can correct it at once.
                EXPECT_EQ(focusName(w), QString::fromLatin1(refused.box));
                EXPECT_EQ(stored(), before);
            }
        }
    }
}

// Enter is pressed while the focus is still in the box, so no move of the focus has tidied it yet.
// The record must hold the tidied "Little Rock" and not the "little rock" that was typed.
TEST_F(KeyboardRule, EnterTidiesTheBoxBeingTypedInBeforeDone) {
    QWidget* w = open({"frmPatient", "", "", ""});
    ASSERT_NE(w, nullptr);
    auto* town = find<QLineEdit>(w, QStringLiteral("txtown"));
    town->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(town, QStringLiteral("little rock"));
    press(w, Qt::Key_Return);
    EXPECT_FALSE(isWindowOpen("frmPatient"));
    EXPECT_EQ(state.Patient.Town, QStringLiteral("Little Rock"));
}

// Giving up a window must not bring a complaint about an entry that is being thrown away, by
// whichever of the three ways it is given up.
TEST_F(KeyboardRule, CancelEscapeAndTheCloseBoxWithARefusedEntryCheckNothing) {
    enum class Way { Cancel, Escape, CloseBox };
    const std::pair<Way, const char*> ways[] = {
        {Way::Cancel, " Cancel"}, {Way::Escape, " Escape"}, {Way::CloseBox, " close box"}};
    for (const WindowKeys& row : windows()) {
        if (row.refused.empty())
            continue;
        // One entry for each window is enough, as the ways out are tested here and not the single
        // checks.
        const Refused& refused = row.refused.front();
        for (const auto& [way, name] : ways) {
            SCOPED_TRACE(std::string(row.window) + name);
            QWidget* w = open(row);
            if (!w)
                continue;
            ASSERT_NE(typeRefused(w, refused), nullptr);
            const QByteArray before = stored();
            ui->messages.clear();
            switch (way) {
            case Way::Cancel:
                // The mouse takes the focus off the box on its way to the button, which for other
                // buttons starts the check; for the cancel button it must not.
                mouseClick(button(w, row.cancelButton));
                break;
            case Way::Escape:
                press(w, Qt::Key_Escape);
                break;
            case Way::CloseBox:
                // Sends the window the same close event that its close box does, with the focus
                // still in the refused box.
                w->close();
                settle();
                break;
            }
            // Any message fails, whatever its text; the texts are joined to show what was said.
            EXPECT_TRUE(ui->messageTexts().isEmpty()) << ui->messageTexts().join(u'|').toStdString();
            EXPECT_FALSE(isWindowOpen(row.window));
            EXPECT_EQ(stored(), before);
        }
    }
}

// An Enter that leaves the window open must not leave it deaf to Escape, for example by moving the
// focus or by leaving a key half worked.
TEST_F(KeyboardRule, EscapeStillWorksAfterEnter) {
    for (const WindowKeys& row : windows()) {
        // Enter where the window puts the focus, and Enter that works the
        // default button; the second as often as the first.
        for (bool atFirstFocus : {true, false}) {
            SCOPED_TRACE(std::string(row.window) + (atFirstFocus ? " first focus" : " default button"));
            QWidget* w = open(row);
            if (!w)
                continue;
            if (atFirstFocus) {
                // Only a control that takes Enter itself: the rule passes
                // Enter on to it.
                if (!w->focusWidget() || !w->focusWidget()->property("qvxTakesEnter").toBool())
                    continue;
            } else {
                // Without a default button Enter has nothing to work from elsewhere in the window,
                // so there is no second case.
                if (!*row.defaultButton)
                    continue;
                // Where no such box exists the focus stays where the window put it, unlike in the
                // test of the default button, which clears it.
                if (QWidget* box = nonButton(w))
                    box->setFocus(Qt::TabFocusReason);
                if (row.onDefault)
                    row.onDefault(*ui);
            }
            press(w, Qt::Key_Return);
            // Asked by name because w may be gone by now; Escape is pressed only in a window that
            // is still there.
            if (!isWindowOpen(row.window))
                continue; // Enter ended the window
            // Scripted after Enter is done, so that these answers cannot be used up by Enter's own
            // questions.
            if (row.onEscape)
                row.onEscape(*ui);
            press(w, Qt::Key_Escape);
            EXPECT_EQ(isWindowOpen(row.window), row.escape == EscapeKey::Ignore);
            EXPECT_TRUE(ui->scriptUsed());
            *ui = ScriptedUi();
        }
    }
}

// Goes round three times, as a focus or a state that Enter shifts a little may do harm only at a
// later Enter or Escape.
TEST_F(KeyboardRule, TheQuickConverterEndsByEscapeAfterCalcByEnterAgainAndAgain) {
    QWidget* w = open({"frmCalculator", "", "", ""});
    ASSERT_NE(w, nullptr);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        press(w, Qt::Key_4);
        press(w, Qt::Key_Return);
        EXPECT_FALSE(text(w, QStringLiteral("ALUul")).isEmpty());
        // A second Enter with no digit in between: pressing it on a finished result must not get
        // in the way of the next round or of Escape.
        press(w, Qt::Key_Return);
    }
    press(w, Qt::Key_Escape);
    EXPECT_FALSE(isWindowOpen("frmCalculator"));
}

// --- The cases that used to go wrong -----------------------------------------

TEST_F(KeyboardRule, EnterOnAFocusedDoneIsDoneNotThePrintChoice) {
    const struct {
        const char* window;
        const char* done;
    } cases[] = {{"frmVolume", "Cmdok"}, {"frmTables", "CmdDone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const WindowKeys row{c.window, "", "", "", EscapeKey::Cancel, ""};
        QWidget* w = open(row);
        ASSERT_NE(w, nullptr);
        find<QWidget>(w, QString::fromLatin1(c.done))->setFocus(Qt::TabFocusReason);
        press(w, Qt::Key_Return);
        EXPECT_FALSE(isWindowOpen(c.window));
        // This window is what Enter opens from frmVolume when Cmdprint is worked, so finding it
        // open would mean that the default button had taken the key.
        EXPECT_FALSE(isWindowOpen("frmVolPrint"));
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(KeyboardRule, EnterInTheExportWindowExports) {
    QWidget* w = open({"frmexport", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(w, nullptr);
    auto* actual = find<QAbstractButton>(w, QStringLiteral("ChkActual"));
    ASSERT_NE(actual, nullptr);
    actual->click();
    // The focus is on the choice itself, and Enter must still go to the default button and not
    // switch the choice back.
    actual->setFocus(Qt::TabFocusReason);
    ui->cancelFile();
    press(w, Qt::Key_Return);
    // One save dialog shows that the export was begun once; cancelling it keeps the test from
    // writing a file.
    EXPECT_EQ(ui->saveDialogs.size(), 1u);
}

TEST_F(KeyboardRule, TheConversionTablesOpenOnTheirButtonsAndTheSialoSitesTakeNoFocus) {
    QWidget* perio = open({"frmVolume", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(perio, nullptr);
    // Pressed at the first focus, with no move before it: the print choice must open and not the
    // view of a tooth.
    press(perio, Qt::Key_Return);
    EXPECT_TRUE(isWindowOpen("frmVolPrint"));
    EXPECT_FALSE(isWindowOpen("frmToothView"));

    // Opening this window unloads the first one and the print choice with it, so perio must not be
    // used from here on.
    QWidget* sialo = open({"frmSialoAll", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(sialo, nullptr);
    for (int s = 1; s <= SialoSiteCount; ++s) {
        auto* box = find<QWidget>(sialo, QStringLiteral("txtooth_%1").arg(s));
        ASSERT_NE(box, nullptr);
        // Checked on the property itself, because a box that takes no focus is also out of reach
        // of a click, which counting Tabs would not show.
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << s;
    }
    press(sialo, Qt::Key_Return);
    EXPECT_FALSE(isWindowOpen("frmSialoAll"));
}

// A table view by default uses Tab to go from cell to cell, which would hold the user in the grid;
// here Tab must leave it and the arrows must still move.
TEST_F(KeyboardRule, TabLeavesTheScoreGridAndTheArrowsStillMoveInIt) {
    QWidget* w = open({"frmTables", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(w, nullptr);
    auto* grid = find<QTableView>(w, QStringLiteral("FlexGrid"));
    ASSERT_NE(grid, nullptr);
    // Fills the grid first; the focus is set only afterwards, because the click may have moved it.
    click(w, QStringLiteral("CmdActual"));
    settle();
    grid->setFocus(Qt::TabFocusReason);
    // Without a second column the arrow would have nowhere to go, and the check after it would say
    // nothing.
    ASSERT_GT(grid->model()->columnCount(), 1);
    // Starts from a known cell, so that one press of the right arrow must end in column 1.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    press(w, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    press(w, Qt::Key_Tab);
    EXPECT_NE(w->focusWidget(), grid);
}

// CmdMode keeps the focus and is a button, yet Enter works CmdCalc from it. This is the exception
// to the rule that a focused button takes Enter itself.
TEST_F(KeyboardRule, EnterInTheQuickConverterPressesCalc) {
    QWidget* w = open({"frmCalculator", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(w, nullptr);
    for (Qt::Key k : {Qt::Key_5, Qt::Key_7})
        press(w, k);
    // The digits must not have moved the focus, otherwise the Enter below would test another
    // control.
    ASSERT_EQ(w->focusWidget()->objectName(), QStringLiteral("CmdMode"));
    QSignalSpy calc(find<QAbstractButton>(w, QStringLiteral("CmdCalc")), &QAbstractButton::clicked);
    QSignalSpy mode(find<QAbstractButton>(w, QStringLiteral("CmdMode")), &QAbstractButton::clicked);
    press(w, Qt::Key_Return);
    EXPECT_EQ(calc.count(), 1);
    EXPECT_EQ(mode.count(), 0);
    EXPECT_FALSE(text(w, QStringLiteral("ALUul")).isEmpty());
}

// Looks for the "&" that marks the letter. Each of the five titles is compared in full; items are
// looked at only where the row asks for it.
TEST_F(KeyboardRule, EveryMenuOfTheMainWindowHasItsMnemonic) {
    QWidget* w = open({"frmMain", "", "", "", EscapeKey::Ignore, ""});
    ASSERT_NE(w, nullptr);
    const struct {
        const char* menu;
        const char* title;
        bool everyItem; // every item has its letter too
    } cases[] = {{"mnuFile", "&File", false},      {"mnuPatient", "&Patient", true}, {"mnuOnLine", "&On-Line", true},
                 {"mnuSystem", "&System", true},   {"mnuHelp", "&Help", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* menu = find<QMenu>(w, QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString::fromLatin1(c.title));
        for (QAction* a : menu->actions()) {
            // A separator has no caption and so no letter.
            if (c.everyItem && !a->isSeparator()) {
                EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
            }
        }
    }
}

// A number typed on coming back to a box must replace the old one and not be added to it.
TEST_F(KeyboardRule, AScoreBoxSelectsItsWholeTextOnFocus) {
    const struct {
        const char* window;
        const char* box;
        const char* check; // the site to select first, or null
    } cases[] = {{"frmCurve", "persial_val_1", nullptr},
                 {"frmSaliva", "txtsaliva", nullptr},
                 {"frmTooth", "vals_1", "Check_1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* w = open({c.window, "", "", "", EscapeKey::Cancel, ""});
        ASSERT_NE(w, nullptr);
        auto* box = find<QLineEdit>(w, QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        // SetUp selects only sites 2 and 4 of the tooth, so site 1 is selected here before its box
        // is used.
        if (c.check)
            click(w, QString::fromLatin1(c.check));
        // Setting the text leaves nothing selected. If coming back did not select it, typing "30"
        // would give "030".
        box->setText(QStringLiteral("0"));
        // Away and back again, as Tab does.
        WindowKit::declaredKeys(w)->defaultButton->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(box, QStringLiteral("30"));
        EXPECT_EQ(box->text(), QStringLiteral("30"));
    }
}
