/*
 * Drives the main window through its menu handlers and compares captions, enabled actions, files
 * and dialogs with what is expected. The tests share the fixture's state, clock, ui, settings and
 * shell objects: a test fills the patient state, queues the answers to coming questions on ui,
 * calls a handler, then reads the recorded messages in the order they were asked. Answers have to
 * be queued before the handler runs, because the handler takes them while it is running. loadMain
 * comes first in most tests, since Form_Load resets the change flag and sets the no-patient
 * enabling.
 */
#include "kit/qt/BarKit.h"
#include "kit/qt/Navigator.h"
#include "patient/PatientFile.h"
#include "patient/qt/frmPatient.h"
#include "patient/qt/frmSelect.h"
#include "shell/qt/frmMain.h"
#include "shell/qt/frmSplash.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace platform;

class MainWindowTest : public UiFixture {
protected:
    // The clock is made to step one second per reading before Form_Load runs, so the wait in there
    // ends after a few readings instead of in real time. Set patient flags after this call,
    // because loading clears PatientChanged.
    frmMain* loadMain() {
        auto* main = WindowRegistry::instance().load<frmMain>();
        clock->stepMs = 1000;
        // Counted after the window is built, so that readings made by building it stay out of the
        // difference.
        readingsBeforeLoad = clock->readings;
        main->Form_Load([] {});
        main->show();
        return main;
    }
    // Looks a command up both as a menu item ("mnu" plus key) and as a toolbar button ("tb" plus
    // key). Where both exist they must agree, and a mismatch fails under the command's name. At
    // least one of them must exist, because the last line reads the button when there is no menu
    // item.
    static bool enabled(frmMain* m, const char* key) {
        QAction* menu = m->findChild<QAction*>(QStringLiteral("mnu") + QLatin1String(key));
        QAction* tool = m->findChild<QAction*>(QStringLiteral("tb") + QLatin1String(key));
        if (menu && tool) {
            EXPECT_EQ(menu->isEnabled(), tool->isEnabled()) << key;
        }
        return menu ? menu->isEnabled() : tool->isEnabled();
    }
    int readingsBeforeLoad = 0;
};

TEST_F(MainWindowTest, LoadWaitsForTheClockAndAppliesTheNoPatientEnabling) {
    Navigator::open<frmSplash>(nullptr);
    // Set beforehand so that the check for false below proves that loading resets it. The splash
    // window is opened for the same reason: there must be something to close.
    state.PatientChanged = true;
    frmMain* main = loadMain();
    // Start at 10:00:00; the wait ends on the reading at 10:00:03.
    EXPECT_EQ(clock->readings - readingsBeforeLoad, 4);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmSplash")), nullptr);
    EXPECT_FALSE(state.PatientChanged);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional"));
    for (const char* key : {"New", "Open", "Exit", "Calc", "Browser", "Help", "Calibrate", "About"})
        EXPECT_TRUE(enabled(main, key)) << key;
    for (const char* key : {"Save", "Close", "Export", "Print", "Info", "Notes", "Perio", "Sialo", "Charts", "Tables",
                            "SaveAs"})
        EXPECT_FALSE(enabled(main, key)) << key;
}

TEST_F(MainWindowTest, EnablingSetsFollowThePatientState) {
    frmMain* main = loadMain();
    // A new patient can be printed but not yet exported, since export becomes available with
    // PatientOpen. New is off as well.
    main->ApplyEnabling(frmMain::Enabling::NewPatient);
    EXPECT_FALSE(enabled(main, "Export"));
    EXPECT_TRUE(enabled(main, "Print"));
    EXPECT_FALSE(enabled(main, "New"));
    main->ApplyEnabling(frmMain::Enabling::PatientOpen);
    EXPECT_TRUE(enabled(main, "Export"));
    EXPECT_FALSE(enabled(main, "Open"));
}

TEST_F(MainWindowTest, MenusAndToolbarCarryTheirCaptionsAndTooltips) {
    frmMain* main = loadMain();
    // The trailing space belongs to the caption and is compared exactly.
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuAbout"))->text(), QStringLiteral("&About "));
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuSaveAs"))->text(), QStringLiteral("Save &As..."));
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("tbExit"))->toolTip(),
              QStringLiteral("Click to Exit Professional"));
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("tbCalc"))->toolTip(),
              QStringLiteral("Start RezudEdev"));
    auto* status = find<QLabel>(main, QStringLiteral("StatusPanel"));
    EXPECT_EQ(status->text(), QStringLiteral("Status"));
}

TEST_F(MainWindowTest, CloseWithChangesAnsweredNoAsksTheSecondQuestion) {
    frmMain* main = loadMain();
    // PatientSaved stays unset, so this patient is changed and has no file behind it. The visit
    // count of 5 differs from the blank record's value, which makes the reset at the end visible.
    state.PatientOpen = state.PatientChanged = true;
    state.Patient.LastName = QStringLiteral("Smith");
    state.Patient.SialoVisitCount = 5;
    state.PatientFileTitle = QStringLiteral("Smith John");
    main->SetPatientCaption();
    // Answers are used up in order: the first No declines saving, the second declines closing.
    ui->answer(Answer::No).answer(Answer::No);
    main->mnuClose_Click();
    // ASSERT stops the test here if a question is missing, because the lines below index both
    // messages.
    ASSERT_EQ(ui->messages.size(), 2u);
    const Message& save = ui->messages[0];
    EXPECT_EQ(save.text, QStringLiteral("Some Patient Information Has Changed!\r\nDo You Wish to Save Changes?"));
    EXPECT_EQ(save.title, QStringLiteral("Quorvatex Professional Close Patient - Save"));
    EXPECT_EQ(save.icon, Icon::Information);
    EXPECT_EQ(save.defaultAnswer, Answer::Yes);
    const Message& close = ui->messages[1];
    EXPECT_EQ(close.text, QStringLiteral("Close Current Patient?"));
    EXPECT_EQ(close.title, QStringLiteral("Quorvatex Professional Closing Patient"));
    EXPECT_EQ(close.icon, Icon::Question);
    EXPECT_EQ(close.defaultAnswer, Answer::No);
    EXPECT_TRUE(state.PatientOpen); // answered No: nothing closed

    // The refused close left the patient open and changed, so the same two questions come again.
    // This time Yes to the second one closes.
    ui->answer(Answer::No).answer(Answer::Yes);
    main->mnuClose_Click();
    EXPECT_FALSE(state.PatientOpen);
    EXPECT_TRUE(state.Patient.LastName.isEmpty());
    // An empty record starts at visit 1, not 0.
    EXPECT_EQ(state.Patient.SialoVisitCount, 1);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional"));
    EXPECT_TRUE(enabled(main, "New"));
}

TEST_F(MainWindowTest, CloseWhoseSaveIsCancelledKeepsThePatientOpen) {
    frmMain* main = loadMain();
    state.PatientOpen = state.PatientChanged = true;
    state.PatientFileTitle = QStringLiteral("Smith John");
    main->ApplyEnabling(frmMain::Enabling::NewPatient);
    main->SetPatientCaption();
    // Yes to saving leads to the file dialog, as the patient has no file yet, and cancelling that
    // dialog must call off the whole close. Otherwise the changes would be dropped after the user
    // had asked to keep them.
    ui->answer(Answer::Yes).cancelFile();
    main->mnuClose_Click();
    EXPECT_TRUE(state.PatientOpen);
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Smith John"));
    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    // The dialog proposes the file title from the state as the name.
    EXPECT_EQ(ui->saveDialogs[0].fileName, QStringLiteral("Smith John"));
}

TEST_F(MainWindowTest, CloseOfASavedPatientWritesAndClosesWithoutASecondQuestion) {
    frmMain* main = loadMain();
    // With PatientSaved set and a path known, the save writes straight to that path and no file
    // dialog is scripted.
    state.PatientOpen = state.PatientSaved = state.PatientChanged = true;
    // The path is also kept in a local, because the file is read back after the close has reset
    // the patient.
    const QString path = state.PatientFilePath = appPath(QStringLiteral("Patient Files/Smith John.pdf"));
    state.Patient.LastName = QStringLiteral("Smith");
    state.Patient.FirstName = QStringLiteral("John");
    // A patient window still loaded forgets the closed patient.
    auto* patient = WindowRegistry::instance().load<frmPatient>();
    auto* first = patient->findChild<QLineEdit*>(QStringLiteral("txtfirst"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("John"));
    ui->answer(Answer::Yes);
    main->mnuClose_Click();
    EXPECT_EQ(ui->messages.size(), 1u);
    EXPECT_FALSE(state.PatientOpen);
    // Read through a plain pointer: the window object must still exist here, although the registry
    // no longer finds it. Do not put a flush() before this line.
    EXPECT_TRUE(first->text().isEmpty());
    EXPECT_EQ(WindowRegistry::instance().find<frmPatient>(), nullptr);
    PatientRecord back;
    QString error;
    // Reading the file from disk shows that the record was written before the close emptied it.
    ASSERT_TRUE(ReadPatientFile(path, back, error)) << error.toStdString();
    EXPECT_EQ(back.LastName, QStringLiteral("Smith"));
}

TEST_F(MainWindowTest, OpenAndSaveAsSetCaptionAndEnabling) {
    frmMain* main = loadMain();
    PatientRecord record;
    record.LastName = QStringLiteral("Doe");
    QString error;
    const QString path = appPath(QStringLiteral("Patient Files/Doe.Jane.pdf"));
    ASSERT_TRUE(WritePatientFile(path, record, error));
    ui->pickFile(path);
    main->mnuOpen_Click();
    // Just the last extension is removed: "Doe.Jane.pdf" gives "Doe.Jane", where cutting at the
    // first dot would give "Doe".
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Doe.Jane"));
    EXPECT_TRUE(enabled(main, "Export"));
    EXPECT_FALSE(enabled(main, "Open"));

    // A new patient becomes exportable once Save As has written it.
    main->ApplyEnabling(frmMain::Enabling::NewPatient);
    // Save As takes its caption from the newly picked file, so the name differs from the one
    // opened above.
    ui->pickFile(appPath(QStringLiteral("Patient Files/Other.pdf")));
    main->mnuSaveAs_Click();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Other"));
    EXPECT_TRUE(enabled(main, "Export"));
}

TEST_F(MainWindowTest, CloseEmptiesThePatientWindowBoxes) {
    frmMain* main = loadMain();
    state.PatientOpen = true;
    state.PatientFileTitle = QStringLiteral("Smith John");
    state.Patient.FirstName = QStringLiteral("John");
    state.Patient.LastName = QStringLiteral("Smith");
    state.Patient.Town = QStringLiteral("Springfield");
    state.Patient.HomePhone = QStringLiteral("(123) 456-7890");
    main->mnuInfo_Click();
    auto* patient = find<frmPatient>();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->windowTitle(), QStringLiteral("Patient Information - Smith John"));
    // Both name boxes are locked while a patient is open; the other boxes are filled from the
    // state.
    EXPECT_FALSE(find<QLineEdit>(patient, QStringLiteral("txtfirst"))->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(patient, QStringLiteral("txtlast"))->isEnabled());
    EXPECT_EQ(find<QLineEdit>(patient, QStringLiteral("txtown"))->text(), QStringLiteral("Springfield"));
    // PatientChanged is not set, so there is no save question and this single Yes answers the
    // closing question.
    ui->answer(Answer::Yes);
    main->mnuClose_Click();
    EXPECT_FALSE(state.PatientOpen);
    const auto boxes = patient->findChildren<QLineEdit*>();
    // The count keeps the loop below from passing on an empty list. It has to change when a box is
    // added to the window or removed.
    EXPECT_EQ(boxes.size(), 11);
    for (QLineEdit* box : boxes)
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
}

TEST_F(MainWindowTest, ExitAsksAndEndsOnlyOnYes) {
    frmMain* main = loadMain();
    ui->answer(Answer::No);
    main->mnuExit_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Are You Sure You Want to Exit?"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Quorvatex Professional Exit"));
    EXPECT_EQ(ui->messages[0].defaultAnswer, Answer::No);
    EXPECT_TRUE(main->isVisible());

    // A second window is open so that the test can see exit taking it down together with the main
    // window.
    Navigator::open<frmSelect>(nullptr);
    // QPointer turns null when its object is deleted, which a plain pointer could not show. The
    // deletion is looked for after flush().
    QPointer<frmMain> alive(main);
    ui->answer(Answer::Yes);
    main->mnuExit_Click();
    flush();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmSelect")), nullptr);
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        EXPECT_FALSE(settings->value(QStringLiteral("Settings"), QLatin1String(key)).isEmpty()) << key;
    EXPECT_GE(settings->value(QStringLiteral("Settings"), QStringLiteral("MainWidth")).toInt(), 5910);
}

TEST_F(MainWindowTest, CloseButtonAsksOnlyWhenReadingsWouldBeLost) {
    frmMain* main = loadMain();
    state.PatientChanged = true;
    // Not saved, and not lost either: the window stays.
    ui->answer(Answer::No).answer(Answer::No);
    // close() returns false when the window refuses the close event. The first No declines saving
    // and the second declines losing the changes, so the window has to stay.
    EXPECT_FALSE(main->close());
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Quorvatex Professional Close Patient - Save"));
    EXPECT_EQ(ui->messages[1].text,
              QStringLiteral("Some Patient Information Has Changed!\r\nAny Changes Will Be Lost - Continue?"));
    EXPECT_EQ(ui->messages[1].icon, Icon::Information);
    EXPECT_EQ(ui->messages[1].defaultAnswer, Answer::No);

    state.PatientChanged = false;
    QPointer<frmMain> alive(main);
    main->close();
    flush();
    EXPECT_TRUE(alive.isNull());
    // Still two messages: without changes the window closes unasked.
    EXPECT_EQ(ui->messages.size(), 2u);
}

TEST_F(MainWindowTest, SessionEndAsksOnlyWithUnsavedChanges) {
    frmMain* main = loadMain();
    EXPECT_TRUE(frmMain::QueryEndSession());
    state.PatientChanged = true;
    // Two answers for each of the two calls below. The first call gets No to saving and No to
    // exiting and returns false; the second gets No and then Yes and returns true.
    ui->answer(Answer::No).answer(Answer::No).answer(Answer::No).answer(Answer::Yes);
    EXPECT_FALSE(frmMain::QueryEndSession());
    EXPECT_TRUE(frmMain::QueryEndSession());
    ASSERT_EQ(ui->messages.size(), 4u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Quorvatex Professional Close Patient - Save"));
    EXPECT_EQ(ui->messages[1].title, QStringLiteral("Quorvatex Professional Exit"));
    // Having said Yes, the close that ends the session asks nothing more.
    main->close();
    EXPECT_EQ(ui->messages.size(), 4u);
}

TEST_F(MainWindowTest, InformationWithoutPatientShowsMissingPatient) {
    frmMain* main = loadMain();
    main->mnuInfo_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("No Patient Selected! \r\nPlease Open or Add Patient"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Missing Patient"));
    EXPECT_EQ(ui->messages[0].icon, Icon::Exclamation);
}

TEST_F(MainWindowTest, WebBrowserOpensTheHostFromTheSettings) {
    frmMain* main = loadMain();
    main->mnuWeb_Click();
    settings->setValue(QStringLiteral("Settings"), QStringLiteral("WebHost"), QStringLiteral("vendor.example.org"));
    main->mnuWeb_Click();
    settings->setValue(QStringLiteral("Settings"), QStringLiteral("WebHost"), QStringLiteral("/usr/bin/xterm"));
    main->mnuWeb_Click();
    ASSERT_EQ(shell->opened.size(), 2u);
    EXPECT_EQ(shell->opened[0], QStringLiteral("http://www.quorvatex.com"));
    EXPECT_EQ(shell->opened[1], QStringLiteral("http://vendor.example.org"));
}

TEST_F(MainWindowTest, PrintSelection) {
    loadMain();
    ASSERT_NE(Navigator::open<frmSelect>(nullptr), nullptr);
    auto* select = WindowRegistry::instance().find<frmSelect>();
    EXPECT_EQ(select->windowTitle(), QStringLiteral("Quorvatex Professional - Print Selection"));
    EXPECT_EQ(find<QWidget>(select, QStringLiteral("CmdCharts"))->toolTip(),
              QStringLiteral("Click to Print Actual Quorvatex Conversions"));
    select->CmdCharts_Click();
    EXPECT_EQ(state.CallerMarker, QStringLiteral("PRINT"));
    // The selection window is looked up only after pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find<frmSelect>(), nullptr);
}

TEST_F(MainWindowTest, StatusBarClockShowsTheProgramsClock) {
    // Loaded directly and not through loadMain, whose stepping clock would move the time with each
    // reading and spoil the exact comparisons.
    auto* main = WindowRegistry::instance().load<frmMain>();
    auto* date = find<QLabel>(main, QStringLiteral("DatePanel"));
    auto* time = find<QLabel>(main, QStringLiteral("TimePanel"));
    ASSERT_TRUE(date && time);
    // The panels show the clock's time as the window is made...
    const QLocale locale = QLocale::system();
    EXPECT_EQ(date->text(), locale.toString(QDate(2026, 12, 15), QLocale::ShortFormat));
    EXPECT_EQ(time->text(), locale.toString(QTime(10, 0, 0), QLocale::ShortFormat));
    // ...and follow it, second by second.
    clock->time = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    auto* ticking = main->findChild<StatusClock*>(QStringLiteral("StatusClock"));
    ASSERT_NE(ticking, nullptr);
    // Refreshing by hand checks the text without waiting; the window's own tick is tested
    // separately below.
    ticking->refresh();
    EXPECT_EQ(date->text(), locale.toString(QDate(2001, 2, 3), QLocale::ShortFormat));
    EXPECT_EQ(time->text(), locale.toString(QTime(4, 5, 6), QLocale::ShortFormat));
    // Then by itself, on the window's own tick.
    clock->time = QDateTime(QDate(2001, 2, 3), QTime(23, 59, 0));
    // 23:59 differs from 4:05 in hour and minute, so the change shows even in a short format
    // without seconds.
    const QString later = locale.toString(QTime(23, 59, 0), QLocale::ShortFormat);
    EXPECT_TRUE(QTest::qWaitFor([&] { return time->text() == later; }, waits::kLongMs))
        << time->text().toStdString();
}

TEST(TimeExpired, CountsWholeSecondsAcrossMidnight) {
    const QDateTime before(QDate(2026, 12, 15), QTime(23, 59, 59));
    // Three seconds after 23:59:59 is 00:00:02 on the next day. Comparing times of day alone would
    // give -86397, so the date has to take part.
    EXPECT_EQ(frmMain::Time_Expired(QStringLiteral("s"), before, before.addSecs(3)), 3);
    EXPECT_EQ(frmMain::Time_Expired(QStringLiteral("s"), before, before), 0);
}
