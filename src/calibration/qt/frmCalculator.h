#pragma once

#include "kit/AppState.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ControlKit {
class Form;
}

// The quick score converter: a small borderless keypad that converts one
// typed score to µL and µm for either paper type. The keyboard works the
// keypad through the Mode button, which always gets the focus back.
class frmCalculator : public QWidget {
    Q_OBJECT
public:
    frmCalculator();

    void Form_Activate();
    void CmdNum_Click(int digit);
    void CmdAC_Click();
    void CmdClear_Click();
    void CmdMode_Click();
    void CmdMode_KeyPress(int keyAscii);
    void CmdCalc_Click();
    void CmdOK_Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window has no title bar: it is dragged by its background (and by
    // its labels, which leave the mouse to it).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void takeControls(const ControlKit::Form& form);
    // The colours of the results and the keys, and the close button's
    // picture.
    void paintControls();
    void wireKeypad();
    void clearResults();

    // While dragging: the grabbed point's offset from the window's corner.
    std::optional<QPoint> dragOffset_;

    // The paper type the keypad converts for.
    Paper LType_ = Paper::Perio;
    QLabel* LblTitle = nullptr;
    QLabel* Lblul = nullptr;
    QLabel* ALUul = nullptr;
    QLabel* Lblum = nullptr;
    QLabel* ALUum = nullptr;
    QLabel* LblMode = nullptr;
    QLineEdit* ALU = nullptr;
    std::array<QPushButton*, 10> CmdNum{};
    QPushButton* CmdCalc = nullptr;
    QPushButton* CmdClear = nullptr;
    QPushButton* CmdAC = nullptr;
    QPushButton* CmdMode = nullptr;
    QPushButton* CmdOK = nullptr;
};
