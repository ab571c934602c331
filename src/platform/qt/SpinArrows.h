#pragma once

#include <QWidget>

class QKeyEvent;
class QPaintEvent;
class QToolButton;

// The up-down control as the windows use it: a pair of arrow buttons. Each
// click sets value() (1 forward, 0 back) and emits change(value).
class SpinArrows : public QWidget {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Vertical);
    int value() const { return value_; }
    // Clicks an arrow, as the user would: forward (up or right) or back.
    void clickForward();
    void clickBack();
    // What a screen reader calls the two arrows ("Next visit", "Previous
    // visit"); "Next" and "Previous" until named.
    void setNames(const QString& forward, const QString& back);
    // Makes the control a stop of Tab: with the focus, Up, Right and Page Up
    // click forward, Down, Left and Page Down back.
    void takeKeyboard();

Q_SIGNALS:
    void change(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* forward_;
    QToolButton* back_;
    int value_ = 0;
};
