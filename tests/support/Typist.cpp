/*
 * Types keys into whichever window has the focus, as synthetic press and release events. route()
 * splits a string into plain characters, which go through type(), and names in angle brackets;
 * both end in key(). After sending its events, key() calls settle(), so that what one key sets off
 * can finish before the next looks up the focus window. Input that cannot be typed records a test
 * failure but does not stop the test.
 */
#include "support/Typist.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Rounds of the event loop between two keys: each round delivers what the
// round before posted (a queued call, then the activation it asked for,
// then the focus that follows it).
constexpr int kRounds = 8;

struct NamedKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Shift+Tab is listed as Key_Backtab because Qt reports that combination as a key of its own.
const QHash<QString, NamedKey>& namedKeys() {
    static const QHash<QString, NamedKey> keys = {
        {QStringLiteral("Tab"), {Qt::Key_Tab, Qt::NoModifier}},
        {QStringLiteral("S-Tab"), {Qt::Key_Backtab, Qt::ShiftModifier}},
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier}},
        {QStringLiteral("C-Enter"), {Qt::Key_Return, Qt::ControlModifier}},
        {QStringLiteral("Esc"), {Qt::Key_Escape, Qt::NoModifier}},
        {QStringLiteral("Space"), {Qt::Key_Space, Qt::NoModifier}},
        {QStringLiteral("PgUp"), {Qt::Key_PageUp, Qt::NoModifier}},
        {QStringLiteral("PgDn"), {Qt::Key_PageDown, Qt::NoModifier}},
        {QStringLiteral("Left"), {Qt::Key_Left, Qt::NoModifier}},
        {QStringLiteral("Right"), {Qt::Key_Right, Qt::NoModifier}},
        {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier}},
        {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}},
    };
    return keys;
}

} // namespace

void Typist::settle() const {
    if (pauseMs_ > 0)
        QTest::qWait(pauseMs_);
    for (int i = 0; i < kRounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents() does not by itself carry out deleteLater() requests made at this level,
        // so they are sent by type in each round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Typist::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        ADD_FAILURE() << "no window has the keyboard for key " << key;
        return;
    }
    // The text a key types, as the window system gives it.
    QString text;
    // With Ctrl or Alt held the event carries no text, so a shortcut does not also offer a
    // character to insert. Otherwise Key_A gives "a", or "A" with Shift.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            text = QChar(u'0' + (key - Qt::Key_0));
        else if (key >= Qt::Key_A && key <= Qt::Key_Z)
            text = QChar(((modifiers & Qt::ShiftModifier) ? u'A' : u'a') + (key - Qt::Key_A));
        else if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (key == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Tab)
            text = QStringLiteral("\t");
    }
    QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
    // The press may have closed the window: the release goes wherever the
    // keyboard is now, as a person's finger leaving the key does.
    if (QWindow* now = QGuiApplication::focusWindow())
        QTest::sendKeyEvent(QTest::Release, now, key, text, modifiers);
    ++keys_;
    // A digit from the keypad counts too, but one pressed with Ctrl, Alt or Shift does not. A key
    // that found no window has returned earlier and is in neither count.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & ~Qt::KeypadModifier))
        ++digits_;
    settle();
}

void Typist::type(const QString& text) {
    for (const QChar c : text) {
        // The offsets rely on Qt's key codes running in order: '7' becomes Key_0 + 7, and 'C'
        // becomes Key_A + 2 with Shift.
        if (c.isDigit())
            key(Qt::Key(Qt::Key_0 + c.digitValue()));
        else if (c.isLetter() && c.unicode() < 128)
            key(Qt::Key(Qt::Key_A + (c.toLower().unicode() - u'a')),
                c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        else if (c == u' ')
            key(Qt::Key_Space);
        else
            ADD_FAILURE() << "no key types " << QString(c).toStdString();
    }
}

// For example, "12<Tab><A-f>" presses 1, 2, Tab and Alt+F. An unclosed name ends the route, while
// an unknown one is skipped and the rest is still typed.
void Typist::route(const QString& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i) != u'<') {
            type(QString(keys.at(i)));
            continue;
        }
        const qsizetype end = keys.indexOf(u'>', i);
        if (end < 0) {
            ADD_FAILURE() << "unclosed key name in " << keys.toStdString();
            return;
        }
        const QString name = keys.mid(i + 1, end - i - 1);
        // Leaves i on the closing bracket, so the loop's increment moves to the character after
        // it.
        i = end;
        if (name.startsWith(QLatin1String("A-")) && name.size() == 3 && name.at(2).isLetter()) {
            key(Qt::Key(Qt::Key_A + (name.at(2).toLower().unicode() - u'a')), Qt::AltModifier);
            continue;
        }
        const auto found = namedKeys().constFind(name);
        if (found == namedKeys().constEnd()) {
            ADD_FAILURE() << "no key named " << name.toStdString();
            continue;
        }
        key(found->key, found->modifiers);
    }
}
