/*
 * Small window that leads to the charts window or the tables window and closes itself once either
 * has been opened.
 */
#pragma once

#include <QWidget>

namespace ControlKit {
class Form;
}

// Print selection: charts or tables.
class frmSelect : public QWidget {
    Q_OBJECT
public:
    frmSelect();
    void CmdCharts_Click();
    void CmdTables_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOut(const ControlKit::Form& form);
    void wireButtons(const ControlKit::Form& form);
};
