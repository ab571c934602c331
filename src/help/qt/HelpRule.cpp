/*
 * Passes the page name through the shared state, then opens the browser window. HelpPage must be
 * set before the open, because the window's Form_Load reads it from there.
 */
#include "help/qt/HelpRule.h"

#include "help/qt/frmBrowser.h"
#include "kit/AppState.h"
#include "kit/qt/Navigator.h"

bool SetsFlagBeforeClosing(const QString& page) {
    return page == QLatin1String("000.htm") || page == QLatin1String("021.htm") || page == QLatin1String("027.htm");
}

void OpenHelp(const QString& page) {
    AppState& s = State();
    s.HelpPage = page;
    const bool fromSubWindow = page != QLatin1String("000.htm");
    auto closeOpenHelp = [] {
        // With no help window found, there is nothing to close.
        if (QWidget* browser = Navigator::find<frmBrowser>())
            browser->close();
    };
    if (SetsFlagBeforeClosing(page)) {
        s.HelpFromSubWindow = fromSubWindow;
        closeOpenHelp();
    } else {
        closeOpenHelp();
        s.HelpFromSubWindow = fromSubWindow;
    }
    Navigator::open<frmBrowser>(nullptr);
}
