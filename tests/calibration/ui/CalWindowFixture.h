#pragma once

#include "app/qt/WindowKit.h"
#include "app/qt/WindowRegistry.h"
#include "support/UiFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

// Window tests of the calibration windows: the exit picture lies in the help folder as it does beside
// the program.
class CalWindowFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        QFile::copy(QDir::cleanPath(QStringLiteral(QVX_TEST_DATA "/../../resources/Help/exit.bmp")),
                    State().HelpDir + QStringLiteral("exit.bmp"));
        ASSERT_TRUE(QFile::exists(State().HelpDir + QStringLiteral("exit.bmp")));
    }
    template <class T> static T* child(QWidget* window, const QString& name) {
        T* c = WindowKit::control<T>(window, name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Makes window the active window, as a click on it would.
    static bool activate(QWidget* window) {
        window->show();
        window->raise();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // Runs the deferred deletions of closed windows.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
