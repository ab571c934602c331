#include "tables/qt/frmWait.h"

#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace {

using ControlKit::Face;
using ControlKit::Kind;

// The window's size, in twips.
constexpr int kWidthTwips = 3915;
constexpr int kHeightTwips = 1905;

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

// The window's controls (twips): a frame around the picture and the message.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmWait", .width = kWidthTwips, .height = kHeightTwips};
const ControlKit::Control kControls[] = {
    {.name = "waitframe", .kind = Kind::Frame, .at = {120, 60, 3675, 1725}},
    {.name = "Image1", .kind = Kind::Own, .at = {180, 420, 600, 900}, .in = "waitframe"},
    {.name = "waitlabel", .kind = Kind::Label, .at = {900, 240, 2640, 1320}, .in = "waitframe", .face = Face{9.75, true}, .align = Qt::AlignLeft | Qt::AlignVCenter},
};
// clang-format on

} // namespace

frmWait::frmWait(QWidget* inside) {
    Navigator::setKind(this, Navigator::Kind::Wait);
    WindowKit::makeWindow(this, kWindow);
    // No title bar shows it: a screen reader names the box by what it does.
    setAccessibleName(QStringLiteral("Please wait"));
    if (inside) {
        // A box of the window it is in, hidden until a fill shows it; the
        // window's own keys stay as they are.
        setParent(inside, Qt::Widget);
        // Its own background, as a window of its own has, not the window's.
        QPalette own = palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            own.setBrush(group, QPalette::Window, QApplication::palette(this).brush(group, QPalette::Window));
        setPalette(own);
        setAutoFillBackground(true);
        hide();
    } else {
        // No control box and no caption, so no title bar: the user cannot
        // close it; it goes when the table is filled. It draws its own border.
        setWindowFlags(Qt::Window | Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The user cannot close it: Escape does nothing.
        WindowKit::declareKeys(this, {.escape = WindowKit::EscapeKey::Ignore});
    }

    // The one control of its own is the hourglass.
    const ControlKit::Form form(
        this, kControls, [](const ControlKit::Control&, QWidget* parent) { return new Hourglass(parent); });
    waitlabel_ = form.get<QLabel>(QStringLiteral("waitlabel"));
    waitlabel_->setWordWrap(true);
}

void frmWait::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Dark), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void frmWait::showOver() {
    if (const QWidget* owner = parentWidget())
        move((owner->width() - width()) / 2, (owner->height() - height()) / 2);
    raise();
    show();
}

void frmWait::ShowMessage(const QString& message) {
    message_ = message;
    waitlabel_->setText(QString(message).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // The caller fills its grid right after this without returning to the
    // event loop: let the window appear and paint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}
