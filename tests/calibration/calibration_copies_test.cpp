/*
 * Tests that the previous calibration file is put aside in the Calibrations folder before a new
 * one takes its place. The tests build on one another: names first, then KeepPreviousCalibration
 * alone, then ReplaceCalibrationFile, which keeps the old file and writes the new one, and last
 * the history read back from the kept files. The shared state decides where the files lie and
 * supplies the coefficients to be written, while the score texts and the time are passed in. Each
 * failing replacement is followed by a look at the disk, because the old calibration must still be
 * there.
 */
#include "calibration/CalibrationCopies.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationFixtures.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>

namespace {

// A fixed time makes the copies' names predictable. The names stop at the minute, so the 41
// seconds vanish: this time gives 0930, and 60 seconds later gives 0931.
const QDateTime kWhen(QDate(2026, 12, 15), QTime(9, 30, 41));

class CalibrationCopiesTest : public AppFixture {
protected:
    // A failing ASSERT leaves this helper but not the test that called it; the failure is still
    // recorded. The file is opened without text translation, so the \r\n in the bytes reaches the
    // disk as given.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives the same empty array as an empty file, so compare the
    // result with contents that are not empty.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString folder() const { return CalibrationCopyFolder(state); }
    // Folders are listed too, so that anything unexpected beside the copies makes a comparison
    // fail. A missing folder gives an empty list.
    QStringList copies() const { return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
};

} // namespace

TEST_F(CalibrationCopiesTest, NamesTellPaperDateAndTime) {
    EXPECT_EQ(CalibrationCopyName(Paper::Perio, kWhen), QStringLiteral("PerioCal 2026-12-15 0930.ini"));
    // The second time checks the padding and the 24-hour clock: 2 January at 17:05 becomes 01-02
    // 1705.
    EXPECT_EQ(CalibrationCopyName(Paper::Sialo, QDateTime(QDate(2027, 1, 2), QTime(17, 5))),
              QStringLiteral("SialoCal 2027-01-02 1705.ini"));
    EXPECT_EQ(folder(), state.AppDir + QStringLiteral("Calibrations/"));
}

TEST_F(CalibrationCopiesTest, FirstCalibrationHasNothingToKeep) {
    // Filled beforehand, so that an empty result proves that the call cleared it.
    QString kept = QStringLiteral("x");
    QString error;
    EXPECT_TRUE(KeepPreviousCalibration(state, Paper::Perio, kWhen, &kept, &error));
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder())) << "no folder without a copy";
}

TEST_F(CalibrationCopiesTest, KeepsTheFileAsItWas) {
    // Bytes that are not valid UTF-8 and a stray \r would be changed by a copy made as text; they
    // survive a copy made byte for byte.
    const QByteArray old = "old perio\r\nwith odd bytes \x80\xff\r\r\n";
    writeFile(appPath("PerioCal.ini"), old);
    writeFile(appPath("SialoCal.ini"), "sialo");
    QString kept, error;
    ASSERT_TRUE(KeepPreviousCalibration(state, Paper::Perio, kWhen, &kept, &error)) << error.toStdString();
    EXPECT_EQ(kept, folder() + QStringLiteral("PerioCal 2026-12-15 0930.ini"));
    EXPECT_EQ(bytesOf(kept), old);
    EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), old) << "the original stays until it is replaced";
    // The paper is part of the name, so a second paper in the same minute needs no number.
    ASSERT_TRUE(KeepPreviousCalibration(state, Paper::Sialo, kWhen, &kept, &error));
    EXPECT_EQ(kept, folder() + QStringLiteral("SialoCal 2026-12-15 0930.ini"));
    EXPECT_EQ(copies(), (QStringList{"PerioCal 2026-12-15 0930.ini", "SialoCal 2026-12-15 0930.ini"}));
}

TEST_F(CalibrationCopiesTest, AnotherCalibrationInTheSameMinuteNeverReplacesACopy) {
    QString kept, error;
    writeFile(appPath("PerioCal.ini"), "first");
    ASSERT_TRUE(KeepPreviousCalibration(state, Paper::Perio, kWhen, &kept, &error));
    // The same file kept again needs no second copy ...
    ASSERT_TRUE(KeepPreviousCalibration(state, Paper::Perio, kWhen, &kept, &error));
    EXPECT_EQ(kept, folder() + QStringLiteral("PerioCal 2026-12-15 0930.ini"));
    // ... another one takes the next free name.
    writeFile(appPath("PerioCal.ini"), "second");
    // The plain name is taken by "first", which differs from "second", so the copy gets (2). The
    // third then finds both names taken and gets (3).
    ASSERT_TRUE(KeepPreviousCalibration(state, Paper::Perio, kWhen, &kept, &error));
    EXPECT_EQ(kept, folder() + QStringLiteral("PerioCal 2026-12-15 0930 (2).ini"));
    writeFile(appPath("PerioCal.ini"), "third");
    ASSERT_TRUE(KeepPreviousCalibration(state, Paper::Perio, kWhen, &kept, &error));
    EXPECT_EQ(kept, folder() + QStringLiteral("PerioCal 2026-12-15 0930 (3).ini"));
    // The earlier copies are read again at the end, since a later save could have overwritten one
    // and still reported a new name.
    EXPECT_EQ(bytesOf(folder() + QStringLiteral("PerioCal 2026-12-15 0930.ini")), QByteArray("first"));
    EXPECT_EQ(bytesOf(folder() + QStringLiteral("PerioCal 2026-12-15 0930 (2).ini")), QByteArray("second"));
    EXPECT_EQ(bytesOf(folder() + QStringLiteral("PerioCal 2026-12-15 0930 (3).ini")), QByteArray("third"));
}

TEST_F(CalibrationCopiesTest, ReplacingTwiceKeepsTheFirstAndWritesTheSecondByteForByte) {
    // The coefficients reach the file through the state and the scores through the argument, so
    // both must be set before each replacement.
    state.Calibration.PerioCoefficients = {1, 2, 3, 4, 5};
    QString path, error;
    ASSERT_EQ(ReplaceCalibrationFile(state, Paper::Perio, {"1", "2", "3", "4", "5"}, kWhen, &path, &error),
              CalibrationSave::Saved)
        << error.toStdString();
    // Read now, because the second replacement overwrites this file and the copy is compared with
    // these bytes. There was no calibration before the first save, hence no folder yet.
    const QByteArray first = bytesOf(appPath("PerioCal.ini"));
    EXPECT_FALSE(QFileInfo::exists(folder()));

    state.Calibration.PerioCoefficients = PerioFixtureCoefficients;
    // A minute after 09:30:41 is 09:31:41, so the copy is called 0931: it bears the time of the
    // replacement, not the time at which the kept file was written.
    ASSERT_EQ(ReplaceCalibrationFile(state, Paper::Perio, PerioScoreTexts, kWhen.addSecs(60), &path, &error),
              CalibrationSave::Saved)
        << error.toStdString();
    EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), PerioFixture);
    EXPECT_EQ(copies(), QStringList{"PerioCal 2026-12-15 0931.ini"});
    EXPECT_EQ(bytesOf(folder() + QStringLiteral("PerioCal 2026-12-15 0931.ini")), first);
}

// When the old file cannot be kept the new one is not written: a file where
// the folder should be, and a copy whose writing fails.
TEST_F(CalibrationCopiesTest, ACopyThatCannotBeKeptStopsTheNewCalibration) {
    const QByteArray old = "old calibration";
    struct Case {
        const char* name;
        bool fileInTheWay;
        bool failingWriter;
    };
    // Both cases run in the same application folder, so each one begins by clearing what the one
    // before left there.
    for (const Case& c : {Case{"file named Calibrations", true, false}, Case{"copy cannot be written", false, true}}) {
        SCOPED_TRACE(c.name);
        // The folder's path ends in a slash, and without it the same path names a plain file. Both
        // forms are removed: the first case leaves a file there, which would otherwise block the
        // second case too.
        QDir(folder()).removeRecursively();
        QFile::remove(folder().chopped(1));
        writeFile(appPath("PerioCal.ini"), old);
        if (c.fileInTheWay)
            writeFile(folder().chopped(1), "not a folder");
        int attempts = 0;
        // Left empty in the first case, so that the failure there comes from the file in the way
        // and not from the writer.
        CopyWriter writer;
        if (c.failingWriter)
            writer = [&](const QString&, const QByteArray&, QString* error) {
                // Counted to show that a failed write is not tried again under the next free name.
                ++attempts;
                *error = QStringLiteral("No space left on device");
                return false;
            };
        state.Calibration.PerioCoefficients = PerioFixtureCoefficients;
        QString path, error;
        EXPECT_EQ(ReplaceCalibrationFile(state, Paper::Perio, PerioScoreTexts, kWhen, &path, &error, writer),
                  CalibrationSave::NotKept);
        // On failure the path names the folder and not a copy, which is what the message to the
        // user needs.
        EXPECT_EQ(path, folder());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), old) << "the new calibration must not be written";
        if (c.fileInTheWay) {
            EXPECT_EQ(error, QStringLiteral("A file named Calibrations is in the way of the folder."));
        }
        if (c.failingWriter) {
            EXPECT_EQ(attempts, 1);
            EXPECT_EQ(error, QStringLiteral("No space left on device"));
            EXPECT_TRUE(copies().isEmpty());
        }
    }
}

TEST_F(CalibrationCopiesTest, SomethingElseInTheFilesPlaceIsNotKeptNorReplaced) {
    // Makes a folder called SialoCal.ini, so something exists in the file's place that cannot be
    // copied as a file.
    QDir(state.AppDir).mkpath(QStringLiteral("SialoCal.ini"));
    QString path, error;
    EXPECT_EQ(ReplaceCalibrationFile(state, Paper::Sialo, {"1", "2", "3", "4", "5", "6"}, kWhen, &path, &error),
              CalibrationSave::NotKept);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(appPath("SialoCal.ini")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// An installed program keeps its calibrations in the user's data folder: the
// copies go beside them there, and the calibration shipped in the program's
// folder is never replaced, so it needs no copy.
TEST_F(CalibrationCopiesTest, InstalledProgramKeepsCopiesInTheUsersDataFolder) {
    // From here on the files belong in UserDataDir, so folder() gives another place than in the
    // other tests. The paths are joined by plain concatenation, hence the slash at the end of
    // UserDataDir.
    state.FilesBesideProgram = false;
    state.UserDataDir = appPath("user data/");
    const QString userFolder = state.UserDataDir + QStringLiteral("Calibrations/");
    EXPECT_EQ(folder(), userFolder);
    writeFile(appPath("PerioCal.ini"), "shipped");
    QString path, error;
    // The user has no calibration yet. The shipped one is not replaced by this save, so nothing is
    // kept.
    ASSERT_EQ(ReplaceCalibrationFile(state, Paper::Perio, PerioScoreTexts, kWhen, &path, &error),
              CalibrationSave::Saved)
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userFolder));
    EXPECT_EQ(bytesOf(appPath("PerioCal.ini")), QByteArray("shipped"));
    const QByteArray first = bytesOf(state.UserDataDir + QStringLiteral("PerioCal.ini"));

    // 120 seconds after 09:30:41 the user's own file is replaced, which gives one copy named 0932.
    ASSERT_EQ(ReplaceCalibrationFile(state, Paper::Perio, PerioScoreTexts, kWhen.addSecs(120), &path, &error),
              CalibrationSave::Saved);
    EXPECT_EQ(copies(), QStringList{"PerioCal 2026-12-15 0932.ini"});
    EXPECT_EQ(bytesOf(userFolder + QStringLiteral("PerioCal 2026-12-15 0932.ini")), first);
    EXPECT_FALSE(QFileInfo::exists(appPath("Calibrations")));
}

TEST_F(CalibrationCopiesTest, MessageNamesTheFolderAndTheReason) {
    // The folder is passed with its closing slash, and the text shows it without.
    const platform::Message m = CalibrationNotKeptMessage(QStringLiteral("/app/Calibrations/"),
                                                          QStringLiteral("No space left on device"));
    EXPECT_EQ(m.text, QStringLiteral("Cannot Keep the Previous Calibration in /app/Calibrations!\r\n"
                                     "No space left on device\r\nThe New Calibration Was Not Saved."));
    EXPECT_EQ(m.title, QStringLiteral("Quorvatex Professional Calibration!"));
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
}

// The history reads each kept file's own curve and standards: the good
// calibration and the one with 95 typed as 150 of the recovery tests, kept
// as the program keeps them, the latest first.
TEST_F(CalibrationCopiesTest, HistoryShowsEachKeptCalibrationsWorstRecovery) {
    // writeFile does not create folders, so this one must exist first.
    ASSERT_TRUE(QDir().mkpath(folder()));
    // CalibrationFileBytes takes the curve from the state, so each call overwrites it. By the time
    // the history is read the state holds the last curve, and the differing lines must come from
    // the files.
    const auto keep = [this](const QString& name, const std::array<float, 5>& c, const QStringList& scores) {
        state.Calibration.PerioCoefficients = c;
        writeFile(folder() + name, CalibrationFileBytes(state, Paper::Perio, scores));
    };
    // At 0.24 µL this curve gives about 28.3, which rounds to the first standard's score of 28.
    // The 0.25 µL standard is thus recovered as 0.24, or 96.0 %.
    keep(QStringLiteral("PerioCal 2026-12-15 0930.ini"),
         {-0.30555555f, 124.481483f, -44.5555573f, 110.518517f, -58.6666679f}, {"28", "64", "93", "133", "158"});
    // At 1.25 µL, the end of the table, this curve reaches about 157.9, which rounds to 158. The
    // last standard scored 160, so it has no volume on the curve.
    keep(QStringLiteral("PerioCal 2026-12-15 0930 (2).ini"),
         {2.14285707f, -165.428574f, 1285.33337f, -1536.0f, 554.666687f}, {"30", "62", "150", "130", "160"});
    // Each lone \r ends a line, so this file has sixteen empty lines, too many for a calibration.
    // It must still be listed, as one that cannot be read.
    writeFile(folder() + QStringLiteral("PerioCal 2026-12-16 0800.ini"), QByteArray(16, '\r'));
    // The latest file of all, but of the other paper, so it must not appear in the list below.
    writeFile(folder() + QStringLiteral("SialoCal 2026-12-17 0800.ini"), "sialo");

    const std::vector<KeptCalibration> kept = KeptCalibrations(state, Paper::Perio);
    QStringList lines;
    for (const KeptCalibration& k : kept)
        lines << KeptCalibrationLine(k);
    // Reversed file name order would not give this list: a blank sorts before a dot, so "0930
    // (2).ini" comes before "0930.ini" and would end up after it when reversed. The numbered copy
    // is the later one and must stand first.
    EXPECT_EQ(lines, (QStringList{
                         "PerioCal 2026-12-16 0800: cannot be read",
                         "PerioCal 2026-12-15 0930 (2): 1.25 \u00B5L beyond the curve, does not meet the rule",
                         "PerioCal 2026-12-15 0930: worst recovery 96.0 % at 0.25 \u00B5L, meets the rule",
                     }));
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].path, folder() + QStringLiteral("PerioCal 2026-12-15 0930.ini"));
    EXPECT_EQ(kept[1].recovery.standards.size(), 5u);
    // The name shown is the file name without its .ini.
    EXPECT_TRUE(KeptCalibrations(state, Paper::Sialo).front().name == QStringLiteral("SialoCal 2026-12-17 0800"));
}

// Not even the folder exists here, and that must read as an empty history.
TEST_F(CalibrationCopiesTest, HistoryOfAPaperWithoutCopiesIsEmpty) {
    EXPECT_TRUE(KeptCalibrations(state, Paper::Perio).empty());
}
