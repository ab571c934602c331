#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The small wait window shown while the score tables window fills a table.
// Made inside a window (the score tables window keeps one for its life), it
// is a box over that window's middle instead of a window of its own: a fill
// then makes no new window for the window manager to take in.
class frmWait : public QWidget {
    Q_OBJECT
public:
    explicit frmWait(QWidget* inside = nullptr);

    // Inside a window: shows the box over its middle, in front.
    void showOver();

    // Sets waitlabel's message (lines joined by a carriage return) and paints
    // the window at once, before the caller goes on with its long work.
    void ShowMessage(const QString& message);
    QString message() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* waitlabel_ = nullptr;
    QString message_;
};
