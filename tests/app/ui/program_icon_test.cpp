#include "kit/qt/Pictures.h"
#include "support/UiFixture.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

class ProgramIcon : public UiFixture {};

// The title bar, the task bar and the window switcher show the program's own
// icon, not the desktop's generic one: every window has it, at the sizes
// those show and no larger (each window hands every size to the window
// manager as pixels; a 256-pixel one is a quarter of a megabyte a window).
TEST_F(ProgramIcon, EveryWindowHasTheProgramsIcon) {
    frmMain* main = showMainWithPatient();
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("quorvatex"));
    const QIcon icon = main->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}}));
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }
    main->mnuExport_Click();
    QWidget* other = WindowRegistry::instance().find(QStringLiteral("frmexport"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->windowIcon().cacheKey(), icon.cacheKey());
}

TEST_F(ProgramIcon, TakenFromTheIconThemeAndBuiltInWithoutOne) {
    // Without a theme that has it (a portable copy): the built-in drawing at
    // its usual sizes. The machine's own themes are left out: the program may
    // be installed on it.
    Pictures::useTheme();
    const QStringList paths = QIcon::themeSearchPaths();
    QTemporaryDir noThemes;
    ASSERT_TRUE(noThemes.isValid());
    QIcon::setThemeSearchPaths({noThemes.path()});
    const QIcon builtIn = Pictures::ProgramIcon();
    ASSERT_FALSE(builtIn.isNull());
    EXPECT_TRUE(builtIn.name().isEmpty());
    EXPECT_EQ(
        builtIn.availableSizes(),
        (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));

    // Installed, the hicolor theme has it, as the package puts it there.
    QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    const QString apps = icons.filePath(QStringLiteral("hicolor/48x48/apps"));
    ASSERT_TRUE(QDir().mkpath(apps));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_SOURCE_DIR "/resources/icons/48x48/quorvatex.png"),
                            apps + QStringLiteral("/quorvatex.png")));
    QFile index(icons.filePath(QStringLiteral("hicolor/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    // The theme's one size, not the built-in ones; the first folder of the
    // search paths that has a size gives it.
    QTemporaryDir later;
    ASSERT_TRUE(later.isValid());
    const QString laterApps = later.filePath(QStringLiteral("hicolor/48x48/apps"));
    ASSERT_TRUE(QDir().mkpath(laterApps));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_SOURCE_DIR "/resources/icons/16x16/quorvatex.png"),
                            laterApps + QStringLiteral("/quorvatex.png")));
    QIcon::setThemeSearchPaths({icons.path(), later.path()});
    const QIcon themed = Pictures::ProgramIcon();
    EXPECT_EQ(themed.availableSizes(), (QList<QSize>{{48, 48}}));
    EXPECT_EQ(themed.pixmap(QSize(48, 48), 1.0).toImage(),
              QImage(apps + QStringLiteral("/quorvatex.png")).convertToFormat(
                  themed.pixmap(QSize(48, 48), 1.0).toImage().format()));
    QIcon::setThemeSearchPaths(paths);
}

// Where the icon themes are looked for: Qt's own places first, then the data
// folders' icon folders, then the icons of the prefix an installed copy lives
// in; folders that do not exist and repeats are left out.
TEST(IconSearchPaths, QtsPlacesThenTheDataFoldersThenAnInstalledCopysPrefix) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto dir = [&](const QString& name) { return root.filePath(name); };
    for (const char* d : {"data/icons", "prefix/share/icons", "prefix/lib/quorvatex", "portable", "qt"})
        ASSERT_TRUE(QDir().mkpath(dir(QString::fromLatin1(d))));
    QFile marker(dir(QStringLiteral("prefix/lib/quorvatex/Installed.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const QString qt = dir(QStringLiteral("qt")), data = dir(QStringLiteral("data/icons")),
                  prefixIcons = dir(QStringLiteral("prefix/share/icons")),
                  missing = dir(QStringLiteral("missing/icons"));
    struct Row {
        const char* what;
        QStringList qtPaths, dataIconDirs;
        QString appDir;
        QStringList expected;
    };
    const Row rows[] = {
        {"installed", {qt}, {data}, dir(QStringLiteral("prefix/lib/quorvatex")), {qt, data, prefixIcons}},
        {"installed, the prefix among the data folders", {qt}, {prefixIcons, data},
         dir(QStringLiteral("prefix/lib/quorvatex")), {qt, prefixIcons, data}},
        {"portable: no prefix", {qt}, {data}, dir(QStringLiteral("portable")), {qt, data}},
        {"a data folder without icons", {qt}, {missing, data}, dir(QStringLiteral("portable")), {qt, data}},
        {"Qt already looks there", {qt, data}, {data}, dir(QStringLiteral("portable")), {qt, data}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Pictures::IconSearchPaths(row.qtPaths, row.dataIconDirs, row.appDir), row.expected);
    }
}
