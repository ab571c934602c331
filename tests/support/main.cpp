#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <clocale>

// Every test executable runs inside a Qt application on the offscreen
// platform, so windows, fonts and the clipboard are available; the tests
// that need a real display with a window manager name its platform in
// QVX_TEST_PLATFORM ("xcb").
int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QVX_TEST_PLATFORM");
    // The display of a private X server, named in a file by the script that
    // started it.
    if (const QByteArray file = qgetenv("QVX_DISPLAY_FILE"); !file.isEmpty()) {
        QFile f(QString::fromLocal8Bit(file));
        if (f.open(QIODevice::ReadOnly))
            qputenv("DISPLAY", f.readAll().trimmed());
    }
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    // As the program starts: the C library's locale is the one the
    // environment names (QApplication sets it so too), so that a run under a
    // decimal-comma language reads and writes under it.
    std::setlocale(LC_ALL, "");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
