#include "ExportFixtures.h"

#include "calibration/CalibrationFile.h"
#include "export/CsvExport.h"
#include "patient/PatientFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exportfix;

namespace {

using Rows = QList<QStringList>;

struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

ToolRun RunTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QVX_EXPORT_TOOL), args);
    ToolRun r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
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
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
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

QStringList Row(const char* csvLine) {
    // Expected rows are written without quoted commas, except where noted.
    return QString::fromUtf8(csvLine).split(QLatin1Char('|'));
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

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
        cal.AppDir = dir.filePath(QStringLiteral("cal/"));
        QString error;
        ASSERT_TRUE(WriteCalibrationFile(cal, Paper::Perio, {"0", "25", "50", "75", "100"}, &error));

        AppState a;
        ClearPatientRecord(a);
        PatientRecord& r = a.Patient;
        r.PatientNumber = QStringLiteral("P-1");
        r.FirstName = QStringLiteral("John");
        r.LastName = QStringLiteral("Doe, Jr.");
        r.PerioVisitCount = 2;
        r.PerioDates[1] = QStringLiteral("12/01/26");
        r.PerioDates[2] = QStringLiteral("12/15/26");
        r.PerioData[1][1] = Tooth("1100013", "12", "120");
        r.PerioData[9][1] = Tooth("0000011", "", "", "", "", "", "45");
        r.PerioData[32][2] = Tooth("1000004", "200");
        r.PerioData[5][3] = Tooth("1000001", "33"); // visit 3 is not in use
        r.SialoDates[1] = QStringLiteral("1/11/27");
        r.SialoData[1][1] = QStringLiteral(" 453");
        r.SialoData[18][1] = QStringLiteral("1601");
        Put(dir.filePath(QStringLiteral("Doe John.pdf")), WritePatientBytes(r));

        ClearPatientRecord(a);
        r.PatientNumber = QStringLiteral("Q \"7\"");
        r.FirstName = QStringLiteral("Ren\u00e9e");
        r.LastName = QStringLiteral("Roe");
        r.SialoVisitCount = 2;
        r.SialoData[5][2] = QStringLiteral("  7C");
        Put(dir.filePath(QStringLiteral("Roe Renee.pdf")), WritePatientBytes(r));

        Put(dir.filePath(QStringLiteral("Broken.pdf")), WritePatientBytes(r).left(3000));
        files = {dir.filePath(QStringLiteral("Doe John.pdf")), dir.filePath(QStringLiteral("Broken.pdf")),
                 dir.filePath(QStringLiteral("Roe Renee.pdf"))};
    }

    Rows expected() const {
        return {
            Row("file|patient_number|first_name|last_name|kind|visit|visit_date|tooth|quadrant|position|site|"
                "site_name|score|score_band|volume_ul|thickness_um|beyond_curve"),
            Row("Doe John.pdf|P-1|John|Doe, Jr.|perio|1|12/01/26|1|I|1|1|Facial|12|1-40|0.12|3|no"),
            Row("Doe John.pdf|P-1|John|Doe, Jr.|perio|1|12/01/26|1|I|1|2|Facial Mesial|120|81-120|1.2|30|no"),
            Row("Doe John.pdf|P-1|John|Doe, Jr.|perio|1|12/01/26|9|II|1|6|Facial Distal|45|41-80|0.45|11.25|no"),
            Row("Doe John.pdf|P-1|John|Doe, Jr.|perio|2|12/15/26|32|IV|8|1|Facial|200|121-200|||yes"),
            Row("Doe John.pdf|P-1|John|Doe, Jr.|sialo|1|1/11/27||||1|Above Palate Left|45|41-80|||"),
            Row("Doe John.pdf|P-1|John|Doe, Jr.|sialo|1|1/11/27||||18|Tongue Lower Right|160|121-200|||"),
            Row("Roe Renee.pdf|Q '7'|Ren\u00e9e|Roe|sialo|2|||||5|Middle Mouth Left|7|1-40|||"),
        };
    }

    QTemporaryDir dir;
    QStringList files;
};

} // namespace

TEST_F(ExportTool, AFolderWithADamagedFileGivesTheGoodRowsAndNamesTheDamagedOne) {
    const QString out = dir.filePath(QStringLiteral("readings.csv"));
    const ToolRun r = RunTool(QStringList{QStringLiteral("--calibration-dir"), dir.filePath(QStringLiteral("cal")),
                                      QStringLiteral("-o"), out} +
                          files);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    const QString err = QString::fromLocal8Bit(r.err);
    EXPECT_TRUE(err.contains(files[1] + QStringLiteral(": Item "))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Doe John.pdf")));
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1);

    const QByteArray csv = Contents(out);
    EXPECT_EQ(PythonCsv(csv), expected());
    // The table holds health records: a new file is its owner's alone.
    const QFile::Permissions perms = QFileInfo(out).permissions();
    EXPECT_EQ(int(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)), 0);
    EXPECT_TRUE(perms.testFlag(QFile::ReadOwner) && perms.testFlag(QFile::WriteOwner));
    // RFC 4180: CR LF after every row, quotes where a field needs them.
    EXPECT_TRUE(csv.contains("\"Doe, Jr.\""));
    EXPECT_EQ(csv.count("\r\n"), expected().size());
    EXPECT_EQ(csv.count('\n'), expected().size());
}

TEST_F(ExportTool, WritesToStandardOutputWithTheProgramsFolderForCalibrations) {
    const QDir toolDir = QFileInfo(QStringLiteral(QVX_EXPORT_TOOL)).dir();
    const bool perioBesideTool = QFile::exists(toolDir.filePath(QStringLiteral("PerioCal.ini")));
    const ToolRun r = RunTool({files[0], files[2]});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const Rows got = PythonCsv(r.out);
    const Rows want = expected();
    ASSERT_EQ(got.size(), want.size());
    // Everything up to the score band does not depend on a calibration.
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].mid(0, 14), want[i].mid(0, 14));
    }
    if (!perioBesideTool) {
        EXPECT_EQ(got[1].mid(14), QStringList({QString(), QString(), QString()}));
    }
}

TEST_F(ExportTool, HelpAndWrongArguments) {
    const ToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: quorvatex-export [--calibration-dir DIR] [-o FILE] PATIENT_FILE..."));
    EXPECT_TRUE(help.out.contains("beyond_curve"));

    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("-x"), files[0]},
                                    QStringList{files[0], QStringLiteral("-o")}}) {
        const ToolRun r = RunTool(args);
        EXPECT_EQ(r.status, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains("--help"));
    }
}

TEST_F(ExportTool, AnOutputThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    const QString earlier = dir.filePath(QStringLiteral("readings.csv"));
    Put(earlier, "earlier");
    // A folder in place of the file, and a missing folder.
    for (const QString& out : {dir.filePath(QStringLiteral("cal")), dir.filePath(QStringLiteral("none/x.csv"))}) {
        const ToolRun r = RunTool({QStringLiteral("-o"), out, files[0]});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(QString::fromLocal8Bit(r.err).contains(out + QStringLiteral(" could not be written: ")))
            << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(Contents(earlier), "earlier");
    // Only the files of the fixture are left: no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST(CsvExport, FieldsAreQuotedOnlyWhereTheyMustBe) {
    EXPECT_EQ(CsvExport::Field(QStringLiteral("plain text")), "plain text");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("a,b")), "\"a,b\"");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("say \"hi\"")), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("two\r\nlines")), "\"two\r\nlines\"");
    EXPECT_EQ(CsvExport::Field(QStringLiteral("\u00b5L")), "\xc2\xb5L");
}
