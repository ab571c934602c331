/*
 * Exercises the notes editor: its menus and layout, text commands, printing, clipboard, and above
 * all the ways of saving and leaving. The window takes its text from state.Patient.PatientNotes
 * when it opens and writes plain text back on a successful save, so a test sets the notes first
 * and opens the window afterwards. Line breaks are "\r\n" in the record and "\n" in the editor.
 * Dialog answers are queued on ui before the command that asks, and the messages are checked in
 * order. A save can be refused or declined, and then record, change flag and editor text must stay
 * as they were.
 */
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientFile.h"
#include "patient/qt/frmNotes.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>

using namespace platform;

namespace {

class NotesWindow : public UiFixture {
protected:
    // Opens the window the way the program does and then fetches it from the registry. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value, so a null pointer can
    // reach the caller.
    frmNotes* openNotes() {
        Navigator::open<frmNotes>(nullptr);
        auto* w = WindowRegistry::instance().find<frmNotes>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Selects the characters from "from" up to but not including "to". Equal positions leave no
    // selection, which the print test uses to ask for the whole text.
    static void select(frmNotes* w, int from, int to) {
        QTextCursor c = w->editor()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        w->editor()->setTextCursor(c);
    }
    static QString selected(frmNotes* w) { return w->editor()->textCursor().selectedText(); }
    // A cursor reports the format of the character before it, so it is placed one further on: for
    // position 0 it stands at 1 and reads the first character.
    static QTextCharFormat formatAt(frmNotes* w, int position) {
        QTextCursor c(w->editor()->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Pending events are run first, because a window that has been told to close may not have left
    // the registry yet. The call therefore changes the program's state and is more than a query.
    static bool gone() {
        flush();
        return WindowRegistry::instance().find<frmNotes>() == nullptr;
    }
};

TEST_F(NotesWindow, MenusToolbarAndStatusPanels) {
    state.PatientFileTitle = QStringLiteral("Smith John");
    frmNotes* w = openNotes();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvatex Professional Patient NotePad"));
    // Each menu is flattened into one string, title first and "-" for a separator, so one
    // comparison covers captions, order and grouping.
    QStringList menus;
    for (QAction* top : w->menuBar()->actions()) {
        QStringList items{top->text()};
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        menus << items.join(QLatin1Char('|'));
    }
    EXPECT_EQ(
        menus,
        (QStringList{
            QStringLiteral("&File|&Save|&Print|-|E&xit"), QStringLiteral("&Edit|&Cut|Co&py|&Paste|-|&Find"),
            QStringLiteral("&Text|&All Caps|&Lower Caps|Init Caps|-|&Font...|&Bold|&Italic|&Underline"),
            QStringLiteral("&Help")}));
    const char* keys[][2] = {{"save", "Save"},        {"print", "Print"}, {"cut", "Cut"},
                             {"copy", "Copy"},        {"paste", "Paste"}, {"find", "Find"},
                             {"caps", "Caps Toggle"}, {"bold", "Bold"},   {"italic", "Italic"},
                             {"under", "Underline"},  {"help", "Help"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k[0]);
        QAction* a = w->findChild<QAction*>(QStringLiteral("tb") + QLatin1String(k[0]));
        // EXPECT with a guard instead of ASSERT, so that one missing button does not hide the
        // results for the remaining ones.
        EXPECT_NE(a, nullptr);
        if (a) {
            EXPECT_EQ(a->toolTip(), QLatin1String(k[1]));
        }
    }
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Panel1"))->text(), QStringLiteral("Smith John"));
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("Panel2"))->text().isEmpty());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("Panel3"))->text().isEmpty());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Panel4"))->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Panel5"))->text(), QStringLiteral("NUM"));
}

TEST_F(NotesWindow, TheNotesBoxStands240TwipsInFromTheSidesAnd60FromTheBars) {
    frmNotes* w = openNotes();
    w->show();
    // The layout has to be carried out before positions are read.
    QApplication::processEvents();
    const QRect box(w->editor()->mapTo(w, QPoint(0, 0)), w->editor()->size());
    const auto* toolbar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    // Within a pixel of rounding the twips.
    EXPECT_NEAR(box.left(), WindowKit::tw(240), 1);
    // QRect::right() is the last pixel inside the box, hence the extra 1. In a window 100 wide, a
    // box at 10 with width 80 has right() 89, which leaves 100 - 89 - 1 = 10. The same holds for
    // bottom() below.
    EXPECT_NEAR(w->width() - box.right() - 1, WindowKit::tw(240), 1);
    EXPECT_NEAR(box.top() - toolbar->geometry().bottom() - 1, WindowKit::tw(60), 1);
    EXPECT_NEAR(w->statusBar()->geometry().top() - box.bottom() - 1, WindowKit::tw(60), 1);
}

TEST_F(NotesWindow, FormattedNotesComeBackAsTheSamePlainText) {
    state.CallerMarker = QStringLiteral("MAIN");
    frmNotes* w = openNotes();
    // Bold, colour, a line break and double quotes in one text: the first two must be lost, the
    // break kept and the quotes replaced.
    w->editor()->insertHtml(QStringLiteral("<b>Bleeding</b> on <span style=\"color:#ff0000\">probing</span>"
                                           "<br>Recall in \"3\" months"));
    ui->answer(Answer::Yes); // the double quotes become apostrophes
    w->mnuSave_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("Bleeding on probing\r\nRecall in '3' months"));
    w->close();
    // The first window must really be gone, or the next open would not show what was stored.
    ASSERT_TRUE(gone());

    w = openNotes();
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("Bleeding on probing\nRecall in '3' months"));
    EXPECT_LE(formatAt(w, 0).fontWeight(), QFont::Normal);
    // Position 12 is the "p" of "probing", which was red before the save; position 0 is the "B"
    // that was bold.
    EXPECT_FALSE(formatAt(w, 12).foreground().color() == QColor(Qt::red));
}

TEST_F(NotesWindow, SaveWithoutEditsMarksThePatientChanged) {
    state.Patient.PatientNotes = QStringLiteral("first\r\nsecond");
    frmNotes* w = openNotes();
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("first\nsecond"));
    // Saving counts as a change even when the text is the same, and it does not close the window.
    w->findChild<QAction*>(QStringLiteral("tbsave"))->trigger();
    EXPECT_TRUE(state.PatientChanged);
    // The text has gone from "\r\n" to "\n" and back without doubling or losing a break.
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("first\r\nsecond"));
    EXPECT_FALSE(gone());
}

TEST_F(NotesWindow, ExitAsksAndCancelKeepsTheEdits) {
    state.CallerMarker = QStringLiteral("MAIN");
    auto* main = WindowRegistry::instance().load<frmMain>();
    main->show();
    frmNotes* w = openNotes();
    // Opening the notes hides the main window. Leaving them brings it back and clears the caller
    // marker, as checked at the end.
    EXPECT_FALSE(main->isVisible());
    w->editor()->setPlainText(QStringLiteral("draft"));
    // Cancel must neither store nor close.
    ui->answer(Answer::Cancel);
    w->mnuExit_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    const Message& m = ui->messages[0];
    // This text breaks its line with a lone "\r", unlike the "\r\n" in other messages.
    EXPECT_EQ(m.text, QStringLiteral("Do You Want to Save Patient Notes?\rAny Changes Will Be Lost!"));
    EXPECT_EQ(m.title, QStringLiteral("Save Notes"));
    EXPECT_EQ(m.icon, Icon::Information);
    EXPECT_EQ(m.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(m.defaultAnswer, Answer::Yes);
    EXPECT_FALSE(gone());
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("draft"));

    ui->answer(Answer::Yes);
    w->mnuExit_Click();
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("draft"));
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_TRUE(gone());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(state.CallerMarker.isEmpty());
}

TEST_F(NotesWindow, NotesThatWouldMakeTheFileTooLargeAreRefusedAndKeptInTheEditor) {
    // A record that already fills the patient file nearly to its limit, so
    // that a few kilobytes of notes tip it over.
    state.Patient.Address2 = QString(qsizetype(MaxPatientFileBytes - 40000), QLatin1Char('a'));
    state.Patient.PatientNotes = QStringLiteral("kept");
    frmNotes* w = openNotes();
    // Address2 leaves 40000 bytes below the limit, and these 10000 characters must overrun it
    // while the word "short" further down still fits. Both numbers depend on how much room the
    // rest of the file takes, so a change to the file format may need new ones.
    const QString tooLong(10000, QLatin1Char('x'));
    w->editor()->setPlainText(tooLong);
    w->mnuSave_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    const Message& m = ui->messages[0];
    EXPECT_EQ(m.text, QStringLiteral("The notes are too long to be kept in the patient file, which may hold at most "
                                     "16 MB.\rPlease shorten them and save again. Nothing has been changed."));
    EXPECT_EQ(m.title, QStringLiteral("Save Notes"));
    EXPECT_EQ(m.icon, Icon::Exclamation);
    EXPECT_EQ(m.buttons, Buttons::Ok);
    // The size is judged before the record is touched, so the old notes survive and the patient
    // does not count as changed.
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("kept"));
    EXPECT_FALSE(state.PatientChanged);
    EXPECT_EQ(w->editor()->toPlainText(), tooLong);

    // Exit answered Yes keeps the window and its text when the save fails.
    ui->answer(Answer::Yes);
    w->mnuExit_Click();
    EXPECT_FALSE(gone());
    EXPECT_EQ(w->editor()->toPlainText(), tooLong);
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("kept"));

    // Shorter notes fit and are taken.
    w->editor()->setPlainText(QStringLiteral("short"));
    w->mnuSave_Click();
    // Three in all: the first refusal, exit's question and the refusal that followed its Yes. The
    // save that fits adds none.
    EXPECT_EQ(ui->messages.size(), 3u);
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("short"));
    EXPECT_TRUE(state.PatientChanged);
}

TEST_F(NotesWindow, TitleBarCloseAsksOnlyWhenTheTextDiffersFromTheNotes) {
    state.Patient.PatientNotes = QStringLiteral("kept");
    frmNotes* w = openNotes();
    // Unchanged (formatting alone is not kept): closes without a question.
    w->editor()->selectAll();
    // Bold alters the document but not its plain text, and the plain text is what the close
    // question depends on.
    w->mnuBold_Click();
    // True means the window may close. Calling the check directly does not close it, so the same
    // window can be asked again and again.
    EXPECT_TRUE(w->Form_QueryUnload(frmNotes::UnloadMode::ControlMenu));
    EXPECT_TRUE(ui->messages.empty());

    w->editor()->setPlainText(QStringLiteral("kept and more"));
    // Cancel forbids the close, No allows it and leaves the old notes, Yes stores the text and
    // allows it.
    ui->answer(Answer::Cancel).answer(Answer::No).answer(Answer::Yes);
    EXPECT_FALSE(w->Form_QueryUnload(frmNotes::UnloadMode::ControlMenu));
    EXPECT_TRUE(w->Form_QueryUnload(frmNotes::UnloadMode::ControlMenu));
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("kept"));
    EXPECT_TRUE(w->Form_QueryUnload(frmNotes::UnloadMode::ControlMenu));
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("kept and more"));
    ASSERT_EQ(ui->messages.size(), 3u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Save Notes"));

    // Saved now: no question; and the program closing it (the program
    // ending, once its questions were asked) never asks.
    EXPECT_TRUE(w->Form_QueryUnload(frmNotes::UnloadMode::ControlMenu));
    w->editor()->setPlainText(QStringLiteral("unsaved"));
    // An unload by the program drops the unsaved text without asking, so the message count stays
    // at three.
    WindowRegistry::instance().unloadAfter(nullptr);
    EXPECT_TRUE(gone());
    EXPECT_EQ(ui->messages.size(), 3u);
}

TEST_F(NotesWindow, FindSelectsAWholeWordUpToTheNextSpace) {
    state.Patient.PatientNotes = QStringLiteral("Gingival bleeding, tooth-3 pocket\r\nTOOTH-4 fine");
    frmNotes* w = openNotes();
    ui->input(QStringLiteral("TOOTH"));
    w->mnuFind_Click();
    // Case is ignored and the hyphen ends the word, so "TOOTH" matches in "tooth-3". The selection
    // then runs on to the next space and takes in "-3".
    EXPECT_EQ(selected(w), QStringLiteral("tooth-3"));
    EXPECT_EQ(ui->inputPrompts, std::vector<QString>{QStringLiteral("Enter Search Word")});
    // The next search goes on from there.
    ui->input(QStringLiteral("tooth"));
    w->mnuFind_Click();
    // The search has moved on from the first hit into the next line, instead of finding "tooth-3"
    // again.
    EXPECT_EQ(selected(w), QStringLiteral("TOOTH-4"));

    // Only inside a longer word: not found.
    ui->input(QStringLiteral("bleed"));
    w->mnuFind_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Search String Not Found"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Find"));
    EXPECT_EQ(ui->messages[0].icon, Icon::None);

    // Cancel or an empty word: nothing.
    ui->input(std::nullopt).input(QString());
    w->mnuFind_Click();
    w->mnuFind_Click();
    EXPECT_EQ(ui->messages.size(), 1u);
}

TEST_F(NotesWindow, CapsToggleCyclesAndKeepsFormatting) {
    state.Patient.PatientNotes = QStringLiteral("note MOBILITY here");
    frmNotes* w = openNotes();
    // Just the "M" is made bold, so that the checks below can tell formatting kept per character
    // from formatting spread over the word.
    select(w, 5, 6);
    w->mnuBold_Click();
    select(w, 5, 13);
    // The cycle goes from capitals to lower case, then to initial capitals and back to capitals.
    // The form the selection has now decides the next one.
    w->findChild<QAction*>(QStringLiteral("tbcaps"))->trigger();
    EXPECT_EQ(selected(w), QStringLiteral("mobility"));
    w->CapsToggle();
    EXPECT_EQ(selected(w), QStringLiteral("Mobility"));
    w->CapsToggle();
    EXPECT_EQ(selected(w), QStringLiteral("MOBILITY"));
    EXPECT_GT(formatAt(w, 5).fontWeight(), QFont::Normal);
    // The "O" beside the bold "M" is still plain after three replacements of the text.
    EXPECT_LE(formatAt(w, 6).fontWeight(), QFont::Normal);

    select(w, 5, 13);
    w->mnuLowerCaps_Click();
    select(w, 7, 9);
    w->mnuAllCaps_Click(); // "moBIlity": in none of the three forms
    select(w, 5, 13);
    w->CapsToggle();
    // A mixed form has no place in the cycle, so the toggle leaves it alone.
    EXPECT_EQ(selected(w), QStringLiteral("moBIlity"));
    // All 18 characters. Init Caps also lowers the letters after the first, turning "moBIlity"
    // into "Mobility".
    select(w, 0, 18);
    w->mnuInitCaps_Click();
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("Note Mobility Here"));
}

TEST_F(NotesWindow, StylesSwitchOnAPartlyStyledSelection) {
    state.Patient.PatientNotes = QStringLiteral("abcdef");
    frmNotes* w = openNotes();
    select(w, 0, 3);
    w->mnuBold_Click();
    w->mnuUnderline_Click();
    select(w, 2, 5); // "c" bold and underlined, "de" plain
    // Bold and underline are flipped for each stretch separately, not set alike for the whole
    // selection: "c" had them and loses them, "de" gains them. No selected letter was italic, so
    // all three become italic.
    w->mnuBold_Click();
    w->mnuItalic_Click();
    w->mnuUnderline_Click();
    // "b" lies outside the second selection and keeps its bold.
    EXPECT_GT(formatAt(w, 1).fontWeight(), QFont::Normal);
    EXPECT_LE(formatAt(w, 2).fontWeight(), QFont::Normal);
    EXPECT_GT(formatAt(w, 3).fontWeight(), QFont::Normal);
    EXPECT_FALSE(formatAt(w, 2).fontUnderline());
    EXPECT_TRUE(formatAt(w, 4).fontUnderline());
    EXPECT_TRUE(formatAt(w, 2).fontItalic() && formatAt(w, 4).fontItalic());
    EXPECT_FALSE(formatAt(w, 5).fontItalic());
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("abcdef"));
}

TEST_F(NotesWindow, FontAppliesEveryChosenEffectAndCancelChangesNothing) {
    state.Patient.PatientNotes = QStringLiteral("one two");
    frmNotes* w = openNotes();
    select(w, 4, 7);
    ui->font(std::nullopt);
    w->mnuFont_Click();
    // Tests that no colour was set at all, since an explicit black would look the same on screen.
    EXPECT_FALSE(formatAt(w, 4).hasProperty(QTextFormat::ForegroundBrush));

    FontChoice f;
    f.family = QStringLiteral("Serif");
    f.pointSize = 14;
    f.bold = true;
    f.italic = true;
    f.underline = true;
    f.strikeOut = true;
    f.color = QColor(0, 0, 255);
    ui->font(f);
    w->mnuFont_Click();
    // Position 5 is the "w" of "two", inside the selection; position 1 below lies in "one" and
    // must stay untouched.
    const QTextCharFormat c = formatAt(w, 5);
    EXPECT_EQ(c.fontFamilies().toStringList(), QStringList{QStringLiteral("Serif")});
    EXPECT_EQ(c.fontPointSize(), 14);
    EXPECT_EQ(c.foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(c.fontWeight() > QFont::Normal && c.fontItalic() && c.fontUnderline() && c.fontStrikeOut());
    EXPECT_FALSE(formatAt(w, 1).fontStrikeOut());
}

TEST_F(NotesWindow, PrintRecordsTheSelectionOrTheWholeText) {
    state.Patient.PatientNotes = QStringLiteral("Upper left molar\r\nsensitive to cold");
    state.PatientOpen = true;
    state.Patient.FirstName = QStringLiteral("Ann");
    state.Patient.LastName = QStringLiteral("Lee");
    state.Patient.PatientNumber = QStringLiteral("12345");
    frmNotes* w = openNotes();
    // Characters 6 to 9 are "left". With a selection, only that part goes under the patient
    // heading.
    select(w, 6, 10);
    w->mnuBold_Click();
    w->mnuPrint_Click();
    // An empty selection prints the whole text.
    select(w, 0, 0);
    w->findChild<QAction*>(QStringLiteral("tbprint"))->trigger();
    ASSERT_EQ(printers->documents.size(), 2u);
    const auto& part = *printers->documents[0];
    // The page names its patient first.
    EXPECT_EQ(part.documents,
              std::vector<QString>{QStringLiteral("Patient: Ann Lee, patient number 12345\n\nleft")});
    EXPECT_TRUE(part.ended);
    EXPECT_EQ(printers->documents[1]->documents,
              std::vector<QString>{QStringLiteral("Patient: Ann Lee, patient number 12345\n\n"
                                                  "Upper left molar\nsensitive to cold")});

    printers->available = false; // no printer to be had: the command ends quietly
    w->mnuPrint_Click();
    EXPECT_EQ(printers->documents.size(), 2u);
}

TEST_F(NotesWindow, CutCopyAndPasteGoThroughTheClipboard) {
    state.Patient.PatientNotes = QStringLiteral("alpha beta");
    frmNotes* w = openNotes();
    select(w, 0, 5);
    w->mnuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha"));
    select(w, 6, 10);
    // Cutting replaces the "alpha" on the clipboard, so the paste below inserts "beta".
    w->mnuCut_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("beta"));
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("alpha "));
    select(w, 0, 5);
    w->mnuPaste_Click();
    // The paste replaces the selected "alpha"; the space is the one left over from before the cut
    // word.
    EXPECT_EQ(w->editor()->toPlainText(), QStringLiteral("beta "));
}

TEST_F(NotesWindow, HelpOpensItsPage) {
    frmNotes* w = openNotes();
    w->findChild<QAction*>(QStringLiteral("mnuHelp"))->trigger();
    // The command is checked by the page and flag it leaves in the shared state.
    EXPECT_EQ(state.HelpPage, QStringLiteral("021.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
}

TEST_F(NotesWindow, SaveAsksBeforeCharactersThePatientFileCannotKeepAreLost) {
    // Each row holds what is typed, the question it must raise and what the file holds after Yes.
    // The question lists the lost characters in the order they occur. The line break in the first
    // row is not among them; it is stored as "\r\n".
    const struct {
        const char* typed;
        const char* question;
        const char* stored; // in the patient file after Yes
    } rows[] = {
        {"probing ≥ 3 sites\nDr. Łukasz",
         "These characters cannot be kept in a patient file and would be saved as ?: ≥ Ł.\r\nSave anyway?",
         "probing ? 3 sites\r\nDr. ?ukasz"},
        {"Recall in \"3\" months",
         "A double quote (\") cannot be kept in a patient file and would be saved as an apostrophe (').\r\n"
         "Save anyway?",
         "Recall in '3' months"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        state.Patient.PatientNotes = QStringLiteral("kept");
        state.PatientChanged = false;
        ui->messages.clear();
        frmNotes* w = openNotes();
        ASSERT_NE(w, nullptr);
        const QString typed = QString::fromUtf8(row.typed);
        w->editor()->selectAll();
        // An input method commit delivers the text as typing would and replaces the selected old
        // notes. The check after it makes sure the editor changed nothing on the way in.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(w->editor(), &commit);
        ASSERT_EQ(w->editor()->toPlainText(), typed);

        // Save, No: nothing stored, the window and its text stay.
        ui->answer(Answer::No);
        w->mnuSave_Click();
        ASSERT_EQ(ui->messages.size(), 1u);
        const Message m = ui->messages[0]; // a copy: more messages follow
        EXPECT_EQ(m.text, QString::fromUtf8(row.question));
        EXPECT_EQ(m.title, QStringLiteral("Save Notes"));
        EXPECT_EQ(m.icon, Icon::Exclamation);
        EXPECT_EQ(m.buttons, Buttons::YesNo);
        EXPECT_EQ(m.defaultAnswer, Answer::No);
        EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("kept"));
        EXPECT_FALSE(state.PatientChanged);
        EXPECT_EQ(w->editor()->toPlainText(), typed);

        // Exit's Yes and the close box's Yes stop at that No too.
        ui->answer(Answer::Yes).answer(Answer::No);
        // Yes answers exit's own question and starts the save; No then answers the question about
        // lost characters, which must also stop the exit.
        w->mnuExit_Click();
        EXPECT_FALSE(gone());
        ui->answer(Answer::Yes).answer(Answer::No);
        EXPECT_FALSE(w->Form_QueryUnload(frmNotes::UnloadMode::ControlMenu));
        // One message from Save, two from Exit and two from the close box. The question about lost
        // characters is therefore at 0, 2 and 4.
        EXPECT_EQ(ui->messages.size(), 5u);
        EXPECT_EQ(ui->messages[2].text, m.text);
        EXPECT_EQ(ui->messages[4].text, m.text);
        EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("kept"));
        EXPECT_FALSE(state.PatientChanged);

        // Yes: saved, and the patient file keeps it as the question said.
        ui->answer(Answer::Yes);
        w->mnuSave_Click();
        PatientRecord back;
        QString error;
        // Writing the record to bytes and parsing it again shows what a patient file would give
        // back, not just what the state holds.
        ASSERT_TRUE(ParsePatientBytes(WritePatientBytes(state.Patient), back, error)) << error.toStdString();
        EXPECT_EQ(back.PatientNotes, QString::fromUtf8(row.stored));
        EXPECT_TRUE(state.PatientChanged);
        EXPECT_TRUE(ui->scriptUsed());
        // The window has to be gone before the next row, which opens its own with fresh notes.
        UnloadAllWindows();
        settle();
    }
}

TEST_F(NotesWindow, TabsLineBreaksAndTheCodePagesOwnCharactersSaveWithoutAQuestion) {
    frmNotes* w = openNotes();
    // The euro sign, "œ" and the dash exist in Windows-1252 but not in Latin-1, so a check against
    // Latin-1 would wrongly ask here. The tab, the line break and the control character \x01 must
    // pass as well.
    w->editor()->setPlainText(QString::fromUtf8("Wójcik\t€40\nœuvre – ok\x01"));
    w->mnuSave_Click();
    EXPECT_TRUE(ui->messages.empty());
    // The line break is the one thing that differs from the typed text.
    EXPECT_EQ(state.Patient.PatientNotes, QString::fromUtf8("Wójcik\t€40\r\nœuvre – ok\x01"));
}

} // namespace
