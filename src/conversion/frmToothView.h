#pragma once

#include <QWidget>

#include <array>

class QLabel;

// One tooth at one perio visit: each of the six sites' stored score with its
// volume in µL and thickness in µm, placed around a drawing of the crown.
class frmToothView : public QWidget {
    Q_OBJECT
public:
    frmToothView();

    // Fills the window for tooth 1..32 at a perio visit: each site's box in
    // the colour of its score band, the stored score text and its conversion;
    // a site without a score shows three empty cells. Does not show the window.
    void LoadTooth(int tooth, int visit);

    void cmdOK_Click();
    void cmdHelp_Click();
    void Form_Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<QLabel*, 7> txtscore_{};
    std::array<QLabel*, 7> txtul_{};
    std::array<QLabel*, 7> txtum_{};
    QLabel* lblTooth_ = nullptr;
};
