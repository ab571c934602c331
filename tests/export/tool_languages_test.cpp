// The batch export tool on a German and a French desktop: the same CSV bytes
// and the same database values as on an English one, from the same patient and
// calibration files, also from calibration files that an earlier build wrote
// with decimal commas.
#include "ExportFixtures.h"

#include "calibration/CalibrationFile.h"
#include "patient/PatientFile.h"
#include "support/DatabaseDump.h"
#include "support/Files.h"
#include "support/PatientBuilder.h"
#include "support/Waits.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolOutput {
    int status = -1;
    QByteArray csv, err;
    QString database;
};

class ToolLanguages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AppState s;
        exportfix::TwoVisitPatient(s);
        PatientBuilder(s).tooth(5, 1, u'1', {"13.5"}, QStringLiteral("100000"));
        testfiles::Put(dir.filePath(QStringLiteral("Doe John.pdf")), WritePatientBytes(s.Patient));
        // The curves of the report: volumes and coefficients with decimals.
        PatientBuilder(s).curve(Paper::Perio, {-0.6f, 170.25f, -20.5f, 0, 0}).curve(Paper::Sialo,
                                                                                 {0.25f, 60.5f, -5.125f, 0, 0});
        for (const char* folder : {"points", "commas"}) {
            QDir(dir.path()).mkdir(QLatin1String(folder));
            for (const Paper paper : {Paper::Perio, Paper::Sialo}) {
                QByteArray bytes = CalibrationFileBytes(
                    s, paper,
                    {QStringLiteral("40"), QStringLiteral("80"), QStringLiteral("120"), QStringLiteral("160"),
                     QStringLiteral("190"), QStringLiteral("199")});
                if (folder[0] == 'c')
                    bytes.replace('.', ',');
                testfiles::Put(dir.filePath(QLatin1String(folder) + QLatin1Char('/') + CalibrationFileName(paper)),
                               bytes);
            }
        }
    }

    // The tool run with the given language, on the patient file, with the
    // calibrations of the folder, writing CSV to standard output or a database.
    ToolOutput run(const char* language, const char* calibrations, bool sqlite) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"LC_ALL", "LANG"})
            env.insert(QLatin1String(variable), QLatin1String(language));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        const QString database = dir.filePath(QStringLiteral("study.sqlite"));
        QFile::remove(database);
        QStringList args{QStringLiteral("--calibration-dir"), dir.filePath(QLatin1String(calibrations)),
                         QStringLiteral("--date-order"), QStringLiteral("MDY")};
        if (sqlite)
            args << QStringLiteral("--format") << QStringLiteral("sqlite") << QStringLiteral("-o") << database;
        args << QStringLiteral("Doe John.pdf");
        p.start(QStringLiteral(QVX_EXPORT_TOOL), args);
        ToolOutput r;
        if (!p.waitForFinished(waits::kLongMs) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.status = p.exitCode();
        r.csv = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        // The database names the calibration files it was made with and the
        // digests of their bytes: here the folders' names differ, and the
        // comma-written files' bytes, while the values they give must not.
        if (sqlite) {
            r.database = testdb::Values(database, "exported_at")
                             .replace(QLatin1Char('/') + QLatin1String(calibrations) + QLatin1Char('/'),
                                      QStringLiteral("/<calibrations>/"));
            static const QRegularExpression digest(QStringLiteral("(_calibration_sha256\\|)[0-9a-f]{64}"));
            r.database.replace(digest, QStringLiteral("\\1<digest>"));
        }
        return r;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ToolLanguages, RowsAreTheSameOnEveryDesktop) {
    const ToolOutput csv = run("C.UTF-8", "points", false);
    const ToolOutput db = run("C.UTF-8", "points", true);
    ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
    ASSERT_EQ(db.status, 0) << db.err.toStdString();
    // The English desktop's own: volumes and coefficients with their points.
    EXPECT_TRUE(csv.csv.contains(",45,41-80,0.28,7,no\r\n")) << csv.csv.toStdString();
    for (const char* value : {"perio_a0|real:-0.6|", "perio_a1|real:170.25|", "perio_a2|real:-20.5|",
                              "sialo_b0|real:0.25|", "sialo_b2|real:-5.125|", "|real:0.28|real:7|"})
        EXPECT_TRUE(db.database.contains(QLatin1String(value))) << value << "\n" << db.database.toStdString();

    const struct {
        const char* language;
        const char* calibrations;
    } cases[] = {{"de_DE.UTF-8", "points"}, {"fr_FR.UTF-8", "points"}, {"C.UTF-8", "commas"},
                 {"de_DE.UTF-8", "commas"}, {"fr_FR.UTF-8", "commas"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + ", calibrations written with " + c.calibrations);
        const ToolOutput other = run(c.language, c.calibrations, false);
        EXPECT_EQ(other.status, 0) << other.err.toStdString();
        EXPECT_EQ(other.csv.toStdString(), csv.csv.toStdString());
        const ToolOutput otherDb = run(c.language, c.calibrations, true);
        EXPECT_EQ(otherDb.status, 0) << otherDb.err.toStdString();
        EXPECT_EQ(otherDb.database.toStdString(), db.database.toStdString());
    }
}
