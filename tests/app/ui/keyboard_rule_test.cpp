/*
 * Opens the program's windows one by one and checks what Enter, Escape, Tab and the menu letters
 * do in them. The table in windows() states what is expected of each window, and the general tests
 * loop over it; the later tests take single cases. open() reloads a window and brings it to a
 * known state, press() sends a key to the focused control, and signal spies and the window
 * registry show the effect. Scripted answers must be in place before the key is pressed, and the
 * loops that use them replace the script after a row so that nothing carries over.
 */
#include "app/AppState.h"
#include "app/qt/KeyRule.h"
#include "app/qt/WindowRegistry.h"
#include "calibration/frmCurve.h"
#include "entry/frmTooth.h"
#include "patient/PatientFile.h"
#include "support/UiFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <set>

#include <gtest/gtest.h>

using platform::Answer;
using WindowKit::EscapeKey;

namespace {

// One window of the program as the keyboard sees it.
struct WindowKeys {
    // Windows and controls are given by object name.
    const char* window;
    const char* firstFocus;    // the control that has the focus when it opens
    const char* defaultButton; // "" when the window has none
    const char* cancelButton;  // "" when Escape closes the window or does nothing
    EscapeKey escape;
    const char* otherButton; // a button besides the default one; "" when there is none
    // The answers to the questions that Enter (on the default or the other
    // button) and Escape lead to.
    std::function<void(ScriptedUi&)> onDefault = {};
    // All three scripts may be left empty, as the tests look for one before calling it.
    std::function<void(ScriptedUi&)> onOther = {};
    std::function<void(ScriptedUi&)> onEscape = {};
    // Buttons that Tab does not reach by design.
    std::set<QString> notByTab = {};
    // What the user has done in the window before the keys are pressed.
    std::function<void(QWidget*)> prepare = {};
};

// Fills the script places of a row that has to reach a later field, since rows are initialised by
// position.
void nothing(ScriptedUi&) {}

// Built once, on the first call. The rows must stand in the order in which the registry lists its
// names, with frmWait before frmexport, because one test compares the two lists element by
// element. A new window needs its row at the matching place.
const std::vector<WindowKeys>& windows() {
    static const std::vector<WindowKeys> rows = {
        {"frmAbout", "cmdOK", "cmdOK", "cmdOK", EscapeKey::Cancel, ""},
        {"frmBrowser", "brwWebBrowser", "", "", EscapeKey::Close, "cmdBack"},
        {"frmCalculator", "CmdMode", "CmdCalc", "CmdOK", EscapeKey::Cancel, "CmdAC", nothing, nothing, nothing,
         // The keypad takes the focus by click only: the keys work it from
         // CmdMode.
         {"CmdNum_0", "CmdNum_1", "CmdNum_2", "CmdNum_3", "CmdNum_4", "CmdNum_5", "CmdNum_6", "CmdNum_7",
          "CmdNum_8", "CmdNum_9", "CmdAC", "CmdClear", "CmdCalc", "CmdOK"}},
        {"frmCalendar", "MonthView", "", "cmdCancel", EscapeKey::Cancel, "cmdHelp"},
        {"frmCalibrate", "Cmdcancel", "Cmdcancel", "", EscapeKey::Close, "cmdHelp"},
        {"frmChartTabs", "CmdAverage", "CmdAverage", "Cmdone", EscapeKey::Cancel, "CmdHelp"},
        {"frmCurve", "cmdcal", "cmdcal", "Cmdcancel", EscapeKey::Cancel, "Cmdhelp"},
        {"frmDataView", "color_8", "cmdchart", "cmdone", EscapeKey::Cancel, "cmdHelp"},
        {"frmMain", "", "", "", EscapeKey::Ignore, ""},
        {"frmNotes", "RichTextBox", "", "", EscapeKey::Close, ""},
        {"frmPatient", "cmdok", "cmdok", "cmdcancel", EscapeKey::Cancel, "cmdHelp"},
        {"frmSaliva", "txtsaliva", "cmdok", "cmdcancel", EscapeKey::Cancel, "cmdHelp"},
        {"frmSelect", "CmdCharts", "", "CmdCancel", EscapeKey::Cancel, "CmdTables"},
        {"frmSialoAll", "CmdDone", "CmdDone", "CmdDone", EscapeKey::Cancel, "cmdHelp"},
        {"frmSialoOne", "CmdDone", "CmdDone", "CmdDone", EscapeKey::Cancel, "CmdHelp"},
        {"frmSialoView", "color_11", "cmdChart", "cmdDone", EscapeKey::Cancel, "cmdHelp"},
        {"frmSplash", "", "", "", EscapeKey::Ignore, ""},
        // Print, the default button, is enabled once a table is shown; until
        // then the grid has the first focus.
        {"frmTables", "FlexGrid", "CmdPrint", "CmdDone", EscapeKey::Cancel, "CmdHelp",
         [](ScriptedUi& ui) { ui.answer(Answer::No); }, nothing, nothing, {},
         [](QWidget* w) {
             // Runs after the window is shown, so that Enter finds Print enabled.
             if (auto* actual = w->findChild<QAbstractButton*>(QStringLiteral("CmdActual")))
                 actual->click();
         }},
        {"frmTooth", "Check_1", "cmdok", "cmdcancel", EscapeKey::Cancel, "cmdHelp"},
        {"frmToothView", "cmdOK", "cmdOK", "cmdOK", EscapeKey::Cancel, "cmdHelp"},
        {"frmVolPrint", "CmdActual", "", "CmdCancel", EscapeKey::Cancel, "CmdAverage", nothing,
         [](ScriptedUi& ui) { ui.answer(Answer::No); }},
        {"frmVolume", "Cmdprint", "Cmdprint", "Cmdok", EscapeKey::Cancel, "cmdHelp"},
        {"frmWait", "", "", "", EscapeKey::Ignore, ""},
        {"frmexport", "Cmdexport", "Cmdexport", "CmdCancel", EscapeKey::Cancel, "cmdHelp",
         [](ScriptedUi& ui) { ui.cancelFile(); }, nothing, nothing, {},
         [](QWidget* w) {
             // Enter then leads on to the save dialog, which this row's onDefault script cancels.
             if (auto* actual = w->findChild<QAbstractButton*>(QStringLiteral("ChkActual")))
                 actual->click();
         }},
    };
    return rows;
}

class KeyboardRule : public UiFixture {
protected:
    // The base fixture is set up first because the state and the patient filled in here belong to
    // it.
    void SetUp() override {
        UiFixture::SetUp();
        state.PatientOpen = true;
        state.PatientFileTitle = QStringLiteral("Doe John");
        patient()
            .easyCalibration()
            .name(QStringLiteral("John"), QStringLiteral("Doe"))
            .perioVisits(1)
            .sialoVisits(1)
            .perioDate(1, QStringLiteral("1/11/02"))
            .sialoDate(1, QStringLiteral("1/11/02"));
        // open() hands this tooth to frmTooth.
        state.SelectedTooth = 8;
        state.SelectedSialoSite = 1;
    }

    // The window of row loaded afresh, shown and active.
    QWidget* open(const WindowKeys& row) {
        // Everything is unloaded first, so that no focus, entry or follow-up window of the row
        // before is left. Window pointers from an earlier call must not be used after this.
        WindowRegistry::instance().unloadAll();
        settle();
        QWidget* w = WindowRegistry::instance().load(QString::fromLatin1(row.window));
        // The ASSERT macros cannot be used in a function that returns a value, so a failed load is
        // recorded here and reported to the caller as null.
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        // frmCurve and frmTooth are given their content before they are shown; the other windows
        // are shown as loaded.
        if (auto* curve = qobject_cast<frmCurve*>(w))
            curve->prepare(Paper::Perio);
        if (auto* tooth = qobject_cast<frmTooth*>(w))
            tooth->LoadTooth(state.SelectedTooth, 1);
        EXPECT_TRUE(activate(w));
        settle();
        // Comes after activation, since it clicks buttons in the visible window. The second settle
        // lets the effects of those clicks finish before a test looks at the focus.
        if (row.prepare) {
            row.prepare(w);
            settle();
        }
        return w;
    }
    // An empty name gives null, which lets a row without such a button be compared directly with
    // the null pointer that the window declares.
    static QAbstractButton* button(QWidget* w, const char* name) {
        return *name ? find<QAbstractButton>(w, QString::fromLatin1(name)) : nullptr;
    }
    // Presses key where the focus of w is, or on w itself.
    static void press(QWidget* w, Qt::Key key) {
        // With no focused child the key goes to the window itself, so the window's own handling
        // can be tested too.
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(target, key);
        settle();
    }
    // A control of w that takes the focus and is no button, or null.
    static QWidget* nonButton(QWidget* w) {
        // Takes the first match. The focus policy is tested as a bit because StrongFocus and
        // WheelFocus include TabFocus. Controls with qvxTakesEnter set are passed over, as Enter
        // on them is not expected to reach the default button.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (!qobject_cast<QAbstractButton*>(c) && c->isVisible() && c->isEnabled() &&
                (c->focusPolicy() & Qt::TabFocus) && !c->property("qvxTakesEnter").toBool())
                return c;
        return nullptr;
    }
    static bool isWindowOpen(const char* name) {
        // A window that is not loaded and one that is loaded but hidden both count as closed.
        QWidget* w = WindowRegistry::instance().find(QString::fromLatin1(name));
        return w && w->isVisible();
    }
};

} // namespace

// --- Every window by the one rule --------------------------------------------

TEST_F(KeyboardRule, TheTableHoldsEveryWindowOfTheProgram) {
    // Guards the loops below: a window that is registered without a row fails here instead of
    // going untested.
    QStringList rows;
    for (const WindowKeys& row : windows())
        rows << QString::fromLatin1(row.window);
    QStringList all = WindowRegistry::instance().names();
    // The registry also holds names without this prefix, which have no row.
    all.removeIf([](const QString& n) { return !n.startsWith(QLatin1String("frm")); });
    EXPECT_EQ(rows, all);
}

TEST_F(KeyboardRule, EveryWindowDeclaresItsKeysAndOpensOnItsFirstFocus) {
    for (const WindowKeys& row : windows()) {
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        const WindowKit::DeclaredKeys* keys = WindowKit::declaredKeys(w);
        // Ends the whole test and not just this row, because the next lines read through the
        // pointer.
        ASSERT_NE(keys, nullptr);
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

TEST_F(KeyboardRule, EnterFromAControlThatIsNoButtonWorksTheDefaultButton) {
    for (const WindowKeys& row : windows()) {
        if (!*row.defaultButton)
            continue;
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        // Moves the focus off any button, because a focused button would take Enter itself. A
        // window without a suitable control loses its focus altogether, and the key then goes to
        // the window.
        if (QWidget* box = nonButton(w))
            box->setFocus(Qt::TabFocusReason);
        else if (QWidget* focus = w->focusWidget())
            focus->clearFocus();
        // The spy has to exist before the key is pressed, as it records only signals sent after it
        // was made.
        QSignalSpy worked(button(w, row.defaultButton), &QAbstractButton::clicked);
        if (row.onDefault)
            row.onDefault(*ui);
        press(w, Qt::Key_Return);
        // Exactly one click is wanted: if the focused control and the window both acted on the
        // key, the count would be 2.
        EXPECT_EQ(worked.count(), 1);
        // An answer left over would mean that the expected question never came.
        EXPECT_TRUE(ui->scriptUsed());
        *ui = ScriptedUi();
    }
}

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
        // Held by pointer because some rows, such as frmSelect and frmVolPrint, have another
        // button but no default one to watch.
        std::unique_ptr<QSignalSpy> notDefault;
        if (*row.defaultButton)
            notDefault = std::make_unique<QSignalSpy>(button(w, row.defaultButton), &QAbstractButton::clicked);
        if (row.onOther)
            row.onOther(*ui);
        press(w, Qt::Key_Return);
        EXPECT_EQ(worked.count(), 1);
        if (notDefault) {
            // Enter must not work the default button on top of the focused one.
            EXPECT_EQ(notDefault->count(), 0);
        }
        EXPECT_TRUE(ui->scriptUsed());
        *ui = ScriptedUi();
    }
}

TEST_F(KeyboardRule, EscapeWorksTheCancelButtonAndChangesNoData) {
    for (const WindowKeys& row : windows()) {
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        // Comparing the record in its file form covers all that would be saved, without naming the
        // fields one by one.
        const QByteArray before = WritePatientBytes(state.Patient);
        // Kept for comparison, so the test does not depend on the flag's value at the start.
        const bool changed = state.PatientChanged;
        std::unique_ptr<QSignalSpy> worked;
        if (*row.cancelButton)
            worked = std::make_unique<QSignalSpy>(button(w, row.cancelButton), &QAbstractButton::clicked);
        if (row.onEscape)
            row.onEscape(*ui);
        press(w, Qt::Key_Escape);
        // Escape may have destroyed the window and its button by now. The spy keeps its own list
        // of signals, so its count can still be read, but w is not touched again.
        if (worked) {
            EXPECT_EQ(worked->count(), 1);
        }
        // The window may stay open only where the row says Ignore, as for frmMain, frmSplash and
        // frmWait.
        EXPECT_EQ(isWindowOpen(row.window), row.escape == EscapeKey::Ignore);
        EXPECT_EQ(WritePatientBytes(state.Patient), before);
        EXPECT_EQ(state.PatientChanged, changed);
        EXPECT_TRUE(ui->scriptUsed());
        *ui = ScriptedUi();
    }
}

TEST_F(KeyboardRule, RepeatedTabReachesEveryEnabledButton) {
    for (const WindowKeys& row : windows()) {
        SCOPED_TRACE(row.window);
        QWidget* w = open(row);
        if (!w)
            continue;
        std::set<QString> reached;
        // Tab runs round in a ring and has no natural end, so the number of steps is fixed. A
        // window with more than 80 stops would need a higher figure.
        for (int i = 0; i < 80; ++i) {
            // Noted before each Tab, so the control that has the focus on opening counts as
            // reached.
            if (QWidget* focus = w->focusWidget())
                reached.insert(focus->objectName());
            press(w, Qt::Key_Tab);
        }
        for (auto* b : w->findChildren<QAbstractButton*>()) {
            // Leaves out check boxes and radio buttons; in a radio group the arrow keys, not Tab,
            // move between the choices.
            const bool pushOrTool = qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b);
            // The arrows of a visit step and the tool bar's buttons are
            // worked by their keys, not by Tab.
            const bool arrows = b->parentWidget() && (b->parentWidget()->inherits("SpinArrows") ||
                                                      b->parentWidget()->inherits("QToolBar"));
            // The calendar's own month and year buttons are its parts.
            const bool part = b->objectName().startsWith(QLatin1String("qt_"));
            // Tab skips hidden and disabled buttons, so they cannot be asked for here.
            if (!pushOrTool || arrows || part || !b->isVisible() || !b->isEnabled() || row.notByTab.count(b->objectName()))
                continue;
            EXPECT_TRUE(reached.count(b->objectName())) << "Tab never reaches " << b->objectName().toStdString();
        }
    }
}

// --- The cases that used to go wrong -----------------------------------------

TEST_F(KeyboardRule, EnterOnAFocusedDoneIsDoneNotThePrintChoice) {
    const struct {
        const char* window;
        const char* done;
    } cases[] = {{"frmVolume", "Cmdok"}, {"frmTables", "CmdDone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // open() reads only the window name and prepare, so the other fields of such a short row
        // can stay blank.
        const WindowKeys row{c.window, "", "", "", EscapeKey::Cancel, ""};
        QWidget* w = open(row);
        ASSERT_NE(w, nullptr);
        find<QWidget>(w, QString::fromLatin1(c.done))->setFocus(Qt::TabFocusReason);
        press(w, Qt::Key_Return);
        // Done closes its own window and must bring up neither the print choice nor a message.
        EXPECT_FALSE(isWindowOpen(c.window));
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
    // The focus stays on the choice just clicked, itself a QAbstractButton, and Enter must still
    // go past it to the export, seen by the one save dialog.
    actual->setFocus(Qt::TabFocusReason);
    ui->cancelFile();
    press(w, Qt::Key_Return);
    EXPECT_EQ(ui->saveDialogs.size(), 1u);
}

TEST_F(KeyboardRule, TheConversionTablesOpenOnTheirButtonsAndTheSialoSitesTakeNoFocus) {
    QWidget* perio = open({"frmVolume", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(perio, nullptr);
    // No focus is set here, so the key goes to the control the window opened on. That must be the
    // print button, not a tooth that would open frmToothView.
    press(perio, Qt::Key_Return);
    EXPECT_TRUE(isWindowOpen("frmVolPrint"));
    EXPECT_FALSE(isWindowOpen("frmToothView"));

    QWidget* sialo = open({"frmSialoAll", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(sialo, nullptr);
    for (int s = 1; s <= SialoSiteCount; ++s) {
        auto* box = find<QWidget>(sialo, QStringLiteral("txtooth_%1").arg(s));
        ASSERT_NE(box, nullptr);
        // If a site box could take the focus, the window might open on it and the Enter below
        // would not reach Done.
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << s;
    }
    press(sialo, Qt::Key_Return);
    EXPECT_FALSE(isWindowOpen("frmSialoAll"));
}

TEST_F(KeyboardRule, TabLeavesTheScoreGridAndTheArrowsStillMoveInIt) {
    QWidget* w = open({"frmTables", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(w, nullptr);
    auto* grid = find<QTableView>(w, QStringLiteral("FlexGrid"));
    ASSERT_NE(grid, nullptr);
    click(w, QStringLiteral("CmdActual"));
    settle();
    grid->setFocus(Qt::TabFocusReason);
    // Right needs a second column to move into, otherwise the next check would prove nothing.
    ASSERT_GT(grid->model()->columnCount(), 1);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    press(w, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // A QTableView by default uses Tab to step to the next cell, which would hold the keyboard
    // user inside the grid.
    press(w, Qt::Key_Tab);
    EXPECT_NE(w->focusWidget(), grid);
}

TEST_F(KeyboardRule, EnterInTheQuickConverterPressesCalc) {
    QWidget* w = open({"frmCalculator", "", "", "", EscapeKey::Cancel, ""});
    ASSERT_NE(w, nullptr);
    for (Qt::Key k : {Qt::Key_5, Qt::Key_7})
        press(w, k);
    // The digits must have left the focus on CmdMode, or the Enter below would not test the
    // special case: here a focused button does not take Enter, and CmdCalc is pressed in its
    // place.
    ASSERT_EQ(w->focusWidget()->objectName(), QStringLiteral("CmdMode"));
    QSignalSpy calc(find<QAbstractButton>(w, QStringLiteral("CmdCalc")), &QAbstractButton::clicked);
    QSignalSpy mode(find<QAbstractButton>(w, QStringLiteral("CmdMode")), &QAbstractButton::clicked);
    press(w, Qt::Key_Return);
    EXPECT_EQ(calc.count(), 1);
    EXPECT_EQ(mode.count(), 0);
    // The click must also have produced a result, not just a signal.
    EXPECT_FALSE(text(w, QStringLiteral("ALUul")).isEmpty());
}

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
            // Separators carry no letter and are skipped. For File and Help only the title is
            // checked.
            if (c.everyItem && !a->isSeparator()) {
                EXPECT_TRUE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
            }
        }
    }
}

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
        // Null rather than "" means that nothing has to be selected first.
        if (c.check)
            click(w, QString::fromLatin1(c.check));
        // setText clears the selection, and the box may already have the focus, so it has to lose
        // the focus and get it back before the rule can show.
        box->setText(QStringLiteral("0"));
        // Away and back again, as Tab does.
        WindowKit::declaredKeys(w)->defaultButton->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        settle();
        // With the whole text selected, typing replaces the "0" and leaves "30". Without the
        // selection the old digit would remain, as in "030".
        QTest::keyClicks(box, QStringLiteral("30"));
        EXPECT_EQ(box->text(), QStringLiteral("30"));
    }
}
