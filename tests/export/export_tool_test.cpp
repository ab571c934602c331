#include "ExportFixtures.h"

#include "kit/AppInfo.h"

#include "calibration/CalibrationFile.h"
#include "export/CsvExport.h"
#include "patient/PatientFile.h"
#include "support/Waits.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace exportfix;

// Texts in failure messages as text.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Rows = QList<QStringList>;

// The status stays -1 when the process did not end normally, which matches none of the statuses
// the tests expect.
struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

// How a started process ended, with what it wrote.
ToolRun Finished(QProcess& p) {
    ToolRun r;
    if (!p.waitForFinished(waits::kLongMs) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The environment the tool runs in: the test's own, whose language may be one
// with a decimal comma (the suite runs a second time under one), except that
// dates are read in the order of en_US.UTF-8 (M/d/yy), as the fixtures write
// them.
QProcessEnvironment ToolEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (const QString all = env.value(QStringLiteral("LC_ALL")); !all.isEmpty()) {
        env.remove(QStringLiteral("LC_ALL"));
        env.insert(QStringLiteral("LANG"), all);
        for (const char* category : {"LC_NUMERIC", "LC_CTYPE", "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY"})
            env.insert(QLatin1String(category), all);
    }
    env.insert(QStringLiteral("LC_TIME"), QStringLiteral("en_US.UTF-8"));
    return env;
}

ToolRun RunTool(const QStringList& args, const QString& workingDir = QString()) {
    QProcess p;
    p.setProcessEnvironment(ToolEnvironment());
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(QVX_EXPORT_TOOL), args);
    return Finished(p);
}

// The tool started by bash with script, in which "$TOOL" is the tool: for
// arguments that are not text and for process substitution.
ToolRun RunInShell(const QString& script, const QString& workingDir) {
    QProcess p;
    p.setWorkingDirectory(workingDir);
    QProcessEnvironment env = ToolEnvironment();
    env.insert(QStringLiteral("TOOL"), QStringLiteral(QVX_EXPORT_TOOL));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    return Finished(p);
}

// The rows of a CSV text as Python's csv module reads them.
Rows PythonCsv(const QByteArray& csv) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, io, json, sys\n"
                            "text = sys.stdin.buffer.read().decode('utf-8')\n"
                            "print(json.dumps(list(csv.reader(io.StringIO(text, newline='')))))\n")});
    p.write(csv);
    p.closeWriteChannel();
    Rows rows;
    if (!p.waitForFinished(waits::kLongMs) || p.exitCode() != 0) {
        ADD_FAILURE() << "python3: " << p.readAllStandardError().toStdString();
        return rows;
    }
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& f : row.toArray())
            fields << f.toString();
        rows << fields;
    }
    return rows;
}

// A bar separates the fields so that names may contain commas. Two bars in a row give an empty
// field.
QStringList Row(const char* csvLine) {
    // Expected rows are written without quoted commas, except where noted.
    return QString::fromUtf8(csvLine).split(QLatin1Char('|'));
}

// A failed ASSERT leaves this function but not the calling test. The bytes are flushed when f is
// closed at the end.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file gives a marker text, so that it can't pass for an empty one.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A folder of two good patient files and a damaged one, and a calibration
// folder with the perio calibration only.
class ExportTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("cal"));
        AppState cal;
        Calibrate(cal, true, false);
        // The path ends in a slash, and the file lands in the cal folder that the tests pass to
        // the tool.
        cal.AppDir = dir.filePath(QStringLiteral("cal/"));
        QString error;
        // No sialo calibration is written, so sialo volumes stay empty in the expected rows and
        // the tool has something to report.
        ASSERT_TRUE(WriteCalibrationFile(cal, Paper::Perio, {"0", "25", "50", "75", "100"}, &error));

        AppState a;
        ClearPatientRecord(a);
        // r refers to the record inside a, so what PatientBuilder(a) fills in below is what
        // WritePatientBytes(r) writes.
        PatientRecord& r = a.Patient;
        r.PatientNumber = QStringLiteral("P-1");
        PatientBuilder(a)
            .name(QStringLiteral("John"), QStringLiteral("Doe, Jr."))
            .perioVisits(2)
            .perioDate(1, QStringLiteral("12/01/26"))
            .perioDate(2, QStringLiteral("12/15/26"))
            .tooth(1, 1, u'3', {"12", "120"}, QStringLiteral("110001"))
            .tooth(9, 1, u'1', {"", "", "", "", "", "45"}, QStringLiteral("000001"))
            .tooth(32, 2, u'4', {"200"}, QStringLiteral("100000"))
            .tooth(5, 3, u'1', {"33"}, QStringLiteral("100000")) // visit 3 is not in use
            .sialoDate(1, QStringLiteral("1/11/27"))
            .sialoSite(1, 1, u'3', "45")
            .sialoSite(18, 1, u'1', "160");
        Put(dir.filePath(QStringLiteral("Doe John.pdf")), WritePatientBytes(r));

        // The same record is used again; without clearing it, the first patient's readings would
        // turn up in the second file.
        ClearPatientRecord(a);
        r.PatientNumber = QStringLiteral("Q \"7\"");
        PatientBuilder(a)
            .name(QStringLiteral("Ren\u00e9e"), QStringLiteral("Roe"))
            .sialoVisits(2)
            .sialoSite(5, 2, u'C', "7");
        Put(dir.filePath(QStringLiteral("Roe Renee.pdf")), WritePatientBytes(r));

        // The first 3000 bytes of the second patient's file serve as the damaged one.
        Put(dir.filePath(QStringLiteral("Broken.pdf")), WritePatientBytes(r).left(3000));
        // The damaged file stands in the middle, so the export must carry on past it. Tests rely
        // on this order: 0 and 2 are good, 1 is damaged.
        files = {dir.filePath(QStringLiteral("Doe John.pdf")), dir.filePath(QStringLiteral("Broken.pdf")),
                 dir.filePath(QStringLiteral("Roe Renee.pdf"))};
    }

    // The rows of the fixture; the file column is the path as given.
    Rows expected() const {
        // A blank site has no row, and neither has visit 3 of the first patient, which is beyond
        // the visit count. Score 120 gives 1.2 µL and 30 µm; 200 lies beyond the curve, so both
        // values are empty and the last column says yes. Thickness is not rounded here: 45 gives
        // 11.25. Double quotes in the patient number come out as single ones.
        const QString doe = files[0], roe = files[2];
        const auto row = [](const QString& file, const char* rest) { return QStringList{file} + Row(rest); };
        return {
            Row("file|patient_number|first_name|last_name|kind|visit|visit_date|visit_date_iso|tooth|"
                "quadrant|"
                "position|site|site_name|score|score_band|volume_ul|thickness_um|beyond_curve"),
            row(doe, "P-1|John|Doe, Jr.|perio|1|12/01/26|2026-12-01|1|I|1|1|Facial|12|1-40|0.12|3|no"),
            row(doe,
                "P-1|John|Doe, Jr.|perio|1|12/01/26|2026-12-01|1|I|1|2|Facial Mesial|120|81-120|1.2|30|no"),
            row(doe, "P-1|John|Doe, Jr.|perio|1|12/01/26|2026-12-01|9|II|1|6|Facial "
                     "Distal|45|41-80|0.45|11.25|no"),
            row(doe, "P-1|John|Doe, Jr.|perio|2|12/15/26|2026-12-15|32|IV|8|1|Facial|200|121-200|||yes"),
            row(doe, "P-1|John|Doe, Jr.|sialo|1|1/11/27|2027-01-11||||1|Above Palate Left|45|41-80|||"),
            row(doe, "P-1|John|Doe, Jr.|sialo|1|1/11/27|2027-01-11||||18|Tongue Lower Right|160|121-200|||"),
            row(roe, "Q '7'|Ren\u00e9e|Roe|sialo|2||||||5|Middle Mouth Left|7|1-40|||"),
        };
    }

    // Puts the calibration option in front of the other arguments; tests that compare volumes need
    // it.
    QStringList calibrated(const QStringList& args) const {
        return QStringList{QStringLiteral("--calibration-dir"), dir.filePath(QStringLiteral("cal"))} + args;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // The folder is deleted with the fixture, together with what the tests leave in it.
    QTemporaryDir dir;
    QStringList files;
};

} // namespace

TEST_F(ExportTool, AFolderWithADamagedFileGivesTheGoodRowsAndNamesTheDamagedOne) {
    const QString out = dir.filePath(QStringLiteral("readings.csv"));
    const ToolRun r = RunTool(QStringList{QStringLiteral("--calibration-dir"),
                                          dir.filePath(QStringLiteral("cal")), QStringLiteral("-o"), out} +
                              files);
    // Status 1 goes with a complete table of the good files.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    const QString err = QString::fromLocal8Bit(r.err);
    EXPECT_TRUE(err.contains(files[1] + QStringLiteral(": Item "))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Doe John.pdf")));
    // The calibration folder lacks the sialo file: said once, not per file.
    EXPECT_EQ(err.count(QStringLiteral("quorvatex-export: no SialoCal.ini in ") +
                        dir.filePath(QStringLiteral("cal")) + QStringLiteral(": sialo volumes left empty\n")),
              1);
    // Two lines in all: one for the damaged file and one for the missing sialo calibration.
    EXPECT_EQ(err.count(QLatin1Char('\n')), 2);

    const QByteArray csv = Contents(out);
    EXPECT_EQ(PythonCsv(csv), expected());
    // The table holds health records: a new file is its owner's alone.
    const QFile::Permissions perms = QFileInfo(out).permissions();
    EXPECT_EQ(int(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)), 0);
    EXPECT_TRUE(perms.testFlag(QFile::ReadOwner) && perms.testFlag(QFile::WriteOwner));
    // RFC 4180: CR LF after every row, quotes where a field needs them.
    EXPECT_TRUE(csv.contains("\"Doe, Jr.\""));
    // Both counts equal the number of rows, so there is no LF without a CR before it and no line
    // break inside a field.
    EXPECT_EQ(csv.count("\r\n"), expected().size());
    EXPECT_EQ(csv.count('\n'), expected().size());
}

TEST_F(ExportTool, WritesToStandardOutputWithTheProgramsFolderForCalibrations) {
    const QDir toolDir = QFileInfo(QStringLiteral(QVX_EXPORT_TOOL)).dir();
    const bool perioBesideTool = QFile::exists(toolDir.filePath(QStringLiteral("PerioCal.ini")));
    const bool sialoBesideTool = QFile::exists(toolDir.filePath(QStringLiteral("SialoCal.ini")));
    const ToolRun r = RunTool({files[0], files[2]});
    EXPECT_EQ(r.status, 0);
    // A paper without a calibration is said once, with where the tool looked.
    QByteArray said;
    for (const auto& [beside, file, kind] : {std::tuple{perioBesideTool, "PerioCal.ini", "perio"},
                                             std::tuple{sialoBesideTool, "SialoCal.ini", "sialo"}})
        if (!beside)
            said += "quorvatex-export: no " + QByteArray(file) + " in " +
                    QFile::encodeName(toolDir.absolutePath()) + ": " + kind +
                    " volumes left empty (--calibration-dir names another folder)\n";
    EXPECT_EQ(r.err, said);
    const Rows got = PythonCsv(r.out);
    const Rows want = expected();
    ASSERT_EQ(got.size(), want.size());
    // Everything up to the score band does not depend on a calibration.
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].mid(0, 15), want[i].mid(0, 15));
    }
    if (!perioBesideTool) {
        EXPECT_EQ(got[1].mid(15), QStringList({QString(), QString(), QString()}));
    }
}

TEST_F(ExportTool, HelpAndWrongArguments) {
    const ToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: quorvatex-export [OPTION]... PATIENT_FILE..."));
    EXPECT_TRUE(help.out.contains("beyond_curve"));
    // The score is the whole number read from the field, not the field.
    EXPECT_TRUE(help.out.contains("the whole number read from the site's field")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("\" 9.5\" gives 10"));
    const ToolRun version = RunTool({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "quorvatex-export (Quorvatex Professional) " + AppInfo::VersionText().toUtf8() + '\n');
    // Options after "--" are files.
    const ToolRun dashes = RunTool({QStringLiteral("--"), QStringLiteral("--version")});
    EXPECT_EQ(dashes.status, 1);
    EXPECT_TRUE(dashes.err.contains("--version: ")) << dashes.err.toStdString();

    for (const QStringList& args :
         {QStringList{}, QStringList{QStringLiteral("-x"), files[0]},
          QStringList{files[0], QStringLiteral("-o")},
          QStringList{QStringLiteral("--format"), QStringLiteral("xml"), files[0]},
          QStringList{QStringLiteral("--format=sqlite"), files[0]},
          QStringList{QStringLiteral("--date-order"), QStringLiteral("DYM"), files[0]},
          // A calibration folder that does not exist is a mistyped one.
          QStringList{QStringLiteral("--calibration-dir"), path("no such folder"), files[0]}}) {
        const ToolRun r = RunTool(args);
        EXPECT_EQ(r.status, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains("--help"));
    }
}

TEST_F(ExportTool, AnOutputThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    // This file is not an output of either run; it shows that a failed run leaves its neighbours
    // alone.
    const QString earlier = dir.filePath(QStringLiteral("readings.csv"));
    Put(earlier, "earlier");
    // A folder in place of the file, and a missing folder.
    for (const QString& out :
         {dir.filePath(QStringLiteral("cal")), dir.filePath(QStringLiteral("none/x.csv"))}) {
        const ToolRun r = RunTool({QStringLiteral("-o"), out, files[0]});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(QString::fromLocal8Bit(r.err).contains(out + QStringLiteral(" could not be written: ")))
            << r.err.toStdString();
    }
    // A missing parent folder is reported, not created.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(Contents(earlier), "earlier");
    // Only the files of the fixture are left: no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(ExportTool, AnOutputThatIsAPatientFileUnderAnotherSpellingIsRefusedBeforeAnythingIsWritten) {
    // The bytes from before the runs, to compare with after each refused one.
    const QByteArray victim = Contents(files[0]);
    ASSERT_TRUE(QFile::link(files[0], path("link.pdf")));
    // The detour case leads through this folder, so it must exist for the path to resolve.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    struct Case {
        const char* name;
        QString output;
        QStringList inputs;
    } cases[] = {
        {"dot slash", QStringLiteral("./Doe John.pdf"), {QStringLiteral("Doe John.pdf")}},
        {"absolute", files[0], {QStringLiteral("Doe John.pdf")}},
        {"detour", QStringLiteral("sub/../Doe John.pdf"), {QStringLiteral("Roe Renee.pdf"), files[0]}},
        {"link as output", QStringLiteral("link.pdf"), {QStringLiteral("Doe John.pdf")}},
        {"link as input", QStringLiteral("Doe John.pdf"), {QStringLiteral("link.pdf")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both formats are tried, as each must refuse before its output is opened or replaced.
        for (const char* format : {"csv", "sqlite"}) {
            SCOPED_TRACE(format);
            const ToolRun r = RunTool(QStringList{QStringLiteral("--format"), QLatin1String(format),
                                                  QStringLiteral("-o"), c.output} +
                                          c.inputs,
                                      dir.path());
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.err.contains("is the patient file")) << r.err.toStdString();
            EXPECT_EQ(Contents(files[0]), victim);
        }
    }
    // The link must still be a link, not a regular file put in its place. It counts as the fourth
    // file below.
    EXPECT_TRUE(QFileInfo(path("link.pdf")).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4); // no temporary file
}

// "-o *.pdf" with the output name forgotten names another patient file as
// the output; "-o PerioCal.ini" a calibration. Neither is replaced, whatever
// its name says.
TEST_F(ExportTool, AnOutputThatHoldsAPatientOrCalibrationFileIsRefusedBeforeAnythingIsWritten) {
    Put(path("new_patient.pdf"), Contents(files[2]));
    Put(path("patient.txt"), Contents(files[0]));
    Put(path("PerioCal.ini"), Contents(path("cal/PerioCal.ini")));
    {
        // A patient number longer than any first look at a file reads.
        AppState a;
        ClearPatientRecord(a);
        a.Patient.PatientNumber = QString(100 * 1024, QLatin1Char('7'));
        Put(path("long number.dat"), WritePatientBytes(a.Patient));
    }
    AppState sialo;
    Calibrate(sialo, false, true);
    Put(path("study.csv"), CalibrationFileBytes(sialo, Paper::Sialo, {"0", "1", "2", "3", "4", "5"}));
    struct Case {
        const char* output;
        const char* said;
    } cases[] = {
        {"new_patient.pdf", "is a patient file"},
        {"patient.txt", "is a patient file"},
        {"long number.dat", "is a patient file"},
        {"PerioCal.ini", "is a calibration file"},
        {"study.csv", "is a calibration file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const QByteArray before = Contents(path(c.output));
        for (const char* format : {"csv", "sqlite"}) {
            SCOPED_TRACE(format);
            const ToolRun r = RunTool({QStringLiteral("--format"), QLatin1String(format),
                                       QStringLiteral("-o"), path(c.output), files[0]});
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
            EXPECT_EQ(Contents(path(c.output)), before);
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 8); // no temporary file

    // An earlier export is replaced as before.
    Put(path("readings.csv"), "file,patient_number\r\n");
    const ToolRun r = RunTool(calibrated({QStringLiteral("-o"), path("readings.csv"), files[0], files[2]}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(PythonCsv(Contents(path("readings.csv"))), expected());
}

TEST_F(ExportTool, AnOutputThatIsNotARegularFileIsWrittenInPlace) {
    // A named pipe with a reader: the reader gets the table, the pipe stays.
    const QString fifo = path("table.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {fifo});
    ASSERT_TRUE(reader.waitForStarted(waits::kLongMs));
    const ToolRun r = RunTool(calibrated({QStringLiteral("-o"), fifo, files[0], files[2]}));
    ASSERT_TRUE(reader.waitForFinished(waits::kLongMs));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(PythonCsv(reader.readAllStandardOutput()), expected());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Process substitution names the pipe /dev/fd/N.
    const ToolRun sub = RunInShell(
        QStringLiteral("\"$TOOL\" -o >(cat > piped.csv) 'Doe John.pdf'; s=$?; wait $!; exit $s"), dir.path());
    EXPECT_EQ(sub.status, 0) << sub.err.toStdString();
    EXPECT_EQ(PythonCsv(Contents(path("piped.csv"))).size(), 7);

    // Device nodes made here stand in for /dev/null and /dev/full: the node
    // stays a device, and a full device is a failure.
    struct Device {
        const char* name;
        unsigned minor;
        int status;
    };
    for (const Device& d : {Device{"null", 3, 0}, Device{"full", 7, 2}}) {
        SCOPED_TRACE(d.name);
        const QByteArray node = QFile::encodeName(path(d.name));
        if (::mknod(node.constData(), S_IFCHR | 0600, makedev(1, d.minor)) != 0)
            GTEST_SKIP() << "no device nodes can be made here";
        const ToolRun dev = RunTool({QStringLiteral("-o"), path(d.name), files[0]});
        EXPECT_EQ(dev.status, d.status) << dev.err.toStdString();
        if (d.status == 2) {
            EXPECT_TRUE(dev.err.contains("No space left on device")) << dev.err.toStdString();
        }
        ASSERT_EQ(::stat(node.constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

TEST_F(ExportTool, InputsThatAreNotRegularFilesOrTooLargeAreRefusedUnread) {
    const QString fifo = path("waiting.pdf");
    // Nobody ever writes to this pipe, so a tool that simply opened it for reading would wait
    // until RunTool gives up and the status is -1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = path("huge.pdf");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 200 << 20 bytes are 200 MiB, far above the limit of 16 MiB.
        ASSERT_TRUE(f.resize(200 << 20)); // sparse: nothing is really written
    }
    // The refused inputs come before the good ones, so a tool that gave up at the first refusal
    // would export nothing.
    QStringList inputs{fifo, huge, files[0], files[2]};
    QStringList reasons{QStringLiteral(": The file is not a regular file"),
                        QStringLiteral(": The file is larger than 16 MiB")};
    // A device node standing in for /dev/zero.
    const QString zero = path("zero.pdf");
    // Minor 5 is the zero device, which can be read without end. Where the node can't be made,
    // this input is left out and the rest of the test still runs.
    if (::mknod(QFile::encodeName(zero).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
        inputs << zero;
        reasons << QStringLiteral(": The file is not a regular file");
    }
    const ToolRun r = RunTool(calibrated(inputs));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(PythonCsv(r.out), expected());
    const QString err = QString::fromLocal8Bit(r.err);
    for (int k = 0; k < reasons.size(); ++k) {
        SCOPED_TRACE(k);
        // The reasons stand in the order fifo, huge, zero, which is not the order of inputs: there
        // the good files come before zero.
        EXPECT_TRUE(err.contains((k == 0 ? fifo : k == 1 ? huge : zero) + reasons[k])) << err.toStdString();
    }
}

TEST_F(ExportTool, EveryFileOnceUnderItsPathAsGivenWhateverItsNameEncodes) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("clinicA")));
    // The second patient's file gets the first one's file name in another folder, so files can't
    // be told apart by name alone.
    ASSERT_TRUE(QFile::copy(files[2], path("clinicA/Doe John.pdf")));
    // A name in the 8-bit encoding of older systems: "café.pdf" in Latin-1.
    const QByteArray cafe = QFile::encodeName(dir.path()) + "/caf\xe9.pdf";
    {
        // The file is made with the C library because the name is raw bytes, which QFile would
        // have to encode from a QString.
        FILE* raw = std::fopen(cafe.constData(), "wb");
        ASSERT_NE(raw, nullptr);
        const QByteArray bytes = Contents(files[0]);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), raw);
        std::fclose(raw);
    }
    // The third argument is the first file again under its absolute path. printf makes the byte
    // 0xE9 from octal 351, which an argument passed as a QString could not carry.
    const ToolRun r =
        RunInShell(QStringLiteral("\"$TOOL\" --calibration-dir cal 'Doe John.pdf' ./clinicA/'Doe John.pdf' "
                                  "\"$PWD/Doe John.pdf\" \"$(printf 'caf\\351.pdf')\""),
                   dir.path());
    ::unlink(cafe.constData()); // a name Qt cannot spell, so the folder's clean-up cannot remove it
    // A file named twice is mentioned but is no failure, so the status stays 0.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const Rows rows = PythonCsv(r.out);
    // Collects the file column at each change. A file exported twice, or rows of two files mixed
    // together, would make the list longer.
    QStringList seen;
    for (const QStringList& row : rows.mid(1))
        if (seen.isEmpty() || seen.last() != row[0])
            seen << row[0];
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Doe John.pdf"), QStringLiteral("./clinicA/Doe John.pdf"),
                                 QStringLiteral("caf\u00e9.pdf")}));
    // The header, 6 rows of the first patient, 1 of the second and 6 of the last file. That one
    // has the first file's content but is a file of its own, so it is exported as well.
    EXPECT_EQ(rows.size(), 1 + 6 + 1 + 6);
    const QString err = QString::fromLocal8Bit(r.err);
    EXPECT_TRUE(err.contains(dir.path() +
                             QStringLiteral("/Doe John.pdf: the same file as Doe John.pdf, exported once")))
        << err.toStdString();
}

// A file name can hold a terminal's escape sequences and line breaks: the
// messages show them escaped, one line each; the table keeps the name.
TEST_F(ExportTool, FileNamesOnStandardErrorAreEscaped) {
    const ToolRun r = RunInShell(
        QStringLiteral(
            "cp 'Broken.pdf' \"$(printf 'b\\033]0;x\\007\\nquorvatex-export: ok\\\\.pdf')\"; "
            "\"$TOOL\" --calibration-dir cal \"$(printf 'b\\033]0;x\\007\\nquorvatex-export: ok\\\\.pdf')\" "
            "\"$(printf 'gone\\r\\t.pdf')\" 'Doe John.pdf'"),
        dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("quorvatex-export: b\\e]0;x\\x07\\nquorvatex-export: ok\\\\.pdf: Item "))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("quorvatex-export: gone\\r\\t.pdf: ")) << r.err.toStdString();
    for (const char raw : {'\x1b', '\x07', '\r', '\t'})
        EXPECT_FALSE(r.err.contains(raw)) << int(raw);
    EXPECT_EQ(r.err.count('\n'), 3) << r.err.toStdString(); // the two files and the sialo calibration
}

TEST_F(ExportTool, IsoDatesFollowTheDateOrder) {
    AppState a;
    ClearPatientRecord(a);
    PatientRecord& r = a.Patient;
    r.PerioVisitCount = 4;
    const char* dates[] = {"9/8/26", "2026-9-8", "1/11/200", "31/12/99"};
    for (int v = 1; v <= 4; ++v) {
        PatientBuilder(a)
            .perioDate(v, QString::fromLatin1(dates[v - 1]))
            .tooth(1, v, u'1', {"12"}, QStringLiteral("100000"));
    }
    Put(path("dates.pdf"), WritePatientBytes(r));
    // The dates that do not read in the order chosen are named once, with
    // the orders they read in instead; the rows are still exported.
    struct Case {
        const char* order;
        QStringList iso;
        const char* said;
    } cases[] = {
        {"MDY",
         {QStringLiteral("2026-09-08"), QString(), QString(), QString()},
         "dates.pdf: 3 of 4 visit dates do not read as dates in MDY order; 2 read as dates only in another "
         "order (1 in DMY order, 1 in YMD order)"},
        {"DMY",
         {QStringLiteral("2026-08-09"), QString(), QString(), QStringLiteral("1999-12-31")},
         "dates.pdf: 2 of 4 visit dates do not read as dates in DMY order; 1 reads as a date only in another "
         "order (1 in YMD order)"},
        {"ymd",
         {QString(), QStringLiteral("2026-09-08"), QString(), QString()},
         "dates.pdf: 3 of 4 visit dates do not read as dates in YMD order; 2 read as dates only in another "
         "order (1 in MDY order, 2 in DMY order)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const ToolRun run =
            RunTool({QStringLiteral("--date-order"), QLatin1String(c.order), path("dates.pdf")});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_EQ(run.err.count("visit dates"), 1) << run.err.toStdString();
        const Rows rows = PythonCsv(run.out);
        ASSERT_EQ(rows.size(), 5);
        for (int v = 1; v <= 4; ++v) {
            EXPECT_EQ(rows[v][6], QString::fromLatin1(dates[v - 1]));
            EXPECT_EQ(rows[v][7], c.iso[v - 1]) << v;
        }
    }
}

// Files written under M/d/yy read under a day-first locale: the dates that
// do not read, and the file they say was written in another order, are named
// and fail the export; with the order chosen, the same files export cleanly.
TEST_F(ExportTool, DatesWrittenInAnotherOrderAreNamedAndFailTheExport) {
    AppState a;
    ClearPatientRecord(a);
    PatientBuilder(a)
        .perioVisits(3)
        .perioDate(1, QStringLiteral("1/11/27"))
        .perioDate(2, QStringLiteral("1/15/27"))
        .perioDate(3, QStringLiteral("2/28/27"))
        .tooth(1, 1, u'1', {"12"}, QStringLiteral("100000"))
        .tooth(1, 2, u'1', {"12"}, QStringLiteral("100000"))
        .tooth(1, 3, u'1', {"12"}, QStringLiteral("100000"));
    Put(path("us.pdf"), WritePatientBytes(a.Patient));
    const QString script = QStringLiteral("LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8 \"$TOOL\" %1 us.pdf");

    const ToolRun british = RunInShell(script.arg(QString()), dir.path());
    EXPECT_EQ(british.status, 1);
    EXPECT_TRUE(
        british.err.contains("quorvatex-export: us.pdf: 2 of 3 visit dates do not read as dates in DMY "
                             "order; 2 read as dates only in another order (2 in MDY order): the file "
                             "may be written in another order, and its other dates read wrongly (see "
                             "--date-order); their visit_date_iso is left empty\n"))
        << british.err.toStdString();
    EXPECT_EQ(british.err.count("visit dates"), 1);
    const ToolRun us = RunInShell(script.arg(QStringLiteral("--date-order MDY")), dir.path());
    EXPECT_EQ(us.status, 0) << us.err.toStdString();
    EXPECT_FALSE(us.err.contains("visit dates")) << us.err.toStdString();
    const Rows rows = PythonCsv(us.out);
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(QStringList({rows[1][7], rows[2][7], rows[3][7]}),
              QStringList({QStringLiteral("2027-01-11"), QStringLiteral("2027-01-15"),
                           QStringLiteral("2027-02-28")}));
}

// The rows of a table in the database at path, as the text of each value
// ("" for NULL), ordered as the query says.
Rows Query(const QString& path, const char* sql) {
    Rows rows;
    sqlite3* db = nullptr;
    // Opened for reading only, so a missing database is an error here instead of being created
    // empty.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db);
    // If the statement could not be prepared, s is null: the loop is skipped, and finalizing null
    // does nothing.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        QStringList row;
        // The text of a NULL value is a null pointer, which fromUtf8 turns into a null string.
        // That compares equal to "", so NULL and empty text look the same in the rows.
        for (int k = 0; k < sqlite3_column_count(s); ++k)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, k)));
        rows << row;
    }
    // The statement goes first, because a connection with an open statement refuses to close.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// The readings of a database as the CSV rows of the same files.
const char* const kReadingsAsCsv =
    "SELECT p.path, p.patient_number, p.first_name, p.last_name, r.kind, r.visit, "
    "v.visit_date, v.visit_date_iso, r.tooth, r.quadrant, r.position, r.site, r.site_name, "
    "r.score, r.score_band, "
    // Whole numbers without ".0", as the CSV writes them.
    "iif(r.volume_ul = cast(r.volume_ul AS INTEGER), cast(r.volume_ul AS INTEGER), r.volume_ul), "
    "iif(r.thickness_um = cast(r.thickness_um AS INTEGER), cast(r.thickness_um AS INTEGER), "
    "r.thickness_um), r.beyond_curve "
    "FROM readings r JOIN visits v USING (patient, kind, visit) "
    "JOIN patients p ON p.id = r.patient ORDER BY r.id";

TEST_F(ExportTool, TheDatabaseHoldsTheRowsOfTheTable) {
    const QString db = path("study.sqlite");
    Put(db, "an earlier study");
    ASSERT_TRUE(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const ToolRun r = RunTool(calibrated({QStringLiteral("--format"), QStringLiteral("sqlite"),
                                          QStringLiteral("-o"), db, files[0], files[1], files[2]}));
    EXPECT_EQ(r.status, 1) << r.err.toStdString(); // the damaged file
    EXPECT_TRUE(r.out.isEmpty());
    // A replaced database keeps the file's permissions; no temporary file
    // is left beside it.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);

    // The same readings, in the same order, as the CSV of the same files.
    Rows csv = expected();
    csv.removeFirst();
    EXPECT_EQ(Query(db, kReadingsAsCsv), csv);
    EXPECT_EQ(Query(db, "SELECT id, path, perio_visits, sialo_visits FROM patients"),
              (Rows{{QStringLiteral("1"), files[0], QStringLiteral("2"), QStringLiteral("1")},
                    {QStringLiteral("3"), files[2], QStringLiteral("1"), QStringLiteral("2")}}));
    EXPECT_EQ(Query(db, "SELECT count(*) FROM visits"), (Rows{{QStringLiteral("6")}}));
    EXPECT_TRUE(Query(db, "PRAGMA foreign_key_check").isEmpty());
    EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (Rows{{QStringLiteral("ok")}}));
    // The readings of a visit are found by the table's key, not by a scan.
    const Rows plan = Query(db, "EXPLAIN QUERY PLAN SELECT * FROM readings WHERE patient = 1 AND kind = 'perio' "
                                "AND visit = 2");
    ASSERT_FALSE(plan.isEmpty());
    EXPECT_TRUE(plan[0].last().contains(QStringLiteral("USING PRIMARY KEY (patient=? AND kind=? AND visit=?)")))
        << plan[0].last().toStdString();
}

// export_info says what the database was made with: a volume can be traced
// to the calibration file and coefficients that made it. A visit without a
// date has NULL for it, as the CSV's empty cell reads.
TEST_F(ExportTool, TheDatabaseSaysWhatItWasMadeWithAndLeavesMissingDatesNull) {
    const QString db = path("study.sqlite");
    const ToolRun r =
        RunTool(calibrated({QStringLiteral("--no-names"), QStringLiteral("--date-order=DMY"),
                            QStringLiteral("--format=sqlite"), QStringLiteral("-o"), db, files[2]}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    AppState cal;
    cal.AppDir = dir.filePath(QStringLiteral("cal/"));
    ReadCalibrationFile(cal, Paper::Perio);
    ASSERT_TRUE(cal.Calibration.PerioCalibrated);
    Rows want{
        {QStringLiteral("date_order"), QStringLiteral("DMY"), QStringLiteral("text")},
        {QStringLiteral("key_fingerprint"), QString(), QStringLiteral("null")},
        {QStringLiteral("no_names"), QStringLiteral("yes"), QStringLiteral("text")},
        {QStringLiteral("patient_key"), QStringLiteral("file number in this export"), QStringLiteral("text")},
    };
    for (int k = 0; k < 5; ++k)
        want << QStringList{QStringLiteral("perio_a%1").arg(k),
                            QString::number(double(cal.Calibration.PerioCoefficients[size_t(k)]), 'g', 7),
                            QStringLiteral("real")};
    // Without names no path: the calibration's file name and a digest of its
    // bytes.
    want << QStringList{QStringLiteral("perio_calibration_file"), QStringLiteral("PerioCal.ini"),
                        QStringLiteral("text")};
    want << QStringList{
        QStringLiteral("perio_calibration_sha256"),
        QString::fromLatin1(
            QCryptographicHash::hash(Contents(path("cal/PerioCal.ini")), QCryptographicHash::Sha256).toHex()),
        QStringLiteral("text")};
    for (int k = 0; k < 5; ++k)
        want << QStringList{QStringLiteral("sialo_b%1").arg(k), QString(), QStringLiteral("null")};
    want << QStringList{QStringLiteral("sialo_calibration_file"), QString(), QStringLiteral("null")};
    want << QStringList{QStringLiteral("sialo_calibration_sha256"), QString(), QStringLiteral("null")};
    want << QStringList{QStringLiteral("tool_version"), AppInfo::VersionText(), QStringLiteral("text")};
    EXPECT_EQ(Query(db,
                    "SELECT key, iif(typeof(value) = 'real', printf('%.7g', value), value), typeof(value) "
                    "FROM export_info WHERE key != 'exported_at' ORDER BY key"),
              want);
    // An export with names keeps where the calibration was.
    const QString named = path("named.sqlite");
    ASSERT_EQ(RunTool(calibrated({QStringLiteral("--format=sqlite"), QStringLiteral("-o"), named, files[2]})).status, 0);
    EXPECT_EQ(Query(named, "SELECT value FROM export_info WHERE key = 'perio_calibration_file'"),
              (Rows{{QFileInfo(path("cal/PerioCal.ini")).absoluteFilePath()}}));
    const Rows at = Query(db, "SELECT value FROM export_info WHERE key = 'exported_at'");
    ASSERT_EQ(at.size(), 1);
    const QDateTime exported = QDateTime::fromString(at[0][0], Qt::ISODate);
    EXPECT_TRUE(exported.isValid() && exported.timeSpec() == Qt::UTC) << at[0][0].toStdString();
    EXPECT_LT(std::abs(exported.secsTo(QDateTime::currentDateTimeUtc())), 600);
    EXPECT_EQ(
        Query(db, "SELECT kind, visit, quote(visit_date), quote(visit_date_iso) FROM visits "
                  "ORDER BY kind, visit"),
        (Rows{
            {QStringLiteral("perio"), QStringLiteral("1"), QStringLiteral("NULL"), QStringLiteral("NULL")},
            {QStringLiteral("sialo"), QStringLiteral("1"), QStringLiteral("NULL"), QStringLiteral("NULL")},
            {QStringLiteral("sialo"), QStringLiteral("2"), QStringLiteral("NULL"), QStringLiteral("NULL")}}));
}

// The database is built beside its target and renamed into its place: a link
// to it stays a link, the replaced file keeps its mode, and one that cannot
// be made leaves no temporary file and the earlier file as it was.
TEST_F(ExportTool, TheDatabaseTakesItsTargetsPlaceWhole) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("studies")));
    const QString db = path("studies/study.sqlite");
    Put(db, "");
    ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(db, path("latest.sqlite")));
    const ToolRun r = RunTool(calibrated(
        {QStringLiteral("--format=sqlite"), QStringLiteral("-o"), path("latest.sqlite"), files[0]}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("latest.sqlite")).isSymLink());
    EXPECT_EQ(Query(db, "SELECT count(*) FROM patients"), (Rows{{QStringLiteral("1")}}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(path("studies")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("study.sqlite")});

    // A folder in the target's place: refused by the rename, nothing left.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("studies/folder.sqlite/inside")));
    const ToolRun folder = RunTool(calibrated(
        {QStringLiteral("--format=sqlite"), QStringLiteral("-o"), path("studies/folder.sqlite"), files[0]}));
    EXPECT_EQ(folder.status, 2);
    EXPECT_TRUE(folder.err.contains("could not be written")) << folder.err.toStdString();
    EXPECT_EQ(QDir(path("studies")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("study.sqlite")});
}

// A file of many readings goes into the database in one statement, the
// texts and conversions of its readings in tables of their own: still the
// rows of the CSV, however many there are.
TEST_F(ExportTool, AFileOfManyReadingsGivesTheSameRowsInBothFormats) {
    AppState a;
    ClearPatientRecord(a);
    PatientRecord& r = a.Patient;
    r.PatientNumber = QStringLiteral("P-9");
    r.PerioVisitCount = 3;
    r.SialoVisitCount = 2;
    for (int v = 1; v <= 3; ++v) {
        r.PerioDates[v] = QStringLiteral("1/%1/27").arg(v);
        r.SialoDates[v] = QStringLiteral("2/%1/27").arg(v);
        for (int t = 1; t <= ToothCount; ++t) {
            QString tooth = QStringLiteral("1111112");
            for (int site = 1; site <= 6; ++site) {
                const int n = t * 7 + v * 13 + site * 5;
                tooth += (n % 13 == 0   ? QStringLiteral(" ")
                          : n % 11 == 0 ? QStringLiteral("%1.5").arg(n % 100)
                                        : QString::number(n % 230))
                             .leftJustified(4, QLatin1Char(' '), true);
            }
            r.PerioData[t][v] = tooth;
        }
        for (int site = 1; site <= SialoSiteCount; ++site)
            r.SialoData[site][v] =
                QString::number((site * 17 + v) % 210).rightJustified(3) + QLatin1Char('2');
    }
    const QString file = path("Many.pdf");
    Put(file, WritePatientBytes(r));
    const QString db = path("many.sqlite");
    const ToolRun csv = RunTool(calibrated({file}));
    const ToolRun sqlite = RunTool(
        calibrated({QStringLiteral("--format"), QStringLiteral("sqlite"), QStringLiteral("-o"), db, file}));
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    ASSERT_EQ(sqlite.status, 0) << sqlite.err.toStdString();
    Rows rows = PythonCsv(csv.out);
    ASSERT_FALSE(rows.isEmpty());
    rows.removeFirst();
    EXPECT_GT(rows.size(), 500);
    // Each score and each place stands once, whatever the number of rows.
    EXPECT_EQ(Query(db, "SELECT count(*) FROM score_values WHERE kind = 'perio'"),
              Query(db, "SELECT count(DISTINCT score) FROM readings WHERE kind = 'perio'"));
    EXPECT_EQ(Query(db, "SELECT count(*) FROM sites"), (Rows{{QString::number(ToothCount * 6 + SialoSiteCount)}}));
    EXPECT_EQ(Query(db, kReadingsAsCsv), rows);
    EXPECT_TRUE(Query(db, "PRAGMA foreign_key_check").isEmpty());
}

// The readings are stored six places to a row (a tooth, or six sialo sites),
// a place without a reading NULL: readings at the first and last place of a
// row, on both sides of a row's edge, alone in a row or filling it, and
// scores of every form give back the CSV's rows, and only rows that hold a
// reading are stored.
TEST_F(ExportTool, ReadingsSixToARowGiveTheRowsOfTheTable) {
    const struct {
        Paper paper;
        int visit;
        int placeOrTooth; // perio: the tooth; sialo: the site
        int site;         // perio: 1..6
        const char* score;
    } readings[] = {
        {Paper::Perio, 1, 32, 6, "9E99"}, // the last place of all, a score beyond an integer
        {Paper::Perio, 2, 1, 1, "1"},     // the first place, alone in its row
        {Paper::Perio, 2, 2, 6, "200"},   // the last place of the next row
        {Paper::Perio, 3, 2, 3, "7"},     // the same tooth as the visit before's last
        {Paper::Perio, 3, 16, 1, "0012"}, {Paper::Perio, 3, 16, 2, "8.5"}, {Paper::Perio, 3, 16, 3, "999"},
        {Paper::Perio, 3, 16, 4, " 87"},  {Paper::Perio, 3, 16, 5, "5"},   {Paper::Perio, 3, 16, 6, "1.5"},
        {Paper::Perio, 3, 17, 1, "12"},                                   // beside a full row
        {Paper::Sialo, 1, 6, 0, "187"},   {Paper::Sialo, 1, 7, 0, "9.5"}, // either side of a row's edge
        {Paper::Sialo, 1, 18, 0, "  5"},  {Paper::Sialo, 2, 1, 0, "999"},
    };
    AppState a;
    ClearPatientRecord(a);
    PatientRecord& r = a.Patient;
    r.PatientNumber = QStringLiteral("P-6");
    r.PerioVisitCount = 3;
    r.SialoVisitCount = 2;
    std::set<std::tuple<int, int, int>> rowsWithReadings;
    std::map<std::pair<int, int>, QStringList> teeth;
    for (const auto& reading : readings) {
        if (reading.paper == Paper::Perio) {
            QStringList& sites = teeth[{reading.placeOrTooth, reading.visit}];
            while (sites.size() < 6)
                sites << QString();
            sites[reading.site - 1] = QString::fromLatin1(reading.score);
            rowsWithReadings.insert({0, reading.visit, reading.placeOrTooth});
        } else {
            r.SialoData[reading.placeOrTooth][reading.visit] =
                SialoText(QString::fromLatin1(reading.score), u'2');
            rowsWithReadings.insert({1, reading.visit, (reading.placeOrTooth - 1) / 6});
        }
    }
    for (const auto& [at, sites] : teeth)
        r.PerioData[at.first][at.second] = ToothText(u'2', sites);
    for (int v = 1; v <= 3; ++v)
        r.PerioDates[v] = r.SialoDates[v] = QStringLiteral("3/%1/27").arg(v);
    const QString file = path("Sparse.pdf");
    Put(file, WritePatientBytes(r));
    const QString db = path("sparse.sqlite");
    const ToolRun csv = RunTool(calibrated({file}));
    const ToolRun sqlite = RunTool(
        calibrated({QStringLiteral("--format"), QStringLiteral("sqlite"), QStringLiteral("-o"), db, file}));
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    ASSERT_EQ(sqlite.status, 0) << sqlite.err.toStdString();
    Rows rows = PythonCsv(csv.out);
    ASSERT_FALSE(rows.isEmpty());
    rows.removeFirst();
    EXPECT_EQ(rows.size(), qsizetype(std::size(readings)));
    // The score beyond an integer is a real, written in the database's own
    // form: its value is checked here, its text taken as the database gives it.
    const char* const huge =
        "SELECT typeof(score), score = 9e99, score FROM readings WHERE kind = 'perio' AND visit = 1";
    const Rows big = Query(db, huge);
    ASSERT_EQ(big.size(), 1);
    EXPECT_EQ(big[0].mid(0, 2), (QStringList{QStringLiteral("real"), QStringLiteral("1")}));
    ASSERT_EQ(rows[0][13], QStringLiteral("9E+99"));
    rows[0][13] = big[0][2];
    EXPECT_EQ(Query(db, kReadingsAsCsv), rows);
    EXPECT_EQ(Query(db, "SELECT count(*) FROM reading_scores"),
              (Rows{{QString::number(rowsWithReadings.size())}}));
    EXPECT_TRUE(
        Query(db, "SELECT * FROM reading_scores WHERE coalesce(s1, s2, s3, s4, s5, s6) IS NULL").isEmpty());
    EXPECT_TRUE(Query(db, "PRAGMA foreign_key_check").isEmpty());
}

TEST_F(ExportTool, WithoutNamesBothFormatsKeyTheRowsByTheFilesNumber) {
    const ToolRun csv = RunTool(calibrated({QStringLiteral("--no-names"), files[0], files[2]}));
    EXPECT_EQ(csv.status, 0) << csv.err.toStdString();
    const Rows rows = PythonCsv(csv.out);
    const Rows named = expected();
    ASSERT_EQ(rows.size(), named.size());
    // One patient column takes the place of four: file, patient number, first name and last name.
    EXPECT_EQ(rows[0].mid(0, 2), (QStringList{QStringLiteral("patient"), QStringLiteral("kind")}));
    for (qsizetype i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows 1 to 6 come from the first file and row 7 from the second.
        EXPECT_EQ(rows[i][0], i < 7 ? QStringLiteral("1") : QStringLiteral("2"));
        // From the kind onwards the rows are the same; that is column 1 here and column 4 in the
        // named table.
        EXPECT_EQ(rows[i].mid(1), named[i].mid(4));
    }
    // Searches the whole output, header included, for pieces of names, numbers and paths.
    for (const char* name : {"Doe", "John", "P-1", "Roe", ".pdf"})
        EXPECT_FALSE(csv.out.contains(name)) << name;

    const QString db = path("anonymous.sqlite");
    const ToolRun r = RunTool(calibrated({QStringLiteral("--no-names"), QStringLiteral("--format=sqlite"),
                                          QStringLiteral("-o"), db, files[0], files[2]}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // quote() writes NULL as the word NULL. Without it Query would show the same for NULL and for
    // an empty text, and the test could not tell that nothing was stored.
    EXPECT_EQ(Query(db, "SELECT id, quote(path), quote(patient_number), quote(first_name), quote(last_name) "
                        "FROM patients"),
              (Rows{{QStringLiteral("1"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                     QStringLiteral("NULL"), QStringLiteral("NULL")},
                    {QStringLiteral("2"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                     QStringLiteral("NULL"), QStringLiteral("NULL")}}));
    EXPECT_EQ(Query(db, "SELECT count(*) FROM readings"), (Rows{{QString::number(rows.size() - 1)}}));
}

// Files listed in a file or on standard input, one a line or NUL-separated,
// are exported as if they were named as arguments, after those that are.
TEST_F(ExportTool, FilesFromAListAreExportedAsArguments) {
    const ToolRun args = RunTool(calibrated({files[0], files[2]}));
    ASSERT_EQ(args.status, 0) << args.err.toStdString();
    Put(path("list.txt"), "Roe Renee.pdf\n\n");
    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"a list file after an argument",
         "\"$TOOL\" --calibration-dir cal 'Doe John.pdf' --files-from list.txt"},
        {"lines on standard input",
         "printf 'Doe John.pdf\\nRoe Renee.pdf\\n' | \"$TOOL\" --calibration-dir cal --files-from -"},
        {"lines ended by CR LF, as written on Windows",
         "printf 'Doe John.pdf\\r\\nRoe Renee.pdf\\r\\n' | \"$TOOL\" --calibration-dir cal --files-from -"},
        {"NUL-separated, from find",
         "find . -maxdepth 1 -name '*e*.pdf' ! -name 'Broken.pdf' -print0 | sort -z | "
         "\"$TOOL\" --no-names --calibration-dir cal --files-from=-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = RunInShell(QString::fromUtf8(c.script), dir.path());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        const Rows rows = PythonCsv(r.out), want = PythonCsv(args.out);
        ASSERT_EQ(rows.size(), want.size());
        for (qsizetype i = 1; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].last(), want[i].last()) << i;
        if (rows[0][0] == QStringLiteral("file")) {
            EXPECT_EQ(rows.last()[0], QStringLiteral("Roe Renee.pdf"));
        }
    }
    const ToolRun missing = RunTool({QStringLiteral("--files-from"), path("no list")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.contains("cannot be read")) << missing.err.toStdString();
}

// With a key file the patient column is a keyed hash of the patient, the
// same in every run and batch; without one it is the file's number in the
// run, which two runs give to different patients.
TEST_F(ExportTool, AKeyFileGivesEachPatientTheSameKeyInEveryRun) {
    Put(path("key"), QByteArray("0123456789abcdef0123456789abcdef"));
    Put(path("other key"), QByteArray("fedcba9876543210fedcba9876543210"));
    const auto keys = [&](const QStringList& inputs, const char* key) {
        QStringList args{QStringLiteral("--no-names")};
        if (key)
            args << QStringLiteral("--key-file") << path(key);
        const ToolRun r = RunTool(calibrated(args + inputs));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QStringList seen;
        for (const QStringList& row : PythonCsv(r.out).mid(1))
            if (seen.isEmpty() || seen.last() != row[0])
                seen << row[0];
        return seen;
    };
    const QStringList both = keys({files[0], files[2]}, "key");
    ASSERT_EQ(both.size(), 2);
    for (const QString& k : both)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(k).hasMatch())
            << k.toStdString();
    EXPECT_NE(both[0], both[1]);
    // Another run, another order, one batch at a time: the same keys.
    EXPECT_EQ(keys({files[2], files[0]}, "key"), (QStringList{both[1], both[0]}));
    EXPECT_EQ(keys({files[2]}, "key"), QStringList{both[1]});
    // The same patient in another file (a copy at another clinic), with
    // other blanks and case in the names: the same key.
    AppState a;
    QString error;
    ASSERT_TRUE(ParsePatientBytes(Contents(files[0]), a.Patient, error)) << error.toStdString();
    a.Patient.LastName = QStringLiteral("  DOE,   jr. ");
    Put(path("copy.pdf"), WritePatientBytes(a.Patient));
    EXPECT_EQ(keys({path("copy.pdf")}, "key"), QStringList{both[0]});
    // Another key, other pseudonyms; without a key, the run's numbers.
    const QStringList other = keys({files[0], files[2]}, "other key");
    EXPECT_NE(other[0], both[0]);
    EXPECT_EQ(keys({files[2]}, nullptr), QStringList{QStringLiteral("1")});

    const QString db = path("keyed.sqlite");
    const ToolRun r = RunTool(
        calibrated({QStringLiteral("--no-names"), QStringLiteral("--key-file"), path("key"),
                    QStringLiteral("--format=sqlite"), QStringLiteral("-o"), db, files[0], files[2]}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(Query(db, "SELECT patient_key FROM patients ORDER BY id"), (Rows{{both[0]}, {both[1]}}));

    Put(path("short key"), "too short");
    const ToolRun shortKey =
        RunTool({QStringLiteral("--no-names"), QStringLiteral("--key-file"), path("short key"), files[0]});
    EXPECT_EQ(shortKey.status, 2);
    EXPECT_TRUE(shortKey.err.contains("fewer than 16 bytes")) << shortKey.err.toStdString();
}

// The rows are copied in wide or narrow blocks depending on the processor;
// both must give the same bytes, one row per reading, for every form a
// field can take and for a head of any length (a long path, quoted names).
TEST(CsvExport, NarrowAndWideMovesWriteTheSameRows) {
    AppState a;
    ClearPatientRecord(a);
    PatientRecord& r = a.Patient;
    r.FirstName = QStringLiteral("Ann \"Jo\"");
    r.LastName = QStringLiteral("O'Neil, Jr.");
    r.PerioVisitCount = 4;
    r.SialoVisitCount = 3;
    // The fields mix plain numbers with leading blanks and zeros, fractions, exponents, empty text
    // and text that is no number.
    const char* const perio[] = {"87",   " 87", "8.5", "",    "0012", "999",
                                 "9E99", "***", "1d2", "200", "5",    ".5"};
    const char* const sialo[] = {" 87", "187", "", "9.5", "999", "  5", "x"};
    for (int v = 1; v <= 4; ++v) {
        r.PerioDates[v] = QStringLiteral("%1/%2/26").arg(v).arg(v + 10);
        // The date of sialo visit 2 can't be read as a date. Visit 4 is filled as well but lies
        // beyond the sialo count of 3.
        r.SialoDates[v] = v == 2 ? QStringLiteral("not a date") : QStringLiteral("12/%1/27").arg(v);
        for (int t = 1; t <= ToothCount; ++t) {
            QStringList sites;
            // Steps of 7 through 12 forms give the six sites of a tooth six different ones, and
            // over the 32 teeth each site meets every form.
            for (int k = 0; k < 6; ++k)
                sites << QString::fromLatin1(perio[(t * 5 + k * 7 + v) % 12]);
            r.PerioData[t][v] = ToothText(u'2', sites);
        }
        for (int site = 1; site <= SialoSiteCount; ++site)
            r.SialoData[site][v] = SialoText(QString::fromLatin1(sialo[(site * 3 + v) % 7]), u'3');
    }
    // Both papers get a curve, so the converted values take part in the comparison too.
    PatientBuilder(a).curve(Paper::Perio, {-2, 180, -20, 0, 0}).curve(Paper::Sialo, {0, 60, -5, 0, 0});
    std::vector<CsvExport::Reading> readings;
    // The readings are collected apart from the row writing and give the number of rows to expect.
    CsvExport::ReadingsOf(r, readings);
    // The second path has 40 x 7 + 5 = 285 characters, far longer than any one block a processor
    // moves at once.
    for (const QString& file :
         {QStringLiteral("p.pdf"), QStringLiteral("clinic/").repeated(40) + QStringLiteral("p.pdf")})
        for (bool names : {true, false}) {
            SCOPED_TRACE(file.size());
            SCOPED_TRACE(names);
            CsvExportOptions wide, narrow;
            wide.names = narrow.names = names;
            // The width of the moves is the one difference between the two option sets.
            narrow.wideMoves = false;
            CsvRows wideRows, narrowRows;
            CsvExport(a.Calibration, wide).AppendRows(wideRows, file, 7, r);
            CsvExport(a.Calibration, narrow).AppendRows(narrowRows, file, 7, r);
            // The strings are made with an explicit length, so the comparison covers every byte
            // written, zero bytes included.
            const std::string w(wideRows.data(), wideRows.size()), n(narrowRows.data(), narrowRows.size());
            EXPECT_EQ(w, n);
            // AppendRows writes no header, and none of these fields contains a line break, so line
            // ends and readings must be equal in number.
            EXPECT_EQ(std::count(n.begin(), n.end(), '\n'), std::ptrdiff_t(readings.size()));
        }
}

// A spreadsheet runs a cell that begins with =, +, -, @, a tab or a CR: text
// columns are written so that it shows the text instead; numbers as they are;
// the database keeps the text as stored.
TEST_F(ExportTool, TextsThatASpreadsheetWouldRunAreWrittenAsText) {
    AppState a;
    ClearPatientRecord(a);
    a.Patient.PatientNumber = QStringLiteral("=cmd|' /C calc'!A0");
    PatientBuilder(a)
        .name(QStringLiteral("+1+1"), QStringLiteral("@SUM(1)"))
        .perioVisits(2)
        .perioDate(1, QStringLiteral("-1/2/27"))
        .perioDate(2, QStringLiteral("\t1/2/27"))
        .tooth(1, 1, u'1', {"12"}, QStringLiteral("100000"))
        .tooth(1, 2, u'1', {"12"}, QStringLiteral("100000"));
    Put(path("@evil.pdf"), WritePatientBytes(a.Patient));
    const ToolRun r = RunTool(calibrated({QStringLiteral("@evil.pdf")}), dir.path());
    const Rows rows = PythonCsv(r.out);
    ASSERT_EQ(rows.size(), 3) << r.err.toStdString();
    const QStringList want[] = {
        {QStringLiteral("'@evil.pdf"), QStringLiteral("'=cmd|' /C calc'!A0"), QStringLiteral("'+1+1"),
         QStringLiteral("'@SUM(1)"), QStringLiteral("perio"), QStringLiteral("1"),
         QStringLiteral("'-1/2/27")},
        {QStringLiteral("'@evil.pdf"), QStringLiteral("'=cmd|' /C calc'!A0"), QStringLiteral("'+1+1"),
         QStringLiteral("'@SUM(1)"), QStringLiteral("perio"), QStringLiteral("2"),
         QStringLiteral("'\t1/2/27")},
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k + 1].mid(0, 7), want[k]);
        EXPECT_EQ(rows[k + 1][13], QStringLiteral("12")); // the score is a number
    }
    EXPECT_TRUE(r.out.contains("\"'=cmd|' /C calc'!A0\",\"'+1+1\",\"'@SUM(1)\""));

    const QString db = path("evil.sqlite");
    const ToolRun sqlite = RunTool(calibrated({QStringLiteral("--format=sqlite"), QStringLiteral("-o"), db,
                                               QStringLiteral("@evil.pdf")}),
                                   dir.path());
    EXPECT_EQ(Query(db, "SELECT path, patient_number, first_name, last_name FROM patients"),
              (Rows{{QStringLiteral("@evil.pdf"), QStringLiteral("=cmd|' /C calc'!A0"),
                     QStringLiteral("+1+1"), QStringLiteral("@SUM(1)")}}));
    EXPECT_EQ(Query(db, "SELECT visit_date FROM visits WHERE kind = 'perio' ORDER BY visit"),
              (Rows{{QStringLiteral("-1/2/27")}, {QStringLiteral("\t1/2/27")}}));
}

TEST(CsvExport, FieldsAreQuotedOnlyWhereTheyMustBe) {
    EXPECT_EQ(CsvExport::Field(QStringLiteral("plain text")), "plain text");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("a,b")), "\"a,b\"");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("say \"hi\"")), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("two\r\nlines")), "\"two\r\nlines\"");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("\u00b5L")), "\xc2\xb5L");
    // A text a spreadsheet would take for a formula, whatever follows.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"=1+1", "\"'=1+1\""},
        {"+1", "\"'+1\""},
        {"-2", "\"'-2\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"=\"a\",b", "\"'=\"\"a\"\",b\""},
        {"a=1", "a=1"},
        {"1-2", "1-2"},
        {" =1", " =1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvExport::Field(QString::fromUtf8(c.text)), c.field);
        std::string appended = "x,";
        CsvExport::AppendField(appended, QString::fromUtf8(c.text));
        EXPECT_EQ(appended, std::string("x,") + c.field);
    }
}

// A database killed in the middle of a transaction leaves its journal beside
// it; the database library applies such a file to whatever database then
// stands at its path. The new database takes the old one's place only once
// what the old one left is gone, and says so.
TEST_F(ExportTool, WhatAnEarlierDatabaseLeftBesideItNeverTouchesTheNewOne) {
    for (const char* ending : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(ending);
        const QString db = path("study.sqlite");
        const QString left = db + QLatin1String(ending);
        if (QLatin1String(ending) == QLatin1String("-journal")) {
            // A writer that dies in its transaction: a hot journal.
            QProcess writer;
            writer.setWorkingDirectory(dir.path());
            writer.start(QStringLiteral("python3"),
                         {QStringLiteral("-c"),
                          QStringLiteral("import os, sqlite3\n"
                                         "c = sqlite3.connect('study.sqlite', isolation_level=None)\n"
                                         "c.execute('PRAGMA synchronous = OFF')\n"
                                         "c.execute('PRAGMA cache_size = 1')\n"
                                         "c.execute('CREATE TABLE t(x)')\n"
                                         "c.execute('BEGIN')\n"
                                         "for i in range(3000): c.execute('INSERT INTO t VALUES (?)', "
                                         "('x' * 200,))\n"
                                         "c.execute('COMMIT')\n"
                                         "c.execute('BEGIN')\n"
                                         "c.execute('UPDATE t SET x = x || x')\n"
                                         "os._exit(0)\n")});
            ASSERT_TRUE(writer.waitForFinished(waits::kLongMs));
            ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
            ASSERT_GT(QFileInfo(left).size(), 0);
        } else {
            Put(db, "an earlier study");
            Put(left, QByteArray(32768, '\x5a'));
        }
        const ToolRun r = RunTool(calibrated({QStringLiteral("--format=sqlite"), QStringLiteral("-o"), db,
                                              files[0], files[2]}));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(r.err).contains(
            left + QStringLiteral(", left beside an earlier database, was removed")))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(left));
        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), (Rows{{QStringLiteral("ok")}}));
        EXPECT_EQ(Query(db, "SELECT count(*) FROM readings"), (Rows{{QStringLiteral("7")}}));
        QFile::remove(db);
        QFile::remove(left);
    }
    // Through a link, the files beside the link's name go too: a reader may
    // open the database by it.
    Put(path("study.sqlite"), "an earlier study");
    ASSERT_TRUE(QFile::link(path("study.sqlite"), path("latest.sqlite")));
    Put(path("latest.sqlite-wal"), QByteArray(32768, '\x5a'));
    const ToolRun linked = RunTool(calibrated({QStringLiteral("--format=sqlite"), QStringLiteral("-o"),
                                               path("latest.sqlite"), files[0]}));
    EXPECT_EQ(linked.status, 0) << linked.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("latest.sqlite-wal")));
    EXPECT_TRUE(QFileInfo(path("latest.sqlite")).isSymLink());
    EXPECT_EQ(Query(path("study.sqlite"), "PRAGMA integrity_check"), (Rows{{QStringLiteral("ok")}}));
}

namespace {

// Files that are not there, listed for the tool: each is named on standard
// error, so that many of them fill a pipe nobody reads, and the tool waits
// there in the middle of its export.
QString ListOfMissingFiles(const QString& folder, int count) {
    QByteArray names;
    for (int k = 0; k < count; ++k)
        names += QFile::encodeName(folder) + "/missing patient file number " + QByteArray::number(k) + ".pdf\n";
    const QString list = folder + QStringLiteral("/missing.txt");
    QFile f(list);
    if (f.open(QIODevice::WriteOnly))
        f.write(names);
    return list;
}

// The names of the hidden temporary files in folder.
QStringList Temporaries(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".quorvatex-export-*")}, QDir::Files | QDir::Hidden);
}

// Every file in folder, hidden ones too.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Stopped with Ctrl-C or by a shutdown, the tool leaves nothing of its own:
// no half-built file beside the target or in the temporary folder, and the
// earlier export as it was.
TEST_F(ExportTool, AnInterruptedExportLeavesNothingBehind) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tmp")));
    const QString list = ListOfMissingFiles(dir.path(), 2000);
    const QString fifo = path("table.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        QStringList args;
        QString target; // a regular file the export would replace, or empty
    } cases[] = {
        {"a database", {QStringLiteral("--format=sqlite"), QStringLiteral("-o"), path("study.sqlite")},
         path("study.sqlite")},
        {"a database to a pipe", {QStringLiteral("--format=sqlite"), QStringLiteral("-o"), fifo}, QString()},
    };
    const QString errors = path("errors.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(errors).constData(), 0600), 0);
    for (const Case& c : cases)
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(signal);
            if (!c.target.isEmpty())
                Put(c.target, "an earlier export");
            const QStringList before = FilesIn(dir.path()), tmpBefore = FilesIn(path("tmp"));
            // Readers of the pipes that never read.
            const int errorReader = ::open(QFile::encodeName(errors).constData(), O_RDONLY | O_NONBLOCK);
            const int tableReader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(errorReader, 0);
            ASSERT_GE(tableReader, 0);
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TMPDIR"), path("tmp"));
            tool.setProcessEnvironment(env);
            tool.setStandardErrorFile(errors);
            tool.start(QStringLiteral(QVX_EXPORT_TOOL),
                       calibrated(c.args + QStringList{files[0], QStringLiteral("--files-from"), list}));
            ASSERT_TRUE(tool.waitForStarted(waits::kLongMs));
            // The export is under way once the file it builds is there.
            const QString where = c.target.isEmpty() ? path("tmp") : dir.path();
            const QStringList idle = c.target.isEmpty() ? tmpBefore : before;
            QDeadlineTimer deadline(waits::kLongMs);
            while (FilesIn(where) == idle && !deadline.hasExpired() && tool.state() == QProcess::Running)
                QThread::msleep(5);
            EXPECT_NE(FilesIn(where), idle);
            ::kill(pid_t(tool.processId()), signal);
            EXPECT_TRUE(tool.waitForFinished(waits::kLongMs));
            ::close(errorReader);
            ::close(tableReader);
            EXPECT_EQ(tool.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(FilesIn(dir.path()), before);
            EXPECT_EQ(FilesIn(path("tmp")), tmpBefore);
            if (!c.target.isEmpty()) {
                EXPECT_EQ(Contents(c.target), "an earlier export");
            }
        }
}

// With a key, every patient gets a key of their own: files whose patient
// number and names give the same key are named together, once, with the key
// they share; a file without a number or a name gets no key and is never
// merged with another.
TEST_F(ExportTool, PatientsThatAKeyWouldMergeAreNamed) {
    Put(path("key"), QByteArray("0123456789abcdef0123456789abcdef"));
    const auto patient = [&](const char* file, const char* number, const char* first, const char* last) {
        AppState a;
        ClearPatientRecord(a);
        a.Patient.PatientNumber = QString::fromUtf8(number);
        PatientBuilder(a)
            .name(QString::fromUtf8(first), QString::fromUtf8(last))
            .perioVisits(1)
            .perioDate(1, QStringLiteral("12/01/26"))
            .tooth(1, 1, u'1', {"12"}, QStringLiteral("100000"));
        Put(path(file), WritePatientBytes(a.Patient));
        return QString::fromUtf8(file);
    };
    const QString blank1 = patient("blank1.pdf", "", "", ""), blank2 = patient("blank2.pdf", "  ", " ", "");
    const QString smith1 = patient("smith1.pdf", "", "John", "Smith"),
                  smith2 = patient("smith2.pdf", "", "John", "Smith");
    const QString lee1 = patient("lee1.pdf", "P-1", "Ann", "Lee"), lee2 = patient("lee2.pdf", "p-1", "ANN", "LEE");
    const QString other = patient("other.pdf", "P-2", "Ann", "Lee");
    struct Case {
        const char* name;
        QStringList files;
        QString shared;  // the files named as sharing a key, or empty
        QStringList unkeyed; // the files named as having no identity
    } cases[] = {
        {"blank", {blank1, blank2}, QString(), {blank1, blank2}},
        {"names without a number", {smith1, other, smith2}, smith1 + QStringLiteral(", ") + smith2, {}},
        {"case and number", {lee1, lee2}, lee1 + QStringLiteral(", ") + lee2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = RunTool(
            calibrated(QStringList{QStringLiteral("--no-names"), QStringLiteral("--key-file"), path("key")} + c.files),
            dir.path());
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        const QString err = QString::fromLocal8Bit(r.err);
        const Rows rows = PythonCsv(r.out);
        ASSERT_EQ(rows.size(), 1 + c.files.size());
        if (!c.shared.isEmpty()) {
            const QString key = rows[1][0];
            EXPECT_EQ(err.count(QStringLiteral("share the patient key")), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("quorvatex-export: ") + c.shared +
                                     QStringLiteral(": 2 files share the patient key ") + key + QLatin1Char(':')))
                << err.toStdString();
        }
        for (const QString& file : c.unkeyed) {
            const int number = int(c.files.indexOf(file)) + 1;
            EXPECT_TRUE(err.contains(QStringLiteral("quorvatex-export: ") + file +
                                     QStringLiteral(": no patient number and no name to key")))
                << err.toStdString();
            EXPECT_EQ(rows[number][0], QStringLiteral("unkeyed-%1").arg(number));
        }
    }
    // In the database a file without an identity has no key.
    const QString db = path("keyed.sqlite");
    const ToolRun r = RunTool(calibrated({QStringLiteral("--no-names"), QStringLiteral("--key-file"), path("key"),
                                          QStringLiteral("--format=sqlite"), QStringLiteral("-o"), db, blank1,
                                          other}),
                              dir.path());
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const Rows keys = Query(db, "SELECT id, quote(patient_key) FROM patients ORDER BY id");
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0], (QStringList{QStringLiteral("1"), QStringLiteral("NULL")}));
    EXPECT_EQ(keys[1][1].size(), 32 + 2);
}

// Which order a file's dates are more likely written in, when they read in
// the order used and in another: by the order of its visits, by its
// separators.
TEST(CsvExport, DatesThatReadTwoWaysAreWeighedByTheirVisitsAndSeparators) {
    using O = DateOrder;
    struct Case {
        const char* name;
        std::vector<const char*> dates;
        O order;
        bool found;
        O other;
        bool bySequence, bySeparators;
    } cases[] = {
        {"day first with dots, read year first", {"15.01.27", "22.01.27", "05.02.27"}, O::YMD, true, O::DMY, true,
         true},
        {"the same read day first", {"15.01.27", "22.01.27", "05.02.27"}, O::DMY, false, O::MDY, false, false},
        {"one date with dots, read month first", {"05.06.27"}, O::MDY, true, O::DMY, false, true},
        {"year first with dashes, read day first", {"27-01-15", "27-01-22", "27-02-05"}, O::DMY, true, O::YMD, true,
         false},
        {"slashes in visit order both ways", {"01/02/27", "01/09/27", "01/12/27"}, O::MDY, false, O::MDY, false,
         false},
        {"a date that reads one way only", {"12/01/26", "12/15/26"}, O::MDY, false, O::MDY, false, false},
        {"no dates", {}, O::YMD, false, O::MDY, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState a;
        ClearPatientRecord(a);
        a.Patient.PerioVisitCount = std::uint8_t(std::max<std::size_t>(1, c.dates.size()));
        for (std::size_t v = 0; v < c.dates.size(); ++v)
            a.Patient.PerioDates[int(v) + 1] = QString::fromLatin1(c.dates[v]);
        const CsvExport::OtherOrder got = CsvExport::FavouredOrder(a.Patient, c.order);
        EXPECT_EQ(got.found, c.found);
        if (got.found && c.found) {
            EXPECT_EQ(got.order, c.other);
            EXPECT_EQ(got.bySequence, c.bySequence);
            EXPECT_EQ(got.bySeparators, c.bySeparators);
            EXPECT_EQ(got.dates, int(c.dates.size()));
        }
    }
}

// A file written with German dates and exported under a Swedish desktop:
// every date reads year first too, and would silently run backwards. The
// file is named with the order used and how to choose the other; a file
// whose dates give no reason for another order exports as before.
TEST_F(ExportTool, DatesThatReadInAMoreLikelyOrderAreNamed) {
    AppState a;
    ClearPatientRecord(a);
    PatientBuilder(a)
        .perioVisits(3)
        .perioDate(1, QStringLiteral("15.01.27"))
        .perioDate(2, QStringLiteral("22.01.27"))
        .perioDate(3, QStringLiteral("05.02.27"))
        .tooth(1, 1, u'1', {"12"}, QStringLiteral("100000"))
        .tooth(1, 2, u'1', {"12"}, QStringLiteral("100000"))
        .tooth(1, 3, u'1', {"12"}, QStringLiteral("100000"));
    Put(path("de.pdf"), WritePatientBytes(a.Patient));
    ClearPatientRecord(a);
    PatientBuilder(a)
        .perioVisits(2)
        .perioDate(1, QStringLiteral("27-01-15"))
        .perioDate(2, QStringLiteral("27-02-05"))
        .tooth(1, 1, u'1', {"12"}, QStringLiteral("100000"))
        .tooth(1, 2, u'1', {"12"}, QStringLiteral("100000"));
    Put(path("iso.pdf"), WritePatientBytes(a.Patient));
    const QString script = QStringLiteral("LC_ALL=sv_SE.UTF-8 LANG=sv_SE.UTF-8 \"$TOOL\" %1");
    struct Case {
        const char* args;
        int status;
        const char* said; // on standard error, or nullptr for nothing
        QStringList iso;
    } cases[] = {
        {"de.pdf", 1,
         "quorvatex-export: de.pdf: its 3 visit dates read in YMD order, the locale's, which was used, and in DMY "
         "order too, which its separators and the order of its visits favour; --date-order DMY reads them in "
         "that order, --date-order YMD keeps this one\n",
         {QStringLiteral("2015-01-27"), QStringLiteral("2022-01-27"), QStringLiteral("2005-02-27")}},
        {"--date-order DMY de.pdf", 0, nullptr,
         {QStringLiteral("2027-01-15"), QStringLiteral("2027-01-22"), QStringLiteral("2027-02-05")}},
        {"--date-order YMD de.pdf", 0, nullptr,
         {QStringLiteral("2015-01-27"), QStringLiteral("2022-01-27"), QStringLiteral("2005-02-27")}},
        {"iso.pdf", 0, nullptr, {QStringLiteral("2027-01-15"), QStringLiteral("2027-02-05")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = RunInShell(script.arg(QLatin1String(c.args)), dir.path());
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        if (c.said) {
            EXPECT_EQ(r.err.count(c.said), 1) << r.err.toStdString();
        } else {
            EXPECT_FALSE(r.err.contains("visit date")) << r.err.toStdString();
        }
        const Rows rows = PythonCsv(r.out);
        ASSERT_EQ(rows.size(), 1 + c.iso.size());
        for (qsizetype k = 0; k < c.iso.size(); ++k)
            EXPECT_EQ(rows[k + 1][7], c.iso[k]) << k;
    }
}

// A calibration file that holds no calibration (an empty file, another
// file, the other paper's) is named as a missing one is, and its paper's
// volumes are left empty: never read off a flat curve.
TEST_F(ExportTool, ACalibrationFileThatIsNoCalibrationIsNamedAndNotUsed) {
    AppState perio;
    Calibrate(perio, true, false);
    perio.AppDir = dir.filePath(QStringLiteral("cal/"));
    const QByteArray perioFile = CalibrationFileBytes(perio, Paper::Perio, {"0", "25", "50", "75", "100"});
    AppState flat;
    flat.Calibration = CalibrationState{};
    const QByteArray flatFile = CalibrationFileBytes(flat, Paper::Sialo, {"0", "0", "0", "0", "0", "0"});
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"empty", QByteArray(), "it is empty"},
        {"a word", QByteArray("hello"), "line 2 is not \"b0 =...\""},
        {"the perio file", perioFile, "line 2 is not \"b0 =...\""},
        {"no curve", flatFile, "its coefficients are all 0"},
    };
    const QString sialo = path("cal/SialoCal.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(sialo, c.bytes);
        const QString db = path("study.sqlite");
        const ToolRun r = RunTool(calibrated({QStringLiteral("--format=sqlite"), QStringLiteral("-o"), db, files[0]}));
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(r.err),
                  QStringLiteral("quorvatex-export: SialoCal.ini in ") + dir.filePath(QStringLiteral("cal")) +
                      QStringLiteral(" does not read as a calibration file (") +
                      QString::fromLatin1(c.why).replace(QStringLiteral("..."), QStringLiteral(" ...")) +
                      QStringLiteral("): sialo volumes left empty\n"));
        EXPECT_EQ(Query(db, "SELECT DISTINCT quote(volume_ul), quote(beyond_curve) FROM readings WHERE kind = 'sialo'"),
                  (Rows{{QStringLiteral("NULL"), QStringLiteral("NULL")}}));
        EXPECT_EQ(Query(db, "SELECT quote(value) FROM export_info WHERE key IN ('sialo_b0', "
                            "'sialo_calibration_file')"),
                  (Rows{{QStringLiteral("NULL")}, {QStringLiteral("NULL")}}));
        // The perio calibration is used as before.
        EXPECT_EQ(Query(db, "SELECT count(*) FROM readings WHERE kind = 'perio' AND volume_ul IS NOT NULL"),
                  (Rows{{QStringLiteral("3")}}));
    }
}

// export_info tells which key made the pseudonyms, by a fingerprint two
// exports share exactly when their keys are the same, and never the key; a
// key file others can read is used, with a warning.
TEST_F(ExportTool, ExportsMadeWithTheSameKeyCanBeToldApart) {
    const QByteArray key("0123456789abcdef0123456789abcdef");
    Put(path("key"), key);
    Put(path("same key"), key);
    Put(path("other key"), QByteArray("fedcba9876543210fedcba9876543210"));
    for (const char* file : {"key", "same key", "other key"})
        ASSERT_EQ(::chmod(QFile::encodeName(path(file)).constData(), 0600), 0);
    const auto fingerprint = [&](const char* file) {
        const QString db = path("keyed.sqlite");
        const ToolRun r = RunTool(calibrated({QStringLiteral("--no-names"), QStringLiteral("--key-file"),
                                              path(file), QStringLiteral("--format=sqlite"), QStringLiteral("-o"),
                                              db, files[0]}));
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("warning")) << r.err.toStdString();
        const Rows rows = Query(db, "SELECT value FROM export_info WHERE key = 'key_fingerprint'");
        return rows.size() == 1 ? rows[0][0] : QString();
    };
    const QString first = fingerprint("key");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(fingerprint("same key"), first);
    EXPECT_NE(fingerprint("other key"), first);
    EXPECT_FALSE(first.contains(QString::fromLatin1(key.toHex().left(16))));

    ASSERT_EQ(::chmod(QFile::encodeName(path("key")).constData(), 0644), 0);
    const ToolRun open = RunTool(calibrated({QStringLiteral("--no-names"), QStringLiteral("--key-file"), path("key"),
                                             files[0]}));
    EXPECT_EQ(open.status, 0) << open.err.toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(open.err).contains(QStringLiteral("warning: the key file ") + path("key") +
                                                          QStringLiteral(" can be read by others (mode 0644)")))
        << open.err.toStdString();
    EXPECT_EQ(PythonCsv(open.out).size(), 7);
}

// The tool's own words for an output it cannot write, said before anything
// is done: a folder in the file's place, a missing folder, a read-only file.
TEST_F(ExportTool, AnOutputThatCannotTakeTheExportIsToldInTheToolsOwnWords) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("study.sqlite/inside")));
    Put(path("study.sqlite/inside/x"), "x");
    Put(path("locked.csv"), "an earlier export");
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked.csv")).constData(), 0444), 0);
    struct Case {
        QString output;
        QString said;
    } cases[] = {
        {path("study.sqlite"), QStringLiteral(" could not be written: it is a folder; name a file in it")},
        {path("none/study.sqlite"), QStringLiteral(" could not be written: there is no folder ") + path("none")},
        {path("locked.csv"), QStringLiteral(" could not be written: it is read-only (mode 0444); it is not replaced")},
    };
    for (const Case& c : cases)
        for (const char* format : {"csv", "sqlite"}) {
            SCOPED_TRACE(c.output.toStdString());
            SCOPED_TRACE(format);
            const ToolRun r = RunTool(calibrated({QStringLiteral("--format"), QLatin1String(format), QStringLiteral("-o"),
                                                  c.output, files[0]}));
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(QString::fromLocal8Bit(r.err), QStringLiteral("quorvatex-export: ") + c.output + c.said +
                                                         QLatin1Char('\n'));
        }
    EXPECT_EQ(Contents(path("locked.csv")), "an earlier export");
    EXPECT_EQ(Temporaries(dir.path()), QStringList());
}

// A NUL in a stored text, which readers of CSV take for its end, is written
// as U+FFFD in both formats.
TEST_F(ExportTool, ANulInAStoredTextIsReplaced) {
    AppState a;
    ClearPatientRecord(a);
    a.Patient.PatientNumber = QStringLiteral("P") + QChar(0) + QStringLiteral("1");
    PatientBuilder(a)
        .name(QStringLiteral("Ann") + QChar(0), QStringLiteral("Lee"))
        .perioVisits(1)
        .perioDate(1, QStringLiteral("12/01/26"))
        .tooth(1, 1, u'1', {"12"}, QStringLiteral("100000"));
    Put(path("nul.pdf"), WritePatientBytes(a.Patient));
    const ToolRun r = RunTool(calibrated({QStringLiteral("nul.pdf")}), dir.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains('\0'));
    const Rows rows = PythonCsv(r.out);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].mid(1, 2), (QStringList{QStringLiteral("P\ufffd1"), QStringLiteral("Ann\ufffd")}));
    const QString db = path("nul.sqlite");
    const ToolRun s = RunTool(calibrated({QStringLiteral("--format=sqlite"), QStringLiteral("-o"), db,
                                          QStringLiteral("nul.pdf")}),
                              dir.path());
    EXPECT_EQ(s.status, 0) << s.err.toStdString();
    EXPECT_EQ(Query(db, "SELECT patient_number, first_name, length(first_name) FROM patients"),
              (Rows{{QStringLiteral("P\ufffd1"), QStringLiteral("Ann\ufffd"), QStringLiteral("4")}}));
    const ToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains("U+FFFD")) << help.out.toStdString();
}
