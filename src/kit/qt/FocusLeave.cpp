#include "kit/qt/FocusLeave.h"

#include "kit/qt/KeyRule.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The window's cancel button, unless it is also its default button (a Done
// that ends the window either way checks what it keeps).
QWidget* cancelButton(const QWidget* window) {
    const WindowKit::DeclaredKeys* keys = WindowKit::declaredKeys(window);
    if (!keys || !keys->cancelButton || keys->cancelButton == keys->defaultButton)
        return nullptr;
    return keys->cancelButton.data();
}

} // namespace

FocusLeave::FocusLeave(QObject* parent, Handler onLeave) : QObject(parent), onLeave_(std::move(onLeave)) {}

void FocusLeave::watch(QWidget* box) {
    boxes_.insert(box);
    box->installEventFilter(this);
}

bool FocusLeave::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    const bool box = boxes_.contains(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (box) {
            if (widget == unchecked_)
                unchecked_ = nullptr;
            if (onEnter_)
                onEnter_(widget);
        }
        break;
    case QEvent::FocusOut: {
        // Only a move to another control counts as leaving the box, not a
        // switch to another window (a message box among them) or a menu.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (held_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (box) {
            left(widget, reason);
        } else if (widget == cancel_ && unchecked_) {
            // The window stayed open after the cancel button was clicked:
            // the box left for it is checked now.
            QWidget* skipped = unchecked_;
            unchecked_ = nullptr;
            if (skipped->window()->focusWidget() != skipped)
                left(skipped, reason);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (widget == refusedPress_) {
            refusedPress_ = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusLeave::left(QWidget* box, int reason) {
    QWidget* window = box->window();
    // Closing (the close box, Cancel, Escape): nothing is checked.
    if (!window->isVisible())
        return;
    // Where the focus went: the window's focus moves before the box hears
    // of it.
    QPointer<QWidget> taker = window->focusWidget();
    const bool click = reason == Qt::MouseFocusReason;
    if (click && taker && taker == cancelButton(window)) {
        unchecked_ = box;
        if (cancel_ != taker) {
            cancel_ = taker;
            taker->installEventFilter(this);
        }
        return;
    }
    {
        const Hold checking(*this);
        onLeave_(box);
    }
    if (click && taker && window->focusWidget() != taker) {
        // The entry was refused: the press that took the focus, still on
        // its way to the button, goes no further. A press that never comes
        // leaves the next one alone.
        refusedPress_ = taker;
        taker->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { refusedPress_ = nullptr; });
    }
}
