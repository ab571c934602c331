/*
 * Draws the program's logo and builds the start window around it: logo and titles in a row on top,
 * the vendor notice below, all inside a sunken frame. The constructor sets up everything, and the
 * event handlers then only place the window and set the wait cursor. The logo is drawn in code at
 * the size asked for, so no image file is needed.
 */
#include "app/frmSplash.h"

#include "app/AppInfo.h"
#include "app/qt/AccessibleKit.h"
#include "app/qt/WindowKit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using WindowKit::tw;


// Every coordinate is a fraction of size, so the picture keeps its proportions at any size.
// Painting order matters: the drop starts at 0.52 while the strip reaches down to 0.62, so the
// drop has to come last to lie over it.
QPixmap LogoPicture(int size) {
    // A collection strip over a drop of fluid.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 90, 170));
    p.drawRoundedRect(QRectF(size * 0.05, size * 0.05, size * 0.9, size * 0.9), size * 0.15, size * 0.15);
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(size * 0.38, size * 0.12, size * 0.24, size * 0.5));
    p.setBrush(QColor(120, 200, 255));
    QPainterPath drop;
    drop.moveTo(size * 0.5, size * 0.52);
    // Two mirrored curves, down the right side and back up the left, close the drop. At size 100
    // it runs from (50, 52) to its lowest point (50, 86) and back.
    drop.cubicTo(size * 0.62, size * 0.68, size * 0.66, size * 0.74, size * 0.5, size * 0.86);
    drop.cubicTo(size * 0.34, size * 0.74, size * 0.38, size * 0.68, size * 0.5, size * 0.52);
    p.drawPath(drop);
    return pm;
}

frmSplash::frmSplash() {
    // The accessibility factory recognises the program's windows by the "frm" prefix of this name;
    // without it the splash would not be presented as a dialog.
    setObjectName(QStringLiteral("frmSplash"));
    AccessibleKit::install();
    // No title bar shows it: a screen reader names the window by the program.
    setAccessibleName(AppInfo::Title);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(tw(7455), tw(4710));
    // The splash goes by itself; Escape does nothing.
    WindowKit::declareKeys(this, {.escape = WindowKit::EscapeKey::Ignore});

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(tw(60), tw(60), tw(60), tw(60));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    outer->addWidget(frame);

    auto* body = new QVBoxLayout(frame);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(LogoPicture(tw(1200)));
    top->addWidget(picture, 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout;
    auto* product = new QLabel(AppInfo::Title, frame);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big(QStringLiteral("MS Sans Serif"));
    big.setPointSizeF(19.5);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("Version %1.%2").arg(AppInfo::Major).arg(AppInfo::Minor), frame);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont mid(QStringLiteral("MS Sans Serif"));
    mid.setPointSizeF(13.5);
    version->setFont(mid);
    version->setAlignment(Qt::AlignCenter);
    titles->addStretch();
    titles->addWidget(product);
    titles->addWidget(version);
    titles->addStretch();
    // The stretch gives the titles all the width the logo leaves.
    top->addLayout(titles, 1);
    body->addLayout(top, 1);

    auto* notice = new QLabel(AppInfo::VendorNotice(), frame);
    notice->setObjectName(QStringLiteral("lblCompany"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    body->addWidget(notice);
    WindowKit::centre(this);
}

void frmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WindowKit::centre(this);
}

void frmSplash::changeEvent(QEvent* event) {
    // Override cursors stack and hold for the whole application, so one is pushed only when none
    // is set. It stays after the splash has gone, until restoreOverrideCursor() is called.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget::changeEvent(event);
}
