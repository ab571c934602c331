#pragma once

#include <QWidget>

#include <array>

class CodeBox;
class QCheckBox;
class QLabel;
class SpinArrows;

// The perio mouth view: 32 tooth boxes coloured by the visit on show, visit
// stepping, Add Visit, the visit calendar and the tooth window.
class frmDataView : public QWidget {
    Q_OBJECT
public:
    frmDataView();

    // Colours the teeth and sets the visit labels for CurrentPerioVisit.
    void ShowVisit();
    // Paints tooth t by a colour code.
    void PaintTooth(int tooth, QChar code);

    void Form_Activate();
    void UpDown1_Change(int value);
    void cmdaddvisit_Click();
    void color_Click(int tooth);
    void calyesno_Click();
    void cmdchart_Click();
    void cmdone_Click();
    void cmdHelp_Click();

    // Place of tooth box t in twips (left, top), for the layout.
    static QPoint ToothPlace(int tooth);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* visit_ = nullptr;
    QLabel* visitof_ = nullptr;
    QLabel* visit_date_ = nullptr;
    QCheckBox* AutoFill_ = nullptr;
    SpinArrows* UpDown1_ = nullptr;
    std::array<CodeBox*, 33> color_{};
};
