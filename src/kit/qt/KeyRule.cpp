#include "kit/qt/KeyRule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace WindowKit {

namespace {

const char* const kTakesEnter = "qvxTakesEnter";

// Holds a window's declared keys and gives the first focus when the window is
// first shown.
class KeyHolder : public QObject {
public:
    KeyHolder(QWidget* window, const Keys& keys) : QObject(window) {
        setObjectName(QStringLiteral("qvxKeys"));
        declared.defaultButton = keys.defaultButton;
        declared.cancelButton = keys.cancelButton;
        declared.firstFocus = keys.firstFocus;
        declared.escape = keys.escape;
        window->installEventFilter(this);
    }
    DeclaredKeys declared;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown_ && watched == parent()) {
            shown_ = true;
            // A window that chose its first focus itself while it was built
            // keeps it, unless a first focus was declared.
            auto* window = static_cast<QWidget*>(parent());
            QWidget* first = declared.firstFocus ? declared.firstFocus.data()
                             : window->focusWidget() ? nullptr
                                                     : static_cast<QWidget*>(declared.defaultButton.data());
            if (first && first->isEnabled() && first->focusPolicy() != Qt::NoFocus)
                first->setFocus(Qt::OtherFocusReason);
            // The styles draw the focus ring of a button or a check box only
            // after a focus move by keyboard; the first focus is shown as if
            // Tab had put it there, until the user clicks.
            window->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool shown_ = false;
};

bool isPushButton(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

bool usable(const QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); }

bool editingCell(const QWidget* w) {
    // The editor of a grid cell is a control inside the view (a child of
    // its viewport).
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

bool keepsEnter(const QWidget* w) {
    if (w->property(kTakesEnter).toBool() || editingCell(w))
        return true;
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return false;
}

// Sees every key press of the program before the control it is meant for.
//
// Qt hands a key a control did not take to its parent, then to the parent's
// parent, up to the window, and the application's filters see it again at
// each of these steps. The rule decides at the first step only; a key it
// passed on is followed up the chain by the control it was passed at (each
// step is the parent of the one before) until the key's release, or the
// next key, arrives in that window.
class KeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) {
            if (passedAt_ && passedAt_->window() == receiver->window())
                passedAt_ = nullptr;
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter && key->key() != Qt::Key_Escape)
            return false;
        QWidget* window = receiver->window();
        const DeclaredKeys* keys = declaredKeys(window);
        if (!keys)
            return false;
        if (passedAt_ && passedKey_ == key->key() && receiver == passedAt_->parentWidget()) {
            // The key the rule passed on, handed on by the control below.
            passedAt_ = receiver;
            return false;
        }
        QWidget* control = receiver == window ? nullptr : receiver;
        const bool handled = enter ? onEnter(*keys, window, control) : onEscape(*keys, window, control);
        passedAt_ = handled ? nullptr : receiver;
        passedKey_ = key->key();
        return handled;
    }

private:
    QPointer<QWidget> passedAt_; // where the rule last passed a key on
    int passedKey_ = 0;

    // Works button as a click does: a button that takes the focus by click
    // takes it first, so that the box being left is checked; when the check
    // refuses the entry (the focus is sent back), the button is not worked.
    static void work(QAbstractButton* button, QWidget* window) {
        if (!usable(button))
            return;
        if (window->focusWidget() != button && (button->focusPolicy() & Qt::ClickFocus)) {
            QPointer<QAbstractButton> guard(button);
            button->setFocus(Qt::OtherFocusReason);
            if (!guard || window->focusWidget() != button)
                return;
        }
        button->click();
    }

    static bool onEnter(const DeclaredKeys& keys, QWidget* window, QWidget* focus) {
        if (focus && keepsEnter(focus))
            return false;
        if (focus && isPushButton(focus)) {
            auto* button = static_cast<QAbstractButton*>(focus);
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (!keys.defaultButton)
            return false;
        work(keys.defaultButton, window);
        return true;
    }

    static bool onEscape(const DeclaredKeys& keys, QWidget* window, QWidget* focus) {
        if (focus && editingCell(focus))
            return false;
        switch (keys.escape) {
        case EscapeKey::Ignore:
            // Passed on: the window does nothing with it, and the menu bar
            // still leaves its keyboard mode by it.
            return false;
        case EscapeKey::Cancel:
            if (keys.cancelButton) {
                if (usable(keys.cancelButton))
                    keys.cancelButton->click();
                return true;
            }
            [[fallthrough]];
        case EscapeKey::Close:
            window->close();
            return true;
        }
        return true;
    }
};

void installKeyFilter() {
    static KeyFilter* filter = [] {
        auto* f = new KeyFilter(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filter);
}

// Selects the whole text of a box once it has the focus: after the focus
// handlers of its window (which may set the text) and after the click that
// gave the focus, so the selection waits for the event loop. A key that
// reaches the box before then was typed after the focus came: it wins, and
// the selection is dropped, so that it can never take back what was typed.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            auto* box = static_cast<QLineEdit*>(watched);
            const quint64 arrival = ++arrivals_;
            QMetaObject::invokeMethod(
                box,
                [this, box, arrival] {
                    if (arrival == arrivals_ && box->hasFocus())
                        box->selectAll();
                },
                Qt::QueuedConnection);
            break;
        }
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::FocusOut:
            ++arrivals_;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Counts the box's focus arrivals and what came after them: a queued
    // selection runs only while nothing came after its own arrival.
    quint64 arrivals_ = 0;
};

} // namespace

void declareKeys(QWidget* window, const Keys& keys) {
    installKeyFilter();
    const QObjectList children = window->children();
    for (QObject* child : children)
        if (child->objectName() == QLatin1String("qvxKeys"))
            delete child;
    new KeyHolder(window, keys);
}

const DeclaredKeys* declaredKeys(const QWidget* window) {
    if (!window)
        return nullptr;
    // The holder is found by its name: KeyHolder has no meta-object of its own.
    for (QObject* child : window->children())
        if (child->objectName() == QLatin1String("qvxKeys"))
            return &static_cast<KeyHolder*>(child)->declared;
    return nullptr;
}

void takesEnter(QWidget* control, bool takes) { control->setProperty(kTakesEnter, takes); }

void takesNoFocus(QWidget* control) { control->setFocusPolicy(Qt::NoFocus); }

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllOnFocus(box)); }

} // namespace WindowKit
