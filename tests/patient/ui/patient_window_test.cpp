/*
 * Drives the patient details window and checks what the user would see and what ends up in the
 * shared state. Tests open the window through the main window's handlers, through Navigator or by
 * name, put text into its boxes, and then leave a box, call a handler or click a button. Results
 * are read back from the recorded messages in ui->messages, from the fields of state, and from
 * WindowRegistry, which tells whether a window is still loaded. Since the window takes its values
 * from state.Patient when it opens, tests of an existing patient fill state first and open the
 * window afterwards. Leaving a box tidies or refuses that one entry, while Done checks the window
 * as a whole before it stores anything.
 */
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientFile.h"
#include "patient/qt/frmNotes.h"
#include "patient/qt/frmPatient.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace platform;

namespace {

// Helpers that the tests share for opening windows, finding boxes and entering text. Window
// pointers come out of the registry and are not deleted here.
class PatientWindow : public UiFixture {
protected:
    // Loads the main window, puts its commands in the no-patient setting and shows it, so that a
    // test can later tell whether another window hid it. Call it before newPatient() when the test
    // needs the New command itself to run.
    frmMain* loadMain() {
        auto* main = WindowRegistry::instance().load<frmMain>();
        main->ApplyEnabling(frmMain::Enabling::NoPatient);
        main->show();
        return main;
    }
    // The main window's New command.
    frmPatient* newPatient() {
        // With a main window loaded, its own handler opens the patient window; otherwise Navigator
        // opens it with no caller, so a test can do without the main window. Both ways end in the
        // same registry lookup, which gives null if no patient window was loaded.
        if (auto* main = WindowRegistry::instance().find<frmMain>())
            main->mnuNew_Click();
        else
            Navigator::open<frmPatient>(nullptr);
        return WindowRegistry::instance().find<frmPatient>();
    }
    // Finds a box by its object name. EXPECT is used because the ASSERT macros work only in
    // functions returning void; a wrong name therefore records a failure naming the box and still
    // returns null to the caller.
    static QLineEdit* box(QWidget* w, const char* name) {
        auto* b = w->findChild<QLineEdit*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Calls flush() before the lookup, so the answer describes the registry after that call and
    // not in the middle of a close started by a click.
    static bool gone(const char* name) {
        flush();
        return WindowRegistry::instance().find(QLatin1String(name)) == nullptr;
    }
    // Replaces the text of box as typing does, through the input method that
    // brings characters no key gives directly (and emoji whole).
    static void type(QLineEdit* b, const QString& text) {
        // A committed string replaces the selection; without selectAll() it would be inserted at
        // the cursor, next to the old text.
        b->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        // sendEvent() delivers at once, so the event may live on the stack and the box already
        // holds the text when type() returns.
        QApplication::sendEvent(b, &commit);
    }
};

TEST_F(PatientWindow, LeavingABoxTidiesItAndARefusedEntryKeepsTheFocus) {
    frmPatient* w = newPatient();
    ASSERT_NE(w, nullptr);
    // Focus events and QApplication::focusWidget() depend on an active window, so nothing below
    // would mean much without this wait succeeding.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    // Moving on with Tab runs the rule of the box being left.
    box(w, "txtfirst")->setFocus(Qt::TabFocusReason);
    // setText() moves no focus, so the rule for this box runs at the next setFocus(). Just the
    // first letter is raised: "mary-ann" becomes "Mary-ann", with the letter after the hyphen left
    // small.
    box(w, "txtfirst")->setText(QStringLiteral("mary-ann"));
    box(w, "txtstate")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box(w, "txtfirst")->text(), QStringLiteral("Mary-ann"));
    box(w, "txtstate")->setText(QStringLiteral("ny"));
    box(w, "txtzip")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box(w, "txtstate")->text(), QStringLiteral("NY"));

    // The outer blanks are cut even though the entry is refused: the box ends up with "1178-7187".
    // The focus, which was on its way to txthome, has to be back in txtzip.
    box(w, "txtzip")->setText(QStringLiteral(" 1178-7187 "));
    box(w, "txthome")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
              QStringLiteral("Too Few Numbers After Zip Separator\rUse Zip or Zip+4 Format!"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Zip Code Error!"));
    EXPECT_EQ(ui->messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(QApplication::focusWidget(), box(w, "txtzip"));
    EXPECT_EQ(box(w, "txtzip")->text(), QStringLiteral("1178-7187"));

    // A window switch is not leaving the box.
    box(w, "txtzip")->setText(QStringLiteral("12"));
    // The event is made by hand and sent straight to the box, so the focus does not really move.
    // The count staying at 1, the refusal above, shows that the reason carried by the event is
    // taken into account.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box(w, "txtzip"), &away);
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(PatientWindow, BoxesAndButtonsAsLaidOut) {
    frmPatient* w = newPatient();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Patient Information"));
    EXPECT_EQ(box(w, "txtzip")->maxLength(), 10);
    EXPECT_EQ(box(w, "txtzip")->toolTip(), QStringLiteral("Use Zip or Zip+4 Format"));
    for (const char* phone : {"txthome", "txtbus"}) {
        EXPECT_EQ(box(w, phone)->maxLength(), 14);
        EXPECT_EQ(box(w, phone)->toolTip(), QStringLiteral("Use (123) 456-7890 Format"));
    }
    // findChildren() searches all levels, so a box added anywhere in the window fails here. The
    // list of names in the next test has the same 11 entries and has to grow along with it.
    EXPECT_EQ(w->findChildren<QLineEdit*>().size(), 11);
    const struct {
        const char* name;
        const char* caption;
        const char* tooltip;
    } buttons[] = {{"cmdok", "Done", "Save and Return to Menu"},
                   {"cmdcancel", "Cancel", "Return Without Saving"},
                   {"cmdNotes", "Notes", "Click for Patient Notes"},
                   {"cmdHelp", "Help", "Show Patient Info Help"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = w->findChild<QToolButton*>(QLatin1String(b.name));
        EXPECT_NE(button, nullptr);
        // Goes on to the next button instead of ending the test, so one missing button does not
        // hide the results for the others.
        if (!button)
            continue;
        EXPECT_EQ(button->text(), QLatin1String(b.caption));
        EXPECT_EQ(button->toolTip(), QLatin1String(b.tooltip));
    }
}

TEST_F(PatientWindow, LabelsNameTheirBoxesInTheFormsFonts) {
    frmPatient* w = newPatient();
    // The form's font is bold; its labels take it, its boxes and buttons are
    // regular, all in the face the window's design names.
    const auto expectFace = [](const QWidget* c, bool bold) {
        // Family, size and weight are checked separately, so a failure shows which of them is off.
        EXPECT_EQ(c->font().family(), QStringLiteral("MS Sans Serif"));
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 8.25);
        EXPECT_EQ(c->font().bold(), bold);
    };
    expectFace(w, true);
    for (const char* name : {"txtnum", "txtfirst", "txtlast", "txtaddr", "txt2addr", "txtown", "txtstate",
                             "txtzip", "txthome", "txtbus", "txtdoc"}) {
        SCOPED_TRACE(name);
        QLineEdit* b = box(w, name);
        // The label's name is the box's name with its first three characters swapped for "lbl":
        // "txtzip" gives "lblzip" and "txtown" gives "lblown". A new pair has to follow this rule
        // to be found.
        auto* label = w->findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(name).mid(3));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), b);
        EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // Right-aligned in front of its box, on the same row.
        EXPECT_LT(label->geometry().right(), b->geometry().left());
        // geometry() is relative to the parent widget, so these comparisons hold for a label and a
        // box placed in the same parent.
        EXPECT_EQ(label->geometry().top(), b->geometry().top());
        expectFace(label, true);
        expectFace(b, false);
    }
    for (QToolButton* button : w->findChildren<QToolButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        expectFace(button, false);
    }
}

TEST_F(PatientWindow, PhoneTestTrimsFormatsAndReportsForBothBoxes) {
    frmPatient* w = newPatient();
    // Both arguments are changed in place. The blanks go and the ten digits are grouped 631, 555,
    // 1234; error starts as true, so the call has to clear it and cannot pass by leaving it alone.
    QString phone = QStringLiteral("  6315551234 ");
    bool error = true;
    w->phone_test(phone, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(phone, QStringLiteral("(631) 555-1234"));
    EXPECT_TRUE(ui->messages.empty());

    for (const char* name : {"txthome", "txtbus"}) {
        // The leave handlers are called directly, without moving the focus. The entry is refused,
        // yet its blanks are still cut and the digits stay as typed.
        box(w, name)->setText(QStringLiteral(" 0551234 "));
        if (QLatin1String(name) == QLatin1String("txthome"))
            w->txthome_LostFocus();
        else
            w->txtbus_LostFocus();
        EXPECT_EQ(box(w, name)->text(), QStringLiteral("0551234")) << name;
        // Asks the window for its own focus child, which is known even when the window is not
        // active; this test does not wait for activation.
        EXPECT_EQ(w->focusWidget(), box(w, name)) << name;
    }
    ASSERT_EQ(ui->messages.size(), 2u);
    for (const Message& m : ui->messages) {
        EXPECT_EQ(m.text, QStringLiteral("Invalid Entry for Home Phone\rUse Format (123) 456-7890"));
        EXPECT_EQ(m.title, QStringLiteral("Entry Error!"));
    }
}

TEST_F(PatientWindow, DoneWithoutNamesShowsOneMessageAndFocusesTheLastName) {
    loadMain();
    frmPatient* w = newPatient();
    // Both names are empty, but one message covers them, and the focus goes to the last name ahead
    // of the first.
    click(w, "cmdok");
    ASSERT_EQ(ui->messages.size(), 1u);
    const Message& m = ui->messages[0];
    EXPECT_EQ(m.text,
              QStringLiteral("Missing Information - Required Entry\rFirst and Last Name Must Be Entered!"));
    EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional Patient Info"));
    EXPECT_EQ(m.icon, Icon::Information);
    EXPECT_EQ(w->focusWidget(), box(w, "txtlast"));
    // A refused Done leaves everything as it was: no patient is opened and the window stays loaded
    // for the correction.
    EXPECT_FALSE(state.PatientOpen);
    EXPECT_FALSE(gone("frmPatient"));

    // Only the first name missing: the focus goes there.
    box(w, "txtlast")->setText(QStringLiteral("Smith"));
    // Notes goes through the same check of the names as Done: a second message appears and the
    // notes window is not opened.
    click(w, "cmdNotes");
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(w->focusWidget(), box(w, "txtfirst"));
    EXPECT_EQ(WindowRegistry::instance().find<frmNotes>(), nullptr);
}

TEST_F(PatientWindow, DoneForANewPatientOpensIt) {
    frmMain* main = loadMain();
    frmPatient* w = newPatient();
    // The main window is hidden while the patient window is up, and the end of this test expects
    // it back after Done.
    EXPECT_FALSE(main->isVisible());
    box(w, "txtfirst")->setText(QStringLiteral("John"));
    box(w, "txtlast")->setText(QStringLiteral("Smith"));
    box(w, "txtaddr")->setText(QStringLiteral("12 Old Mill Rd"));
    box(w, "txtzip")->setText(QStringLiteral("1178-7187")); // refused earlier: Done takes it as it is
    click(w, "cmdok");

    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(state.PatientOpen);
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_FALSE(state.PatientSaved);
    // For a new patient the title is built from the last name followed by the first, and the main
    // window's caption takes it over.
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Smith John"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Smith John"));
    // With a patient open but not yet saved, Print is enabled while Export and tbNew are not.
    EXPECT_FALSE(main->findChild<QAction*>(QStringLiteral("mnuExport"))->isEnabled());
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuPrint"))->isEnabled());
    EXPECT_FALSE(main->findChild<QAction*>(QStringLiteral("tbNew"))->isEnabled());
    EXPECT_EQ(state.Patient.FirstName, QStringLiteral("John"));
    EXPECT_EQ(state.Patient.Address1, QStringLiteral("12 Old Mill Rd"));
    EXPECT_EQ(state.Patient.Zip, QStringLiteral("1178-7187"));
    EXPECT_TRUE(gone("frmPatient"));
    EXPECT_TRUE(main->isVisible());
}

TEST_F(PatientWindow, EditingAnOpenPatientMarksItChangedOnlyWhenAFieldDiffers) {
    // An edit left unmarked would be lost by Close or Exit without a question.
    struct Case {
        // The flag before Done, the town typed, the town expected in state, and the flag expected
        // after Done.
        bool changedBefore;
        const char* town;
        const char* stored;
        bool changedAfter;
    };
    // The stored town is "Islip". Typing "hauppauge" differs and sets the flag; typing "islip" is
    // capitalised to the stored value, so a clean patient stays clean. The last row changes
    // nothing but starts with the flag set, which Done must not clear, as the earlier change is
    // still unsaved.
    for (const Case c : {Case{false, "hauppauge", "Hauppauge", true}, Case{true, "hauppauge", "Hauppauge", true},
                         Case{false, "islip", "Islip", false}, Case{true, "Islip", "Islip", true}}) {
        SCOPED_TRACE(std::string(c.town) + (c.changedBefore ? " changed before" : " unchanged before"));
        state.PatientOpen = true;
        state.PatientChanged = c.changedBefore;
        // Deliberately unlike "Smith John", the form built for a new patient, so the check after
        // Done shows that an open patient's title is not rebuilt from the names.
        state.PatientFileTitle = QStringLiteral("smith-file");
        state.Patient.FirstName = QStringLiteral("John");
        state.Patient.LastName = QStringLiteral("Smith");
        state.Patient.Town = QStringLiteral("Islip");
        frmMain* main = loadMain();
        // Called as a function and not through the menu action, so the no-patient enabling set by
        // loadMain() does not stand in the way.
        main->mnuInfo_Click();
        auto* w = WindowRegistry::instance().find<frmPatient>();
        EXPECT_NE(w, nullptr);
        if (!w)
            continue;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Patient Information - smith-file"));
        EXPECT_FALSE(box(w, "txtfirst")->isEnabled());
        EXPECT_EQ(box(w, "txtlast")->text(), QStringLiteral("Smith"));
        box(w, "txtown")->setText(QLatin1String(c.town));
        // setText() does not leave the box, so its leave handler is called by hand to capitalise
        // the town before Done compares it.
        w->txtown_LostFocus();
        click(w, "cmdok");
        EXPECT_EQ(state.Patient.Town, QLatin1String(c.stored));
        EXPECT_EQ(state.PatientChanged, c.changedAfter);
        EXPECT_EQ(state.PatientFileTitle, QStringLiteral("smith-file"));
        EXPECT_TRUE(gone("frmPatient"));
        // Ends the round without windows, so the next row opens its own from the state it sets.
        UnloadAllWindows();
    }
}

TEST_F(PatientWindow, CancelAfterNewLeavesNoPatient) {
    frmMain* main = loadMain();
    frmPatient* w = newPatient();
    box(w, "txtfirst")->setText(QStringLiteral("John"));
    box(w, "txtlast")->setText(QStringLiteral("Smith"));
    // The typed names are dropped: the record stays empty, no patient is open, and the main window
    // returns with its plain caption.
    click(w, "cmdcancel");
    EXPECT_FALSE(state.PatientOpen);
    EXPECT_FALSE(state.PatientChanged);
    EXPECT_TRUE(state.Patient.FirstName.isEmpty());
    EXPECT_TRUE(gone("frmPatient"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional"));
}

TEST_F(PatientWindow, NotesOpenFromHereAndComeBackHere) {
    frmMain* main = loadMain();
    frmPatient* w = newPatient();
    box(w, "txtfirst")->setText(QStringLiteral("John"));
    box(w, "txtlast")->setText(QStringLiteral("Smith"));
    click(w, "cmdNotes");
    auto* notes = WindowRegistry::instance().find<frmNotes>();
    ASSERT_NE(notes, nullptr);
    // The marker records that the notes were opened from the patient window. Closing the notes
    // clears it and leads back to the patient window, which is why the main window stays hidden on
    // both sides of the close.
    EXPECT_EQ(state.CallerMarker, QStringLiteral("PATIENT"));
    EXPECT_FALSE(main->isVisible());
    notes->close();
    EXPECT_TRUE(state.CallerMarker.isEmpty());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(gone("frmPatient"));
}

TEST_F(PatientWindow, HelpOpensItsPageFromASubWindow) {
    frmPatient* w = newPatient();
    click(w, "cmdHelp");
    EXPECT_EQ(state.HelpPage, QStringLiteral("027.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
}

TEST_F(PatientWindow, LongerStoredValuesAreShownWhole) {
    state.PatientOpen = true;
    // 12 characters against the box's usual limit of 10, and the phone below has 18 against 14.
    // QLineEdit cuts text beyond maxLength, so a limit left in place would shorten the stored
    // value on display and Done could then store the short form.
    state.Patient.Zip = QStringLiteral("12345-678901");
    state.Patient.HomePhone = QStringLiteral("(555) 123-4567 x12");
    auto* w = WindowsByName::load(QStringLiteral("frmPatient"));
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtzip"))->text(), QStringLiteral("12345-678901"));
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txthome"))->text(), QStringLiteral("(555) 123-4567 x12"));
    // The business phone is empty here, so its limit stays at 14: room is made for a box whose
    // stored value needs it, not for its neighbour.
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtbus"))->maxLength(), 14);
}

TEST_F(PatientWindow, CloseOfThePatientEmptiesTheBoxes) {
    state.PatientOpen = true;
    state.Patient.FirstName = QStringLiteral("John");
    state.Patient.LastName = QStringLiteral("Smith");
    state.Patient.Zip = QStringLiteral("11787");
    frmMain* main = loadMain();
    main->mnuInfo_Click();
    auto* w = WindowRegistry::instance().find<frmPatient>();
    ASSERT_NE(w, nullptr);
    // The answer is set up beforehand because a question raised inside mnuClose_Click() has to
    // find it there.
    ui->answer(Answer::Yes);
    main->mnuClose_Click();
    // w was fetched before Close and is read after it, so the check relies on Close emptying the
    // patient window while leaving it loaded.
    for (QLineEdit* b : w->findChildren<QLineEdit*>())
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
}

TEST_F(PatientWindow, EveryBoxRefusesCharactersThePatientFileCannotKeep) {
    // Builds the message for a single refused character; rows with several characters or a double
    // quote spell out their own wording.
    const auto named = [](const char* character) {
        return QStringLiteral("The character ") + QString::fromUtf8(character) +
               QStringLiteral(" cannot be kept in a patient file.\r\nPlease type it differently.");
    };
    // Covers each of the 11 boxes at least once. Characters are named in the order they appear,
    // separated by blanks: "12 Łąkowa" gives "Ł ą". The "ó" in "Łódź" and "Wójcik" is accepted and
    // so not named. A double quote gets advice of its own, and the emoji, two UTF-16 units in a
    // QString, has to be named as one character.
    const struct {
        const char* box;
        const char* typed;
        QString message;
    } rows[] = {
        {"txtnum", "A-12≥", named("≥")},
        {"txtfirst", "Łukasz", named("Ł")},
        {"txtlast", "Wójcik ≥", named("≥")},
        {"txtaddr", "12 Łąkowa",
         QStringLiteral("The characters Ł ą cannot be kept in a patient file.\r\n"
                        "Please type them differently.")},
        {"txt2addr", "Apt ≥ 3", named("≥")},
        {"txtown", "Łódź",
         QStringLiteral("The characters Ł ź cannot be kept in a patient file.\r\n"
                        "Please type them differently.")},
        {"txtstate", "NY≥", named("≥")},
        {"txtzip", "11787≥", named("≥")},
        {"txthome", "555-1234 Ł", named("Ł")},
        {"txtbus", "555-1234 ≥", named("≥")},
        {"txtdoc", "Dr. Łukasz Wójcik", named("Ł")},
        {"txtaddr", "12 \"Old\" Mill Rd",
         QStringLiteral("The character \" cannot be kept in a patient file.\r\nPlease use an apostrophe (') "
                        "instead.")},
        {"txtdoc", "Dr. Smile 😀", named("😀")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.typed);
        // A new patient typed so far, every box enabled and holding a value.
        state.PatientOpen = false;
        state.Patient.PatientNumber = QStringLiteral("A-12");
        state.Patient.FirstName = QStringLiteral("Lukas");
        state.Patient.LastName = QStringLiteral("Wojcik");
        state.Patient.Address1 = QStringLiteral("12 Lakowa");
        state.Patient.Address2 = QStringLiteral("Apt 3");
        state.Patient.Town = QStringLiteral("Lodz");
        state.Patient.State = QStringLiteral("NY");
        state.Patient.Zip = QStringLiteral("11787");
        state.Patient.HomePhone = QStringLiteral("(631) 555-1234");
        state.Patient.BusPhone = QStringLiteral("555-1234");
        state.Patient.DoctorName = QStringLiteral("Dr. Lukas Wojcik");
        // The record in file form, taken before any typing. Comparing these bytes later covers all
        // that is written to the file, not just the field under test.
        const QByteArray before = WritePatientBytes(state.Patient);
        // Message counts below are per row, so those of the previous row have to go first.
        ui->messages.clear();
        Navigator::open<frmPatient>(nullptr);
        auto* w = WindowRegistry::instance().find<frmPatient>();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(activate(w));
        QLineEdit* typed = box(w, row.box);
        // Any other box will do as the place to go; its own value is valid and adds no message.
        // row.box is a plain char pointer, so one side is made a std::string to compare the text
        // and not the addresses.
        QLineEdit* other = box(w, row.box == std::string("txtnum") ? "txtfirst" : "txtnum");
        const QString original = typed->text();
        const QString text = QString::fromUtf8(row.typed);

        // Leaving the box refuses it: the message, the focus back, the text kept.
        typed->setFocus(Qt::TabFocusReason);
        type(typed, text);
        // The box itself takes the characters whole. The refusal comes on leaving, so a text cut
        // or filtered here would make the later checks pointless.
        ASSERT_EQ(typed->text(), text);
        other->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, row.message);
        EXPECT_EQ(ui->messages[0].title, QStringLiteral("Entry Error!"));
        EXPECT_EQ(ui->messages[0].icon, Icon::Exclamation);
        EXPECT_EQ(ui->messages[0].buttons, Buttons::Ok);
        EXPECT_EQ(QApplication::focusWidget(), typed);
        EXPECT_EQ(typed->text(), text);

        // Done, reached without leaving the box (as Enter does), stores
        // nothing either.
        click(w, "cmdok");
        // One message from leaving the box and one from Done, with the same wording. Done repeats
        // the check itself, since it can be reached with the focus still in the box.
        ASSERT_EQ(ui->messages.size(), 2u);
        EXPECT_EQ(ui->messages[1].text, row.message);
        EXPECT_EQ(QApplication::focusWidget(), typed);
        EXPECT_EQ(typed->text(), text);
        EXPECT_FALSE(gone("frmPatient"));
        EXPECT_FALSE(state.PatientOpen);
        EXPECT_EQ(WritePatientBytes(state.Patient), before);

        // Typed again without them, the box is taken.
        type(typed, original);
        // The count stays at 2, so this Done raises nothing new and the patient is opened.
        click(w, "cmdok");
        EXPECT_EQ(ui->messages.size(), 2u);
        EXPECT_TRUE(state.PatientOpen);
        EXPECT_TRUE(gone("frmPatient"));
        // Done has opened a patient and closed its window; clearing the rest here, and resetting
        // PatientOpen at the top of the loop, gives the next row a new patient again.
        UnloadAllWindows();
        settle();
    }
}

TEST_F(PatientWindow, DoneNamesTheFirstBoxHoldingSuchCharactersAndFocusesIt) {
    state.PatientOpen = true;
    // Both names are present, so the message about missing names cannot be among those counted
    // below.
    state.Patient.FirstName = QStringLiteral("John");
    state.Patient.LastName = QStringLiteral("Smith");
    state.Patient.DoctorName = QStringLiteral("Dr. Lee");
    const QByteArray before = WritePatientBytes(state.Patient);
    frmMain* main = loadMain();
    main->mnuInfo_Click();
    auto* w = WindowRegistry::instance().find<frmPatient>();
    ASSERT_NE(w, nullptr);
    // Put there without the focus (pasted, say): only Done sees them.
    box(w, "txtdoc")->setText(QStringLiteral("Dr. \u0141ukasz"));
    // Filled after the doctor's box but reported before it: Done goes by its own order of boxes,
    // not by the order of entry. The double quote occurs twice in the text and is named once.
    box(w, "txtaddr")->setText(QStringLiteral("1 \"A\" St \u2265"));
    click(w, "cmdok");
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text,
              QStringLiteral("The characters \" \u2265 cannot be kept in a patient file.\r\n"
                             "Please type them differently, with an apostrophe (') for the double quote."));
    EXPECT_EQ(w->focusWidget(), box(w, "txtaddr"));
    // A refusal stores nothing at all, so neither the flag nor the bytes of the record may change.
    EXPECT_FALSE(state.PatientChanged);
    EXPECT_EQ(WritePatientBytes(state.Patient), before);

    // With the address corrected, the next Done gets as far as the doctor's box and names what it
    // finds there.
    box(w, "txtaddr")->setText(QStringLiteral("1 'A' St"));
    click(w, "cmdok");
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].text,
              QStringLiteral("The character \u0141 cannot be kept in a patient file.\r\n"
                             "Please type it differently."));
    EXPECT_EQ(w->focusWidget(), box(w, "txtdoc"));
    // The corrected address is not stored either: one refused box holds back the whole window, not
    // just its own field.
    EXPECT_EQ(WritePatientBytes(state.Patient), before);
    EXPECT_FALSE(gone("frmPatient"));
}

} // namespace
