#include "platform/qt/ActiveWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

namespace platform {

namespace {
class ActivationTracker : public QObject {
public:
    static ActivationTracker& instance() {
        // Runs once; the application owns the tracker as its parent.
        static ActivationTracker* tracker = [] {
            auto* t = new ActivationTracker(qApp);
            qApp->installEventFilter(t);
            t->last_ = QApplication::activeWindow();
            return t;
        }();
        return *tracker;
    }
    QWidget* last() const { return last_; }
    bool cameBack(const QWidget* window) const { return cameBackTo_ == window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // A message box or dialog shown modally belongs to the window
            // that was active before it: it is never what the next box
            // belongs to, and it is gone once answered.
            if (w->isWindow() && w == QApplication::activeWindow() && w->windowModality() == Qt::NonModal) {
                cameBackTo_ = last_ == w ? w : nullptr;
                last_ = w;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    // Becomes null by itself when the window is destroyed.
    QPointer<QWidget> last_;
    QPointer<QWidget> cameBackTo_;
};

// The window that the activation is being given back to, until the program
// is idle again.
QPointer<QWidget>& Returning() {
    static QPointer<QWidget> window;
    return window;
}

// Asks the X11 window manager to activate window as a task bar does
// (source 2 of _NET_ACTIVE_WINDOW); false where that cannot be done.
bool activateLikeATaskBar(QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    QWindow* handle = window->windowHandle();
    if (!c || !handle || !handle->isExposed())
        return false;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!atom)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(handle->winId());
    event.type = atom->atom;
    event.data.data32[0] = 2; // from a task bar or pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    std::free(atom);
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
        xcb_send_event(c, 0, it.data->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    return true;
}
} // namespace

void trackActivation() { ActivationTracker::instance(); }

QWidget* lastActiveWindow() {
    if (QWidget* returning = Returning(); returning && returning->isVisible())
        return returning;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return ActivationTracker::instance().last();
}

void activate(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
    activateLikeATaskBar(window);
}

void returnActivationTo(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    activate(window);
    Returning() = window;
    // Idle again: the command that asked is over.
    QTimer::singleShot(0, qApp, [] {
        if (!QApplication::activeModalWidget())
            Returning() = nullptr;
    });
}

bool activationCameBackTo(const QWidget* window) { return ActivationTracker::instance().cameBack(window); }

} // namespace platform
