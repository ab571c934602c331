#pragma once

#include "kit/qt/WindowRegistry.h"
#include "patient/RecoveryCopy.h"
#include "shell/qt/frmMain.h"
#include "support/Fixture.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVariant>

// Deletes every loaded window, the most recently loaded first, without
// running its close handler (no question asked), then whatever windows were
// closed and wait for Qt to delete them: the tests start each case with no
// window.
inline void UnloadAllWindows() {
    // Guarded: a window may take windows it owns with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : WindowRegistry::instance().loaded())
        windows.append(w);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        delete it->data();
    // And the windows kept closed for their next opening.
    WindowRegistry::instance().dropKept();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The fixture of every window test: the scripted services of AppFixture (ui,
// printers, settings, clock, shell, state, appPath), the help folder holding
// the exit picture as it does beside the program, helpers to find and work
// named controls, and every window unloaded after each test.
class UiFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
#ifdef QVX_TEST_DATA
        QFile::copy(QDir::cleanPath(QStringLiteral(QVX_TEST_DATA "/../../resources/Help/exit.bmp")),
                    State().HelpDir + QStringLiteral("exit.bmp"));
        ASSERT_TRUE(QFile::exists(State().HelpDir + QStringLiteral("exit.bmp")));
#endif
    }
    void TearDown() override {
        UnloadAllWindows();
        QApplication::processEvents();
        AppFixture::TearDown();
    }

    // The main window loaded and shown with the patient "Doe John" open, as the
    // user has it before any patient command.
    frmMain* showMainWithPatient() {
        state.PatientOpen = true;
        state.PatientFileTitle = QStringLiteral("Doe John");
        frmMain* main = WindowRegistry::instance().load<frmMain>();
        main->show();
        return main;
    }

    // The patient "Doe John" open with one dated visit of each kind and the
    // easy calibration of both papers, as the window tests of the entry and
    // conversion windows start; the builder goes on with more.
    PatientBuilder openDoeJohn() {
        state.PatientOpen = true;
        state.PatientFileTitle = QStringLiteral("Doe John");
        PatientBuilder b = patient();
        b.easyCalibration()
            .name(QStringLiteral("John"), QStringLiteral("Doe"))
            .perioVisits(1)
            .sialoVisits(1)
            .perioDate(1, QStringLiteral("1/11/02"))
            .sialoDate(1, QStringLiteral("1/11/02"));
        return b;
    }

    // Lets Qt delete the windows that were closed.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Runs pending events, then the deletions of closed windows, and waits
    // for the copy of unsaved readings to be on disk (its thread writes it).
    static void settle() {
        QCoreApplication::processEvents();
        flush();
        if (auto* keeper = Recovery::Keeper::active())
            keeper->flush();
    }

    // The control named name in window; a missing control fails the test.
    template <class T = QWidget> static T* find(QWidget* window, const QString& name) {
        T* w = window ? window->findChild<T*>(name) : nullptr;
        EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
        return w;
    }
    // The loaded window of class T, or null.
    template <class T> static T* find() { return WindowRegistry::instance().find<T>(); }

    // The caption of the label or button, or the text of the box, named name
    // ("" when missing or without a text, failing the test).
    static QString text(QWidget* window, const QString& name) {
        QWidget* control = find(window, name);
        if (!control)
            return QString();
        const QVariant value = control->property("text");
        EXPECT_TRUE(value.isValid()) << name.toStdString() << " has no text";
        return value.toString();
    }
    // The background colour of the label named name.
    static QColor colour(QWidget* window, const QString& name) {
        auto* label = find<QLabel>(window, name);
        return label ? label->palette().color(QPalette::Window) : QColor();
    }
    // Whether the control named name shows its text in bold.
    static bool bold(QWidget* window, const QString& name) {
        QWidget* control = find(window, name);
        return control && control->font().bold();
    }
    // Clicks the button named name; a missing button fails the test.
    static void click(QWidget* window, const QString& name) {
        if (auto* button = find<QAbstractButton>(window, name))
            button->click();
    }
    // Makes window the active window, as a click on it would; false when it
    // did not become active.
    [[nodiscard]] static bool activate(QWidget* window) {
        window->show();
        window->raise();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window, waits::kLongMs);
    }
};
