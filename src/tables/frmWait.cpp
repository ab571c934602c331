#include "tables/frmWait.h"

#include "app/qt/ControlKit.h"
#include "app/qt/WindowKit.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

using WindowKit::twRect;

namespace {
// An hourglass, the picture beside the message.
class Hourglass : public QWidget {
public:
    explicit Hourglass(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(width() * 0.2, 2, -width() * 0.2, -2);
        p.setPen(QPen(QColor(90, 60, 20), 2));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        QPolygonF glass;
        const double mx = r.center().x();
        const double my = r.center().y();
        glass << QPointF(r.left() + 3, r.top() + 2) << QPointF(r.right() - 3, r.top() + 2)
              << QPointF(mx + 2, my) << QPointF(r.right() - 3, r.bottom() - 2)
              << QPointF(r.left() + 3, r.bottom() - 2) << QPointF(mx - 2, my);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(230, 240, 255));
        p.drawPolygon(glass);
        // Sand running from the top into the bottom half.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 180, 90));
        QPolygonF top;
        top << QPointF(r.left() + 8, my - r.height() * 0.22) << QPointF(r.right() - 8, my - r.height() * 0.22)
            << QPointF(mx, my);
        p.drawPolygon(top);
        QPolygonF bottom;
        bottom << QPointF(mx, my + r.height() * 0.18) << QPointF(r.right() - 5, r.bottom() - 3)
               << QPointF(r.left() + 5, r.bottom() - 3);
        p.drawPolygon(bottom);
    }
};
} // namespace


frmWait::frmWait() {
    setObjectName(QStringLiteral("frmWait"));
    WindowKit::makeFixedWindow(this, 3915, 1905);
    // No title bar shows it: a screen reader names the box by what it does.
    setAccessibleName(QStringLiteral("Please wait"));
    // No control box and no caption, so no title bar: the user cannot close
    // it; it goes when the table is filled. It draws its own border.
    setWindowFlags(Qt::Window | Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The user cannot close it: Escape does nothing.
    WindowKit::declareKeys(this, {.escape = WindowKit::EscapeKey::Ignore});

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("waitframe"));
    frame->setGeometry(twRect(120, 60, 3675, 1725));
    auto* picture = new Hourglass(frame);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(twRect(180, 420, 600, 900));
    waitlabel_ = ControlKit::makeLabel(frame, QStringLiteral("waitlabel"), QString(), 900, 240, 2640, 1320);
    waitlabel_->setFont(ControlKit::pointFont(9.75, true));
    waitlabel_->setWordWrap(true);
    waitlabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void frmWait::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Dark), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void frmWait::ShowMessage(const QString& message) {
    message_ = message;
    waitlabel_->setText(QString(message).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // The caller fills its grid right after this without returning to the
    // event loop: let the window appear and paint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}
