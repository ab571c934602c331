#pragma once

#include "charts/ChartDescription.h"

#include <QWidget>

namespace ControlKit {
class Form;
}
class QChart;
class QChartView;
class QGroupBox;
class QPushButton;
class SpinArrows;

// The chart window: three perio charts and two sialo charts of the open
// patient, stepped through visits, teeth or sites with the arrows, printed,
// or backed by the score tables. It opens on an empty chart and goes back
// to the window that opened it (CallerMarker) when it closes.
class frmChartTabs : public QWidget {
    Q_OBJECT
public:
    frmChartTabs();

    // Closed, the window is kept hidden for the patient's next chart (a new
    // window would need a new backing store the size of the screen), and
    // reopen() loads it again as new. It goes with the patient.
    static constexpr bool KeptWhenClosed = true;
    void reopen();

    // Where each chart stands.
    const ChartPositions& positions() const { return positions_; }
    // The chart as Print puts it on paper: the one shown, its title line
    // naming the patient.
    ChartDescription printedChart() const;
    QChart* chart() const;

    void CmdAverage_Click();
    void CmdActual_Click();
    void CmdPProgress_Click();
    void CmdSialo_Click();
    void CmdSProgress_Click();
    void UpDown_Change(int value);
    void Cmdprint_Click();
    void Cmdview_Click();
    void Cmdone_Click();
    void CmdHelp_Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layOut(const ControlKit::Form& form);
    void wireButtons(const ControlKit::Form& form);
    void ShowChart(ChartType type);
    void Draw();
    // Names the chart area by the chart it shows ("Chart of ...").
    void nameChart();
    // What every opening starts with.
    void Form_Load();

    ChartType chartType_ = ChartType::None;
    ChartPositions positions_;
    ChartDescription shown_;

    QChartView* MSChart = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* CmdAverage = nullptr;
    QPushButton* Cmdprint = nullptr;
    QPushButton* Cmdview = nullptr;
    SpinArrows* UpDown = nullptr;
};
