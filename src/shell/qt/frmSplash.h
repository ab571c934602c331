#pragma once

#include <QPixmap>
#include <QWidget>

// The window shown while the program starts; it has no commands.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
