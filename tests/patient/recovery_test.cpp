#include "PatientFixtures.h"

#include "entry/SampleEntry.h"
#include "kit/FileName.h"
#include "patient/PatientCommands.h"
#include "patient/PatientFile.h"
#include "patient/RecoveryCopy.h"
#include "support/Files.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

using namespace testfiles;

namespace {

// The files in a folder, by name.
QStringList Files(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }

} // namespace

// The copy is written and read back in the C locale's date form, so that the
// question's wording is the same on every machine.
class RecoveryTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        QLocale::setDefault(QLocale::c());
        // Dialog() is reached without an object, so what one test leaves in it would carry over
        // into the next.
        PatientCommands::Dialog() = {};
        state.RecoveryDir = appPath(QStringLiteral("Recovery/"));
    }
    void TearDown() override {
        // The default locale holds for the whole process. Without this, later tests would run with
        // the C locale.
        QLocale::setDefault(QLocale::system());
        AppFixture::TearDown();
    }

    // "Doe John.pdf" opened, with readings entered since.
    void openChangedPatient() {
        patientFile = state.PatientDir + QStringLiteral("/Doe John.pdf");
        Put(patientFile, fixtures::FullPatientBytes("notes"));
        QString error;
        ASSERT_TRUE(ReadPatientFile(patientFile, state.Patient, error)) << error.toStdString();
        state.PatientOpen = true;
        state.PatientFilePath = patientFile;
        state.PatientFileTitle = QStringLiteral("Doe John");
        state.Patient.PerioData[5][1] = QStringLiteral("1100001120 45");
        MarkPatientChanged(state);
    }
    // The event that made a change ends, and the copy it took is on disk.
    static void settle() {
        QCoreApplication::processEvents();
        if (auto* keeper = Recovery::Keeper::active())
            keeper->flush();
    }
    bool copyThere() const { return QFileInfo::exists(Recovery::CopyPath(state)); }
    bool infoThere() const { return QFileInfo::exists(Recovery::InfoPath(state)); }

    QString patientFile;
};

TEST_F(RecoveryTest, TheCopyIsTheWholeRecordWithWhatItBelongsToBesideIt) {
    openChangedPatient();
    // The 7 seconds matter: the time read back from disk is compared in full, although the
    // questions show minutes only.
    const QDateTime time(QDate(2026, 12, 15), QTime(10, 31, 7));
    QString error;
    ASSERT_TRUE(Recovery::Write(state, time, error)) << error.toStdString();

    EXPECT_EQ(Recovery::CopyPath(state), appPath(QStringLiteral("Recovery/Unsaved readings.pdf")));
    // The copy has the same bytes as an ordinary patient file, which is why it can later be moved
    // and opened as one.
    EXPECT_EQ(Contents(Recovery::CopyPath(state)), WritePatientBytes(state.Patient));
    // Health records: the copy, its record and the folder are the user's alone.
    EXPECT_EQ(Mode(Recovery::CopyPath(state)), mode_t(0600));
    EXPECT_EQ(Mode(Recovery::InfoPath(state)), mode_t(0600));
    EXPECT_EQ(Mode(state.RecoveryDir), mode_t(0700));

    const Recovery::Found found = Recovery::Find(state);
    ASSERT_EQ(found.kind, Recovery::Found::Kind::Readable);
    // Records are compared through the bytes they write, so a difference in any stored part shows
    // up.
    EXPECT_EQ(WritePatientBytes(found.record), WritePatientBytes(state.Patient));
    EXPECT_EQ(found.info.filePath, patientFile);
    EXPECT_EQ(found.info.title, QStringLiteral("Doe John"));
    EXPECT_EQ(found.info.time, time);
    // The name for the questions puts the first name first, unlike the title "Doe John".
    EXPECT_EQ(Recovery::PatientName(found), QStringLiteral("John Doe"));

    EXPECT_TRUE(Recovery::Remove(state));
    EXPECT_FALSE(copyThere());
    EXPECT_FALSE(infoThere());
    EXPECT_EQ(Recovery::Find(state).kind, Recovery::Found::Kind::None);
}

// The record names a patient file whose name is not valid UTF-8 by its own
// bytes, so that Save after the restore writes that very file.
TEST_F(RecoveryTest, TheRecordKeepsTheBytesOfAFileNameThatIsNotUtf8) {
    openChangedPatient();
    state.PatientFilePath = DecodeFileName(EncodeFileName(state.PatientDir) + "/M\xfcller.pdf");
    QString error;
    ASSERT_TRUE(Recovery::Write(state, clock->time, error)) << error.toStdString();
    const Recovery::Found found = Recovery::Find(state);
    ASSERT_EQ(found.kind, Recovery::Found::Kind::Readable);
    EXPECT_EQ(EncodeFileName(found.info.filePath), EncodeFileName(state.PatientDir) + "/M\xfcller.pdf");
}

TEST_F(RecoveryTest, ACopyWithoutItsRecordIsANewPatientsAndARecordWithoutACopyIsDropped) {
    openChangedPatient();
    QString error;
    ASSERT_TRUE(Recovery::Write(state, clock->time, error));
    ASSERT_TRUE(QFile::remove(Recovery::InfoPath(state)));
    // With the record gone the copy is still readable, but nothing ties it to a file. The path
    // stays empty, while a title and a valid time must still be supplied.
    Recovery::Found found = Recovery::Find(state);
    ASSERT_EQ(found.kind, Recovery::Found::Kind::Readable);
    EXPECT_TRUE(found.info.filePath.isEmpty()) << "Save asks where to write";
    EXPECT_EQ(found.info.title, QStringLiteral("Doe John"));
    EXPECT_TRUE(found.info.time.isValid());

    // Not JSON at all: the same.
    Put(Recovery::InfoPath(state), "\x01garbage");
    found = Recovery::Find(state);
    EXPECT_EQ(found.kind, Recovery::Found::Kind::Readable);
    EXPECT_TRUE(found.info.filePath.isEmpty());

    ASSERT_TRUE(QFile::remove(Recovery::CopyPath(state)));
    // Find also cleans up: the garbage record is still on disk here, and with no copy to belong to
    // it is deleted by this call.
    EXPECT_EQ(Recovery::Find(state).kind, Recovery::Found::Kind::None);
    EXPECT_FALSE(infoThere());
}

// A record that is a pipe without a writer or a link to an endless device is
// no record: the copy is found at once, as a new patient's.
TEST_F(RecoveryTest, ARecordThatIsAPipeOrADeviceIsPassedOver) {
    openChangedPatient();
    QString error;
    ASSERT_TRUE(Recovery::Write(state, clock->time, error));
    const QByteArray info = QFile::encodeName(Recovery::InfoPath(state));
    struct Case {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"named pipe", [&] { return ::mkfifo(info.constData(), 0600) == 0; }},
        {"link to /dev/zero", [&] { return ::symlink("/dev/zero", info.constData()) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(info.constData());
        ASSERT_TRUE(c.make());
        auto found = std::async(std::launch::async, [this] { return Recovery::Find(state); });
        if (found.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let a reader that waits for the pipe's writer go before failing.
            const int fd = ::open(info.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            ADD_FAILURE() << "Find waits on the record";
        }
        const Recovery::Found f = found.get();
        EXPECT_EQ(f.kind, Recovery::Found::Kind::Readable);
        EXPECT_TRUE(f.info.filePath.isEmpty());
        EXPECT_EQ(f.info.title, QStringLiteral("Doe John"));
    }
    ::unlink(info.constData());
}

TEST_F(RecoveryTest, QuestionsAreWordedForTheUser) {
    // The seconds are cut off and not rounded, so 09:05:59 is shown as 09:05.
    const platform::Message restore =
        Recovery::RestoreQuestion(QStringLiteral("John Doe"), QDateTime(QDate(2026, 12, 15), QTime(9, 5, 59)));
    EXPECT_EQ(restore.text, QStringLiteral("Quorvatex Professional did not end properly. Unsaved readings of John Doe, "
                                           "from 12/15/26 09:05, were kept. Restore them?"));
    EXPECT_EQ(restore.title, QStringLiteral("Quorvatex Professional"));
    EXPECT_EQ(restore.icon, Icon::Question);
    EXPECT_EQ(restore.buttons, Buttons::YesNo);
    // Both questions default to the answer that keeps the readings: Yes to restoring, No to
    // discarding.
    EXPECT_EQ(restore.defaultAnswer, Answer::Yes);

    const platform::Message discard = Recovery::DiscardQuestion(QStringLiteral("John Doe"), QStringLiteral("/r/Kept/"));
    EXPECT_EQ(discard.text, QStringLiteral("Discard the unsaved readings of John Doe for good?\r\n\r\nNo keeps them as a "
                                           "patient file in the folder \"/r/Kept/\", where File, Open can open them."));
    EXPECT_EQ(discard.buttons, Buttons::YesNo);
    EXPECT_EQ(discard.defaultAnswer, Answer::No) << "a question that discards defaults to No";
}

TEST_F(RecoveryTest, TheKeeperFollowsEveryChangeAndGoesWithSaveAndClose) {
    Recovery::Keeper keeper(Session());
    keeper.start();
    EXPECT_EQ(Recovery::Keeper::active(), &keeper);
    openChangedPatient();
    EXPECT_FALSE(copyThere()) << "written once the event that made the change is over";
    settle();
    ASSERT_TRUE(copyThere());
    EXPECT_EQ(Contents(Recovery::CopyPath(state)), WritePatientBytes(state.Patient));

    // Later changes through the shared entry rules land in the copy as well.
    ASSERT_TRUE(AddPerioVisit(state, true));
    StoreVisitDate(state, Paper::Perio, 4, QStringLiteral("1/2/27"));
    settle();
    EXPECT_EQ(Contents(Recovery::CopyPath(state)), WritePatientBytes(state.Patient));
    EXPECT_EQ(Recovery::Find(state).record.PerioDates[4].text(), QStringLiteral("1/2/27  "));

    // Save writes the file and the copy goes.
    ui->pickFile(patientFile);
    EXPECT_EQ(PatientCommands::Save(state), PatientCommands::SaveResult::WrittenNewPath);
    EXPECT_FALSE(copyThere());
    EXPECT_FALSE(infoThere());

    // A change, then Close (the user drops the changes): gone again.
    state.Patient.SialoData[3][1] = QStringLiteral(" 554");
    MarkPatientChanged(state);
    settle();
    ASSERT_TRUE(copyThere());
    Session().close();
    EXPECT_FALSE(copyThere());

    // Marks made while no patient is open (notes of a new patient before its
    // Done) write nothing.
    MarkPatientChanged(state);
    settle();
    EXPECT_FALSE(copyThere());

    // The program ends by the user's choice.
    openChangedPatient();
    settle();
    ASSERT_TRUE(copyThere());
    keeper.discard();
    EXPECT_FALSE(copyThere());
}

// The copy is written by the keeper's thread while entry goes on: whatever
// the changes in between, the copy on disk is the record as the last change
// left it, never an earlier one; a removal (Save, Close, Exit) is never
// undone by a write taken before it; and ending the keeper waits for the
// copy of the last change.
TEST_F(RecoveryTest, TheThreadKeepsTheLastChangeAndEndsWithIt) {
    const struct {
        const char* what;
        int changes;
        bool removeAfter;   // discard after the changes, without waiting
        bool endTheKeeper;  // the keeper goes instead of a flush
    } cases[] = {
        {"one change", 1, false, false},
        {"a burst of changes", 40, false, false},
        {"a burst, then Exit", 40, true, false},
        {"a burst, then the program ends", 40, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Recovery::CopyPath(state));
        auto keeper = std::make_unique<Recovery::Keeper>(Session());
        keeper->start();
        openChangedPatient();
        for (int n = 1; n <= c.changes; ++n) {
            // One event each, as a person stores tooth after tooth.
            state.Patient.PerioData[7][1] = QStringLiteral("1100001120 %1").arg(n % 200);
            MarkPatientChanged(state);
            QCoreApplication::processEvents();
        }
        const QByteArray last = WritePatientBytes(state.Patient);
        if (c.removeAfter)
            keeper->discard();
        if (c.endTheKeeper) {
            // A change not yet written when the program ends.
            state.Patient.PerioData[7][1] = QStringLiteral("1100001120 7");
            MarkPatientChanged(state);
            keeper.reset();
            EXPECT_EQ(Contents(Recovery::CopyPath(state)), WritePatientBytes(state.Patient));
            continue;
        }
        keeper->flush();
        if (c.removeAfter) {
            EXPECT_FALSE(copyThere());
            EXPECT_FALSE(infoThere());
        } else {
            EXPECT_EQ(Contents(Recovery::CopyPath(state)), last);
        }
    }
}

TEST_F(RecoveryTest, AFailedWriteIsToldOnceAndEntryGoesOn) {
    Recovery::Keeper keeper(Session());
    QStringList told;
    keeper.onTrouble = [&](const QString& text) { told << text; };
    keeper.start();
    // The recovery folder's place is taken by a file: nothing can be written.
    Put(appPath(QStringLiteral("Recovery")), "in the way");
    openChangedPatient();
    settle();
    for (int visit = 2; visit <= 4; ++visit) {
        ASSERT_TRUE(AddSialoVisit(state, false)) << "entry goes on";
        settle();
    }
    EXPECT_EQ(state.Patient.SialoVisitCount, 5) << "two visits and the three added";
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Unsaved readings could not be kept for recovery: ")));
    EXPECT_TRUE(ui->messages.empty()) << "no message box per change";

    // Once the folder can be made again, the next change writes the copy and
    // the trouble is over.
    ASSERT_TRUE(QFile::remove(appPath(QStringLiteral("Recovery"))));
    StoreVisitDate(state, Paper::Sialo, 5, QStringLiteral("1/3/27"));
    settle();
    EXPECT_TRUE(copyThere());
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].isEmpty());
}

TEST_F(RecoveryTest, YesRestoresTheReadingsAsTheOpenPatientWithTheirChangesUnsaved) {
    openChangedPatient();
    const QByteArray changed = WritePatientBytes(state.Patient);
    QString error;
    ASSERT_TRUE(Recovery::Write(state, QDateTime(QDate(2026, 12, 14), QTime(16, 45)), error));
    PatientCommands::ClosePatient(state);

    ui->answer(Answer::Yes);
    EXPECT_EQ(Recovery::OfferBack(state), Recovery::Outcome::Restored);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Quorvatex Professional did not end properly. Unsaved readings of "
                                                   "John Doe, from 12/14/26 16:45, were kept. Restore them?"));
    EXPECT_EQ(WritePatientBytes(state.Patient), changed);
    EXPECT_TRUE(state.PatientOpen);
    EXPECT_TRUE(state.PatientChanged);
    EXPECT_FALSE(state.PatientSaved);
    EXPECT_EQ(state.PatientFilePath, patientFile);
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Doe John"));
    EXPECT_TRUE(copyThere()) << "kept until the readings are saved";

    // Save goes to the original file (its dialog starts on it) and writes
    // the restored readings byte for byte.
    Recovery::Keeper keeper(Session());
    keeper.start();
    ui->pickFile(patientFile);
    EXPECT_EQ(PatientCommands::Save(state), PatientCommands::SaveResult::WrittenNewPath);
    ASSERT_EQ(ui->saveDialogs.size(), 1u);
    EXPECT_EQ(ui->saveDialogs[0].initialDir, state.PatientDir);
    EXPECT_EQ(ui->saveDialogs[0].fileName, QStringLiteral("Doe John.pdf"));
    EXPECT_EQ(Contents(patientFile), changed);
    EXPECT_FALSE(copyThere());
}

TEST_F(RecoveryTest, NoThenDiscardRemovesTheCopyAndNoThenKeepMovesIt) {
    struct Case {
        const char* name;
        // The reply to the discard question. The restore question before it is answered No in both
        // cases.
        Answer second;
        Recovery::Outcome outcome;
    };
    const Case cases[] = {
        {"discard", Answer::Yes, Recovery::Outcome::Discarded},
        {"keep", Answer::No, Recovery::Outcome::Kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the previous round would otherwise count towards the two expected below.
        ui->messages.clear();
        openChangedPatient();
        const QByteArray changed = WritePatientBytes(state.Patient);
        QString error;
        ASSERT_TRUE(Recovery::Write(state, QDateTime(QDate(2026, 12, 14), QTime(16, 45)), error));
        PatientCommands::ClosePatient(state);

        ui->answer(Answer::No).answer(c.second);
        EXPECT_EQ(Recovery::OfferBack(state), c.outcome);
        ASSERT_EQ(ui->messages.size(), 2u);
        EXPECT_EQ(ui->messages[1].text, Recovery::DiscardQuestion(QStringLiteral("John Doe"),
                                                                  Recovery::KeptDir(state)).text);
        EXPECT_FALSE(state.PatientOpen) << "nothing is opened";
        EXPECT_FALSE(copyThere());
        EXPECT_FALSE(infoThere());
        if (c.outcome == Recovery::Outcome::Kept) {
            // A patient file the user can open, named after the patient and
            // the time; a second one of the same minute does not replace it.
            const QString kept = Recovery::KeptDir(state) + QStringLiteral("Doe John 2026-12-14 1645.pdf");
            EXPECT_EQ(Contents(kept), changed);
            // The kept file holds health records too, so it must stay readable by the user alone
            // after the move.
            EXPECT_EQ(Mode(kept), mode_t(0600));
            openChangedPatient();
            ASSERT_TRUE(Recovery::Write(state, QDateTime(QDate(2026, 12, 14), QTime(16, 45)), error));
            ui->answer(Answer::No).answer(Answer::No);
            EXPECT_EQ(Recovery::OfferBack(state), Recovery::Outcome::Kept);
            // The numbered file comes first because the list is sorted by name and a blank sorts
            // before a point.
            EXPECT_EQ(Files(Recovery::KeptDir(state)),
                      (QStringList{QStringLiteral("Doe John 2026-12-14 1645 (2).pdf"),
                                   QStringLiteral("Doe John 2026-12-14 1645.pdf")}));
        }
    }
}

TEST_F(RecoveryTest, ADamagedCopyIsReportedAndKeptAside) {
    QDir().mkpath(state.RecoveryDir);
    // Only the first 5000 bytes are kept, so the file begins like a patient file and then breaks
    // off.
    const QByteArray damaged = fixtures::FullPatientBytes("notes").left(5000);
    Put(Recovery::CopyPath(state), damaged);
    Put(Recovery::InfoPath(state), R"({"file": "/x/Doe John.pdf", "title": "Doe/John", "time": "2026-12-14T16:45:00"})");

    // No answer is queued, since a damaged copy is reported and not offered. Its new name is built
    // from the record beside it: "Doe/John" becomes "Doe_John" and 16:45 becomes 1645.
    EXPECT_EQ(Recovery::OfferBack(state), Recovery::Outcome::SetAside);
    // Kept under a name of its own (no folder taken from the title).
    const QString aside = Recovery::KeptDir(state) + QStringLiteral("Doe_John 2026-12-14 1645 damaged.pdf");
    // The damaged bytes are kept unchanged, so whatever is still in them is not lost.
    EXPECT_EQ(Contents(aside), damaged);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith(
        QStringLiteral("The file \"") + aside +
        QStringLiteral("\" is not a patient file that Quorvatex Professional can read, or it is damaged.\r\n\r\nDetail: ")))
        << ui->messages[0].text.toStdString();
    EXPECT_EQ(ui->messages[0].icon, Icon::Exclamation);
    EXPECT_FALSE(state.PatientOpen);
    EXPECT_FALSE(copyThere());
    EXPECT_FALSE(infoThere());
    // Not offered again.
    EXPECT_EQ(Recovery::OfferBack(state), Recovery::Outcome::None);
}
