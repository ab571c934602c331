#include <QApplication>

#include <gtest/gtest.h>

// Every test executable runs inside a Qt application on the offscreen
// platform, so windows, fonts and the clipboard are available.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
