#pragma once

#include <QWidget>

// A picture of a calendar page that can be clicked.
class CalendarPicture : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPicture(QWidget* parent);
Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
