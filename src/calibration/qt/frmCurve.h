#pragma once

#include "calibration/StandardRecovery.h"
#include "kit/AppState.h"

#include <QDialog>

#include <array>
#include <optional>

class FocusLeave;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
namespace ControlKit {
class Form;
}

// The standard curve window: the user types the scores measured for the known
// volumes of one paper type, fits the curve and saves the calibration. The
// calibration dialog prepares it for perio (five rows) or sialo (six rows)
// before showing it.
class frmCurve : public QDialog {
    Q_OBJECT
public:
    frmCurve();

    // Prepares the window for a paper type: the frame's caption, the known
    // volumes of its rows, and the sixth row for sialo only.
    void prepare(Paper paper);
    // The paper type the window is prepared for.
    Paper paper() const { return paper_; }

    // Shows the stored calibration of the paper type; Done is disabled.
    void Form_Activate();
    // Checks the typed score of row i when the focus leaves it.
    void persial_val_LostFocus(int i);
    void cmdcal_Click();
    void Cmdone_Click();
    // Prints the calibration record of the curve shown.
    void cmdprint_Click();
    void Cmdcancel_Click();
    void Cmdhelp_Click();

Q_SIGNALS:
    // A calibration was saved to its file.
    void calibrationSaved();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireEntries(const ControlKit::Form& form);
    void wireButtons(const ControlKit::Form& form);

    Paper paper_ = Paper::Sialo;
    int pointCount() const;
    QStringList entryTexts() const;
    // The chart of the entries with the curve c over them, and the line under
    // it with the fit of c to the entries or its warning; no curve and no
    // line for a paper type that was never calibrated (std::nullopt).
    void ShowCurve(const std::optional<std::array<float, 5>>& c);
    // The standards read back through the curve and the rule's verdict;
    // nothing without a curve.
    void ShowRecovery(const std::optional<CalibrationRecovery>& recovery);
    // The kept calibrations of the paper, each with its worst recovery.
    void ShowHistory();

    QGroupBox* fra_paper = nullptr;
    std::array<QLabel*, 7> lbl_paper{};
    std::array<QLineEdit*, 7> persial_val{};
    QPushButton* cmdcal = nullptr;
    QPushButton* Cmdone = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* Cmdcancel = nullptr;
    QPushButton* Cmdhelp = nullptr;
    QChartView* Curve_Chart = nullptr;
    QGroupBox* fra_poly = nullptr;
    QLabel* lbl_poly = nullptr;
    QLabel* lbl_fit = nullptr; // the fit of the curve, or its warning in red
    QLineEdit* noname = nullptr;
    QTableWidget* grdRecovery = nullptr;
    QLabel* lbl_recovery = nullptr; // the verdict of the acceptance rule
    QListWidget* lstHistory = nullptr;

    // The coefficients of the curve shown, and whether they are a fit not
    // saved yet (the record says which).
    std::optional<std::array<float, 5>> shown_;
    QStringList shownScores_;
    bool fitted_ = false;

    FocusLeave* leave_ = nullptr; // the score check as the user leaves a box
    bool lostToMessage_ = false; // the window lost the activation to a message box
};
