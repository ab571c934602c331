#pragma once

#include <QDialog>

class QLabel;

// The About box.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout();
    void cmdOK_Click();

    // "   Quorvatex Professional Version " + major.minor.revision
    static QString VersionLabel();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
