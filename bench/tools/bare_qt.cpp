// A bare Qt widgets program, the start-up benchmark's baseline: makes the
// application, shows a main window of the program's main window's size with
// a menu bar and ends from the event loop once the window is up, as the
// program's start-up measuring build does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
