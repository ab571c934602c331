#include "kit/qt/FocusLeave.h"
#include "kit/qt/KeyRule.h"
#include "support/UiFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A window of a box whose check refuses "bad" (the focus goes back to the
// box), Done, Cancel (which here leaves the window open) and Other.
struct CheckedWindow {
    CheckedWindow() {
        window->setObjectName(QStringLiteral("checked"));
        box = new QLineEdit(window.get());
        done = new QPushButton(QStringLiteral("Done"), window.get());
        cancel = new QPushButton(QStringLiteral("Cancel"), window.get());
        other = new QPushButton(QStringLiteral("Other"), window.get());
        int left = 0;
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(done),
                           static_cast<QWidget*>(cancel), static_cast<QWidget*>(other)}) {
            w->setGeometry(left, 10, 70, 24);
            left += 80;
        }
        leave = new FocusLeave(window.get(), [this](QWidget*) {
            ++checks;
            if (box->text() == QLatin1String("bad")) {
                const auto held = leave->hold();
                box->setFocus(Qt::OtherFocusReason);
            }
        });
        leave->watch(box);
        WindowKit::declareKeys(window.get(),
                               {.defaultButton = done, .cancelButton = cancel, .firstFocus = box});
    }
    static void mouseClick(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* box = nullptr;
    QPushButton* done = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* other = nullptr;
    FocusLeave* leave = nullptr;
    int checks = 0;
};

class FocusLeaving : public UiFixture {};

} // namespace

TEST_F(FocusLeaving, AClickFromARefusedEntryIsNotWorkedAndTheNextOneIs) {
    CheckedWindow w;
    ASSERT_TRUE(activate(w.window.get()));
    QTest::keyClicks(w.box, QStringLiteral("bad"));
    QSignalSpy other(w.other, &QAbstractButton::clicked);
    w.mouseClick(w.other);
    EXPECT_EQ(w.checks, 1);
    EXPECT_EQ(other.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.box);

    // Corrected, the next click goes through.
    w.box->setText(QStringLiteral("good"));
    w.mouseClick(w.other);
    EXPECT_EQ(w.checks, 2);
    EXPECT_EQ(other.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.other);
}

TEST_F(FocusLeaving, ACancelThatKeepsTheWindowOpenLeavesTheCheckForTheNextMove) {
    CheckedWindow w;
    ASSERT_TRUE(activate(w.window.get()));
    QTest::keyClicks(w.box, QStringLiteral("bad"));
    QSignalSpy cancelled(w.cancel, &QAbstractButton::clicked);
    w.mouseClick(w.cancel);
    EXPECT_EQ(w.checks, 0);
    EXPECT_EQ(cancelled.count(), 1);

    // The focus moves on from Cancel: the box left for it is checked then,
    // and the click that moved it is not worked.
    QSignalSpy done(w.done, &QAbstractButton::clicked);
    w.mouseClick(w.done);
    EXPECT_EQ(w.checks, 1);
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.box);

    // Back in the box by the user: nothing is left to check.
    w.box->setText(QStringLiteral("good"));
    w.mouseClick(w.cancel);
    w.box->setFocus(Qt::MouseFocusReason);
    w.mouseClick(w.other);
    EXPECT_EQ(w.checks, 2);
}

TEST_F(FocusLeaving, TabToCancelChecksAsAnyMoveByKeyDoes) {
    CheckedWindow w;
    ASSERT_TRUE(activate(w.window.get()));
    QTest::keyClicks(w.box, QStringLiteral("bad"));
    w.cancel->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.checks, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.box);
}
