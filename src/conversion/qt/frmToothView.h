#pragma once

#include "conversion/qt/ConversionWindow.h"

#include <array>

class QLabel;
namespace ControlKit {
class Form;
}

// One tooth at one perio visit: each of the six sites' stored score with its
// volume in µL and thickness in µm, placed around a drawing of the crown.
class frmToothView : public ConversionWindow {
    Q_OBJECT
public:
    frmToothView();

    // Fills the window for tooth 1..32 at a perio visit: each site's box in
    // the colour of its score band, the stored score text and its conversion;
    // a site without a score shows three empty cells. Does not show the window.
    void LoadTooth(int tooth, int visit);

private:
    void wireSites(const ControlKit::Form& form);

    std::array<QLabel*, 7> txtscore_{};
    std::array<QLabel*, 7> txtul_{};
    std::array<QLabel*, 7> txtum_{};
    QLabel* lblTooth_ = nullptr;
};
