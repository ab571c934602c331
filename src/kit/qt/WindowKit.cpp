/*
 * Turns layout sizes given in twips into pixels for the current screen and font, then frames,
 * sizes, places and colours windows with them. The conversions go through scale(), the product of
 * the screen's dpi ratio and the growth of the desktop font, so a layout grows evenly.
 * makeWindow() reads a layout row and hands over to the fixed or the sizable framing. saveSize()
 * stores in twips what makeSizableWindow() reads back under the same key prefix. activatedAnew()
 * stands apart: it judges a window's activation events with a flag that the caller keeps between
 * calls.
 */
#include "kit/qt/WindowKit.h"

#include "kit/qt/AccessibleKit.h"
#include "kit/qt/Pictures.h"
#include "platform/Services.h"
#include "platform/qt/ActiveWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace WindowKit {

namespace {

// How much larger the desktop's face is than the face the layouts are drawn
// for, the taller or the wider: the design's 8-point face, which this
// platform shows as its default 9-point face (DejaVu Sans). Up to that face
// the layouts are kept as they are; a larger face makes every window and
// control grow by as much, so that no caption is cut.
double fontScale() {
    // The measurement is kept between calls, as each tw() and toTwips() comes through here. A
    // change of the application font is noticed at the next call, but windows already sized keep
    // their pixels.
    static QFont seen;
    static double factor = 1;
    static bool known = false;
    const QFont now = QApplication::font();
    if (!known || now != seen) {
        QFont design(QStringLiteral("DejaVu Sans"));
        design.setPointSizeF(9);
        // The factor starts from the line heights and never falls below 1, so a smaller font
        // leaves the layouts at their drawn size.
        const QFontMetricsF designed(design), shown(now);
        // Captions of every kind: digits, capitals and small letters.
        factor = std::max(1.0, designed.height() > 0 ? shown.height() / designed.height() : 1.0);
        // Widths as labels lay their texts out, in whole pixels.
        const QFontMetrics designedWidths(design), shownWidths(now);
        // The largest ratio wins, since one caption that is too wide would already be cut. With
        // heights giving 1.1 and a sample 300 pixels wide against 250, the factor becomes 1.2.
        for (const QString& sample : {QStringLiteral("0123456789"), QStringLiteral("Lingual Mesial, Tooth Crown"),
                                      QStringLiteral("ADD VISIT")}) {
            const double designWidth = designedWidths.horizontalAdvance(sample);
            if (designWidth > 0)
                factor = std::max(factor, shownWidths.horizontalAdvance(sample) / designWidth);
        }
        seen = now;
        known = true;
    }
    return factor;
}

// Without a screen the dpi counts as 96, a ratio of 1. At 120 dpi with a font factor of 1.2 the
// result is 1.25 * 1.2 = 1.5.
double scale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi / 96.0 * fontScale();
}

} // namespace

// 1500 twips are 100 pixels at scale 1 and 150 at scale 1.5.
int tw(int twips) { return int(std::lround(twips / 15.0 * scale())); }

// Each of the four values is rounded by itself, so a right edge can differ by a pixel from tw(left
// + width): at scale 1, left 22 and width 22 give 1 + 1, while tw(44) is 3.
QRect twRect(int left, int top, int width, int height) { return QRect(tw(left), tw(top), tw(width), tw(height)); }

// Rounding loses at most half a twip, 1/30 of a pixel at scale 1, so a pixel size comes back
// unchanged through tw() while the scale stays the same.
int toTwips(int pixels) { return int(std::lround(pixels * 15.0 / scale())); }

void makeFixedWindow(QWidget* window, int widthTwips, int heightTwips, bool taskBar) {
    platform::trackActivation();
    AccessibleKit::install();
    Pictures::UseProgramIcon();
    // CustomizeWindowHint drops the default title bar buttons, so that only the hints named here
    // apply.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (!taskBar)
        flags |= Qt::Tool;
    // Changing the flags hides a window that is already showing, so this belongs before show().
    window->setWindowFlags(flags);
    window->setFixedSize(tw(widthTwips), tw(heightTwips));
}

void makeWindow(QWidget* window, const Window& row) {
    window->setObjectName(QString::fromLatin1(row.name));
    // An empty title leaves the window's own title alone. The pointer itself must not be null.
    if (*row.title)
        window->setWindowTitle(QString::fromUtf8(row.title));
    switch (row.frame) {
    case Frame::Fixed:
    case Frame::TaskBar:
        makeFixedWindow(window, row.width, row.height, row.frame == Frame::TaskBar);
        break;
    case Frame::Sizable:
        makeSizableWindow(window, row.width, row.height, QString::fromLatin1(row.sizeKey));
        break;
    // The row's width, height and sizeKey are not used for this frame; only the name and title
    // above take effect.
    case Frame::Own:
        break;
    }
}

void makeSizableWindow(QWidget* window, int widthTwips, int heightTwips, const QString& keyPrefix) {
    platform::trackActivation();
    AccessibleKit::install();
    Pictures::UseProgramIcon();
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinMaxButtonsHint);
    const QSize least(tw(widthTwips), tw(heightTwips));
    window->setMinimumSize(least);
    const platform::Settings& st = platform::settings();
    const QString section = QStringLiteral("Settings");
    // Text that toInt() cannot read gives 0, and 0 or less counts as no saved size.
    const int width = st.value(section, keyPrefix + QStringLiteral("Width")).toInt();
    const int height = st.value(section, keyPrefix + QStringLiteral("Height")).toInt();
    // expandedTo() takes the larger value in each direction: a least size of 400 by 300 and a
    // saved 600 by 200 open at 600 by 300.
    window->resize(least.expandedTo(QSize(width > 0 ? tw(width) : 0, height > 0 ? tw(height) : 0)));
    // Maximising comes after resize(), so that the window has its saved size to return to.
    if (st.value(section, keyPrefix + QStringLiteral("Maximized")) == QLatin1String("1"))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void saveSize(const QWidget* window, const QString& keyPrefix) {
    platform::Settings& st = platform::settings();
    const QString section = QStringLiteral("Settings");
    const bool maximized = window->isMaximized();
    st.setValue(section, keyPrefix + QStringLiteral("Maximized"), maximized ? QStringLiteral("1") : QStringLiteral("0"));
    // A maximised window keeps the size it had before, to come back to.
    const QSize size = maximized ? window->normalGeometry().size() : window->size();
    if (size.isValid()) {
        // Twips keep the size in proportion when the scale changes: 600 pixels saved at scale 1
        // are 9000 twips, which reopen as 900 pixels at scale 1.5.
        st.setValue(section, keyPrefix + QStringLiteral("Width"), QString::number(toTwips(size.width())));
        st.setValue(section, keyPrefix + QStringLiteral("Height"), QString::number(toTwips(size.height())));
    }
}

void centre(QWidget* window, const QWidget* owner) {
    QRect area;
    // A hidden owner has no useful place on the screen, so the window is then centred as if none
    // were given.
    if (owner && owner->isVisible()) {
        area = owner->frameGeometry();
    } else {
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    const QSize size = window->frameGeometry().size();
    // A window larger than the area sticks out equally on both sides: 1124 pixels in a 1024 pixel
    // area start 50 to the left of it.
    window->move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

bool activatedAnew(const QWidget* window, const QEvent* event, bool& lostToMessage) {
    platform::trackActivation();
    if (event->type() != QEvent::ActivationChange)
        return false;
    if (!window->isActiveWindow()) {
        // The reason is noted while the window loses its activation, because the modal box is gone
        // by the time the window is active again. Any active modal widget counts.
        lostToMessage = QApplication::activeModalWidget() != nullptr;
        return false;
    }
    // Neither the return from one of its own message boxes nor the program
    // becoming active again is a new activation.
    const bool anew = !lostToMessage && !platform::activationCameBackTo(window);
    // The flag excuses one return only; the next loss sets it afresh.
    lostToMessage = false;
    return anew;
}

QColor buttonFace() {
    return QColor(240, 240, 240);
}

void useClassicColours(QWidget* window) {
    QPalette classic(buttonFace());
    // Both groups get the same colours, so the window does not change its look when it loses the
    // activation.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        classic.setColor(group, QPalette::Window, buttonFace());
        classic.setColor(group, QPalette::WindowText, Qt::black);
        classic.setColor(group, QPalette::Base, Qt::white);
        classic.setColor(group, QPalette::Text, Qt::black);
        classic.setColor(group, QPalette::ButtonText, Qt::black);
    }
    // Boxes that only show (the converter's display) stay readable.
    classic.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 96, 96));
    classic.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
    classic.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(96, 96, 96));
    classic.setColor(QPalette::Disabled, QPalette::Window, buttonFace());
    classic.setColor(QPalette::Disabled, QPalette::Base, buttonFace());
    window->setPalette(classic);
    // Without this a child widget would not paint its own background from the palette.
    window->setAutoFillBackground(true);
}

} // namespace WindowKit
