/*
 * Tests the calibration file from writing to reading, and the lookup table built from it.
 * Coefficients in the state and score texts become the bytes of a file, reading puts the numbers
 * back into the state and marks the paper as calibrated, and the table is then computed from the
 * coefficients of a calibrated paper. LoadCalibrations runs reading and building for both papers.
 * The file tests share the fixture's state and its temporary folder, so several of them reset the
 * state to prove that a value came from the disk. The table tests need no files and use a state of
 * their own.
 */
#include "base/TextNumber.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationFixtures.h"
#include "calibration/CalibrationStartup.h"
#include "kit/AppFolders.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

const QByteArray SialoFixture = "[Coefficients]\r\n"
                                "b0 = -0.6 \r\n"
                                "b1 =  108.5713 \r\n"
                                "b2 =  0.3333333 \r\n"
                                "b3 = -1.25E-07 \r\n"
                                "b4 =  7 \r\n"
                                "\r\r\n"
                                "[Scores]\r\n"
                                "ss0 = 12\r\n"
                                "ss1 = 34\r\n"
                                "ss2 = 56\r\n"
                                "ss3 = 78\r\n"
                                "ss4 = 90\r\n"
                                "ss5 = 123\r\n";

const QStringList SialoScoreTexts = {"12", "34", "56", "78", "90", "123"};

class CalibrationFileTest : public AppFixture {
protected:
    // Bytes are written untranslated. A failing ASSERT ends this helper and is recorded, but the
    // calling test goes on.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(appPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Gives an empty array when the file cannot be opened.
    QByteArray fileBytes(const QString& name) {
        QFile f(appPath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Refers to the member inside the state, so it stays valid when a test assigns a fresh
    // CalibrationState: the contents change, not the object.
    CalibrationState& cal = state.Calibration;
};

// Rows count from 1, and element 0 is not looked at.
template <int Rows> bool allZero(const LookupTable<Rows>& t) {
    for (int r = 1; r <= Rows; ++r)
        if (t.volume[size_t(r)] != 0 || t.score[size_t(r)] != 0)
            return false;
    return true;
}

} // namespace

TEST_F(CalibrationFileTest, WritesBothFilesByteForByte) {
    cal.PerioCoefficients = PerioFixtureCoefficients;
    // One third is cut to seven digits, 0.3333333, and the small value takes the exponent form
    // -1.25E-07.
    cal.SialoCoefficients = {-0.6f, 108.5713f, 1.0f / 3.0f, -1.25e-7f, 7.0f};
    EXPECT_EQ(CalibrationFileBytes(state, Paper::Perio, PerioScoreTexts), PerioFixture);
    EXPECT_EQ(CalibrationFileBytes(state, Paper::Sialo, SialoScoreTexts), SialoFixture);

    QString error;
    // The bytes are right by now; this checks that they reach the disk unchanged, including the
    // \r\r\n.
    ASSERT_TRUE(WriteCalibrationFile(state, Paper::Perio, PerioScoreTexts, &error)) << error.toStdString();
    ASSERT_TRUE(WriteCalibrationFile(state, Paper::Sialo, SialoScoreTexts, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes("PerioCal.ini"), PerioFixture);
    EXPECT_EQ(fileBytes("SialoCal.ini"), SialoFixture);
}

TEST_F(CalibrationFileTest, ReadsTheFixturesIncludingExponentFormAndLeadingZeros) {
    writeFile("PerioCal.ini", PerioFixture);
    writeFile("SialoCal.ini", SialoFixture);
    ReadCalibrationFile(state, Paper::Perio);
    ReadCalibrationFile(state, Paper::Sialo);
    EXPECT_TRUE(cal.PerioCalibrated);
    EXPECT_TRUE(cal.SialoCalibrated);
    EXPECT_EQ(cal.PerioCoefficients, PerioFixtureCoefficients);
    // The second score was typed as 057 and reads as 57. The file keeps the typed text, the state
    // keeps the number.
    EXPECT_EQ(cal.PerioCalScores, (std::array<float, 5>{57, 57, 0, 200, 9}));
    // The third coefficient is compared with 0.3333333f and not with 1.0f / 3.0f: seven digits do
    // not bring back the same single.
    EXPECT_EQ(cal.SialoCoefficients, (std::array<float, 5>{-0.6f, 108.5713f, 0.3333333f, -1.25e-7f, 7.0f}));
    EXPECT_EQ(cal.SialoCalScores, (std::array<float, 6>{12, 34, 56, 78, 90, 123}));
}

TEST_F(CalibrationFileTest, WrittenFileReadsBackTheCoefficientsToSevenDigits) {
    // Large, small, negative and repeating values, so that plain and exponent forms are both used.
    // 12345678 has eight digits and must lose its last one.
    const std::array<float, 5> perio = {1.0f / 3.0f, -123.4567f, 0.0001234567f, 9.876543e10f, -2.5e-6f};
    const std::array<float, 5> sialo = {-7.654321f, 2.0f / 3.0f, 1234567.0f, 12345678.0f, -0.1f};
    cal.PerioCoefficients = perio;
    cal.SialoCoefficients = sialo;
    ASSERT_TRUE(WriteCalibrationFile(state, Paper::Perio, PerioScoreTexts, nullptr));
    ASSERT_TRUE(WriteCalibrationFile(state, Paper::Sialo, SialoScoreTexts, nullptr));

    // Cleared so that the values checked below can come from the files alone.
    state.Calibration = CalibrationState{};
    ReadCalibrationFile(state, Paper::Perio);
    ReadCalibrationFile(state, Paper::Sialo);
    ASSERT_TRUE(cal.PerioCalibrated && cal.SialoCalibrated);
    for (size_t k = 0; k < 5; ++k) {
        // Rounding to seven digits moves a value by at most 5e-7 of itself, and reading it as a
        // single adds about 6e-8, so 6e-7 is just enough.
        EXPECT_NEAR(cal.PerioCoefficients[k], perio[k], std::fabs(perio[k]) * 6e-7) << k;
        EXPECT_NEAR(cal.SialoCoefficients[k], sialo[k], std::fabs(sialo[k]) * 6e-7) << k;
        // Equal texts mean that a calibration read and saved again writes the same numbers, with
        // no drift from one save to the next.
        EXPECT_EQ(TextNumber::SingleText(cal.PerioCoefficients[k]), TextNumber::SingleText(perio[k])) << k;
        EXPECT_EQ(TextNumber::SingleText(cal.SialoCoefficients[k]), TextNumber::SingleText(sialo[k])) << k;
    }
    EXPECT_EQ(cal.PerioCalScores[1], 57.0f); // typed as 057
}

TEST_F(CalibrationFileTest, LinesSevenAndEightReadAsEmpty) {
    // Fourteen lines are two headers, five coefficients, two empty lines and five scores. A sialo
    // file has six scores, hence fifteen.
    const QStringList perio = CalibrationFileLines(PerioFixture);
    ASSERT_EQ(perio.size(), 14);
    EXPECT_EQ(perio.at(6), QString());
    EXPECT_EQ(perio.at(7), QString());
    EXPECT_EQ(perio.at(8), QStringLiteral("[Scores]"));
    EXPECT_EQ(perio.at(9), QStringLiteral("ps0 = 57"));
    // Trailing blanks of the number fields are trimmed off.
    EXPECT_EQ(perio.at(1), QStringLiteral("a0 =  12.5"));
    EXPECT_EQ(CalibrationFileLines(SialoFixture).size(), 15);
    // A last line without its ending still counts.
    EXPECT_EQ(CalibrationFileLines("x\r\ry\r\n z "), (QStringList{"x", "", "y", "z"}));
}

TEST_F(CalibrationFileTest, KeysAndHeadersAreNotChecked) {
    writeFile("PerioCal.ini", "[Other]\r\n"
                              "zz = 3.5\r\n"
                              "q1:::-2\r\n"
                              "\r\n\r\n\r\n\r\n\r\n"
                              "whatever\r\n"
                              "xyz = 1\r\n"
                              "abc = 2\r\n"
                              "abc = 3\r\n"
                              "abc = 4\r\n"
                              "abc = 5\r\n");
    ReadCalibrationFile(state, Paper::Perio);
    EXPECT_TRUE(cal.PerioCalibrated);
    EXPECT_EQ(cal.PerioCoefficients, (std::array<float, 5>{3.5f, -2.0f, 0, 0, 0}));
    EXPECT_EQ(cal.PerioCalScores, (std::array<float, 5>{1, 2, 3, 4, 5}));
}

TEST_F(CalibrationFileTest, FileWithFewerLinesGivesZeroForTheMissingOnes) {
    // Three lines, the last without an ending: a header and two coefficients.
    writeFile("SialoCal.ini", "[Coefficients]\r\nb0 =  4.5 \r\nb1 = 2");
    // Nines beforehand show that missing lines set a value to 0 rather than leave the old one. The
    // short file still counts as a calibration.
    cal.SialoCoefficients = {9, 9, 9, 9, 9};
    cal.SialoCalScores = {9, 9, 9, 9, 9, 9};
    ReadCalibrationFile(state, Paper::Sialo);
    EXPECT_TRUE(cal.SialoCalibrated);
    EXPECT_EQ(cal.SialoCoefficients, (std::array<float, 5>{4.5f, 2, 0, 0, 0}));
    EXPECT_EQ(cal.SialoCalScores, (std::array<float, 6>{}));
}

TEST_F(CalibrationFileTest, UnusableFilesCountAsMissing) {
    const std::array<float, 5> before = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The fixture has fourteen lines, so two more make sixteen. The link to /proc/self/mem opens,
    // but reading from its start fails, which tests an error after opening. Among the numbers,
    // 1E+39 fits a double but not a single, whose limit is about 3.4E+38, and 1E+400 fits neither.
    const std::vector<Case> cases = {
        {"no file", [] {}},
        {"sixteen lines", [&] { writeFile("PerioCal.ini", PerioFixture + "\r\n\r\n"); }},
        {"a folder by that name", [&] { QDir(appDir.path()).mkdir("PerioCal.ini"); }},
        {"a file that cannot be read",
         [&] { QFile::link(QStringLiteral("/proc/self/mem"), appPath(QStringLiteral("PerioCal.ini"))); }},
        {"a coefficient beyond single precision",
         [&] { writeFile("PerioCal.ini", QByteArray(PerioFixture).replace("1E-05", "1E+39")); }},
        {"a score beyond single precision",
         [&] { writeFile("PerioCal.ini", QByteArray(PerioFixture).replace("ps4 = 9", "ps4 = 9E+99")); }},
        {"a coefficient beyond double precision",
         [&] { writeFile("PerioCal.ini", QByteArray(PerioFixture).replace("1E-05", "1E+400")); }},
        {"a score of 400 digits",
         [&] {
             // The same overflow without an exponent. The bad score is on the last line, after all
             // five coefficients have read well, and they must still not reach the state.
             writeFile("PerioCal.ini",
                       QByteArray(PerioFixture).replace("ps4 = 9", "ps4 = " + QByteArray(400, '9')));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove() takes away a file or a link and rmdir() an empty folder. One of the two fails
        // in each round, which does no harm, and the next case starts with nothing in the way.
        QDir(appDir.path()).remove("PerioCal.ini");
        QDir(appDir.path()).rmdir("PerioCal.ini");
        c.make();
        // Set to true with known coefficients, so that the checks show both effects: the paper
        // loses its calibration, and the old numbers stay as they were.
        cal.PerioCalibrated = true;
        cal.PerioCoefficients = before;
        ReadCalibrationFile(state, Paper::Perio);
        EXPECT_FALSE(cal.PerioCalibrated);
        EXPECT_EQ(cal.PerioCoefficients, before);
    }
}

TEST_F(CalibrationFileTest, NoFilesLeaveBothPapersUncalibratedWithZeroTables) {
    // With no files the flags stay false, so no table is built.
    LoadCalibrations(state);
    EXPECT_FALSE(cal.PerioCalibrated);
    EXPECT_FALSE(cal.SialoCalibrated);
    EXPECT_TRUE(allZero(cal.PerioTable));
    EXPECT_TRUE(allZero(cal.SialoTable));
}

TEST_F(CalibrationFileTest, StartUpLoadsBothFilesAndBuildsBothTables) {
    writeFile("PerioCal.ini", PerioFixture);
    writeFile("SialoCal.ini", SialoFixture);
    LoadCalibrations(state);
    EXPECT_TRUE(cal.PerioCalibrated && cal.SialoCalibrated);
    EXPECT_EQ(cal.PerioTable.score[1], 12.0f); // 12.5 ties to 12
    EXPECT_EQ(cal.SialoTable.score[1], -1.0f); // -0.6 rounds to -1
    // Row r stands for r - 1 steps, of 0.01 µL for perio and 0.02 µL for sialo: 125 × 0.01 = 1.25
    // and 149 × 0.02 = 2.98.
    EXPECT_EQ(cal.PerioTable.volume[126], 1.25f);
    EXPECT_EQ(cal.SialoTable.volume[150], 2.98f);
}

TEST_F(CalibrationFileTest, FailedWriteReportsTheReason) {
    // The folder the file would go into is a regular file.
    writeFile("blocker", "old");
    // The path now runs through a regular file, so nothing can be created under it.
    state.AppDir = appPath("blocker") + QLatin1Char('/');
    QString error;
    EXPECT_FALSE(WriteCalibrationFile(state, Paper::Perio, PerioScoreTexts, &error));
    EXPECT_FALSE(error.isEmpty());
    // Set back to the test's own folder before the blocker is read again.
    state.AppDir = appDir.path() + QLatin1Char('/');
    EXPECT_EQ(fileBytes("blocker"), QByteArray("old"));
}

TEST_F(CalibrationFileTest, FailedWriteLeavesTheOldFileIntact) {
    writeFile("PerioCal.ini", PerioFixture);
    cal.PerioCoefficients = {1, 2, 3, 4, 5};
    // The system refuses to let the new file grow past a few bytes.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead, so this must come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered. The hard one stays, so the old value can be put back without
    // special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = WriteCalibrationFile(state, Paper::Perio, PerioScoreTexts, &error);
    // The limit holds for the whole process, including a test log written to a file, so it is
    // lifted before any check can report something. An ASSERT between setting and lifting it could
    // leave it in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    // The old contents survive in full, so the new bytes must not be written over them in place.
    EXPECT_EQ(fileBytes("PerioCal.ini"), PerioFixture);
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(appDir.path()).entryList({"PerioCal*"}, QDir::Files), QStringList{"PerioCal.ini"});
}

TEST(LookupTable, BuildsRowsUpToTheCounterEnd) {
    AppState s;
    auto& c = s.Calibration;
    // BuildLookupTable skips a paper that is not calibrated, so the flags come first.
    c.PerioCalibrated = c.SialoCalibrated = true;
    // With a single linear coefficient the score is 100 times the volume, which makes the rows
    // easy to check: row 126 is 1.25 µL and 125. For sialo, 50 × 2.98 is 149.
    c.PerioCoefficients = {0, 100, 0, 0, 0};
    c.SialoCoefficients = {0, 50, 0, 0, 0};
    BuildLookupTable(s, Paper::Perio);
    BuildLookupTable(s, Paper::Sialo);

    EXPECT_EQ(c.PerioTable.volume[2], 0.01f);
    EXPECT_EQ(c.PerioTable.volume[126], 1.25f);
    EXPECT_EQ(c.PerioTable.score[126], 125.0f);
    // The table has more rows than are built. The rest stay 0, and the conversion of a score of 0
    // can land on them.
    for (int r = 127; r <= PerioTableRows; ++r)
        EXPECT_TRUE(c.PerioTable.volume[size_t(r)] == 0 && c.PerioTable.score[size_t(r)] == 0) << r;

    EXPECT_EQ(c.SialoTable.volume[2], 0.02f);
    EXPECT_EQ(c.SialoTable.volume[150], 2.98f);
    EXPECT_EQ(c.SialoTable.score[150], 149.0f);
    for (int r = 151; r <= SialoTableRows; ++r)
        EXPECT_TRUE(c.SialoTable.volume[size_t(r)] == 0 && c.SialoTable.score[size_t(r)] == 0) << r;
}

TEST(LookupTable, RoundsScoresHalfToEven) {
    struct Case {
        float a0;
        float score;
    };
    // A tie goes to the even neighbour: 0.5 to 0 and 1.5 to 2, 12.5 to 12 and 13.5 to 14. Rounding
    // halves up would give 1 and 13 for the first of each pair.
    for (const Case& k : {Case{-0.6f, -1}, Case{0.5f, 0}, Case{-0.5f, 0}, Case{1.5f, 2}, Case{12.5f, 12},
                          Case{13.5f, 14}, Case{-3.4f, -3}}) {
        AppState s;
        s.Calibration.PerioCalibrated = true;
        // With a0 alone the curve is flat, so the first and the last built row hold the same
        // score.
        s.Calibration.PerioCoefficients = {k.a0, 0, 0, 0, 0};
        BuildLookupTable(s, Paper::Perio);
        EXPECT_EQ(s.Calibration.PerioTable.score[1], k.score) << k.a0;
        EXPECT_EQ(s.Calibration.PerioTable.score[126], k.score) << k.a0;
    }
}

TEST(LookupTable, UncalibratedPaperKeepsItsTableUntouched) {
    AppState s;
    // Built by mistake, these coefficients would put a score of 5 in row 1.
    s.Calibration.SialoCoefficients = {5, 5, 5, 5, 5};
    BuildLookupTable(s, Paper::Sialo);
    EXPECT_TRUE(allZero(s.Calibration.SialoTable));
}

// An installed program writes its calibrations into the user's data folder,
// made on the first save, and reads them back from there; while the user has
// none it reads the calibration shipped in the application folder.
TEST_F(CalibrationFileTest, AnInstalledProgramKeepsItsCalibrationsInTheUsersDataFolder) {
    // A second temporary folder stands for the user's home, apart from the program's folder, so a
    // file in the wrong place is noticed.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data = home.filePath(QStringLiteral("share/Quorvatex Professional"));
    // Setting the folders does not require the data folder to exist; the first save below has to
    // make it.
    SetFolders(state, appDir.path(), false, UserFolders{data, home.filePath(QStringLiteral("Documents"))});
    writeFile("PerioCal.ini", PerioFixture); // shipped with the program
    ASSERT_EQ(CalibrationFilePath(state, Paper::Perio), data + QStringLiteral("/PerioCal.ini"));
    // The places the program and the export tool look in, the one read last.
    EXPECT_EQ(CalibrationFilePlaces(state, Paper::Perio),
              QStringList({data + QStringLiteral("/PerioCal.ini"), appPath(QStringLiteral("PerioCal.ini"))}));

    // The user has no file yet, so perio comes from the shipped one. Sialo has neither and stays
    // uncalibrated.
    LoadCalibrations(state);
    EXPECT_TRUE(cal.PerioCalibrated) << "the shipped calibration is used";
    EXPECT_FALSE(cal.SialoCalibrated);
    EXPECT_EQ(cal.PerioCoefficients[0], 12.5f);

    cal.SialoCoefficients = {-0.6f, 108.5713f, 1.0f / 3.0f, -1.25e-7f, 7.0f};
    // Other numbers than the shipped 12.5 and so on, so that the later load shows which file was
    // read.
    cal.PerioCoefficients = {1, 2, 3, 4, 5};
    QString error;
    ASSERT_TRUE(WriteCalibrationFile(state, Paper::Sialo, SialoScoreTexts, &error)) << error.toStdString();
    ASSERT_TRUE(WriteCalibrationFile(state, Paper::Perio, PerioScoreTexts, &error)) << error.toStdString();
    QFile written(data + QStringLiteral("/SialoCal.ini"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), SialoFixture);
    // Calibrations are no secret: readable by all.
    EXPECT_TRUE(written.permissions().testFlag(QFileDevice::ReadOther));
    EXPECT_EQ(fileBytes("PerioCal.ini"), PerioFixture) << "the shipped file is left alone";
    EXPECT_FALSE(QFile::exists(appPath("SialoCal.ini")));
    EXPECT_EQ(CalibrationFilePlaces(state, Paper::Perio), QStringList{data + QStringLiteral("/PerioCal.ini")})
        << "the user's own file hides the shipped one";

    // The next start reads the user's own calibrations.
    state.Calibration = CalibrationState{};
    // Both places now hold a perio file, and 1 to 5 rather than the shipped numbers must win.
    LoadCalibrations(state);
    EXPECT_TRUE(cal.PerioCalibrated && cal.SialoCalibrated);
    EXPECT_EQ(cal.PerioCoefficients, (std::array<float, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(cal.SialoTable.score[1], -1.0f);
}
