#include "kit/AppFolders.h"
#include "kit/AppInfo.h"
#include "shell/qt/Startup.h"
#include "shell/qt/frmMain.h"
#include "shell/qt/frmSplash.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

// The lock is named after the installation's folder: folders of this test
// alone, so that another run of the tests on the same machine never holds it.
TEST(InstanceLock, RefusesASecondCopyOfTheSameInstallation) {
    QTemporaryDir installations;
    ASSERT_TRUE(installations.isValid());
    const QString dir = installations.filePath(QStringLiteral("a"));
    auto first = AcquireInstanceLock(dir);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireInstanceLock(dir), nullptr);
    // Another installation runs side by side.
    auto other = AcquireInstanceLock(installations.filePath(QStringLiteral("b")));
    EXPECT_NE(other, nullptr);
    first.reset();
    EXPECT_NE(AcquireInstanceLock(dir), nullptr);
}

class StartupTest : public UiFixture {};

// User folders of the test's own: HOME and the XDG data, state and config
// folders inside a temporary folder, so that another run of the tests on the
// same machine, by the same user, never sees or removes these folders.
class TestUserFolders {
public:
    TestUserFolders() {
        for (const char* name : kNames) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, QFile::encodeName(dir_.filePath(QString::fromLatin1(name))));
        }
    }
    ~TestUserFolders() {
        for (const Saved& v : saved_) {
            if (v.was)
                qputenv(v.name, v.value);
            else
                qunsetenv(v.name);
        }
    }
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
    struct Saved {
        const char* name;
        bool was;
        QByteArray value;
    };
    QTemporaryDir dir_;
    std::vector<Saved> saved_;
};

// The splash's texts in their fonts, each whole within its place: the name
// and the version beside the picture, one above the other, the vendor notice
// below them, all inside the frame.
TEST_F(StartupTest, TheSplashShowsItsTextsWholeInTheirFonts) {
    auto* splash = WindowRegistry::instance().load<frmSplash>();
    ASSERT_NE(splash, nullptr);
    auto* frame = splash->findChild<QFrame*>(QStringLiteral("Frame1"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(splash->rect().contains(frame->geometry()));
    const struct {
        const char* name;
        QString text;
        double points;
        bool bold;
    } rows[] = {
        {"lblProductName", QStringLiteral("Quorvatex Professional"), 19.5, true},
        {"lblVersion", QStringLiteral("Version 3.0"), 13.5, false},
        {"lblCompany", AppInfo::VendorNotice(), 0, false},
    };
    int above = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* label = frame->findChild<QLabel*>(QLatin1String(row.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.text);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        if (row.points > 0) {
            EXPECT_EQ(label->font().family(), QStringLiteral("MS Sans Serif"));
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), row.points);
            EXPECT_EQ(label->font().bold(), row.bold);
            EXPECT_LE(label->fontMetrics().horizontalAdvance(row.text), label->width());
            EXPECT_LE(label->fontMetrics().height(), label->height());
        } else {
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        }
        EXPECT_TRUE(frame->contentsRect().contains(label->geometry()));
        EXPECT_GE(label->y(), above);
        above = label->geometry().bottom();
    }
    auto* logo = frame->findChild<QLabel*>(QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(logo->pixmap().size(), logo->size());
}

TEST_F(StartupTest, ShowsTheMainWindowAfterTheSplashWithAnEmptyRecord) {
    clock->stepMs = 1000;
    // Dirties one cell first, so that the 31 blanks expected below can only come from the start
    // clearing the record.
    state.Patient.PerioData[3][2].set(QStringLiteral("x"));
    bool splashSeen = false;
    // The flag has to stick once set, because the splash is gone again by the time StartProgram
    // returns.
    StartProgram(appDir.path(), [&] {
        splashSeen = splashSeen || WindowRegistry::instance().find(QStringLiteral("frmSplash")) != nullptr;
    });
    EXPECT_TRUE(splashSeen);
    EXPECT_EQ(WindowRegistry::instance().find(QStringLiteral("frmSplash")), nullptr);
    auto* main = WindowRegistry::instance().find<frmMain>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    // A folder of its own keeps the program's files beside it.
    EXPECT_EQ(state.AppDir, appDir.path() + QLatin1Char('/'));
    EXPECT_EQ(state.PatientDir, appDir.path() + QStringLiteral("/Patient Files"));
    EXPECT_TRUE(state.FilesBesideProgram);
    EXPECT_EQ(state.Patient.PerioData[3][2].text(), QString(31, QLatin1Char(' ')));
    EXPECT_EQ(state.ColorOrange, QColor(255, 100, 0));
    EXPECT_FALSE(state.Calibration.PerioCalibrated);
}

// An installed program starts with the calibration its user saved in the
// user's data folder, not with the one shipped beside it.
TEST_F(StartupTest, AnInstalledProgramStartsWithTheUsersCalibration) {
    const TestUserFolders folders;
    ASSERT_TRUE(folders.isValid());
    const UserFolders user = SystemUserFolders();
    ASSERT_TRUE(user.dataDir.startsWith(folders.path() + QLatin1Char('/')))
        << user.dataDir.toStdString();
    ASSERT_TRUE(QDir().mkpath(user.dataDir));
    auto put = [](const QString& path, const QByteArray& a0) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("[Coefficients]\r\na0 = " + a0 + " \r\n");
    };
    put(appPath(QLatin1String(InstalledMarkerName)), "x");
    put(appPath(QStringLiteral("PerioCal.ini")), " 1");
    put(user.dataDir + QStringLiteral("/PerioCal.ini"), " 7");
    put(appPath(QStringLiteral("SialoCal.ini")), " 2");
    clock->stepMs = 1000;

    StartProgram(appDir.path(), [] {});
    EXPECT_FALSE(state.FilesBesideProgram);
    EXPECT_EQ(state.UserDataDir, user.dataDir + QLatin1Char('/'));
    EXPECT_EQ(state.HelpDir, appDir.path() + QStringLiteral("/Help/"));
    EXPECT_EQ(state.PatientDir, user.documentsDir + QStringLiteral("/Patient Files"));
    EXPECT_TRUE(state.Calibration.PerioCalibrated);
    EXPECT_EQ(state.Calibration.PerioCoefficients[0], 7.0f) << "the user's own calibration";
    EXPECT_TRUE(state.Calibration.SialoCalibrated);
    EXPECT_EQ(state.Calibration.SialoCoefficients[0], 2.0f) << "the shipped one while the user has none";
}
