// A bare Qt widgets program, the start-up benchmark's baseline: makes the
// application, shows a main window of the program's main window's size with
// a menu bar, writes "UP" and the monotonic clock in nanoseconds from the
// event loop once the window is up, and ends, as the program's start-up
// measuring build does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

#include <time.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(0, &app, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("UP %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
