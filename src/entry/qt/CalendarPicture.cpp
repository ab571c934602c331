/*
 * Paints a desk calendar page scaled to the widget's size and emits clicked() when the left button
 * is released inside it; it holds no date, and the receiver of the signal decides what opens.
 */
#include "entry/qt/CalendarPicture.h"

#include <QMouseEvent>
#include <QPainter>

CalendarPicture::CalendarPicture(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    // A screen reader hears a button of that name, which a press opens.
    setAccessibleName(QStringLiteral("Calendar"));
}

void CalendarPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The top inset is the larger one, so that the rings, drawn from y 0, stand out above the
    // page.
    const QRectF page = QRectF(rect()).adjusted(1.5, 2.5, -1.5, -1.5);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    // The red header band with the two rings of a desk calendar.
    const QRectF header(page.left(), page.top(), page.width(), page.height() * 0.3);
    p.setBrush(QColor(200, 0, 0));
    p.drawRect(header);
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawLine(QPointF(page.left() + page.width() * 0.3, 0),
               QPointF(page.left() + page.width() * 0.3, header.bottom()));
    p.drawLine(QPointF(page.left() + page.width() * 0.7, 0),
               QPointF(page.left() + page.width() * 0.7, header.bottom()));
    // A grid of days.
    p.setPen(QPen(Qt::gray, 1));
    const double top = header.bottom();
    // Three lines each way make four rows and columns: from top 12 to bottom 40, rows divide at
    // 19, 26 and 33.
    for (int i = 1; i < 4; ++i) {
        const double y = top + (page.bottom() - top) * i / 4;
        p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
        const double x = page.left() + page.width() * i / 4;
        p.drawLine(QPointF(x, top), QPointF(x, page.bottom()));
    }
}

void CalendarPicture::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the pressed widget even after the pointer has left it, so dragging
    // off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
