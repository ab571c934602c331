#pragma once

#include "export/ExportText.h"
#include "platform/Ui.h"

#include <QWidget>

namespace ControlKit {
class Form;
}
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The export window: writes the open patient's perio or sialo readings to a
// text file, in print zones or comma delimited, optionally with the patient's
// name and address, volumes and thicknesses. Checking an option of one side
// locks the other side; the window closes after an export or a cancelled
// save dialog.
class frmexport : public QWidget {
    Q_OBJECT
public:
    frmexport();

    void Form_Load();
    void ChkPerioinfo_Click();
    void ChkPeriocomma_Click();
    void ChkPeriouL_Click();
    void ChkPerioum_Click();
    void ChkActual_Click();
    void ChkAverage_Click();
    void ChkSialoinfo_Click();
    void ChkSialocomma_Click();
    void ChkSialoul_Click();
    void ChkSialoum_Click();
    void ChkSialo_Click();
    void Cmdexport_Click();
    void CmdCancel_Click();
    void cmdHelp_Click();

    // Locks ("OFF") or frees ("ON") one side ("PERIO" or "SIALO"). Freeing
    // happens only once no box of the other side is checked any more.
    void ChkBox_Clear(const QString& OType, const QString& Clear);

    // The export the boxes ask for: the sialo file while the sialo side is
    // free, the perio file otherwise.
    ExportOptions Options() const;

    // The save dialog was cancelled.
    bool bCancel = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void wireBoxes(const ControlKit::Form& form);
    void wireButtons(const ControlKit::Form& form);
    void perioBoxClicked(QCheckBox* box);
    void sialoBoxClicked(QCheckBox* box);
    void sialoOptionClicked(QCheckBox* box);
    void refuse(const QString& text, QCheckBox* focus);
    void write(const QString& path);

    QGroupBox* Perioframe = nullptr;
    QCheckBox* ChkPerioinfo = nullptr;
    QCheckBox* ChkPeriocomma = nullptr;
    QCheckBox* ChkPeriouL = nullptr;
    QCheckBox* ChkPerioum = nullptr;
    QCheckBox* ChkActual = nullptr;
    QCheckBox* ChkAverage = nullptr;
    QGroupBox* Sialoframe = nullptr;
    QCheckBox* ChkSialoinfo = nullptr;
    QCheckBox* ChkSialocomma = nullptr;
    QCheckBox* ChkSialoul = nullptr;
    QCheckBox* ChkSialoum = nullptr;
    QCheckBox* ChkSialo = nullptr;
    QPushButton* Cmdexport = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* Image1 = nullptr;
    platform::FileDialog CommonDialog1;
};
