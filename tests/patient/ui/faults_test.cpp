/*
 * Runs the patient file commands by calling the main window's menu handlers and working the
 * patient and notes windows they open. Dialog answers and picked files are scripted on ui before
 * the command that asks for them, so the order of those calls matters. Results are then checked in
 * the shared state, in the dialogs and messages ui recorded, and in the files on disk. Because the
 * windows and the tests work on the same state, some tests change the record directly instead of
 * typing.
 */
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientFile.h"
#include "patient/qt/frmNotes.h"
#include "patient/qt/frmPatient.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>

using namespace platform;

namespace {

// The patient file commands driven from the main window, as the user works
// them.
class PatientFaults : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        main = WindowRegistry::instance().load<frmMain>();
        main->ApplyEnabling(frmMain::Enabling::NoPatient);
        main->show();
    }
    // New, the two names typed, Done.
    void newPatient(const QString& first, const QString& last) {
        // The ASSERT_NE below returns from this helper only, not from the calling test. The names
        // end up as a title with the last name first: "Mary" and "St. Clair" give "St. Clair
        // Mary".
        main->mnuNew_Click();
        auto* w = WindowRegistry::instance().find<frmPatient>();
        ASSERT_NE(w, nullptr);
        find<QLineEdit>(w, QStringLiteral("txtfirst"))->setText(first);
        find<QLineEdit>(w, QStringLiteral("txtlast"))->setText(last);
        click(w, QStringLiteral("cmdok"));
        flush();
    }
    // Adds the separator but no extension, so a test can name both the bare file and the one
    // ending in ".pdf".
    QString patientPath(const QString& name) const { return state.PatientDir + QLatin1Char('/') + name; }

    // Set again by SetUp for each test; the fixture itself never deletes it.
    frmMain* main = nullptr;
};

// The dot in "St." must not pass for the start of an extension. Taken as one, the text after it
// would be " Clair Mary", and the file would be written without ".pdf" and missed by the Open
// dialog's filter.
TEST_F(PatientFaults, ANameWithADotIsSavedWithTheExtension) {
    newPatient(QStringLiteral("Mary"), QStringLiteral("St. Clair"));
    ASSERT_EQ(state.PatientFileTitle, QStringLiteral("St. Clair Mary"));
    // Save proposes the title; the user accepts it as it stands.
    ui->pickFile(patientPath(QStringLiteral("St. Clair Mary")));
    main->mnuSave_Click();
    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    EXPECT_EQ(ui->saveDialogs[0].fileName, QStringLiteral("St. Clair Mary"));
    EXPECT_EQ(ui->saveDialogs[0].defaultExt, QStringLiteral("pdf"));
    EXPECT_TRUE(QFile::exists(patientPath(QStringLiteral("St. Clair Mary.pdf"))));
    // The bare name that was picked must not exist either, neither as a stray second file nor as
    // the only one.
    EXPECT_FALSE(QFile::exists(patientPath(QStringLiteral("St. Clair Mary"))));
    EXPECT_EQ(state.PatientFilePath, patientPath(QStringLiteral("St. Clair Mary.pdf")));
    // Only the final ".pdf" is taken off for the title; the earlier dot stays.
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("St. Clair Mary"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - St. Clair Mary"));
    EXPECT_TRUE(state.PatientSaved);
    EXPECT_FALSE(state.PatientChanged);
    // The Open dialog's filter lists it.
    EXPECT_TRUE(QDir(state.PatientDir).entryList({QStringLiteral("*.pdf")}, QDir::Files)
                    .contains(QStringLiteral("St. Clair Mary.pdf")));

    // A name that already ends in the extension, in any case, keeps it.
    ui->pickFile(patientPath(QStringLiteral("Clair.PDF")));
    main->mnuSaveAs_Click();
    EXPECT_EQ(state.PatientFilePath, patientPath(QStringLiteral("Clair.PDF")));
    // The extension is matched without regard to case here too, so "Clair.PDF" gives the title
    // "Clair" and not "Clair.PDF".
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Clair"));
}

TEST_F(PatientFaults, FirstSaveAfterOpenUpdatesTheOpenedFile) {
    // A patient kept outside the patient folder.
    const QString elsewhere = appDir.path() + QStringLiteral("/Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString path = elsewhere + QStringLiteral("/Doe Jane.pdf");
    PatientRecord record;
    record.LastName = QStringLiteral("Doe");
    QString error;
    ASSERT_TRUE(WritePatientFile(path, record, error)) << error.toStdString();

    ui->pickFile(path);
    main->mnuOpen_Click();
    ASSERT_TRUE(state.PatientOpen);
    state.Patient.Town = QStringLiteral("Springfield");
    // The record is changed behind the windows' back, so the flag has to be set by hand.
    state.PatientChanged = true;

    // Save offers the opened file in its own folder; the user accepts it.
    ui->pickFile(path);
    // The first Save after Open still shows a dialog, although the path is already known.
    main->mnuSave_Click();
    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    EXPECT_EQ(ui->saveDialogs[0].initialDir, elsewhere);
    EXPECT_EQ(ui->saveDialogs[0].fileName, QStringLiteral("Doe Jane.pdf"));
    EXPECT_TRUE(ui->saveDialogs[0].overwritePrompt);
    PatientRecord back;
    ASSERT_TRUE(ReadPatientFile(path, back, error)) << error.toStdString();
    EXPECT_EQ(back.Town, QStringLiteral("Springfield"));
    // An empty patient folder shows that the save did not also leave a copy in the default place.
    EXPECT_TRUE(QDir(state.PatientDir).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Doe Jane"));
    EXPECT_FALSE(state.PatientChanged);

    // Later Saves write silently.
    state.Patient.Town = QStringLiteral("Shelbyville");
    main->mnuSave_Click();
    // The recorded dialogs add up over the whole test, so a count that is still 1 means this Save
    // asked nothing.
    EXPECT_EQ(ui->saveDialogs.size(), 1u);
    ASSERT_TRUE(ReadPatientFile(path, back, error));
    EXPECT_EQ(back.Town, QStringLiteral("Shelbyville"));

    // Once closed, a new patient is proposed in the patient folder again.
    ui->answer(Answer::Yes);
    // One answer is enough here, because the last Save left no changes to ask about.
    main->mnuClose_Click();
    ASSERT_FALSE(state.PatientOpen);
    newPatient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    ui->cancelFile();
    // A cancelled dialog is recorded as well, so the proposal can be checked without writing a
    // file. The folder must be the patient folder again, not the one of the patient just closed.
    main->mnuSave_Click();
    ASSERT_EQ(ui->saveDialogs.size(), 2u);
    EXPECT_EQ(ui->saveDialogs[1].initialDir, state.PatientDir);
    EXPECT_EQ(ui->saveDialogs[1].fileName, QStringLiteral("Lee Ann"));
}

TEST_F(PatientFaults, NotesOfAPatientNeverMadeDoNotCarryIntoTheNext) {
    // New, names, Notes: type, Save, Exit; then Cancel in the patient window.
    main->mnuNew_Click();
    auto* w = WindowRegistry::instance().find<frmPatient>();
    ASSERT_NE(w, nullptr);
    find<QLineEdit>(w, QStringLiteral("txtfirst"))->setText(QStringLiteral("Ann"));
    find<QLineEdit>(w, QStringLiteral("txtlast"))->setText(QStringLiteral("Lee"));
    click(w, QStringLiteral("cmdNotes"));
    auto* notes = WindowRegistry::instance().find<frmNotes>();
    ASSERT_NE(notes, nullptr);
    notes->editor()->setPlainText(QStringLiteral("Allergic to latex"));
    notes->mnuSave_Click();
    ui->answer(Answer::No);
    // Save has already put the text in the shared record, so it is still there after Exit, even
    // though no patient is open yet.
    notes->mnuExit_Click();
    flush();
    ASSERT_EQ(state.Patient.PatientNotes, QStringLiteral("Allergic to latex"));
    // Cancel has to clear that record, or the notes would pass to whoever is entered next.
    click(w, QStringLiteral("cmdcancel"));
    flush();

    EXPECT_FALSE(state.PatientOpen);
    EXPECT_TRUE(state.Patient.PatientNotes.isEmpty());
    EXPECT_FALSE(state.PatientChanged);
    // Exit asks the plain question: nothing is lost.
    ui->answer(Answer::No);
    main->mnuExit_Click();
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_EQ(ui->messages.back().text, QStringLiteral("Are You Sure You Want to Exit?"));

    // The next new patient starts with empty notes and saves none.
    main->mnuNew_Click();
    // Looked up again because Cancel closed the earlier window; the old pointer must not be used.
    w = WindowRegistry::instance().find<frmPatient>();
    ASSERT_NE(w, nullptr);
    find<QLineEdit>(w, QStringLiteral("txtfirst"))->setText(QStringLiteral("Bo"));
    find<QLineEdit>(w, QStringLiteral("txtlast"))->setText(QStringLiteral("Day"));
    click(w, QStringLiteral("cmdNotes"));
    notes = WindowRegistry::instance().find<frmNotes>();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->editor()->toPlainText().isEmpty());
    notes->close();
    click(w, QStringLiteral("cmdok"));
    flush();
    ui->pickFile(patientPath(QStringLiteral("Day Bo.pdf")));
    main->mnuSave_Click();
    PatientRecord back;
    QString error;
    // Reading the file back shows that the notes are really absent from the record, not just from
    // the editor.
    ASSERT_TRUE(ReadPatientFile(patientPath(QStringLiteral("Day Bo.pdf")), back, error)) << error.toStdString();
    EXPECT_TRUE(back.PatientNotes.isEmpty());
    EXPECT_EQ(back.LastName, QStringLiteral("Day"));
}

// The same Cancel button that drops a new patient's record must leave the record alone when the
// window was opened on a patient already open.
TEST_F(PatientFaults, CancelOfInformationKeepsTheOpenPatientAndCloseForgetsTheTitle) {
    newPatient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    state.Patient.PatientNotes = QStringLiteral("Kept");
    main->mnuInfo_Click();
    auto* w = WindowRegistry::instance().find<frmPatient>();
    ASSERT_NE(w, nullptr);
    click(w, QStringLiteral("cmdcancel"));
    flush();
    EXPECT_TRUE(state.PatientOpen);
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("Kept"));

    // The patient was never saved, so Close has two questions to ask, answered No and then Yes.
    ui->answer(Answer::No).answer(Answer::Yes);
    main->mnuClose_Click();
    EXPECT_FALSE(state.PatientOpen);
    EXPECT_TRUE(state.PatientFileTitle.isEmpty());
    EXPECT_TRUE(state.PatientFilePath.isEmpty());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional"));
}

TEST_F(PatientFaults, EnterWorksDoneFromABoxAndAFocusedButtonTakesItItself) {
    // Enter in a box is Done.
    main->mnuNew_Click();
    auto* w = WindowRegistry::instance().find<frmPatient>();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // Qt gives a widget keyboard focus only while its window is active, so the focus steps below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, waits::kLongMs));
    find<QLineEdit>(w, QStringLiteral("txtfirst"))->setText(QStringLiteral("Ann"));
    find<QLineEdit>(w, QStringLiteral("txtlast"))->setText(QStringLiteral("Lee"));
    auto* doc = find<QLineEdit>(w, QStringLiteral("txtdoc"));
    doc->setFocus();
    QTest::keyClick(doc, Qt::Key_Return);
    flush();
    EXPECT_TRUE(state.PatientOpen);
    // The window is gone, as after a click on Done, though no button was touched.
    EXPECT_EQ(WindowRegistry::instance().find<frmPatient>(), nullptr);

    // Each focused button takes Enter for itself.
    struct Row {
        const char* button;
        const char* town; // typed into the box before Enter
        bool kept;        // the town reaches the record
    };
    // The towns differ so that neither row can pass on the other's value. If Enter on the focused
    // Cancel worked as Done, the record would hold "Springfield" and the first row would fail.
    const Row rows[] = {{"cmdcancel", "Springfield", false}, {"cmdok", "Shelbyville", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        main->mnuInfo_Click();
        w = WindowRegistry::instance().find<frmPatient>();
        ASSERT_NE(w, nullptr);
        find<QLineEdit>(w, QStringLiteral("txtown"))->setText(QString::fromLatin1(r.town));
        auto* button = find<QToolButton>(w, QLatin1String(r.button));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        flush();
        EXPECT_EQ(WindowRegistry::instance().find<frmPatient>(), nullptr);
        EXPECT_EQ(state.Patient.Town == QLatin1String(r.town), r.kept);
    }

    main->mnuInfo_Click();
    w = WindowRegistry::instance().find<frmPatient>();
    ASSERT_NE(w, nullptr);
    auto* help = find<QToolButton>(w, QStringLiteral("cmdHelp"));
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Return);
    EXPECT_EQ(state.HelpPage, QStringLiteral("027.htm"));
    EXPECT_TRUE(state.HelpFromSubWindow);
    auto* notes = find<QToolButton>(w, QStringLiteral("cmdNotes"));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_NE(WindowRegistry::instance().find<frmNotes>(), nullptr);
    EXPECT_EQ(state.CallerMarker, QStringLiteral("PATIENT"));
    // Help and Notes leave the patient window open. Had Enter also worked Done, this lookup would
    // no longer return the same window.
    EXPECT_EQ(WindowRegistry::instance().find<frmPatient>(), w);
}

} // namespace
