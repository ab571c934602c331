#include "kit/qt/OutsideEnd.h"

#include "kit/PatientSession.h"
#include "kit/qt/Navigator.h"
#include "patient/RecoveryCopy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QString>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OutsideEnd {
namespace {

// The socket pair that carries a signal into the event loop: the handler
// writes to the first, the loop reads the second.
int g_wake[2] = {-1, -1};
bool g_ending = false;
int g_exitCode = 0;
QtMessageHandler g_previousHandler = nullptr;
// How many boxes in a row are closed before the end goes on regardless.
constexpr int kMostClosedBoxes = 50;

extern "C" void onSignal(int signal) {
    // Only what is safe in a signal handler: one write, errno kept.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_wake[0], &byte, 1);
    errno = saved;
}

// Ends the program once no box or dialog is waiting for an answer: one that
// is up is closed as Escape would close it (a question that drops or closes
// anything is answered No, the others Cancel), so that the command waiting
// for it stops before the windows go; another one asked right after is
// closed the same way.
void finishEnd() {
    static int closed = 0;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && closed < kMostClosedBoxes) {
        ++closed;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, QCoreApplication::instance(), finishEnd);
        return;
    }
    Navigator::endProgram();
    QCoreApplication::exit(g_exitCode);
    // Before the event loop runs (a signal during the start), the loop ends
    // as soon as it starts.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(g_exitCode); });
}

// In the event loop, after a signal: the input kept, any question closed,
// the windows closed (they ask nothing while the program ends), the program
// ended.
void endForSignal(int signal) {
    if (g_ending)
        return;
    g_ending = true;
    g_exitCode = 128 + signal;
    KeepTypedInput();
    finishEnd();
}

void readWake() {
    unsigned char bytes[16];
    const ssize_t n = ::read(g_wake[1], bytes, sizeof bytes);
    if (n > 0)
        endForSignal(bytes[0]);
}

// The platform says it lost the display just before it ends the process
// (with exit(), so nothing of the program's own end runs): the input is kept
// while every window is still there.
bool isDisplayLost(QtMsgType type, const QString& text) {
    return type == QtWarningMsg && (text.startsWith(QLatin1String("The X11 connection broke")) ||
                                    text.startsWith(QLatin1String("The Wayland connection broke")));
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!g_ending && isDisplayLost(type, text) && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        g_ending = true;
        KeepTypedInput();
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

void install() {
    if (g_wake[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_wake) != 0) {
        g_wake[0] = g_wake[1] = -1;
    } else {
        // A handler never blocks on a full socket: one byte waiting is enough.
        ::fcntl(g_wake[0], F_SETFL, ::fcntl(g_wake[0], F_GETFL) | O_NONBLOCK);
        auto* notifier = new QSocketNotifier(g_wake[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readWake(); });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(signal, &action, nullptr);
    }
    g_previousHandler = qInstallMessageHandler(onMessage);
}

void KeepTypedInput() {
    Session().keepAllInput();
    if (Recovery::Keeper* keeper = Recovery::Keeper::active()) {
        keeper->flush();
        keeper->stop();
    }
}

} // namespace OutsideEnd
