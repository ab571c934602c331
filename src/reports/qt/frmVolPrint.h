#pragma once

#include <QPoint>
#include <QPointer>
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

    // The window the dialog is first centred over (the conversion view that
    // opened it); the screen when none.
    void placeOver(QWidget* owner) { owner_ = owner; }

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
    QPointer<QWidget> owner_;
    QPoint pinned_;      // where the dialog stays once shown
    bool placed_ = false;
};
