/*
 * Lays two arrow buttons edge to edge and funnels mouse and keyboard input into the same two click
 * methods. Each stores the direction and then emits the signal, so a listener can't tell a key
 * from a click. The keys work once the widget can hold the focus, which its constructor leaves to
 * takeKeyboard.
 */
#include "platform/qt/SpinArrows.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>

SpinArrows::SpinArrows(QWidget* parent, Qt::Orientation orientation) : QWidget(parent) {
    auto* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                               : static_cast<QBoxLayout*>(new QHBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    forward_ = new QToolButton(this);
    back_ = new QToolButton(this);
    forward_->setObjectName(QStringLiteral("forward"));
    back_->setObjectName(QStringLiteral("back"));
    forward_->setArrowType(orientation == Qt::Vertical ? Qt::UpArrow : Qt::RightArrow);
    back_->setArrowType(orientation == Qt::Vertical ? Qt::DownArrow : Qt::LeftArrow);
    // The buttons refuse the focus, so clicking one doesn't draw the keys away from this widget.
    // Without auto-repeat, holding a button down gives one step on release.
    for (auto* b : {forward_, back_}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setAutoRepeat(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    if (orientation == Qt::Vertical) {
        layout->addWidget(forward_);
        layout->addWidget(back_);
    } else {
        layout->addWidget(back_);
        layout->addWidget(forward_);
    }
    setNames(QStringLiteral("Next"), QStringLiteral("Previous"));
    connect(forward_, &QToolButton::clicked, this, &SpinArrows::clickForward);
    connect(back_, &QToolButton::clicked, this, &SpinArrows::clickBack);
}

void SpinArrows::clickForward() {
    // Stored before the signal goes out, so a slot that reads value() sees this click. Two forward
    // clicks in a row emit change(1) twice: the value is a direction, not a count.
    value_ = 1;
    Q_EMIT change(value_);
}

void SpinArrows::clickBack() {
    value_ = 0;
    Q_EMIT change(value_);
}

void SpinArrows::setNames(const QString& forward, const QString& back) {
    forward_->setAccessibleName(forward);
    back_->setAccessibleName(back);
}

void SpinArrows::takeKeyboard() {
    setFocusPolicy(Qt::StrongFocus);
    // The arrows draw over the whole control: a margin leaves room for the
    // focus ring around them.
    layout()->setContentsMargins(2, 2, 2, 2);
}

void SpinArrows::keyPressEvent(QKeyEvent* event) {
    // Arrow keys on the number pad carry KeypadModifier and still count. With Shift, Ctrl or Alt
    // held, the key goes to the base class, which leaves it for the parent.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
        clickForward();
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_PageDown:
        clickBack();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SpinArrows::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect ring;
    ring.initFrom(this);
    ring.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &p, this);
}
