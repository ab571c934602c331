#pragma once

#include "app/qt/WindowKit.h"
#include "app/qt/WindowRegistry.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

// Window tests of the calibration windows: every window is unloaded after
// each test, and the exit picture lies in the help folder as it does beside
// the program.
class CalWindowFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        QFile::copy(QStringLiteral(QVX_TEST_DATA "/../../resources/Help/exit.bmp"),
                    State().HelpDir + QStringLiteral("exit.bmp"));
    }
    void TearDown() override {
        WindowRegistry::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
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
