#pragma once

#include "app/AppState.h"

#include <QDialog>

#include <array>

class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The standard curve window: the user types the scores measured for the known
// volumes of one paper type, fits the curve and saves the calibration. The
// calibration dialog prepares it for perio (sixth row hidden) or sialo (sixth
// row shown) before showing it.
class frmCurve : public QDialog {
    Q_OBJECT
public:
    frmCurve();

    // The paper type the window is prepared for.
    Paper paper() const;

    // Shows the stored calibration of the paper type; Done is disabled.
    void Form_Activate();
    // Checks the typed score of row i when the focus leaves it.
    void persial_val_LostFocus(int i);
    void cmdcal_Click();
    void Cmdone_Click();
    void Cmdcancel_Click();
    void Cmdhelp_Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int pointCount() const;
    QStringList entryTexts() const;
    void DrawChart();

    QGroupBox* fra_paper = nullptr;
    std::array<QLabel*, 7> lbl_paper{};
    std::array<QLineEdit*, 7> persial_val{};
    QPushButton* cmdcal = nullptr;
    QPushButton* Cmdone = nullptr;
    QPushButton* Cmdcancel = nullptr;
    QPushButton* Cmdhelp = nullptr;
    QChartView* Curve_Chart = nullptr;
    QGroupBox* fra_poly = nullptr;
    QLabel* lbl_poly = nullptr;
    QLineEdit* noname = nullptr;

    bool checking_ = false;      // a score check is showing its message
    bool lostToMessage_ = false; // the window lost the activation to a message box
};
