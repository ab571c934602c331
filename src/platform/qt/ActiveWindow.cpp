/*
 * Follows window activation through an event filter on the application object, which must exist
 * before the first call here. The filter remembers the last active window and whether it was also
 * the one before. Only changes after tracking starts are seen.
 */
#include "platform/qt/ActiveWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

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
            // The window losing activation gets this event too; it fails this test, so last_
            // survives a switch to another program.
            if (w->isWindow() && w == QApplication::activeWindow()) {
                // Compared before last_ is updated: A, other program, A counts as coming back; A,
                // B, A does not.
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
} // namespace

void trackActivation() { ActivationTracker::instance(); }

QWidget* lastActiveWindow() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return ActivationTracker::instance().last();
}

bool activationCameBackTo(const QWidget* window) { return ActivationTracker::instance().cameBack(window); }

} // namespace platform
