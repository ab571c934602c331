/*
 * Checks what the user sees and presses in the windows: the toolbar pictures, the menu shortcuts
 * with their captions, and the help page that F1 opens. Each test starts from the main window with
 * a patient, which SetUp keeps in main, and opens the other windows from there. The picture and
 * shortcut tests read the QActions directly, while the F1 test sends a real key event and reads
 * the page from state.HelpPage. That test also unloads all windows after each row, so it has to
 * replace main each time.
 */
#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/AppState.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/qt/frmNotes.h"
#include "patient/qt/frmPatient.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QSet>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

// The pictures of the toolbar keys and the standard shortcuts of the menus.
class ToolbarKeys : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        main = showMainWithPatient();
    }

    // Gives the toolbar's actions in bar order without the separators. A window without Toolbar1
    // gives an empty list, which then fails the count in expectPictures.
    static QList<QAction*> keys(QWidget* window) {
        QList<QAction*> out;
        auto* bar = find<QToolBar>(window, QStringLiteral("Toolbar1"));
        if (!bar)
            return out;
        for (QAction* a : bar->actions())
            if (!a->isSeparator())
                out << a;
        return out;
    }

    // Every key shows a picture of its own: present, drawn at the bar's size,
    // no two keys alike, and greyed when the key is disabled.
    static void expectPictures(QWidget* window, int count) {
        const QList<QAction*> all = keys(window);
        EXPECT_EQ(all.size(), count);
        QSet<QString> names;
        QSet<QByteArray> looks;
        for (QAction* a : all) {
            SCOPED_TRACE(a->objectName().toStdString());
            const QIcon icon = a->icon();
            // A failed ASSERT_ leaves the whole function, so the remaining keys and the two
            // comparisons at the end are skipped.
            ASSERT_FALSE(icon.isNull());
            const QImage normal = icon.pixmap(QSize(16, 16), QIcon::Normal).toImage();
            const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
            ASSERT_FALSE(normal.isNull());
            EXPECT_NE(normal, disabled) << "a disabled key must look disabled";
            // Faded as well as greyed, so that a picture mostly grey to
            // begin with (a printer, a monitor) still shows its state.
            long normalAlpha = 0, disabledAlpha = 0;
            for (int y = 0; y < normal.height(); ++y)
                for (int x = 0; x < normal.width(); ++x) {
                    // Both pictures are read at the same coordinates, with the bounds taken from
                    // the normal one, so the two must be of equal size.
                    normalAlpha += qAlpha(normal.pixel(x, y));
                    disabledAlpha += qAlpha(disabled.pixel(x, y));
                }
            // At most 60 percent of the opacity may remain, written without a division. With 100
            // opaque pixels the normal sum is 25500, so the disabled one may reach 15300: 15300 *
            // 10 equals 25500 * 6.
            EXPECT_LE(disabledAlpha * 10, normalAlpha * 6) << "a disabled key's picture is faded";
            // Not a blank square: at least a few pixels are drawn.
            int drawn = 0;
            for (int y = 0; y < normal.height(); ++y)
                for (int x = 0; x < normal.width(); ++x)
                    drawn += qAlpha(normal.pixel(x, y)) > 0 ? 1 : 0;
            EXPECT_GT(drawn, 20);
            EXPECT_FALSE(icon.name().isEmpty());
            // The names catch one picture used for two keys; the pixels below catch two names that
            // draw the same thing.
            names.insert(icon.name());
            // One common format, so equal pixels give equal bytes. At four bytes a pixel the rows
            // have no padding that could differ. The QByteArray takes its own copy, as rgba ends
            // with this pass of the loop.
            const QImage rgba = normal.convertToFormat(QImage::Format_ARGB32);
            looks.insert(QByteArray(reinterpret_cast<const char*>(rgba.constBits()), int(rgba.sizeInBytes())));
        }
        // A set drops duplicates, so it is as large as the list only if no two entries are equal.
        EXPECT_EQ(names.size(), all.size()) << "two keys share a picture";
        EXPECT_EQ(looks.size(), all.size()) << "two keys look alike";
    }

    static QKeySequence shortcutOf(QWidget* window, const QString& action) {
        auto* a = window->findChild<QAction*>(action);
        // EXPECT_ and not ASSERT_, which cannot be used in a function that returns a value. A
        // missing action is reported and gives an empty sequence.
        EXPECT_NE(a, nullptr) << action.toStdString();
        return a ? a->shortcut() : QKeySequence();
    }

    frmMain* main = nullptr;
};

TEST_F(ToolbarKeys, EveryKeyOfTheMainWindowAndTheNotesShowsAPictureOfItsOwn) {
    {
        // The trace lives in its own block, so failures in the notes below are not labelled "main"
        // as well.
        SCOPED_TRACE("main");
        expectPictures(main, 16);
    }
    auto* notes = Navigator::open<frmNotes>(nullptr);
    ASSERT_NE(notes, nullptr);
    SCOPED_TRACE("notes");
    expectPictures(notes, 11);
}

TEST_F(ToolbarKeys, MenusCarryTheStandardShortcutsAndKeepTheirCaptions) {
    struct Row {
        // A plain function pointer, so the lambdas assigned to it must capture nothing and must
        // return exactly QWidget*.
        QWidget* (*window)(frmMain*);
        const char* action;
        QKeySequence keys;
        // Compared with the ampersand that marks the access key, since QAction::text() returns it
        // too: "Co&py" is not "Copy".
        const char* caption;
    };
    auto onMain = [](frmMain* m) -> QWidget* { return m; };
    auto onNotes = [](frmMain*) -> QWidget* { return Navigator::open<frmNotes>(nullptr); };
    const Row rows[] = {
        {onMain, "mnuNew", QKeySequence(QStringLiteral("Ctrl+N")), "New"},
        {onMain, "mnuOpen", QKeySequence(QStringLiteral("Ctrl+O")), "&Open..."},
        {onMain, "mnuSave", QKeySequence(QStringLiteral("Ctrl+S")), "&Save"},
        {onMain, "mnuPrint", QKeySequence(QStringLiteral("Ctrl+P")), "&Print"},
        {onMain, "mnuHelp", QKeySequence(Qt::Key_F1), "&Contents"},
        {onNotes, "mnuBold", QKeySequence(QStringLiteral("Ctrl+B")), "&Bold"},
        {onNotes, "mnuItalic", QKeySequence(QStringLiteral("Ctrl+I")), "&Italic"},
        {onNotes, "mnuUnderline", QKeySequence(QStringLiteral("Ctrl+U")), "&Underline"},
        {onNotes, "mnuCut", QKeySequence(QStringLiteral("Ctrl+X")), "&Cut"},
        {onNotes, "mnuCopy", QKeySequence(QStringLiteral("Ctrl+C")), "Co&py"},
        {onNotes, "mnuPaste", QKeySequence(QStringLiteral("Ctrl+V")), "&Paste"},
        {onNotes, "mnuFind", QKeySequence(QStringLiteral("Ctrl+F")), "&Find"},
        {onNotes, "mnuSave", QKeySequence(QStringLiteral("Ctrl+S")), "&Save"},
        {onNotes, "mnuPrint", QKeySequence(QStringLiteral("Ctrl+P")), "&Print"},
        {onNotes, "mnuHelp", QKeySequence(Qt::Key_F1), "&Help"},
    };
    for (const Row& r : rows) {
        QWidget* w = r.window(main);
        SCOPED_TRACE(w->objectName().toStdString() + " " + r.action);
        EXPECT_EQ(shortcutOf(w, QString::fromLatin1(r.action)), r.keys);
        auto* a = w->findChild<QAction*>(QString::fromLatin1(r.action));
        // shortcutOf only reports a missing action; this stops the test before the pointer is
        // used.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(r.caption));
    }
}

TEST_F(ToolbarKeys, F1OpensTheHelpOfTheWindowInUse) {
    // Visit 1 is dated in both lists, so the calendar row meets a date that is already set.
    state.Patient.PerioDates[1] = QStringLiteral("1/11/02");
    state.Patient.SialoDates[1] = QStringLiteral("1/11/02");
    struct Row {
        const char* page;
        // Brings up the window and returns it. Windows reached through another one are looked up
        // afterwards, and a null result fails the check in the loop.
        std::function<QWidget*(frmMain*)> open;
    };
    const Row rows[] = {
        {"000.htm", [](frmMain* m) -> QWidget* { return m; }},
        {"021.htm", [](frmMain*) -> QWidget* { return Navigator::open<frmNotes>(nullptr); }},
        {"027.htm", [](frmMain*) -> QWidget* { return Navigator::open<frmPatient>(nullptr); }},
        {"015.htm",
         [](frmMain* m) -> QWidget* {
             m->mnuPerio_Click();
             return find<frmDataView>();
         }},
        {"024.htm",
         [](frmMain* m) -> QWidget* {
             m->mnuSialo_Click();
             return find<frmSialoView>();
         }},
        {"023.htm",
         [](frmMain* m) -> QWidget* {
             m->mnuPerio_Click();
             find<frmDataView>()->boxClicked(3);
             return find<frmTooth>();
         }},
        {"028.htm",
         [](frmMain* m) -> QWidget* {
             m->mnuSialo_Click();
             find<frmSialoView>()->boxClicked(3);
             return find<frmSaliva>();
         }},
        {"010.htm",
         [](frmMain* m) -> QWidget* {
             m->mnuSialo_Click();
             find<frmSialoView>()->calendarClicked();
             return find<frmCalendar>();
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.page);
        // Queued for this row alone, as an answer nobody asks for would be left over for a later
        // question.
        if (QLatin1String(r.page) == QLatin1String("010.htm"))
            ui->answer(platform::Answer::Yes); // "Date Already Set - Change It?"
        QWidget* w = r.open(main);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(activate(w));
        // Cleared so that a page left by the row before, or by opening the window, cannot pass for
        // the answer to F1.
        state.HelpPage.clear();
        // A key press goes to the widget that has the focus, often a field inside the window;
        // without one the window itself gets it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key_F1);
        settle();
        EXPECT_EQ(state.HelpPage, QString::fromLatin1(r.page));
        UnloadAllWindows();
        settle();
        // The unloading took the main window too, and the next row's open needs a live one.
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
    }
}
