#include "charts/frmChartTabs.h"
#include "platform/qt/QtServices.h"
#include "reports/ActualScorePage.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPatient.h"
#include "support/PdfText.h"
#include "support/UiFixture.h"
#include "support/Waits.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <set>

using namespace platform;

// Printing as a clinic prints: through the system's print service to its
// printers. ctest starts a private CUPS server for these tests
// (scripts/private-cups, a fixture of tests/CMakeLists.txt) with two PDF
// queues, "qvx-pdf" the default and "qvx-pdf2", and points CUPS_SERVER at it;
// QVX_CUPS_DIR is its folder, where the queues' PDF files land (out, out2)
// and where the server keeps each document as the program sent it (spool).
namespace {

const QString kDefaultQueue = QStringLiteral("qvx-pdf");
const QString kSecondQueue = QStringLiteral("qvx-pdf2");

struct Command {
    int exitCode = -1;
    QString output;
};

// Runs one of the print system's tools, its words in English.
Command RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Command c;
    if (p.waitForFinished(waits::kLongMs) && p.exitStatus() == QProcess::NormalExit)
        c.exitCode = p.exitCode();
    c.output = QString::fromUtf8(p.readAll());
    return c;
}

std::set<QString> Files(const QString& dir, const QString& pattern) {
    const QStringList names = QDir(dir).entryList({pattern}, QDir::Files);
    return {names.begin(), names.end()};
}

// The names in after that are not in before.
QStringList Added(const std::set<QString>& before, const std::set<QString>& after) {
    QStringList added;
    for (const QString& f : after)
        if (!before.count(f))
            added << f;
    return added;
}

// The jobs of a queue as the server lists them ("qvx-pdf-7"): which is "all"
// for every job it has taken, "completed" for those it has finished with.
QStringList Jobs(const QString& queue, const QString& which) {
    const Command c =
        RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o"), queue});
    QStringList ids;
    for (const QString& line : c.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ids << line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return ids;
}

// The number of jobs a queue has taken, finished or not.
int JobCount(const QString& queue) {
    return int(Jobs(queue, QStringLiteral("all")).size());
}

// The folder in which a queue's backend writes its PDF files.
QString OutFolder(const QString& queue) {
    return queue == kDefaultQueue ? QStringLiteral("out") : QStringLiteral("out2");
}

} // namespace

class PrintSystem : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dir = qEnvironmentVariable("QVX_CUPS_DIR");
        ASSERT_FALSE(dir.isEmpty() || qEnvironmentVariable("CUPS_SERVER").isEmpty())
            << "QVX_CUPS_DIR and CUPS_SERVER are not set: run these tests through ctest, which starts the "
               "private print server (scripts/private-cups start DIR) before them";
        // lpstat -r ends with 0 whether or not the server answers.
        const Command running = RunTool(QStringLiteral("lpstat"), {QStringLiteral("-r")});
        ASSERT_EQ(running.output.trimmed(), QStringLiteral("scheduler is running"))
            << "the private print server at " << qgetenv("CUPS_SERVER").constData()
            << " does not answer: " << running.output.toStdString() << "; see " << dir.toStdString()
            << "/logs";
        ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName(), kDefaultQueue);
        platform::install(std::unique_ptr<PrinterService>(new QtPrinterService));
        report_patient::FillAll(state, 25, 3);
        state.PatientOpen = true;
        defaultJobsBefore = Jobs(kDefaultQueue, QStringLiteral("all"));
        secondJobsBefore = Jobs(kSecondQueue, QStringLiteral("all"));
        spoolBefore = Files(dir + QStringLiteral("/spool"), QStringLiteral("d*"));
    }
    void TearDown() override {
        // What a test changed on the server is put back for the next one.
        if (removedDefault) {
            RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kDefaultQueue, QStringLiteral("-E"),
                                            QStringLiteral("-v"), defaultDevice, QStringLiteral("-P"),
                                            QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
            RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), kDefaultQueue});
        }
        RunTool(QStringLiteral("cupsenable"), {kDefaultQueue});
        UiFixture::TearDown();
    }

    // Waits until the server has finished the queue's first job not in
    // before, then gives the PDF file the queue's backend wrote for it.
    // The backend (Ghostscript under cups-pdf) writes that file while the job
    // is being processed, so the file is never watched: the server calls a
    // job completed once its backend has ended, and only then is the file
    // whole. Empty, with a failure, when no job came or it did not complete.
    QString nextOutput(const QString& queue, const QStringList& before) {
        const QDeadlineTimer deadline(waits::kLongMs);
        QString job;
        while (job.isEmpty() && !deadline.hasExpired()) {
            for (const QString& id : Jobs(queue, QStringLiteral("all")))
                if (!before.contains(id)) {
                    job = id;
                    break;
                }
            if (job.isEmpty())
                QThread::msleep(100);
        }
        if (job.isEmpty()) {
            ADD_FAILURE() << "the print server took no job for " << queue.toStdString() << "; see "
                          << dir.toStdString() << "/logs";
            return {};
        }
        bool completed = false;
        while (!(completed = Jobs(queue, QStringLiteral("completed")).contains(job)) &&
               !deadline.hasExpired())
            QThread::msleep(100);
        if (!completed) {
            ADD_FAILURE() << "the job " << job.toStdString() << " did not complete: "
                          << RunTool(QStringLiteral("lpstat"),
                                     {QStringLiteral("-l"), QStringLiteral("-W"), QStringLiteral("all"),
                                      QStringLiteral("-o"), queue})
                                 .output.toStdString()
                          << "; see " << dir.toStdString() << "/logs";
            return {};
        }
        // Finished is not the same as printed: a job the backend gave up on
        // (cancelled or aborted) completes too, without a file.
        const QString folder = dir + QLatin1Char('/') + OutFolder(queue);
        const QString number = job.section(QLatin1Char('-'), -1);
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*-job_%1.pdf").arg(number)}, QDir::Files);
        if (files.size() != 1) {
            ADD_FAILURE() << "the job " << job.toStdString() << " completed, but " << folder.toStdString()
                          << " holds " << files.size() << " files of it; see " << dir.toStdString()
                          << "/logs";
            return {};
        }
        return folder + QLatin1Char('/') + files.first();
    }
    // The documents the server kept since the test began.
    QStringList newDocuments() const {
        QStringList docs;
        for (const QString& f : Added(spoolBefore, Files(dir + QStringLiteral("/spool"), QStringLiteral("d*"))))
            docs << dir + QStringLiteral("/spool/") + f;
        return docs;
    }
    // Removes the default queue, so that the server has printers but no
    // default; TearDown puts it back.
    void removeDefaultQueue() {
        const Command device = RunTool(QStringLiteral("lpstat"), {QStringLiteral("-v"), kDefaultQueue});
        defaultDevice = device.output.section(QStringLiteral(": "), 1).trimmed();
        ASSERT_TRUE(defaultDevice.startsWith(QStringLiteral("cups-pdf:/"))) << device.output.toStdString();
        ASSERT_EQ(RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kDefaultQueue}).exitCode, 0);
        removedDefault = true;
        ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
        ASSERT_FALSE(QPrinterInfo::availablePrinterNames().isEmpty());
    }
    frmChartTabs* chartShowing(const char* button) {
        auto* w = WindowRegistry::instance().load<frmChartTabs>();
        w->show();
        click(w, QString::fromLatin1(button));
        return w;
    }

    QString dir;
    QStringList defaultJobsBefore, secondJobsBefore;
    std::set<QString> spoolBefore;
    bool removedDefault = false;
    QString defaultDevice;
};

TEST_F(PrintSystem, TheActualScoreReportReachesTheDefaultPrinterWhole) {
    const int secondJobs = JobCount(kSecondQueue);
    ui->answer(Answer::Yes);
    reports::RunScoreReport(QStringLiteral("ACTUAL"));
    ASSERT_EQ(ui->messages.size(), 1u) << ui->messageTexts().join(QStringLiteral(" | ")).toStdString();

    const QString printed = nextOutput(kDefaultQueue, defaultJobsBefore);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(pdf_text::PageCount(printed), 4);
    EXPECT_EQ(JobCount(kSecondQueue), secondJobs);

    // The queue's own file is drawn again and keeps no text; the document as
    // the program sent it does.
    const QStringList docs = newDocuments();
    ASSERT_EQ(docs.size(), 1) << docs.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(pdf_text::PageCount(docs[0]), 4);
    const QStringList pages = pdf_text::Pages(docs[0]);
    ASSERT_EQ(pages.size(), 4);
    for (int q = 1; q <= 4; ++q)
        ExpectActualScorePage(pages[q - 1], q);
    // The whole page lies within the printer's printable area (all of the
    // paper for this queue) and 10 mm from its edges.
    const double tenMm = 72.0 * 10 / 25.4 - 0.05;
    for (const pdf_text::PageMargins& m : pdf_text::Margins(docs[0])) {
        EXPECT_GE(std::min({m.left, m.top, m.right, m.bottom}), tenMm);
        EXPECT_GT(m.words, 1000);
    }
}

TEST_F(PrintSystem, AChartGoesToThePrinterChosenInTheDialogAndTheDefaultStays) {
    const int defaultJobs = JobCount(kDefaultQueue);
    frmChartTabs* w = chartShowing("CmdAverage");
    ui->choosePrinter(kSecondQueue);
    click(w, QStringLiteral("Cmdprint"));
    EXPECT_TRUE(ui->messages.empty()) << ui->messageTexts().join(QStringLiteral(" | ")).toStdString();

    const QString printed = nextOutput(kSecondQueue, secondJobsBefore);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(pdf_text::PageCount(printed), 1);
    EXPECT_EQ(JobCount(kDefaultQueue), defaultJobs);
    const QStringList docs = newDocuments();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_TRUE(pdf_text::Pages(docs[0]).value(0).contains(QStringLiteral("Visit 1 of 25")));
    // The choice was for this print only.
    EXPECT_EQ(QPrinterInfo::defaultPrinter().printerName(), kDefaultQueue);
}

TEST_F(PrintSystem, WithPrintersButNoDefaultTheOneChosenPrints) {
    removeDefaultQueue();
    // The chart's own dialog, and for a report one offered in place of the
    // missing default.
    frmChartTabs* w = chartShowing("CmdSialo");
    ui->choosePrinter(kSecondQueue);
    click(w, QStringLiteral("Cmdprint"));
    const QString chart = nextOutput(kSecondQueue, secondJobsBefore);
    ASSERT_FALSE(chart.isEmpty());

    const QStringList beforeReport = Jobs(kSecondQueue, QStringLiteral("all"));
    ui->answer(Answer::Yes).choosePrinter(kSecondQueue);
    reports::RunScoreReport(QStringLiteral("SIALO"));
    const QString report = nextOutput(kSecondQueue, beforeReport);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(ui->printerDialogs, 2);
    EXPECT_EQ(ui->messages.size(), 1u) << ui->messageTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(newDocuments().size(), 2);
}

TEST_F(PrintSystem, AStoppedPrinterIsReportedAndTheProgramGoesOn) {
    ASSERT_EQ(RunTool(QStringLiteral("cupsdisable"), {kDefaultQueue}).exitCode, 0);
    const int jobs = JobCount(kDefaultQueue);
    ui->answer(Answer::Yes);
    reports::RunScoreReport(QStringLiteral("AVG"));
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("The report could not be printed.\r\nThe printer qvx-pdf is "
                                                   "stopped or not available; nothing was printed."));
    EXPECT_EQ(ui->messages[1].icon, Icon::Exclamation);
    EXPECT_EQ(ui->messages[1].buttons, Buttons::Ok);
    EXPECT_EQ(JobCount(kDefaultQueue), jobs);
    EXPECT_TRUE(newDocuments().isEmpty());

    // Started again, the printer takes the next report.
    ASSERT_EQ(RunTool(QStringLiteral("cupsenable"), {kDefaultQueue}).exitCode, 0);
    ui->answer(Answer::Yes);
    reports::RunScoreReport(QStringLiteral("AVG"));
    EXPECT_EQ(ui->messages.size(), 3u);
    const QString printed = nextOutput(kDefaultQueue, defaultJobsBefore);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(pdf_text::PageCount(printed), 1);
}
