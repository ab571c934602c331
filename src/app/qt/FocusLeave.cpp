#include "app/qt/FocusLeave.h"

#include <QFocusEvent>
#include <QWidget>

FocusLeave::FocusLeave(QObject* parent, Handler onLeave) : QObject(parent), onLeave_(std::move(onLeave)) {}

void FocusLeave::watch(QWidget* box) { box->installEventFilter(this); }

bool FocusLeave::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QWidget*>(watched);
    if (box && event->type() == QEvent::FocusIn && onEnter_) {
        onEnter_(box);
    } else if (box && event->type() == QEvent::FocusOut && !held_) {
        // Only a move to another control counts as leaving the box, not a
        // switch to another window (a message box among them) or a menu.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const Hold checking(*this);
            onLeave_(box);
        }
    }
    return QObject::eventFilter(watched, event);
}
