#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QWidget;

// The check a box runs when the user leaves it, shared by the windows that
// tidy or refuse typed entries. Watches boxes and calls onLeave(box) when the
// focus moves from one of them to another control of its window. Not a
// leaving: the focus lost to another window, to a menu or to a message box,
// every focus move made while a check runs (its message box, the focus put
// back into the refused box) or while the window holds the guard, and the
// window closing.
//
// A click on the window's cancel button (WindowKit::declareKeys) leaves
// without a check, so that Cancel always works; should the window stay open,
// the box is checked as the focus moves on from the cancel button to another
// control.
//
// A click that takes the focus from a box whose check refuses the entry
// (the check sends the focus back) does not work the button clicked: the
// user answers the message and is back in the box. Enter on a default button
// goes the same way (the keyboard rule moves the focus to the button first).
class FocusLeave : public QObject {
public:
    using Handler = std::function<void(QWidget* box)>;

    FocusLeave(QObject* parent, Handler onLeave);

    // Watches box; onEnter, when given, runs as the focus comes into it.
    void watch(QWidget* box);
    void onEnter(Handler handler) { onEnter_ = std::move(handler); }

    // While a Hold lives, focus moves are not leavings: for a window's own
    // messages and focus moves outside a check.
    class Hold {
    public:
        explicit Hold(FocusLeave& guard) : guard_(guard), was_(guard.held_) { guard_.held_ = true; }
        ~Hold() { guard_.held_ = was_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        FocusLeave& guard_;
        bool was_;
    };
    [[nodiscard]] Hold hold() { return Hold(*this); }
    bool held() const { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The focus left box for the control that has it now, by reason.
    void left(QWidget* box, int reason);

    Handler onLeave_;
    Handler onEnter_;
    bool held_ = false;
    QSet<const QObject*> boxes_;
    // The box left for the cancel button without a check, and that button.
    QPointer<QWidget> unchecked_;
    QPointer<QWidget> cancel_;
    // The button whose pressing took the focus from a refused entry: the
    // press is not delivered.
    QPointer<QWidget> refusedPress_;
};
