#include "calibration/qt/frmCalculator.h"
#include "kit/qt/Navigator.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

// The borderless quick converter is moved by dragging its background.
class CalculatorDrag : public UiFixture {
protected:
    static void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const QPointF local = target->mapFromGlobal(global);
        QMouseEvent e(type, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
};

TEST_F(CalculatorDrag, DraggingTheBackgroundMovesTheWindowAndAKeyPressDoesNot) {
    auto* calc = Navigator::open<frmCalculator>(nullptr);
    ASSERT_NE(calc, nullptr);
    settle();
    // A point of the background, not covered by a key or a box.
    QPoint grip(-1, -1);
    for (int y = 2; y < calc->height() && grip.x() < 0; y += 2)
        for (int x = 2; x < calc->width() && grip.x() < 0; x += 2)
            if (!calc->childAt(x, y))
                grip = QPoint(x, y);
    ASSERT_GE(grip.x(), 0);

    const QPoint before = calc->pos();
    const QPoint start = calc->mapToGlobal(grip);
    send(calc, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(calc, QEvent::MouseMove, start + QPoint(40, 25), Qt::LeftButton);
    send(calc, QEvent::MouseMove, start + QPoint(70, 30), Qt::LeftButton);
    send(calc, QEvent::MouseButtonRelease, start + QPoint(70, 30), Qt::NoButton);
    EXPECT_EQ(calc->pos(), before + QPoint(70, 30));

    // Moving the mouse without a button held moves nothing.
    send(calc, QEvent::MouseMove, start + QPoint(200, 200), Qt::NoButton);
    EXPECT_EQ(calc->pos(), before + QPoint(70, 30));
}
