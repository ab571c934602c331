#pragma once

#include "app/qt/WindowRegistry.h"
#include "support/Fixture.h"

#include <QApplication>

// Base fixture for window tests: the scripted services of AppFixture, and
// every window unloaded after each test.
class UiFixture : public AppFixture {
protected:
    void TearDown() override {
        WindowRegistry::instance().unloadAll();
        QApplication::processEvents();
        AppFixture::TearDown();
    }

    // Lets Qt delete the windows that were closed.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    template <class T = QWidget> T* find(QWidget* window, const QString& name) {
        T* w = window ? window->findChild<T*>(name) : nullptr;
        EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
        return w;
    }
};
