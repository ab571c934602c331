#pragma once

#include "app/qt/ControlKit.h"

#include <QWidget>

class QPushButton;
class QTextBrowser;

// The help browser: shows the local help pages with back and forward.
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    frmBrowser();

    void cmdBack_Click();
    void cmdForward_Click();
    void cmdHelp_Click();
    void cmdExit_Click();

    QTextBrowser* browser() const { return brwWebBrowser_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Moves the window to its place, shows it and opens HelpDir + HelpPage.
    void Form_Load();

    ControlKit::Form form_;
    QTextBrowser* brwWebBrowser_ = nullptr;
};
