#pragma once

#include "conversion/qt/ConversionWindow.h"

class QLabel;

// One sialo site at one visit: its score, volume in µL and thickness in µm.
class frmSialoOne : public ConversionWindow {
    Q_OBJECT
public:
    frmSialoOne();

    // Fills the window for site 1..18 at a sialo visit: the score box in the
    // colour of the site's code, the score and its conversion; a site without
    // a score shows three empty cells. Does not show the window.
    void LoadSite(int site, int visit);

private:
    QLabel* txtscore_ = nullptr;
    QLabel* txtul_ = nullptr;
    QLabel* txtum_ = nullptr;
    QLabel* lblSite_ = nullptr;
};
