#pragma once

#include "conversion/qt/ConversionWindow.h"

#include <array>

class CodeBox;
class QLabel;
class SpinArrows;

// The sialo conversion table: the 18 sites of one sialo visit with their
// scores, volumes in µL and thicknesses in µm.
class frmSialoAll : public ConversionWindow {
    Q_OBJECT
public:
    frmSialoAll();

    // Draws the table's visit.
    void ReDraw();
    int visit() const { return v_; }

    void UpDown_Change(int value);
    void Cmdprint_Click();

private:
    int v_ = 1;
    QLabel* lblVisit_ = nullptr;
    SpinArrows* UpDown_ = nullptr;
    std::array<CodeBox*, 19> txtooth_{};
    std::array<QLabel*, 19> txtscore_{};
    std::array<QLabel*, 19> txtul_{};
    std::array<QLabel*, 19> txtum_{};
};
