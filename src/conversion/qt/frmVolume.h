#pragma once

#include <QWidget>

#include <array>

class CodeBox;
class QLabel;
class SpinArrows;
namespace ControlKit {
class Form;
}

// The perio conversion view: every tooth's average score at one perio visit
// with its volume in µL and thickness in µm, in four quadrant columns.
class frmVolume : public QWidget {
    Q_OBJECT
public:
    frmVolume();

    // Draws the view's visit.
    void DrawVisit();
    int visit() const { return v_; }

    void UpDown_Change(int value);
    void txtooth_Click(int tooth);
    void Cmdprint_Click();
    void Cmdok_Click();
    void cmdHelp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void wireTeeth(const ControlKit::Form& form);
    void wireButtons(const ControlKit::Form& form);

    int v_ = 1;
    QLabel* lbl_visit_ = nullptr;
    SpinArrows* UpDown_ = nullptr;
    std::array<CodeBox*, 33> txtooth_{};
    std::array<QLabel*, 33> txtscore_{};
    std::array<QLabel*, 33> txtul_{};
    std::array<QLabel*, 33> txtum_{};
};
