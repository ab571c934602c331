#pragma once

#include <QWidget>

#include <array>

class CodeBox;
class QCheckBox;
class QLabel;
class SpinArrows;

// The sialo site view: 18 sites on a drawing of the open mouth and tongue,
// coloured by the visit on show, with visit stepping, Add Visit, the visit
// calendar and the sialo entry window.
class frmSialoView : public QWidget {
    Q_OBJECT
public:
    frmSialoView();

    void ShowVisit();
    void PaintSite(int site, QChar code);

    void Form_Activate();
    void UpDown1_Change(int value);
    void cmdaddvisit_Click();
    void color_Click(int site);
    void cmdCalendar_Click();
    void cmdChart_Click();
    void cmdDone_Click();
    void cmdHelp_Click();

    // Left and top of site box s in twips.
    static QPoint SitePlace(int site);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setVisitLabels();

    QLabel* Sialovisit_ = nullptr;
    QLabel* Sialovisitof_ = nullptr;
    QLabel* Sialovisit_date_ = nullptr;
    QCheckBox* AutoFill_ = nullptr;
    SpinArrows* UpDown1_ = nullptr;
    std::array<CodeBox*, 19> color_{};
};
