#pragma once

#include <QString>
#include <Qt>

#include <vector>

// Types as a person does: each key is its own event, sent to the window that
// has the keyboard focus at that moment (as the window system sends it), and
// the event loop runs between two keys, so that whatever a key started (a
// queued call, a focus change, a window opening) is done before the next key
// arrives. pauseMs is the time between keys: 0 runs the event loop until the
// work of the key is done, a pause of 30 ms also lets that much time pass
// (timers, the window system's round trips).
class Typist {
public:
    explicit Typist(int pauseMs = 0) : pauseMs_(pauseMs) {}

    // One key with its modifiers; Shift+Tab is sent as the window system
    // sends it (Backtab with Shift).
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Each character of text as its own key (digits and letters).
    void type(const QString& text);
    // A route of keys: characters are typed, and names in angle brackets are
    // keys: <Tab>, <S-Tab>, <Enter>, <C-Enter>, <Esc>, <Space>, <PgUp>,
    // <PgDn>, <Left>, <Right>, <Up>, <Down>, <A-a> (Alt and a letter).
    // "57<Tab>88<S-Tab>123<Enter>".
    void route(const QString& keys);

    // Keys sent so far, and how many of them were digits.
    int keys() const { return keys_; }
    int digits() const { return digits_; }
    void resetCounts() { keys_ = digits_ = 0; }

    // Runs the event loop as between two keys.
    void settle() const;

private:
    int pauseMs_;
    int keys_ = 0;
    int digits_ = 0;
};
