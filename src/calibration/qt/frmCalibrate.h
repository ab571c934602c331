#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ControlKit {
class Form;
}

// The calibration dialog: explains the calibration, lets the user choose the
// paper type and opens the standard curve window for it. Once a calibration
// was saved, its Cancel button reads "Done" and ends the program, so that the
// next start builds the lookup tables from the new file.
class frmCalibrate : public QDialog {
    Q_OBJECT
public:
    frmCalibrate();

    // A calibration was saved: Cancel becomes "Done" (ending the program)
    // and Calibrate "Re-Calibrate".
    void markSaved();
    bool saved() const { return saved_; }

    void Form_Activate();
    void ChkPeriocal_Click();
    void ChkSialo_Click();
    void Cmdcal_Click();
    void Cmdcancel_Click();
    void cmdHelp_Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireButtons(const ControlKit::Form& form);
    void paperClicked(QCheckBox* chosen, QCheckBox* other, bool calibrated);

    QLabel* Image1 = nullptr;
    QGroupBox* fra_paper = nullptr;
    QCheckBox* ChkPeriocal = nullptr;
    QCheckBox* ChkSialo = nullptr;
    QPushButton* Cmdcancel = nullptr;
    QPushButton* Cmdcal = nullptr;
    QPushButton* cmdHelp = nullptr;
    QGroupBox* fra_frame = nullptr;
    QLabel* lbl_notice = nullptr;

    bool lostToMessage_ = false; // the dialog lost the activation to a message box
    bool saved_ = false;         // a calibration was saved: Done ends the program
    bool ending_ = false;        // the program is ending after a saved calibration
};
