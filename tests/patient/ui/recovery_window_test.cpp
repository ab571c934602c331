/*
 * Starts the program with a Recovery::Keeper, enters readings through the real windows and checks
 * when the copy of them on disk appears, disappears and is offered back. The helpers build on one
 * another: openPatient() needs the main window from start(), and scoreTooth() needs the patient
 * that openPatient() opened. Answers and file picks are queued on ui before the click or start
 * that asks for them. Results are read from the shared state, from the files at the paths Recovery
 * gives for it, and from the main window's status, title and actions.
 */
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmTooth.h"
#include "patient/PatientCommands.h"
#include "patient/PatientFile.h"
#include "patient/RecoveryCopy.h"
#include "shell/qt/Startup.h"
#include "shell/qt/frmMain.h"
#include "support/Files.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

#include <functional>

using platform::Answer;

using namespace testfiles;

// The copy of unsaved readings as the program keeps it: started with the
// main window, following the entry windows, gone by each command that saves
// or drops the readings, offered back at the next start.
class RecoveryWindows : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The default locale belongs to the whole process; the C locale keeps it the same on every
        // machine, and TearDown puts the system's back.
        QLocale::setDefault(QLocale::c());
        PatientCommands::Dialog() = {};
        clock->stepMs = 1000;
        patientFile = state.PatientDir + QStringLiteral("/Doe John.pdf");
    }
    void TearDown() override {
        UiFixture::TearDown();
        QLocale::setDefault(QLocale::system());
    }

    // The program started as it starts for the user, keeping the copy.
    frmMain* start() {
        StartProgram(appDir.path(), [] {}, &keeper);
        return find<frmMain>();
    }
    // "Doe John.pdf" opened through the main window's Open.
    void openPatient(frmMain* main) {
        PatientRecord r;
        r.FirstName = QStringLiteral("John");
        r.LastName = QStringLiteral("Doe");
        r.PerioDates[1] = QStringLiteral("12/01/26");
        QString error;
        // Written anew on each call, so readings saved into this file by an earlier case are not
        // there when it is opened again.
        ASSERT_TRUE(WritePatientFile(patientFile, r, error));
        ui->pickFile(patientFile);
        main->mnuOpen_Click();
        ASSERT_TRUE(state.PatientOpen);
    }
    // A tooth of visit 1 scored 150 at its first site, through the tooth
    // window's Done.
    void scoreTooth(frmMain* main, int t = 9) {
        main->mnuPerio_Click();
        // The label's name carries the tooth number: color_9 for tooth 9.
        QTest::mouseClick(find<QLabel>(find<frmDataView>(), QStringLiteral("color_%1").arg(t)), Qt::LeftButton);
        frmTooth* tooth = find<frmTooth>();
        ASSERT_NE(tooth, nullptr);
        find<QCheckBox>(tooth, QStringLiteral("Check_1"))->setChecked(true);
        find<QLineEdit>(tooth, QStringLiteral("vals_1"))->setText(QStringLiteral("150"));
        click(tooth, QStringLiteral("cmdok"));
        settle();
        ASSERT_EQ(find<frmTooth>(), nullptr) << "Done closed the window";
        // The 150 typed in vals_1 ends up as the character '4' at index 7 of this tooth's text for
        // visit 1, which proves that Done wrote to the record.
        ASSERT_EQ(state.Patient.PerioData[t][1].at(7), QChar(u'4'));
    }
    bool copyThere() const { return QFileInfo::exists(Recovery::CopyPath(state)); }
    static QString status(frmMain* main) { return text(main, QStringLiteral("StatusPanel")); }
    // The key is the action's name without its prefix: "Save" looks up mnuSave. It must name an
    // action of the main window.
    static bool enabled(frmMain* main, const char* key) {
        return main->findChild<QAction*>(QStringLiteral("mnu") + QLatin1String(key))->isEnabled();
    }

    // A member, not a local of start(), because StartProgram gets its address and the windows go
    // on working after start() has returned.
    Recovery::Keeper keeper{Session()};
    QString patientFile;
};

TEST_F(RecoveryWindows, EachWayOfSavingOrDroppingTheReadingsLeavesNoCopy) {
    struct Case {
        const char* name;
        std::function<void(frmMain*)> end;
    };
    const Case cases[] = {
        {"Save", [this](frmMain* m) {
             ui->pickFile(patientFile);
             m->mnuSave_Click();
         }},
        {"Save As", [this](frmMain* m) {
             ui->pickFile(state.PatientDir + QStringLiteral("/Doe John 2.pdf"));
             m->mnuSaveAs_Click();
         }},
        {"Close, not saving, then Yes", [this](frmMain* m) {
             // Taken in the order queued: No to saving, then Yes to the question that follows it.
             ui->answer(Answer::No).answer(Answer::Yes);
             m->mnuClose_Click();
         }},
        {"Close, saving", [this](frmMain* m) {
             ui->answer(Answer::Yes).pickFile(patientFile);
             m->mnuClose_Click();
         }},
        {"Exit, not saving, changes lost", [this](frmMain* m) {
             ui->answer(Answer::No).answer(Answer::Yes);
             m->mnuExit_Click();
         }},
        {"Exit, saving", [this](frmMain* m) {
             ui->answer(Answer::Yes).pickFile(patientFile);
             m->mnuExit_Click();
         }},
        {"the close button, not saving, changes lost", [this](frmMain* m) {
             // close() sends the window a close event, as its title bar button does, so this case
             // passes through no menu action.
             ui->answer(Answer::No).answer(Answer::Yes);
             m->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMain* main = start();
        openPatient(main);
        scoreTooth(main);
        // Without a copy at this point, finding none after c.end() would prove nothing.
        ASSERT_TRUE(copyThere());
        EXPECT_EQ(Contents(Recovery::CopyPath(state)), WritePatientBytes(state.Patient));
        c.end(main);
        EXPECT_FALSE(copyThere());
        EXPECT_FALSE(QFileInfo::exists(Recovery::InfoPath(state)));
        // SetUp runs once for all seven cases, so each must leave no window and no open patient
        // behind. Otherwise openPatient's check of PatientOpen could pass on the patient of the
        // case before.
        UnloadAllWindows();
        settle();
        PatientCommands::ClosePatient(state);
    }
}

TEST_F(RecoveryWindows, ACloseWithNothingChangedRemovesAnOldCopy) {
    frmMain* main = start();
    openPatient(main);
    QString error;
    // Written directly, not by an entry, so there is a copy although no reading of the open
    // patient has changed. A single answer is therefore enough for the close below.
    ASSERT_TRUE(Recovery::Write(state, clock->time, error));
    ui->answer(Answer::Yes);
    main->mnuClose_Click();
    EXPECT_FALSE(copyThere());
}

TEST_F(RecoveryWindows, StartOffersTheReadingsBackAndOpensThemUnsaved) {
    struct Case {
        const char* name;
        // Only the path matters here: this test never calls openPatient, which writes the file. An
        // empty path stands for a patient without a file.
        QString file; // the patient file the readings belong to
        bool exportEnabled;
    };
    const Case cases[] = {
        {"an opened patient", patientFile, true},
        {"a new patient, never saved", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the cases; the check for exactly one needs an empty list.
        ui->messages.clear();
        // What the run that did not end properly had open.
        AppState before = state;
        before.Patient.FirstName = QStringLiteral("John");
        before.Patient.LastName = QStringLiteral("Doe");
        before.Patient.SialoData[2][1] = QStringLiteral(" 773");
        before.PatientFilePath = c.file;
        before.PatientFileTitle = QStringLiteral("Doe John");
        const QByteArray readings = WritePatientBytes(before.Patient);
        QString error;
        // A fixed time, because the question quotes it back as month/day/year and hour:minute.
        ASSERT_TRUE(Recovery::Write(before, QDateTime(QDate(2026, 12, 14), QTime(16, 45)), error));

        // Queued before the start, since the question comes up while StartProgram is still
        // running.
        ui->answer(Answer::Yes);
        // A keeper of this run's own, gone with it.
        Recovery::Keeper runKeeper(Session());
        StartProgram(appDir.path(), [] {}, &runKeeper);
        frmMain* main = find<frmMain>();
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, QStringLiteral("Quorvatex Professional did not end properly. Unsaved readings "
                                                       "of John Doe, from 12/14/26 16:45, were kept. Restore them?"));
        EXPECT_TRUE(main->isVisible()) << "asked over the loaded main window";
        EXPECT_EQ(WritePatientBytes(state.Patient), readings);
        // Restored readings count as changed, and they keep the path they had, which is empty for
        // the new patient.
        EXPECT_TRUE(state.PatientChanged);
        EXPECT_EQ(state.PatientFilePath, c.file);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Doe John"));
        EXPECT_TRUE(enabled(main, "Save"));
        EXPECT_TRUE(enabled(main, "Perio"));
        EXPECT_FALSE(enabled(main, "Open"));
        EXPECT_EQ(enabled(main, "Export"), c.exportEnabled);
        EXPECT_TRUE(copyThere()) << "until the readings are saved";
        UnloadAllWindows();
        settle();
    }
}

TEST_F(RecoveryWindows, AFailedWriteShowsInTheStatusBarOnceAndEntryGoesOn) {
    frmMain* main = start();
    openPatient(main);
    EXPECT_EQ(status(main), QStringLiteral("Status"));
    // The recovery folder's place is taken by a file.
    Put(appPath(QStringLiteral("Recovery")), "in the way");
    scoreTooth(main);
    // Only the fixed beginning is compared; the reason after the colon is left open.
    EXPECT_TRUE(status(main).startsWith(QStringLiteral("Unsaved readings could not be kept for recovery: ")))
        << status(main).toStdString();
    EXPECT_TRUE(ui->messages.empty()) << "no message box";
    // More entry: the record takes every change, with no box and no more
    // telling.
    const QString told = status(main);
    // Another tooth, so the record changes again while the folder is still blocked. The status
    // must stay exactly as told.
    scoreTooth(main, 10);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(status(main), told);

    // With the folder free again the next change is kept and the status is
    // plain again.
    ASSERT_TRUE(QFile::remove(appPath(QStringLiteral("Recovery"))));
    scoreTooth(main, 11);
    EXPECT_TRUE(copyThere());
    EXPECT_EQ(status(main), QStringLiteral("Status"));
}
