#pragma once

#include "kit/qt/AccessibleKit.h"
#include "kit/qt/ControlKit.h"
#include "tables/ScoreGrids.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QTableView;
class frmWait;

// The score tables window: the actual perio scores, the average perio scores
// or the sialo scores of the open patient in one grid, with the conversion
// windows a click on a cell opens and the two full conversion views.
class frmTables : public QWidget {
    Q_OBJECT
public:
    frmTables();

    void CmdActual_Click();
    void CmdAverage_Click();
    void CmdSialo_Click();
    void FlexGrid_Click();
    void CmdPerio_Click();
    void CmdSialoConv_Click();
    void CmdPrint_Click();
    void CmdDone_Click();
    void CmdHelp_Click();

    // The calibration message; its title ends in Message ("Perio", "Sialo").
    void No_Calibrate(const QString& Message);

    // The table last filled ("ACTUAL", "AVG", "SIALO").
    const QString& ReportType() const { return ReportType_; }

    // Puts the grid's selected cells on the clipboard for a spreadsheet.
    void CopySelection();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The score grid of the layout's FlexGrid row: its model, its sections
    // and its keys.
    void setUpGrid(AccessibleKit::PressableTable* grid);
    void colourSelection();
    void wireButtons();
    void fill(ScoreTable table);
    void gridMenu(const QPoint& pos);

    // A cell click opens a conversion window; the grid shows a perio table;
    // the table last filled.
    bool CellOkay_ = false;
    bool PerioFlag_ = false;
    QString ReportType_;

    ControlKit::Form form_;
    ScoreGridModel* model_ = nullptr;
    AccessibleKit::PressableTable* FlexGrid_ = nullptr;
    frmWait* wait_ = nullptr; // the wait box over the window while a table fills
    QLabel* GridTitle_ = nullptr;
    QWidget* PPicture_ = nullptr;
    QWidget* SPicture_ = nullptr;
    QAbstractButton* CmdPrint_ = nullptr;
};
