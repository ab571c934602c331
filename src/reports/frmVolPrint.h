#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QToolButton;

// The print choice of the perio conversion view: Print Actual, Print
// Average or Done. Shown without blocking; Done (or closing it) gives the
// focus back to the conversion view.
class frmVolPrint : public QWidget {
    Q_OBJECT
public:
    frmVolPrint();

    void CmdActual_Click();
    void CmdAverage_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QToolButton* CmdActual = nullptr;
    QToolButton* CmdAverage = nullptr;
    QToolButton* CmdCancel = nullptr;
    QPoint pinned_;      // where the dialog stays once shown
    bool placed_ = false;
};
