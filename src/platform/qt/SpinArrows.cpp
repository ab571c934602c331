#include "platform/qt/SpinArrows.h"

#include <QBoxLayout>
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
