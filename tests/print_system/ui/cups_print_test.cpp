#include "charts/qt/frmChartTabs.h"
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

// The server's own words on one job of a queue: its lines in lpstat -l, its
// status ("Status: Filter failed") and state reasons ("Alerts: ...") among
// them.
QString JobWords(const QString& queue, const QString& job) {
    const Command c = RunTool(QStringLiteral("lpstat"), {QStringLiteral("-l"), QStringLiteral("-W"),
                                                         QStringLiteral("all"), QStringLiteral("-o"), queue});
    QStringList lines;
    bool inJob = false;
    for (const QString& line : c.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.front().isSpace())
            inJob = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) == job;
        if (inJob)
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether the server's words on a job say that it stopped it, gave it up or
// finished it with errors (a filter that failed, a backend that gave up).
bool GaveUp(const QString& words) {
    for (const char* reason : {"job-stopped", "aborted-by-system", "job-canceled", "completed-with-errors",
                               "document-format-error", "document-unprintable-error"})
        if (words.contains(QLatin1String(reason)))
            return true;
    for (const QString& line : words.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("Status:")) && line.contains(QLatin1String("failed")))
            return true;
    return false;
}

// The lines that the server's log holds on one job ("[Job 7] ..."). The
// server writes them just after it has changed the job's state: a job that
// failed is waited for until its lines are there, for a few seconds at most.
QString JobLog(const QString& dir, const QString& job) {
    const QString tag = QStringLiteral("[Job %1]").arg(job.section(QLatin1Char('-'), -1));
    const QDeadlineTimer deadline(10000);
    QStringList lines;
    do {
        QFile log(dir + QStringLiteral("/logs/error_log"));
        if (!log.open(QIODevice::ReadOnly))
            return QStringLiteral("(no log at %1)").arg(log.fileName());
        lines.clear();
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
            if (line.contains(tag))
                lines << line;
        if (!lines.isEmpty())
            break;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return lines.isEmpty() ? QStringLiteral("(the log says nothing of it)") : lines.join(QLatin1Char('\n'));
}

// Whether the server answers.
bool ServerRunning() {
    return RunTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).output.trimmed() ==
           QStringLiteral("scheduler is running");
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
    // whole. Empty, with a failure, when no job came or it did not complete;
    // a server that ended, a queue that stopped and a job that the server
    // gave up or finished with errors fail at once, with the server's words
    // on the job and its log lines.
    QString nextOutput(const QString& queue, const QStringList& before) {
        const QDeadlineTimer deadline(waits::kLongMs);
        // The program hands its job over before its print call returns: the
        // server lists it at once, or the program gave it none. A few
        // seconds of looking cover a slow answer, not a job still to come.
        const QDeadlineTimer listed(10000);
        QString job;
        while (job.isEmpty() && !listed.hasExpired()) {
            for (const QString& id : Jobs(queue, QStringLiteral("all")))
                if (!before.contains(id)) {
                    job = id;
                    break;
                }
            if (job.isEmpty()) {
                if (!ServerRunning()) {
                    ADD_FAILURE() << "the print server ended before it took a job for " << queue.toStdString()
                                  << "; see " << dir.toStdString() << "/logs";
                    return {};
                }
                QThread::msleep(100);
            }
        }
        if (job.isEmpty()) {
            ADD_FAILURE() << "the print server took no job for " << queue.toStdString()
                          << ": the program gave it none; see " << dir.toStdString() << "/logs";
            return {};
        }
        const auto failed = [&](const char* what) {
            ADD_FAILURE() << "the job " << job.toStdString() << " " << what << ":\n"
                          << JobWords(queue, job).toStdString() << "\n"
                          << RunTool(QStringLiteral("lpstat"), {QStringLiteral("-l"), QStringLiteral("-p"), queue})
                                 .output.toStdString()
                          << "the server's log:\n"
                          << JobLog(dir, job).toStdString();
            return QString();
        };
        bool completed = false;
        while (!(completed = Jobs(queue, QStringLiteral("completed")).contains(job)) &&
               !deadline.hasExpired()) {
            if (!ServerRunning())
                return failed("was not finished: the print server ended");
            const Command printer = RunTool(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue});
            if (printer.output.contains(QStringLiteral("disabled")))
                return failed("was not finished: the queue stopped");
            if (GaveUp(JobWords(queue, job)))
                return failed("was stopped or given up");
            QThread::msleep(100);
        }
        if (!completed)
            return failed("did not complete");
        if (GaveUp(JobWords(queue, job)))
            return failed("was given up or finished with errors");
        // Finished well is still not printed until the file is there.
        const QString folder = dir + QLatin1Char('/') + OutFolder(queue);
        const QString number = job.section(QLatin1Char('-'), -1);
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*-job_%1.pdf").arg(number)}, QDir::Files);
        if (files.size() != 1) {
            ADD_FAILURE() << "the job " << job.toStdString() << " completed, but " << folder.toStdString()
                          << " holds " << files.size() << " files of it; the server's log:\n"
                          << JobLog(dir, job).toStdString();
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
