#include "PatientFixtures.h"

#include "kit/AppFolders.h"
#include "patient/PatientCommands.h"
#include "patient/PatientFile.h"
#include "support/Files.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <random>

#include <sys/stat.h>

using namespace fixtures;
using PatientCommands::SaveResult;
using platform::Buttons;
using platform::Icon;

using namespace testfiles;

namespace {

// Everything a failed command must leave alone.
struct Snapshot {
    // The record is held as the bytes it would be saved as, so the comparison covers each item of
    // the file without naming them here.
    QByteArray record;
    bool open, saved, changed;
    QString path, title;
    // Copies the values, so what a command does to the state later doesn't reach the snapshot.
    explicit Snapshot(const AppState& s)
        : record(WritePatientBytes(s.Patient)), open(s.PatientOpen), saved(s.PatientSaved),
          changed(s.PatientChanged), path(s.PatientFilePath), title(s.PatientFileTitle) {}
    // Compares the members one after another. A new member joins the comparison by itself, but the
    // constructor has to fill it.
    bool operator==(const Snapshot&) const = default;
};

// Adds a clean file dialog, a ready-made unsaved patient and a check for error messages to the
// application fixture.
class PatientCommandsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The dialog's settings outlive a single command, so they are reset here; a file name left
        // by one test could otherwise turn up in the next.
        PatientCommands::Dialog() = {};
    }
    QString patientPath(const QString& name) const { return state.PatientDir + QLatin1Char('/') + name; }

    // A new patient after New and Done in the patient window.
    void makeNewPatient() {
        state.Patient.FirstName = QStringLiteral("John");
        state.Patient.LastName = QStringLiteral("Doe");
        state.Patient.PatientNotes = QStringLiteral("Two\r\nlines");
        // The path and PatientSaved are left as they are; a test that depends on them sets them
        // after this call.
        state.PatientOpen = true;
        state.PatientChanged = true;
        state.PatientFileTitle = QStringLiteral("Doe John");
    }

    // Expects exactly one message, so a test that runs several commands clears the list before
    // each. A failed ASSERT leaves only this helper and not the test that called it, which is why
    // callers look again before they use the first message.
    void expectComplaint(const QString& start) {
        ASSERT_EQ(ui->messages.size(), 1u);
        const platform::Message& m = ui->messages[0];
        EXPECT_TRUE(m.text.startsWith(start)) << m.text.toStdString();
        EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional"));
        EXPECT_EQ(m.icon, Icon::Exclamation);
        EXPECT_EQ(m.buttons, Buttons::Ok);
    }
};

} // namespace

// The bytes hold notes with a NUL and all values from 0x80 to 0xFF, so a reader that stops at a
// NUL or alters high bytes is noticed.
TEST_F(PatientCommandsTest, OpenShowsItsDialogAndTakesTheWholeFile) {
    const QString path = patientPath(QStringLiteral("Doe John.pdf"));
    Put(path, FullPatientBytes(HighByteNotes()));
    ui->pickFile(path);
    ASSERT_TRUE(PatientCommands::Open(state));

    ASSERT_EQ(ui->openDialogs.size(), 1u);
    const platform::FileDialog& d = ui->openDialogs[0];
    EXPECT_EQ(d.title, QStringLiteral("Open Patient File"));
    EXPECT_EQ(d.initialDir, state.PatientDir);
    EXPECT_EQ(d.filter, QStringLiteral("PDF Data Files (*.pdf)|*.pdf"));
    EXPECT_TRUE(d.fileMustExist);
    EXPECT_TRUE(d.hideReadOnly);
    EXPECT_FALSE(d.overwritePrompt);

    EXPECT_TRUE(state.PatientOpen);
    // Opening does not count as saved: the first Save afterwards still goes through the Save As
    // dialog.
    EXPECT_FALSE(state.PatientSaved);
    EXPECT_FALSE(state.PatientChanged);
    EXPECT_EQ(state.PatientFilePath, path);
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Doe John"));
    EXPECT_EQ(PatientCommands::PatientCaption(state), QStringLiteral("Quorvatex Professional - Doe John"));
    EXPECT_EQ(state.Patient.LastName, QStringLiteral("Doe"));
    EXPECT_EQ(state.Patient.PerioVisitCount, 3);
    // Writing the record out again must give the very bytes that were read, which checks all items
    // at once.
    EXPECT_EQ(WritePatientBytes(state.Patient), FullPatientBytes(HighByteNotes()));
    EXPECT_TRUE(ui->messages.empty());
}

// The title loses four characters whatever they are: "abcd" becomes empty just as ".pdf" does, and
// "Smith.Anna.pdf" keeps its first dot.
TEST_F(PatientCommandsTest, TitleIsTheFileNameWithoutItsLastFourCharacters) {
    struct Case {
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {"Smith.Anna.pdf", "Smith.Anna"}, // a further dot stays in the title
        {"Lee.pdf  ", "Lee"},             // the path is trimmed first
        {"x.pdf", "x"},
        {".pdf", ""},
        {"abcd", ""},
        {"old\\Brown Tom.pdf", "Brown Tom"}, // "\" also separates folders
    };
    for (const Case& c : cases) {
        // The round before left a patient open, so this puts the state back to none.
        State().PatientOpen = false;
        const QString path = patientPath(QString::fromLatin1(c.name));
        Put(path, NewPatientBytes());
        ui->pickFile(path);
        ASSERT_TRUE(PatientCommands::Open(state)) << c.name;
        EXPECT_EQ(state.PatientFileTitle, QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(state.PatientFilePath, path.trimmed()) << c.name;
    }
}

TEST_F(PatientCommandsTest, CancelledOpenChangesNothing) {
    // A title that is not the default makes a cancelled command that resets the state show up in
    // the comparison.
    state.PatientFileTitle = QStringLiteral("before");
    const Snapshot before(state);
    ui->cancelFile();
    EXPECT_FALSE(PatientCommands::Open(state));
    EXPECT_TRUE(Snapshot(state) == before);
    EXPECT_TRUE(ui->messages.empty());
}

// Each case spoils one thing in a good file, so the reason can name the exact item. The same
// message must come whether the damage is at item 2 or at the last one, and the patient held
// before must stay untouched in both.
TEST_F(PatientCommandsTest, BrokenFileIsReportedAndLeavesNoTrace) {
    const QByteArray good = FullPatientBytes("notes");
    // Works on a copy, since replace changes the array it is called on and the other cases need
    // the good bytes.
    auto changed = [&](const QByteArray& from, const QByteArray& to) {
        return QByteArray(good).replace(from, to);
    };
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 gen(7);
    QByteArray random(3000, Qt::Uninitialized);
    for (char& c : random)
        c = char(gen());
    QByteArray unterminated = good;
    // Takes off the closing quote with the CR LF; the line end is then put back, so that only the
    // quote is missing.
    unterminated.chop(3);
    unterminated += "\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason; // "" when any reason will do
    };
    // The item numbers follow from the layout. Items 1 to 16 are the patient's details; 25 perio
    // visits of a date and 32 teeth take 825 more, up to 841. The first sialo date is therefore
    // item 842. 25 sialo visits of 19 items end at 1316, and the notes are item 1317. A count of
    // 300 is refused as a number above 255, before the range 1..25 comes into question.
    const Case cases[] = {
        {"empty", QByteArray(), "The file is empty."},
        {"truncated", good.left(good.indexOf("\"01/11/27\"")), "Item 842 (sialo date of visit 1)"},
        {"missing quote", unterminated, "Item 1317 (notes): the closing double quote is missing"},
        {"Boolean", changed("#TRUE#", "#YES#"), "Item 2 (reserved flag 1)"},
        {"count 0", changed(",3,#", ",0,#"),
         "Item 14 (perio visit count): the visit count 0 is outside 1..25"},
        {"count 26", changed("#,2,", "#,26,"),
         "Item 16 (sialo visit count): the visit count 26 is outside 1..25"},
        {"count 300", changed(",3,#", ",300,#"),
         "Item 14 (perio visit count): the number \"300\" is above 255"},
        {"random bytes", random, ""},
        {"item too many", changed("\"12/01/26\",", "\"12/01/26\",\"12/01/26\","),
         "The file holds more items than a patient file has (1317)."},
        {"control and non-text bytes", changed("#TRUE#", QByteArray("#\x01\x1b\xff\xc3\xa9#", 7)),
         "Item 2 (reserved flag 1): \"#\\x01\\x1b\\xff\\xc3\\xa9#\" is not #TRUE# or #FALSE#"},
    };
    // Leftovers of an earlier patient that a failed open must not disturb.
    state.Patient.PatientNumber = QStringLiteral("kept");
    // Values that no case would produce, so a path or title taken from the broken file is noticed.
    state.PatientFilePath = QStringLiteral("/earlier/Kept.pdf");
    state.PatientFileTitle = QStringLiteral("Kept");
    const Snapshot before(state);
    for (const Case& c : cases) {
        ui->messages.clear();
        const QString path = patientPath(QStringLiteral("broken.pdf"));
        Put(path, c.bytes);
        ui->pickFile(path);
        EXPECT_FALSE(PatientCommands::Open(state)) << c.name;
        // Plain words first, then the detail.
        expectComplaint(QStringLiteral("The file \"") + path +
                        QStringLiteral("\" is not a patient file that Quorvatex Professional can read, or it is "
                                       "damaged.\r\n\r\nDetail: "));
        // The helper may have failed on an empty list and returned, so the first message is read
        // only if there is one.
        if (!ui->messages.empty()) {
            // Nothing but printable text and the line ends: no control
            // character, no byte of the file shown as a garbled symbol.
            for (const QChar ch : ui->messages[0].text)
                EXPECT_TRUE(ch == u'\r' || ch == u'\n' || (ch.unicode() >= 0x20 && ch.unicode() < 0x7f))
                    << c.name << ": U+" << std::hex << int(ch.unicode());
            EXPECT_TRUE(ui->messages[0].text.contains(QString::fromLatin1(c.reason)))
                << c.name << ": " << ui->messages[0].text.toStdString();
        }
        // Checked after each case, so the name of the file that left something behind is reported.
        EXPECT_TRUE(Snapshot(state) == before) << c.name;
    }
}

// The path is picked but no file is ever put there. The message says that the file could not be
// opened, not that it is damaged.
TEST_F(PatientCommandsTest, VanishedFileIsReported) {
    const QString path = patientPath(QStringLiteral("gone.pdf"));
    ui->pickFile(path);
    const Snapshot before(state);
    EXPECT_FALSE(PatientCommands::Open(state));
    expectComplaint(QStringLiteral("The patient file \"") + path +
                    QStringLiteral("\" could not be opened:\r\n"));
    EXPECT_TRUE(Snapshot(state) == before);
}

TEST_F(PatientCommandsTest, FirstSaveOfANewPatientProposesItsNameThroughSaveAs) {
    makeNewPatient();
    // A name left over from an earlier dialog; the patient's title must replace it as the
    // proposal.
    PatientCommands::Dialog().fileName = QStringLiteral("/somewhere/last used.pdf");
    const QString path = patientPath(QStringLiteral("Doe John.pdf"));
    ui->pickFile(path);
    // The result tells a save to a newly chosen path from one to the known path, which the second
    // Save below returns.
    EXPECT_EQ(PatientCommands::Save(state), SaveResult::WrittenNewPath);

    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    const platform::FileDialog& d = ui->saveDialogs[0];
    EXPECT_EQ(d.title, QStringLiteral("Quorvatex Professional Patient File Save As"));
    EXPECT_EQ(d.fileName, QStringLiteral("Doe John"));
    EXPECT_EQ(d.initialDir, state.PatientDir);
    EXPECT_EQ(d.defaultExt, QStringLiteral("pdf"));
    EXPECT_EQ(d.filter, QStringLiteral("PDF Data Files (*.pdf)|*.pdf"));
    EXPECT_TRUE(d.overwritePrompt);
    EXPECT_TRUE(d.hideReadOnly);
    EXPECT_FALSE(d.fileMustExist);

    EXPECT_TRUE(state.PatientSaved);
    EXPECT_FALSE(state.PatientChanged);
    EXPECT_EQ(state.PatientFilePath, path);
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Doe John"));
    // The file must hold exactly what the writer makes of the record now in memory.
    EXPECT_EQ(Contents(path), WritePatientBytes(state.Patient));

    // Later saves write silently to the same file.
    state.Patient.PatientNotes = QStringLiteral("changed");
    state.PatientChanged = true;
    EXPECT_EQ(PatientCommands::Save(state), SaveResult::Written);
    // Still the one dialog from the first save: PatientSaved is now True, so the known path is
    // used without asking.
    EXPECT_EQ(ui->saveDialogs.size(), 1u);
    EXPECT_FALSE(state.PatientChanged);
    // The notes are the last item of the file, so its end shows that the new text was written.
    EXPECT_TRUE(Contents(path).endsWith("\"changed\"\r\n"));
}

// Cancelling must leave PatientChanged True, or the program would take the unsaved patient for a
// saved one.
TEST_F(PatientCommandsTest, CancelledSaveAsWritesNothingAndKeepsTheChanges) {
    makeNewPatient();
    ui->cancelFile();
    EXPECT_EQ(PatientCommands::Save(state), SaveResult::Cancelled);
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_FALSE(state.PatientSaved);
    // The folder is empty, so not even a temporary file was started before the dialog was
    // answered.
    EXPECT_TRUE(QDir(state.PatientDir).entryList(QDir::Files).isEmpty());
}

TEST_F(PatientCommandsTest, OpenThenSaveUnderAnotherNameGivesTheIdenticalFile) {
    const QString from = patientPath(QStringLiteral("Doe.John.pdf"));
    const QString to = patientPath(QStringLiteral("copy.pdf"));
    Put(from, FullPatientBytes(HighByteNotes()));
    // The answers are used in order: the first goes to the open dialog, the second to the save
    // dialog.
    ui->pickFile(from).pickFile(to);
    ASSERT_TRUE(PatientCommands::Open(state));
    // Save asks for a name here because Open left PatientSaved False.
    EXPECT_EQ(PatientCommands::Save(state), SaveResult::WrittenNewPath);
    // An opened patient is proposed under its file name with the extension, where a new one is
    // proposed under its title.
    EXPECT_EQ(ui->saveDialogs[0].fileName, QStringLiteral("Doe.John.pdf"));
    EXPECT_EQ(ui->saveDialogs[0].initialDir, state.PatientDir);
    EXPECT_EQ(Contents(to), FullPatientBytes(HighByteNotes()));
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("copy"));
}

TEST_F(PatientCommandsTest, FailedSaveKeepsTheOldFileAndTheFlags) {
    // A path below a regular file cannot be created, even by root; a name of
    // the longest length allowed exists, but its temporary sibling cannot.
    Put(appPath(QStringLiteral("plain")), "x");
    const QString underFile = appPath(QStringLiteral("plain/Doe John.pdf"));
    // 251 letters and ".pdf" make 255, the longest file name common Linux file systems allow, so
    // any longer temporary name beside it is refused.
    const QString longName = patientPath(QString(251, QLatin1Char('n')) + QStringLiteral(".pdf"));
    Put(longName, "old contents");

    for (const QString& path : {underFile, longName}) {
        for (bool viaSaveAs : {false, true}) {
            ui->messages.clear();
            makeNewPatient();
            // With PatientSaved True, Save writes straight to the path below; the other round
            // calls SaveAs and takes its path from the dialog.
            state.PatientSaved = !viaSaveAs;
            // Save As starts from a different path, so taking over the picked one before the write
            // has succeeded would show in the snapshot.
            state.PatientFilePath = viaSaveAs ? QStringLiteral("/earlier/Doe.pdf") : path;
            state.PatientFileTitle = QStringLiteral("Doe John");
            const Snapshot before(state);
            if (viaSaveAs)
                ui->pickFile(path);
            EXPECT_EQ(viaSaveAs ? PatientCommands::SaveAs(state) : PatientCommands::Save(state),
                      SaveResult::Failed);
            expectComplaint(QStringLiteral("The patient file \"") + path +
                            QStringLiteral("\" could not be saved:\r\n"));
            // PatientChanged is part of the comparison and must still be True, since the changes
            // are not on disk.
            EXPECT_TRUE(Snapshot(state) == before) << path.toStdString();
            // The system's reason is given.
            EXPECT_FALSE(ui->messages.empty() ||
                         ui->messages[0].text.contains(QStringLiteral("Unknown error")));
        }
    }
    EXPECT_EQ(Contents(longName), QByteArray("old contents"));
    // Just the file with the long name is left: neither failed way of saving leaves a temporary
    // file behind.
    EXPECT_EQ(QDir(state.PatientDir).entryList(QDir::Files).size(), 1);
}

// A patient file holds health records: a new one is its owner's alone, and a
// file the user has shared on purpose keeps the mode it was given.
TEST_F(PatientCommandsTest, ANewPatientFileIsTheOwnersAloneAndAReplacedOneKeepsItsMode) {
    // With this mask an ordinary new file would get 0644, so the 0600 expected below can only come
    // from the program itself. The mask belongs to the whole process, hence the old value is kept.
    const mode_t oldMask = ::umask(022);
    makeNewPatient();
    const QString path = patientPath(QStringLiteral("Doe John.pdf"));
    ui->pickFile(path);
    ASSERT_EQ(PatientCommands::Save(state), SaveResult::WrittenNewPath);
    EXPECT_EQ(Mode(path), mode_t(0600));

    const QString shared = patientPath(QStringLiteral("Shared.pdf"));
    Put(shared, "old contents");
    // 0640 differs from both the 0600 of a new patient file and the 0644 the mask would give, so
    // either one replacing it is noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    ui->pickFile(shared);
    ASSERT_EQ(PatientCommands::SaveAs(state), SaveResult::WrittenNewPath);
    // The contents are checked too, since a mode that stayed because nothing was written would
    // prove nothing.
    EXPECT_EQ(Contents(shared), WritePatientBytes(state.Patient));
    EXPECT_EQ(Mode(shared), mode_t(0640));
    ::umask(oldMask);
}

// An installed program's file dialogs start in "Patient Files" in the
// user's documents folder, which is made on first use.
TEST_F(PatientCommandsTest, AnInstalledProgramStartsItsDialogsInTheUsersPatientFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The user's folders are passed in and lie below the temporary home, so the test stays out of
    // the real documents folder.
    SetFolders(state, appDir.path(), false,
               UserFolders{home.filePath(QStringLiteral("data")), home.filePath(QStringLiteral("Documents"))});
    const QString folder = home.filePath(QStringLiteral("Documents/Patient Files"));
    ASSERT_EQ(state.PatientDir, folder);

    // A cancelled dialog is enough: the folder must exist once the dialog has been shown, even if
    // no file was chosen.
    ui->cancelFile();
    EXPECT_FALSE(PatientCommands::Open(state));
    ASSERT_EQ(ui->openDialogs.size(), 1u);
    EXPECT_EQ(ui->openDialogs[0].initialDir, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    makeNewPatient();
    ui->pickFile(folder + QStringLiteral("/Doe John.pdf"));
    ASSERT_EQ(PatientCommands::Save(state), SaveResult::WrittenNewPath);
    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    EXPECT_EQ(ui->saveDialogs[0].initialDir, folder);
    // The saved file is the only one there, so nothing temporary remains beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Doe John.pdf")});
}

// The size alone must decide, before the contents are read, and the answer is the same complaint
// as for a damaged file.
TEST_F(PatientCommandsTest, AFileLargerThanAnyPatientFileIsReportedDamagedUnread) {
    const QString path = patientPath(QStringLiteral("huge.pdf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 200 << 20 is 209,715,200 bytes, or 200 MiB, well above the limit of 16 MiB. A sparse
        // file has that size while taking up hardly any disk space.
        ASSERT_TRUE(f.resize(200 << 20)); // sparse
    }
    ui->pickFile(path);
    const Snapshot before(state);
    EXPECT_FALSE(PatientCommands::Open(state));
    expectComplaint(QStringLiteral("The file \"") + path +
                    QStringLiteral("\" is not a patient file that Quorvatex Professional can read, or it is "
                                   "damaged.\r\n\r\nDetail: The file is larger than 16 MiB"));
    // As with other unreadable files, the patient held before stays as it was.
    EXPECT_TRUE(Snapshot(state) == before);
}
