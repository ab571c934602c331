/*
 * Converts between twips and pixels and applies window flags, sizes and positions for fixed-size
 * windows. Both directions of the conversion share one scale factor, read anew from the primary
 * screen at each call.
 */
#include "app/qt/WindowKit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace WindowKit {

namespace {
double scale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi / 96.0;
}
} // namespace

// At 120 dpi the scale is 1.25, so 1500 twips give 100 * 1.25 = 125 pixels.
int tw(int twips) { return int(std::lround(twips / 15.0 * scale())); }

QRect twRect(int left, int top, int width, int height) { return QRect(tw(left), tw(top), tw(width), tw(height)); }

int toTwips(int pixels) { return int(std::lround(pixels * 15.0 / scale())); }

void makeFixedWindow(QWidget* window, int widthTwips, int heightTwips, bool taskBar) {
    // CustomizeWindowHint turns off the default title bar buttons, so only the hints listed here
    // appear. Changing the flags hides a visible window, so this belongs before show().
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (!taskBar)
        flags |= Qt::Tool;
    window->setWindowFlags(flags);
    window->setFixedSize(tw(widthTwips), tw(heightTwips));
}

void centre(QWidget* window, const QWidget* owner) {
    QRect area;
    if (owner && owner->isVisible()) {
        area = owner->frameGeometry();
    } else {
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

// lostToMessage must outlive the call: losing activation records whether a modal window was up,
// and the next activation reads and clears it. Returning from a message therefore gives false,
// returning from elsewhere true.
bool activatedAnew(const QWidget* window, const QEvent* event, bool& lostToMessage) {
    if (event->type() != QEvent::ActivationChange)
        return false;
    if (!window->isActiveWindow()) {
        lostToMessage = QApplication::activeModalWidget() != nullptr;
        return false;
    }
    const bool anew = !lostToMessage;
    lostToMessage = false;
    return anew;
}

QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

} // namespace WindowKit
