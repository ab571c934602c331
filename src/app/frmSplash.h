#pragma once

#include <QPixmap>
#include <QWidget>

// The program's picture, as used by the splash window and the About box.
QPixmap LogoPicture(int size);

// The window shown while the program starts; it has no commands.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
