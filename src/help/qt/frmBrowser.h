#pragma once

#include "kit/qt/ControlKit.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

// The help browser: shows the local help pages with back and forward.
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    frmBrowser();

    // Closed, the window is kept hidden for the next help (and with it the
    // page it shows, parsed and laid out); reopen() loads it again as new.
    static constexpr bool KeptWhenClosed = true;
    void reopen();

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

    // True when the browser shows the page at path as it is on disk now.
    bool showing(const QString& path) const;
    // Notes the page file the browser has just read, with its time and size.
    void pageLoaded(const QUrl& url);

    ControlKit::Form form_;
    QTextBrowser* brwWebBrowser_ = nullptr;
    // The page file the browser last loaded, with its time and size then.
    QString loadedPath_;
    QDateTime loadedTime_;
    qint64 loadedSize_ = -1;
};
