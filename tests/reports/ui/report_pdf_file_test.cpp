/*
 * Prints the actual score report through the Qt printer service with no printer present, so that
 * it ends in a PDF file, and then checks the files on disk: folder, name, permissions, page count
 * and untouched neighbours. The scripted UI stands in for the user, so answers and file picks are
 * queued before the report runs and its messages and save dialogs are read afterwards. Two tests
 * also call the refusal and naming functions directly, for cases that need no printing.
 */
#include "kit/AppFolders.h"
#include "patient/PatientFile.h"
#include "platform/qt/QtServices.h"
#include "reports/PrintRequests.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPatient.h"
#include "support/PdfText.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

using namespace platform;

namespace {

// The mask drops the file type bits and keeps the permission bits, so a regular file with st_mode
// 0100600 gives 0600. A path that stat can't read gives mode_t(-1), which no masked mode equals.
mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// A file that can't be opened gives a marker instead of an empty array, so a lost file doesn't
// compare equal to an empty one.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// A report saved as a PDF file where the computer has no printer: it starts
// in a folder of its own under a name that says whose and what it is, never
// replaces a patient file (whose names end in ".pdf" too), and is its
// owner's alone.
class ReportPdfFile : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // With a printer present the report would have somewhere else to go than a PDF file, so
        // the test stops here.
        ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the tests are to see no printer";
        // Replaces the fixture's recording printer; from here on reports write real files.
        platform::install(std::unique_ptr<PrinterService>(new QtPrinterService));
        report_patient::FillAll(state, 25, 2);
        state.Patient.FirstName = QStringLiteral("Lee");
        state.Patient.LastName = QStringLiteral("Ann");
        state.PatientOpen = true;
    }
    // Prints the actual score report, answering Yes to its question and to
    // the offer of a PDF file.
    void printActualScores() {
        // The caller's file picks have to be queued by now as well: RunScoreReport uses them up
        // while it runs.
        ui->answer(Answer::Yes).answer(Answer::Yes);
        reports::RunScoreReport(QStringLiteral("ACTUAL"));
    }
    QString patientPath(const QString& name) const { return state.PatientDir + QLatin1Char('/') + name; }
};

TEST_F(ReportPdfFile, ThePdfStartsInTheReportFolderUnderANameSayingWhoseAndWhat) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    struct Case {
        const char* name;
        bool installed;
        QString folder;
    } cases[] = {
        {"portable: beside the program", false, appDir.path() + QStringLiteral("/Reports")},
        {"installed: in the user's documents", true, home.path() + QStringLiteral("/Documents/Quorvatex Reports")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case keeps the folders the fixture set; only the second moves them into the
        // temporary home.
        if (c.installed)
            SetFolders(state, appDir.path(), false,
                       UserFolders{home.filePath(QStringLiteral("data")), home.filePath(QStringLiteral("Documents"))});
        EXPECT_EQ(state.ReportDir, c.folder);
        // The folder must not be there yet, or the mode checked below could be that of an older
        // folder and not of the one made for the report.
        ASSERT_FALSE(QFileInfo::exists(c.folder));
        // Drops the dialog of the case before, so that index 0 is this case's.
        ui->saveDialogs.clear();
        const QString path = c.folder + QStringLiteral("/scores.pdf");
        ui->pickFile(path);
        printActualScores();
        ASSERT_EQ(ui->saveDialogs.size(), 1u);
        EXPECT_EQ(ui->saveDialogs[0].title, QStringLiteral("Save Report As PDF"));
        EXPECT_EQ(ui->saveDialogs[0].initialDir, c.folder);
        // The date is that of the fixture's clock, so the name doesn't depend on the day the test
        // runs.
        EXPECT_EQ(ui->saveDialogs[0].fileName, QStringLiteral("Lee Ann - Actual Scores 2026-12-15.pdf"));
        // Made on first use, for its owner only; the file is its owner's alone.
        EXPECT_EQ(Mode(c.folder), mode_t(0700));
        EXPECT_EQ(Mode(path), mode_t(0600));
        EXPECT_EQ(pdf_text::PageCount(path), 4);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // fail this.
        EXPECT_TRUE(QDir(c.folder).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("scores.pdf")});
    }
}

TEST_F(ReportPdfFile, APatientFileIsNeverReplacedAndTheDialogComesBack) {
    // The open patient's file, and another patient's beside it.
    QString error;
    state.PatientFilePath = patientPath(QStringLiteral("Ann Lee.pdf"));
    ASSERT_TRUE(WritePatientFile(state.PatientFilePath, state.Patient, error)) << error.toStdString();
    PatientRecord other = state.Patient;
    other.FirstName = QStringLiteral("Maria");
    const QString otherPath = patientPath(QStringLiteral("O'neill-smith Maria.pdf"));
    ASSERT_TRUE(WritePatientFile(otherPath, other, error)) << error.toStdString();
    const QByteArray own = Contents(state.PatientFilePath);
    const QByteArray others = Contents(otherPath);

    // Two refused picks, then a cancel. The dialog is therefore shown three times, and the four
    // messages are the report's two questions followed by the two refusals, at index 2 and 3.
    ui->pickFile(otherPath).pickFile(state.PatientFilePath).cancelFile();
    printActualScores();
    ASSERT_EQ(ui->messages.size(), 4u);
    const QString advice = QStringLiteral("\r\nA PDF file is never saved over a patient file: choose another name or folder.");
    EXPECT_EQ(ui->messages[2].text, QStringLiteral("O'neill-smith Maria.pdf is a patient file.") + advice);
    EXPECT_EQ(ui->messages[3].text, QStringLiteral("Ann Lee.pdf is the open patient's file.") + advice);
    EXPECT_EQ(ui->messages[2].icon, Icon::Exclamation);
    EXPECT_EQ(ui->saveDialogs.size(), 3u);
    EXPECT_EQ(Contents(state.PatientFilePath), own);
    EXPECT_EQ(Contents(otherPath), others);
    EXPECT_EQ(QDir(state.PatientDir).entryList(QDir::Files).size(), 2);

    // The open patient's file is refused even where it does not read as one.
    EXPECT_FALSE(reports::PdfRefusal(state, QDir(state.PatientDir).filePath(QStringLiteral("./Ann Lee.pdf"))).isEmpty());
    // With the file gone there is nothing to read, so the next refusal can only come from the path
    // being the open patient's. An empty refusal, as for the last name, means the file may be
    // written.
    ASSERT_TRUE(QFile::remove(state.PatientFilePath));
    EXPECT_FALSE(reports::PdfRefusal(state, state.PatientFilePath).isEmpty());
    EXPECT_TRUE(reports::PdfRefusal(state, patientPath(QStringLiteral("Ann Lee report.pdf"))).isEmpty());
}

TEST_F(ReportPdfFile, AReplacedPdfKeepsItsModeAndANewOneIsTheOwnersAlone) {
    ASSERT_TRUE(PrepareReportDir(state));
    const QString old = state.ReportDir + QStringLiteral("/shared.pdf");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 an older report\n");
    }
    // 0640 differs from the 0600 of a new file, so a replacement that lost the old mode would
    // show.
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0640), 0);
    // Without a umask a file created the usual way would be 0666, so the 0600 checked below can't
    // be owed to the user's mask. The mask belongs to the whole process, so nothing may return
    // early before it is put back.
    const mode_t mask = ::umask(0);
    ui->pickFile(old);
    printActualScores();
    const QString fresh = state.ReportDir + QStringLiteral("/fresh.pdf");
    ui->pickFile(fresh);
    printActualScores();
    ::umask(mask);
    EXPECT_EQ(Mode(old), mode_t(0640));
    // Four pages show that the one-line old content was really replaced.
    EXPECT_EQ(pdf_text::PageCount(old), 4);
    EXPECT_EQ(Mode(fresh), mode_t(0600));
    // Two questions for each of the two prints, and no refusal.
    EXPECT_EQ(ui->messages.size(), 4u);
}

TEST_F(ReportPdfFile, TheProposedNameSaysWhoseWhatAndWhen) {
    // Names are trimmed and joined by a space; with both empty the title stands alone, without the
    // dash. Each character unfit for a file name becomes one dash, so "C:D*?" turns into "C-D--".
    struct Case {
        QString first, last, title, expected;
    } cases[] = {
        {QStringLiteral(" Lee "), QStringLiteral("Ann "), QStringLiteral("Actual Scores"),
         QStringLiteral("Lee Ann - Actual Scores 2026-03-04.pdf")},
        {QString(), QString(), QStringLiteral("Sialo Chart"), QStringLiteral("Sialo Chart 2026-03-04.pdf")},
        {QStringLiteral("A/B"), QStringLiteral("C:D*?"), QStringLiteral("Notes"),
         QStringLiteral("A-B C-D-- - Notes 2026-03-04.pdf")},
    };
    for (const Case& c : cases) {
        state.Patient.FirstName = c.first;
        state.Patient.LastName = c.last;
        EXPECT_EQ(reports::ProposedPdfName(state, c.title, QDate(2026, 3, 4)), c.expected);
    }
    // The day comes from the platform clock.
    clock->time = QDateTime(QDate(2027, 1, 2), QTime(9, 0));
    state.Patient.FirstName = QStringLiteral("Lee");
    state.Patient.LastName = QStringLiteral("Ann");
    EXPECT_EQ(reports::PatientPdf(QStringLiteral("Average Scores"))->proposedName(),
              QStringLiteral("Lee Ann - Average Scores 2027-01-02.pdf"));
}

// Not run by the tests: the real save dialog of a report's PDF file, saved
// as a picture to QVX_LOOK_PNG for looking at it, then closed
// (--gtest_also_run_disabled_tests).
TEST_F(ReportPdfFile, DISABLED_TakeAPictureOfTheSaveDialog) {
    // Only the save dialog is real; message boxes are still answered from the script.
    class RealSaveDialog : public ScriptedUi {
    public:
        std::optional<QString> saveFile(FileDialog& dialog) override {
            // Started before the dialog, because saveFile() blocks until it closes; the timer
            // fires inside the dialog's own event loop.
            QTimer::singleShot(2000, [] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    w->grab().save(qEnvironmentVariable("QVX_LOOK_PNG", QStringLiteral("save-dialog.png")));
                    w->close();
                }
            });
            return QtUi().saveFile(dialog);
        }
    };
    auto real = std::make_unique<RealSaveDialog>();
    // ui must point to the new object, or printActualScores() would queue its answers on the one
    // being replaced. The platform owns the object after install().
    ui = real.get();
    platform::install(std::unique_ptr<Ui>(std::move(real)));
    ASSERT_TRUE(PrepareReportDir(state));
    // Opening for writing creates an empty file, so the pictured folder has an entry.
    QFile(state.ReportDir + QStringLiteral("/Lee Ann - Average Scores 2026-12-01.pdf")).open(QIODevice::WriteOnly);
    printActualScores();
}
