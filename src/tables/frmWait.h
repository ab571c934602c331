#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The small wait window shown while the score tables window fills a table.
class frmWait : public QWidget {
    Q_OBJECT
public:
    frmWait();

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
