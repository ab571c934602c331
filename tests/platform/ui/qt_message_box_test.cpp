#include "platform/Services.h"
#include "platform/qt/QtServices.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

class QtMessageBox : public UiFixture {
protected:
    // A window of the program, shown and active, that the boxes are asked from.
    void showAsker() {
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, waits::kLongMs));
    }
    QWidget window;
};

// Runs act on the modal window of type T once it is up (the box or dialog
// shown next), looking for it every 20 ms from within its own event loop.
template <class T>
void WhenModalIsUp(std::function<void(T*)> act, QDeadlineTimer deadline = QDeadlineTimer(waits::kLongMs)) {
    QTimer::singleShot(20, [act = std::move(act), deadline] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(w);
        else if (deadline.hasExpired())
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came up";
        else
            WhenModalIsUp<T>(act, deadline);
    });
}

} // namespace

TEST_F(QtMessageBox, IsWideEnoughForItsWholeTitle) {
    // A short text under a long title: the box would be as narrow as the text.
    // Title bars set their title in bold beside buttons of their own, and a
    // box with an icon lays itself out anew.
    const QString title = QStringLiteral("Quorvatex Professional Sialo Sample Date Entry");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
    for (const platform::Icon icon : {platform::Icon::None, platform::Icon::Information, platform::Icon::Critical}) {
        SCOPED_TRACE(int(icon));
        platform::QtUi real;
        int width = 0;
        QString shownTitle;
        WhenModalIsUp<QMessageBox>([&](QMessageBox* box) {
            width = box->width();
            shownTitle = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(real.ask({QStringLiteral("No date."), title, icon, platform::Buttons::Ok, platform::Answer::Ok}),
                  platform::Answer::Ok);
        EXPECT_EQ(shownTitle, title);
        EXPECT_GE(width, needed);
    }
}

// File and font dialogs belong to the window that opened them, like message
// boxes, and give the activation back to it when they close.
TEST_F(QtMessageBox, DialogsBelongToTheWindowThatOpenedThem) {
    ASSERT_NO_FATAL_FAILURE(showAsker());
    platform::QtUi real;
    const std::vector<std::pair<const char*, std::function<bool()>>> dialogs{
        {"open file",
         [&] {
             platform::FileDialog d;
             d.title = QStringLiteral("Open");
             return !real.openFile(d).has_value();
         }},
        {"save file",
         [&] {
             platform::FileDialog d;
             d.title = QStringLiteral("Save");
             return !real.saveFile(d).has_value();
         }},
        {"font", [&] { return !real.fontDialog(platform::FontChoice{}).has_value(); }},
    };
    for (const auto& [name, show] : dialogs) {
        SCOPED_TRACE(name);
        QWidget* owner = nullptr;
        WhenModalIsUp<QDialog>([&](QDialog* dialog) {
            owner = dialog->parentWidget();
            dialog->reject();
        });
        EXPECT_TRUE(show()); // cancelled
        EXPECT_EQ(owner, &window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, waits::kLongMs));
    }
}

// Two boxes of one command (a question, then the next one) both belong to the
// window that asked, whatever was active in between: the first box, once
// answered, is never taken for the window the second belongs to.
TEST_F(QtMessageBox, EveryBoxOfACommandBelongsToTheWindowThatAsked) {
    ASSERT_NO_FATAL_FAILURE(showAsker());
    platform::QtUi real;
    std::vector<QWidget*> parents;
    auto answerNext = [&parents] {
        WhenModalIsUp<QMessageBox>([&parents](QMessageBox* box) {
            parents.push_back(box->parentWidget());
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    const platform::Message m{QStringLiteral("Continue?"), QStringLiteral("Print"), platform::Icon::Question,
                              platform::Buttons::YesNo, platform::Answer::Yes};
    answerNext();
    real.ask(m);
    answerNext();
    real.ask(m);
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0], &window);
    EXPECT_EQ(parents[1], &window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, waits::kLongMs));
}
