#include "entry/qt/frmCalendar.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSaliva.h"
#include "entry/qt/frmSialoView.h"
#include "entry/qt/frmTooth.h"
#include "kit/FileName.h"
#include "kit/PatientSession.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientFile.h"
#include "patient/RecoveryCopy.h"
#include "patient/qt/frmNotes.h"
#include "patient/qt/frmPatient.h"
#include "shell/qt/InstanceChannel.h"
#include "shell/qt/Startup.h"
#include "shell/qt/frmMain.h"
#include "support/Files.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <cstdio>
#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

using platform::Answer;
using testfiles::Contents;
using testfiles::Put;

namespace {

const QString kSaveTitle = QStringLiteral("Quorvatex Professional Close Patient - Save");
const QString kCloseTitle = QStringLiteral("Quorvatex Professional Closing Patient");
const QString kExitTitle = QStringLiteral("Quorvatex Professional Exit");

// A window of the program as the patient session sees it.
struct SessionRow {
    const char* window;
    bool follows; // goes with the patient
    // The title of the question the window asks when it holds typed input
    // ("" when it takes none).
    const char* question = "";
    // Fills the window for patient A (and types what it takes) once loaded.
    std::function<void(QWidget*)> prepare = {};
};

QLineEdit* box(QWidget* w, const QString& name) {
    return w->findChild<QLineEdit*>(name);
}

// Ticks site 1 of the tooth window and types a score not yet written.
void typeToothScore(QWidget* w) {
    auto* tooth = qobject_cast<frmTooth*>(w);
    tooth->LoadTooth(8, 1);
    w->findChild<QCheckBox*>(QStringLiteral("Check_1"))->setChecked(true);
    box(w, QStringLiteral("vals_1"))->setText(QStringLiteral("145"));
}

void typeSialoScore(QWidget* w) {
    qobject_cast<frmSaliva*>(w)->LoadSite(5, 1);
    box(w, QStringLiteral("txtsaliva"))->setText(QStringLiteral("77"));
}

const std::vector<SessionRow>& rows() {
    static const std::vector<SessionRow> table = {
        {"frmAbout", false},
        {"frmBrowser", false},
        {"frmCalculator", false},
        {"frmCalendar", true, "",
         [](QWidget* w) { qobject_cast<frmCalendar*>(w)->OpenFor(Paper::Perio, 1); }},
        {"frmCalibrate", false},
        {"frmChartTabs", true},
        {"frmCurve", false},
        {"frmDataView", true, "", [](QWidget* w) { qobject_cast<frmDataView*>(w)->prepare(); }},
        {"frmMain", false},
        {"frmNotes", true, "Save Notes",
         [](QWidget* w) {
             qobject_cast<frmNotes*>(w)->editor()->setPlainText(QStringLiteral("typed for Ann"));
         }},
        {"frmPatient", true, "Quorvatex Professional Patient Info",
         [](QWidget* w) {
             qobject_cast<frmPatient*>(w)->prepareInformation(QStringLiteral("Able Ann"));
             box(w, QStringLiteral("txtaddr"))->setText(QStringLiteral("1 Typed Street"));
         }},
        {"frmSaliva", true, "Quorvatex Professional - Sialo", typeSialoScore},
        {"frmSelect", true},
        {"frmSialoAll", true},
        {"frmSialoOne", true},
        {"frmSialoView", true, "", [](QWidget* w) { qobject_cast<frmSialoView*>(w)->prepare(); }},
        {"frmSplash", false},
        {"frmTables", true},
        {"frmTooth", true, "Site Selection", typeToothScore},
        {"frmToothView", true},
        {"frmVolPrint", true},
        {"frmVolume", true},
        {"frmWait", false},
        {"frmexport", true},
    };
    return table;
}

// What happens to patient A while the window is open.
enum class Step { Close, OpenB, New, Exit, RestoreB };

const char* nameOf(Step step) {
    switch (step) {
    case Step::Close:
        return "Close";
    case Step::OpenB:
        return "Open B";
    case Step::New:
        return "New";
    case Step::Exit:
        return "Exit";
    case Step::RestoreB:
        return "restore B";
    }
    return "";
}

class PatientSessionTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        PatientCommands::Dialog() = {};
        aBytes = patientBytes(QStringLiteral("Ann"), QStringLiteral("Able"), 1, QStringLiteral("1/11/27"),
                              QStringLiteral("45"), 90);
        bBytes = patientBytes(QStringLiteral("Bob"), QStringLiteral("Baker"), 2, QStringLiteral("2/12/27"),
                              QStringLiteral("12"), 150);
        pathA = state.PatientDir + QStringLiteral("/Able Ann.pdf");
        pathB = state.PatientDir + QStringLiteral("/Baker Bob.pdf");
        Put(pathA, aBytes);
        Put(pathB, bBytes);
        noPatientBytes = WritePatientBytes(state.Patient);
        patient().easyCalibration();
    }

    // The file of a patient with a perio reading of tooth 8 and a sialo
    // reading of site 5 at visit 1, and notes.
    QByteArray patientBytes(const QString& first, const QString& last, int perioVisits, const QString& date,
                            const QString& toothScore, int sialoScore) {
        patient()
            .name(first, last)
            .perioVisits(perioVisits)
            .sialoVisits(1)
            .perioDate(1, date)
            .sialoDate(1, date)
            .tooth(8, 1, u'2', {toothScore}, QStringLiteral("100000"))
            .sialoSite(5, 1, u'3', sialoScore);
        state.Patient.PatientNotes = first + QStringLiteral("'s notes");
        const QByteArray bytes = WritePatientBytes(state.Patient);
        ClearPatientRecord(state);
        return bytes;
    }

    // The main window with patient A open and, when changed, a reading of A
    // entered since.
    frmMain* openA(bool changed = true) {
        UnloadAllWindows();
        settle();
        ClearPatientRecord(state);
        state.PatientFilePath.clear();
        state.PatientFileTitle.clear();
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
        ui->pickFile(pathA);
        main->mnuOpen_Click();
        EXPECT_TRUE(state.PatientOpen);
        EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Able Ann"));
        if (changed) {
            state.Patient.SialoData[6][1] = QStringLiteral(" 503");
            MarkPatientChanged(state);
        }
        state.SelectedTooth = 8;
        state.SelectedSialoSite = 5;
        return main;
    }

    // The window of row loaded and shown on patient A.
    QWidget* openOnA(const SessionRow& row) {
        QWidget* w = WindowsByName::load(QString::fromLatin1(row.window));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        w->show();
        if (row.prepare)
            row.prepare(w);
        settle();
        return w;
    }

    // Runs step with the answers a user who drops A's unsaved input and
    // changes gives; returns the titles of the questions asked.
    QStringList run(Step step, const SessionRow& row) {
        ui->messages.clear();
        const bool typed = *row.question != 0;
        if (typed)
            ui->answer(Answer::No); // drop what the window holds
        if (step == Step::Exit) {
            ui->answer(Answer::No).answer(Answer::Yes); // do not save; changes will be lost: continue
        } else {
            ui->answer(Answer::No).answer(Answer::Yes); // do not save; close
        }
        switch (step) {
        case Step::Close:
            main->mnuClose_Click();
            break;
        case Step::OpenB:
            ui->pickFile(pathB);
            main->mnuOpen_Click();
            break;
        case Step::New:
            main->mnuNew_Click();
            break;
        case Step::Exit:
            main->mnuExit_Click();
            break;
        case Step::RestoreB: {
            // A copy of B's unsaved readings, as a run that did not end
            // properly left it.
            PatientRecord b;
            QString error;
            EXPECT_TRUE(ReadPatientFile(pathB, b, error));
            AppState copy;
            copy.RecoveryDir = state.RecoveryDir;
            copy.Patient = b;
            copy.PatientFilePath = pathB;
            copy.PatientFileTitle = QStringLiteral("Baker Bob");
            EXPECT_TRUE(Recovery::Write(copy, QDateTime(QDate(2027, 1, 1), QTime(9, 0)), error));
            ui->answer(Answer::Yes); // restore them
            main->OfferUnsavedReadings();
            break;
        }
        }
        settle();
        QStringList titles;
        for (const platform::Message& m : ui->messages)
            titles << m.title;
        return titles;
    }

    // The titles the step asks, in order, for a window that asks question.
    static QStringList expectedTitles(Step step, const char* question) {
        QStringList titles;
        if (*question)
            titles << QString::fromLatin1(question);
        if (step == Step::Exit)
            titles << kSaveTitle << kExitTitle;
        else
            titles << kSaveTitle << kCloseTitle;
        if (step == Step::RestoreB)
            titles << QStringLiteral("Quorvatex Professional");
        return titles;
    }

    frmMain* main = nullptr;
    QByteArray aBytes, bBytes, noPatientBytes;
    QString pathA, pathB;
};

} // namespace

TEST_F(PatientSessionTest, TheTableHoldsEveryWindowOfTheProgram) {
    QStringList names;
    for (const SessionRow& row : rows())
        names << QString::fromLatin1(row.window);
    EXPECT_EQ(names, WindowsByName::names());
    // And the windows say of themselves what the table says of them.
    for (const SessionRow& row : rows()) {
        SCOPED_TRACE(row.window);
        QWidget* w = WindowsByName::load(QString::fromLatin1(row.window));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(PatientBound::follows(w), row.follows);
        UnloadAllWindows();
        settle();
    }
}

TEST_F(PatientSessionTest, EveryWindowOfThePatientGoesWithItAndNothingOfAReachesTheNextRecord) {
    for (const Step step : {Step::Close, Step::OpenB, Step::New, Step::Exit, Step::RestoreB}) {
        for (const SessionRow& row : rows()) {
            if (!row.follows)
                continue;
            SCOPED_TRACE(std::string(nameOf(step)) + " with " + row.window);
            openA();
            QPointer<QWidget> w = openOnA(row);
            if (!w)
                continue;
            const QStringList titles = run(step, row);
            EXPECT_EQ(titles, expectedTitles(step, row.question));
            EXPECT_TRUE(ui->scriptUsed());
            EXPECT_TRUE(w.isNull()) << "the window of A is still there";
            // No window that follows the patient is left from A.
            for (QWidget* left : WindowRegistry::instance().loaded())
                EXPECT_FALSE(PatientBound::follows(left) && left != find<frmPatient>())
                    << left->objectName().toStdString();
            // A's file is as it was: nothing was saved.
            EXPECT_EQ(Contents(pathA), aBytes);
            switch (step) {
            case Step::Close:
            case Step::New:
                EXPECT_EQ(WritePatientBytes(state.Patient), noPatientBytes);
                EXPECT_FALSE(state.PatientOpen);
                EXPECT_FALSE(state.PatientChanged);
                EXPECT_TRUE(state.PatientFileTitle.isEmpty());
                break;
            case Step::OpenB:
            case Step::RestoreB:
                EXPECT_EQ(WritePatientBytes(state.Patient), bBytes);
                EXPECT_TRUE(state.PatientOpen);
                EXPECT_EQ(state.PatientChanged, step == Step::RestoreB);
                EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Baker Bob"));
                if (main) {
                    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Baker Bob"));
                }
                break;
            case Step::Exit:
                EXPECT_TRUE(WindowRegistry::instance().loaded().isEmpty());
                main = nullptr;
                break;
            }
            if (step == Step::New) {
                // The patient window of New shows no one.
                auto* fresh = find<frmPatient>();
                ASSERT_NE(fresh, nullptr);
                for (QLineEdit* b : fresh->findChildren<QLineEdit*>())
                    EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
            }
            Recovery::Remove(state);
        }
    }
}

TEST_F(PatientSessionTest, WindowsThatDoNotShowThePatientStay) {
    for (const SessionRow& row : rows()) {
        if (row.follows || QLatin1String(row.window) == QLatin1String("frmMain"))
            continue;
        SCOPED_TRACE(row.window);
        openA();
        QPointer<QWidget> w = openOnA(row);
        run(Step::Close, row);
        EXPECT_FALSE(w.isNull());
        EXPECT_FALSE(state.PatientOpen);
    }
}

// Typed input is answered for as the user wants: Yes stores it in A (and the
// save that follows writes it to A's file), Cancel stops the command with
// everything as it was.
TEST_F(PatientSessionTest, TypedInputIsStoredInItsOwnPatientOrTheCommandStops) {
    struct Expect {
        const char* window;
        std::function<QString(const PatientRecord&)> stored; // what A's record holds after Yes
        QString typed;
    };
    const Expect cases[] = {
        {"frmTooth", [](const PatientRecord& p) { return p.PerioData[8][1].text().left(12); },
         QStringLiteral("1000004145  ")},
        {"frmSaliva", [](const PatientRecord& p) { return p.SialoData[5][1].text(); },
         QStringLiteral(" 773")},
        {"frmNotes", [](const PatientRecord& p) { return p.PatientNotes; }, QStringLiteral("typed for Ann")},
        {"frmPatient", [](const PatientRecord& p) { return p.Address1; }, QStringLiteral("1 Typed Street")},
    };
    for (const Expect& c : cases) {
        const SessionRow* row = nullptr;
        for (const SessionRow& r : rows())
            if (QLatin1String(r.window) == QLatin1String(c.window))
                row = &r;
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(c.window);

        // Cancel: nothing closes, nothing is stored, the window keeps its
        // input.
        openA();
        QPointer<QWidget> w = openOnA(*row);
        const QByteArray before = WritePatientBytes(state.Patient);
        ui->messages.clear();
        ui->answer(Answer::Cancel);
        main->mnuClose_Click();
        settle();
        EXPECT_EQ(ui->messages.size(), 1u);
        EXPECT_FALSE(w.isNull());
        EXPECT_TRUE(state.PatientOpen);
        EXPECT_EQ(WritePatientBytes(state.Patient), before);
        EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Able Ann"));

        // Yes: stored in A, then saved into A's file on the save question;
        // B opens untouched.
        ui->messages.clear();
        ui->answer(Answer::Yes).answer(Answer::Yes).pickFile(pathA).pickFile(pathB);
        main->mnuOpen_Click();
        settle();
        EXPECT_TRUE(ui->scriptUsed());
        EXPECT_TRUE(w.isNull());
        PatientRecord savedA;
        QString error;
        ASSERT_TRUE(ReadPatientFile(pathA, savedA, error)) << error.toStdString();
        EXPECT_EQ(c.stored(savedA), c.typed);
        EXPECT_EQ(WritePatientBytes(state.Patient), bBytes);
        Put(pathA, aBytes);
    }
}

TEST_F(PatientSessionTest, EscapeInTheNotesAsksAsTheCloseBoxDoes) {
    openA();
    const SessionRow notesRow{"frmNotes", true, "Save Notes", [](QWidget* w) {
                                  qobject_cast<frmNotes*>(w)->editor()->setPlainText(QStringLiteral("typed"));
                              }};
    QPointer<QWidget> w = openOnA(notesRow);
    ASSERT_TRUE(activate(w));
    ui->messages.clear();
    ui->answer(Answer::Cancel);
    QTest::keyClick(qobject_cast<frmNotes*>(w.data())->editor(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Save Notes"));
    EXPECT_FALSE(w.isNull()) << "Cancel keeps the notes";
    ui->answer(Answer::Yes);
    QTest::keyClick(qobject_cast<frmNotes*>(w.data())->editor(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("typed"));
}

// The stale windows of a closed patient wrote into the next one's record.
TEST_F(PatientSessionTest, AToothClickedAfterCloseCannotReachTheNextPatient) {
    openA();
    auto* view = Navigator::open<frmDataView>(nullptr, [](frmDataView& v) { v.prepare(); });
    QPointer<frmDataView> alive(view);
    ui->answer(Answer::No).answer(Answer::Yes);
    main->mnuClose_Click();
    settle();
    EXPECT_TRUE(alive.isNull());
    // New: the new patient starts from an empty record.
    main->mnuNew_Click();
    settle();
    EXPECT_EQ(WritePatientBytes(state.Patient), noPatientBytes);
}

// Assigning a flag is only an assignment: what follows the record's changes
// hears of them through the session.
TEST_F(PatientSessionTest, AssigningTheChangedFlagWritesNothing) {
    Recovery::Keeper keeper(Session());
    keeper.start();
    openA();
    settle();
    ASSERT_TRUE(QFileInfo::exists(Recovery::CopyPath(state))) << "a change told through the session is kept";
    Session().markSaved(false);
    ASSERT_FALSE(QFileInfo::exists(Recovery::CopyPath(state)));
    state.PatientChanged = true;
    settle();
    EXPECT_FALSE(QFileInfo::exists(Recovery::CopyPath(state)));
}

// A patient file named on the command line or dropped on the main window
// opens as File, Open opens one: the open patient is answered for first, a
// file that cannot be read leaves it open.
TEST_F(PatientSessionTest, AFileFromOutsideOpensAsOpenWouldAfterTheOpenPatientIsAnsweredFor) {
    openA();
    const QString broken = state.PatientDir + QStringLiteral("/broken.pdf");
    Put(broken, "not a patient file");
    ui->messages.clear();
    main->OpenPatientFile(broken);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("The file \"") + broken))
        << ui->messages[0].text.toStdString();
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Able Ann"));
    EXPECT_TRUE(state.PatientChanged);

    ui->messages.clear();
    ui->answer(Answer::No).answer(Answer::Yes);
    main->OpenPatientFile(pathB);
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(WritePatientBytes(state.Patient), bBytes);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - Baker Bob"));
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuExport"))->isEnabled());
    EXPECT_FALSE(main->findChild<QAction*>(QStringLiteral("mnuOpen"))->isEnabled());

    // Dropped: B is unchanged, so it closes at once after the question.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(pathA)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    ui->answer(Answer::Yes);
    QApplication::sendEvent(main, &drop);
    settle();
    EXPECT_EQ(WritePatientBytes(state.Patient), aBytes);
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Able Ann"));
    delete data;
}

// A later start of the program hands its file to this copy: it opens as
// File, Open opens one, but only once no box or dialog waits for an answer,
// and a name that is not valid UTF-8 opens and saves by its own bytes.
TEST_F(PatientSessionTest, AFileHandedByALaterStartOpensAsOpenWouldOnceNothingWaitsForAnAnswer) {
    openA();
    const QByteArray native = EncodeFileName(state.PatientDir) + "/M\xfcller.pdf";
    {
        std::FILE* f = std::fopen(native.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bBytes.constData(), 1, size_t(bBytes.size()), f);
        std::fclose(f);
    }
    const QString handed = DecodeFileName(native);
    ui->messages.clear();

    // A dialog waits for an answer: the request waits with it.
    auto* busy = new QDialog(main);
    busy->setModal(true);
    busy->show();
    settle();
    TakeHandedRequest(InstanceChannel::Request{handed});
    QTest::qWait(600);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Able Ann"));

    ui->answer(Answer::No).answer(Answer::Yes);
    delete busy;
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.PatientFileTitle != QStringLiteral("Able Ann"); },
                                waits::kLongMs));
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Quorvatex Professional Close Patient - Save"));
    EXPECT_EQ(ui->messages[1].title, QStringLiteral("Quorvatex Professional Closing Patient"));
    EXPECT_EQ(WritePatientBytes(state.Patient), bBytes);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvatex Professional - M\ufffdller"));

    // Saved to the name the dialog offers: the same file, by its bytes.
    state.Patient.PatientNotes = QStringLiteral("seen again");
    ui->pickFile(handed);
    main->mnuSave_Click();
    PatientRecord back;
    QString error;
    ASSERT_TRUE(ReadPatientFile(native, back, error)) << error.toStdString();
    EXPECT_EQ(back.PatientNotes, QStringLiteral("seen again"));

    // Dropped from a file manager, which sends the name's bytes
    // percent-encoded: the same file.
    ui->answer(Answer::Yes);
    main->OpenPatientFile(pathA);
    ASSERT_EQ(state.PatientFileTitle, QStringLiteral("Able Ann"));
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromEncoded("file://" + native.toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    ui->answer(Answer::Yes);
    QApplication::sendEvent(main, &drop);
    settle();
    EXPECT_EQ(EncodeFileName(state.PatientFilePath), native);
    EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("seen again"));
    delete data;
    ::unlink(native.constData());

    // Without a file the running copy only comes to the front.
    ui->messages.clear();
    TakeHandedRequest(InstanceChannel::Request{});
    settle();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(state.PatientOpen);
}

// A file opened while a new patient is still being typed (nothing open yet):
// the patient window of the never-made patient goes first, so its Cancel can
// never put the empty record back over the opened one.
TEST_F(PatientSessionTest, AFileOpenedWhileANewPatientIsTypedReplacesTheNewOne) {
    UnloadAllWindows();
    settle();
    main = WindowRegistry::instance().load<frmMain>();
    main->show();
    main->mnuNew_Click();
    QPointer<frmPatient> typing = find<frmPatient>();
    ASSERT_NE(typing, nullptr);
    main->OpenPatientFile(pathB);
    settle();
    EXPECT_TRUE(typing.isNull());
    EXPECT_EQ(WritePatientBytes(state.Patient), bBytes);
    EXPECT_TRUE(state.PatientOpen);
}

namespace {

// The titles of the questions asked since the script was last cleared.
QStringList askedTitles(const ScriptedUi& ui) {
    QStringList titles;
    for (const platform::Message& m : ui.messages)
        titles << m.title;
    return titles;
}

// The notes window of row frmNotes, and of the new patient, as shown.
frmNotes* notesWindow() { return WindowRegistry::instance().find<frmNotes>(); }

// Types text into the notes as a person's input method commits it.
void typeNotes(const QString& text) {
    QTextEdit* editor = notesWindow()->editor();
    editor->selectAll();
    editor->insertPlainText(text);
}

} // namespace

// Each answer to a question about typed input, and each end of the program,
// does what it says. A row is one way a user answers; it fails without the
// behaviour it names.
TEST_F(PatientSessionTest, EveryAnswerIsHonoured) {
    const QString sialoTitle = QStringLiteral("Quorvatex Professional - Sialo");
    const QString toothTitle = QStringLiteral("Site Selection");
    const QString infoTitle = QStringLiteral("Quorvatex Professional Patient Info");
    // File > New, the names typed, Notes, and notes typed for the new patient
    // before it is made.
    const auto newPatientWithNotes = [&] {
        UnloadAllWindows();
        settle();
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
        main->mnuNew_Click();
        auto* patientWindow = find<frmPatient>();
        box(patientWindow, QStringLiteral("txtfirst"))->setText(QStringLiteral("Ann"));
        box(patientWindow, QStringLiteral("txtlast"))->setText(QStringLiteral("Lee"));
        patientWindow->cmdNotes_Click();
        if (notesWindow())
            typeNotes(QStringLiteral("allergic to latex"));
        return patientWindow;
    };
    struct Row {
        const char* name;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"the sialo window's No drops a score already taken from the box",
         [&] {
             Recovery::Keeper keeper(Session());
             keeper.start();
             openA(false);
             auto* saliva = Navigator::open<frmSaliva>(nullptr, [](frmSaliva& w) { w.LoadSite(5, 1); });
             box(saliva, QStringLiteral("txtsaliva"))->setText(QStringLiteral("177"));
             ASSERT_TRUE(saliva->txtsaliva_LostFocus()); // stored on leaving the box
             ASSERT_EQ(state.Patient.SialoData[5][1].text(), QStringLiteral("1773"));
             settle();
             ASSERT_TRUE(QFileInfo::exists(Recovery::CopyPath(state)));
             ui->messages.clear();
             ui->answer(Answer::No).answer(Answer::No); // drop the score; keep the patient open
             main->mnuClose_Click();
             settle();
             EXPECT_EQ(askedTitles(*ui), (QStringList{sialoTitle, kCloseTitle}));
             EXPECT_EQ(state.Patient.SialoData[5][1].text(), QStringLiteral(" 903"));
             EXPECT_EQ(WritePatientBytes(state.Patient), aBytes);
             EXPECT_FALSE(state.PatientChanged);
             // Nothing is left unsaved, so no copy of it either.
             settle();
             EXPECT_FALSE(QFileInfo::exists(Recovery::CopyPath(state)));
         }},
        {"scores accepted in the tooth window and then answered No leave nothing to save",
         [&] {
             openA(false);
             auto* tooth = Navigator::open<frmTooth>(nullptr, [](frmTooth& w) { w.LoadTooth(8, 1); });
             box(tooth, QStringLiteral("vals_1"))->setText(QStringLiteral("145"));
             ASSERT_TRUE(tooth->vals_LostFocus(1)); // the entry check marks the patient changed
             ui->messages.clear();
             ui->answer(Answer::No).answer(Answer::No);
             main->mnuClose_Click();
             settle();
             EXPECT_EQ(askedTitles(*ui), (QStringList{toothTitle, kCloseTitle}));
             EXPECT_EQ(WritePatientBytes(state.Patient), aBytes);
             EXPECT_FALSE(state.PatientChanged);
         }},
        {"Exit offers to save first, and Yes saves before the program ends",
         [&] {
             openA();
             QPointer<frmMain> alive(main);
             ui->messages.clear();
             ui->answer(Answer::Yes).pickFile(pathA);
             main->mnuExit_Click();
             settle();
             EXPECT_EQ(askedTitles(*ui), QStringList{kSaveTitle});
             EXPECT_TRUE(alive.isNull()) << "the program ends";
             PatientRecord saved;
             QString error;
             ASSERT_TRUE(ReadPatientFile(pathA, saved, error)) << error.toStdString();
             EXPECT_EQ(saved.SialoData[6][1].text(), QStringLiteral(" 503"));
             Put(pathA, aBytes);
             main = nullptr;
         }},
        {"the close box offers to save as Exit does; a save not made keeps the program",
         [&] {
             openA();
             ui->messages.clear();
             ui->answer(Answer::Yes).cancelFile(); // the save dialog cancelled
             EXPECT_FALSE(main->close());
             EXPECT_EQ(askedTitles(*ui), QStringList{kSaveTitle});
             EXPECT_TRUE(state.PatientChanged);
             EXPECT_EQ(Contents(pathA), aBytes);
         }},
        {"a desktop's logout offers to save too, and Yes saves",
         [&] {
             openA();
             ui->messages.clear();
             ui->answer(Answer::Yes).pickFile(pathA);
             EXPECT_TRUE(frmMain::QueryEndSession());
             EXPECT_EQ(askedTitles(*ui), QStringList{kSaveTitle});
             EXPECT_FALSE(state.PatientChanged);
             EXPECT_NE(Contents(pathA), aBytes);
             Put(pathA, aBytes);
         }},
        {"a new patient's Cancel asks about the notes typed for it: Cancel keeps both windows",
         [&] {
             frmPatient* patientWindow = newPatientWithNotes();
             ASSERT_NE(notesWindow(), nullptr);
             ui->messages.clear();
             ui->answer(Answer::Cancel);
             patientWindow->cmdcancel_Click();
             settle();
             EXPECT_EQ(askedTitles(*ui), QStringList{infoTitle});
             ASSERT_NE(find<frmPatient>(), nullptr);
             ASSERT_NE(notesWindow(), nullptr);
             EXPECT_EQ(notesWindow()->editor()->toPlainText(), QStringLiteral("allergic to latex"));
             EXPECT_FALSE(state.PatientOpen);

             // Yes: the patient is made with the notes.
             ui->answer(Answer::Yes);
             find<frmPatient>()->cmdcancel_Click();
             settle();
             EXPECT_EQ(find<frmPatient>(), nullptr);
             EXPECT_TRUE(state.PatientOpen);
             EXPECT_TRUE(state.PatientChanged);
             EXPECT_EQ(state.PatientFileTitle, QStringLiteral("Lee Ann"));
             EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("allergic to latex"));
         }},
        {"a new patient's Cancel answered No drops the patient and its notes",
         [&] {
             frmPatient* patientWindow = newPatientWithNotes();
             ui->messages.clear();
             ui->answer(Answer::No);
             patientWindow->cmdcancel_Click();
             settle();
             EXPECT_EQ(askedTitles(*ui), QStringList{infoTitle});
             EXPECT_EQ(find<frmPatient>(), nullptr);
             EXPECT_EQ(notesWindow(), nullptr);
             EXPECT_FALSE(state.PatientOpen);
             EXPECT_EQ(WritePatientBytes(state.Patient), noPatientBytes);
         }},
        {"names typed in mixed case are stored as typed",
         [&] {
             UnloadAllWindows();
             settle();
             main = WindowRegistry::instance().load<frmMain>();
             main->show();
             main->mnuNew_Click();
             auto* patientWindow = find<frmPatient>();
             ASSERT_TRUE(activate(patientWindow));
             const std::pair<const char*, const char*> typed[] = {
                 {"txtfirst", "MacNeill"}, {"txtlast", "O'Brien-Müller"}, {"txtdoc", "dr mcdonald"}};
             ui->messages.clear();
             for (const auto& [name, text] : typed) {
                 QLineEdit* b = box(patientWindow, QLatin1String(name));
                 b->setFocus(Qt::TabFocusReason);
                 b->setText(QString::fromUtf8(text));
                 box(patientWindow, QStringLiteral("txtnum"))->setFocus(Qt::TabFocusReason); // left
             }
             patientWindow->cmdok_Click();
             settle();
             EXPECT_TRUE(ui->messages.empty()) << ui->messageTexts().join(QLatin1Char('|')).toStdString();
             EXPECT_EQ(state.Patient.FirstName, QStringLiteral("MacNeill"));
             EXPECT_EQ(state.Patient.LastName, QString::fromUtf8("O'Brien-Müller"));
             EXPECT_EQ(state.Patient.DoctorName, QStringLiteral("Dr Mcdonald"));
             EXPECT_EQ(main->windowTitle(),
                       QString::fromUtf8("Quorvatex Professional - O'Brien-Müller MacNeill"));
         }},
        {"Ctrl+S in the notes says it saved, and Exit then asks nothing",
         [&] {
             openA(false);
             main->mnuNotes_Click();
             frmNotes* notes = notesWindow();
             ASSERT_TRUE(activate(notes));
             typeNotes(QStringLiteral("recall in 3 months"));
             ui->messages.clear();
             QTest::keyClick(notes->editor(), Qt::Key_S, Qt::ControlModifier);
             EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("recall in 3 months"));
             EXPECT_EQ(find<QLabel>(notes, QStringLiteral("Panel2"))->text(),
                       QStringLiteral("Notes saved to the patient record"));
             notes->mnuExit_Click();
             settle();
             EXPECT_TRUE(ui->messages.empty());
             EXPECT_EQ(notesWindow(), nullptr);
         }},
        {"after a save that could not keep every character the notes show what was kept",
         [&] {
             openA(false);
             main->mnuNotes_Click();
             typeNotes(QString::fromUtf8("≥ Ł 😀"));
             ui->messages.clear();
             ui->answer(Answer::Yes); // save anyway
             notesWindow()->mnuSave_Click();
             ASSERT_EQ(ui->messages.size(), 1u);
             EXPECT_TRUE(ui->messages[0].text.contains(QString::fromUtf8("saved as ?: ≥ Ł 😀")));
             EXPECT_EQ(state.Patient.PatientNotes, QStringLiteral("? ? ?"));
             EXPECT_EQ(notesWindow()->editor()->toPlainText(), QStringLiteral("? ? ?"));
             PatientRecord back;
             QString error;
             ASSERT_TRUE(ParsePatientBytes(WritePatientBytes(state.Patient), back, error));
             EXPECT_EQ(back.PatientNotes, QStringLiteral("? ? ?"))
                 << "an emoji is one ? as the question says";
             notesWindow()->mnuExit_Click();
             EXPECT_TRUE(ui->scriptUsed());
         }},
        {"after Cancel at a window's question the window that asked is active again",
         [&] {
             openA();
             auto* tooth = Navigator::open<frmTooth>(nullptr, [](frmTooth& w) { w.LoadTooth(8, 1); });
             box(tooth, QStringLiteral("vals_1"))->setText(QStringLiteral("145"));
             ASSERT_TRUE(activate(main));
             ui->messages.clear();
             ui->answer(Answer::Cancel);
             main->mnuClose_Click();
             settle();
             EXPECT_EQ(askedTitles(*ui), QStringList{toothTitle});
             EXPECT_TRUE(QTest::qWaitFor([tooth] { return QApplication::activeWindow() == tooth; },
                                         waits::kLongMs));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.run();
        EXPECT_TRUE(ui->scriptUsed());
        UnloadAllWindows();
        settle();
        Session().close(); // no patient left for the next row
        state.PatientFilePath.clear();
        Recovery::Remove(state);
    }
}
