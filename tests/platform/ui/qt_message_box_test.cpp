#include "platform/Services.h"
#include "platform/qt/QtServices.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

class QtMessageBox : public UiFixture {};

} // namespace

TEST_F(QtMessageBox, IsWideEnoughForItsWholeTitle) {
    // A short text under a long title: the box would be as narrow as the text.
    const QString title = QStringLiteral("Quorvatex Professional Sialo Sample Date Entry");
    platform::QtUi real;
    int width = 0;
    QString shownTitle;
    QTimer::singleShot(20, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        shownTitle = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(real.ask({QStringLiteral("No date."), title, platform::Icon::Information, platform::Buttons::Ok,
                        platform::Answer::Ok}),
              platform::Answer::Ok);
    EXPECT_EQ(shownTitle, title);
    EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(title));
}
