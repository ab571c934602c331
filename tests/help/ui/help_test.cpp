#include "help/qt/HelpRule.h"
#include "help/qt/frmAbout.h"
#include "help/qt/frmBrowser.h"
#include "kit/qt/WindowKit.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QUrl>
#include <QLabel>
#include <QTextBrowser>

class HelpTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Pages not written here, such as 031.htm, serve as missing ones.
        for (const char* page : {"000.htm", "015.htm", "018.htm", "027.htm"}) {
            // The name is appended directly, so HelpDir has to end with a separator.
            QFile f(state.HelpDir + QLatin1String(page));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("<html><body><p>page ") + page + "</p></body></html>");
        }
        main = WindowRegistry::instance().load<frmMain>();
    }
    // Looked up afresh on each call, since opening help again replaces the window.
    frmBrowser* browser() { return WindowRegistry::instance().find<frmBrowser>(); }
    // Needs an open help window; the result of the look-up is not checked.
    QString shown() { return browser()->browser()->toPlainText(); }
    frmMain* main = nullptr;
};

TEST_F(HelpTest, ContentsOpensPageZeroAndClosingShowsTheMainWindow) {
    main->hide();
    main->mnuContents_Click();
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(shown(), QStringLiteral("page 000.htm"));
    EXPECT_FALSE(state.HelpFromSubWindow);
    EXPECT_EQ(browser()->windowTitle(), QStringLiteral("Quorvatex Professional Help Browser"));
    browser()->cmdExit_Click();
    EXPECT_TRUE(main->isVisible());
}

TEST_F(HelpTest, HelpFromASubWindowClosesTheOpenHelpFirst) {
    main->mnuContents_Click();
    QPointer<frmBrowser> first(browser());
    main->hide();
    OpenHelp(QStringLiteral("015.htm"));
    // The old window closed (unloaded, not merely hidden) with the flag still
    // False, so the main window came back; the help opened anew, with no way
    // back to the page of the one before.
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(state.HelpFromSubWindow);
    EXPECT_EQ(shown(), QStringLiteral("page 015.htm"));
    browser()->cmdBack_Click();
    EXPECT_EQ(shown(), QStringLiteral("page 015.htm"));
    // Closing help opened from a sub-window leaves the main window as it is.
    main->hide();
    browser()->close();
    EXPECT_FALSE(main->isVisible());
}

// A closed help window is kept hidden with its page laid out: opened again
// on the same page it shows that document as it was, at its top, without
// reading the page again; a page changed on disk meanwhile, or another page,
// is read afresh. Each opening starts without history.
TEST_F(HelpTest, OpenedAgainOnTheSamePageKeepsItsLaidOutDocument) {
    main->mnuContents_Click();
    ASSERT_NE(browser(), nullptr);
    browser()->cmdHelp_Click();
    EXPECT_EQ(shown(), QStringLiteral("page 018.htm"));
    browser()->cmdBack_Click();
    EXPECT_EQ(shown(), QStringLiteral("page 000.htm"));
    browser()->browser()->moveCursor(QTextCursor::End);
    const struct {
        const char* what;
        const char* page;
        const char* rewrite; // the page's new text on disk, or null
        const char* shows;
        bool readAgain;
    } cases[] = {
        {"the same page", "000.htm", nullptr, "page 000.htm", false},
        {"the same page again", "000.htm", nullptr, "page 000.htm", false},
        {"the page changed on disk", "000.htm", "<p>page 000.htm, new</p>", "page 000.htm, new", true},
        {"another page", "015.htm", nullptr, "page 015.htm", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every change of the document counts in its revision; reading a
        // page is one.
        const int revision = browser()->browser()->document()->revision();
        browser()->cmdExit_Click();
        flush();
        EXPECT_EQ(browser(), nullptr);
        if (c.rewrite) {
            QFile f(state.HelpDir + QLatin1String(c.page));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.rewrite);
            // A time of its own, as a later edit has.
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        OpenHelp(QString::fromLatin1(c.page));
        ASSERT_NE(browser(), nullptr);
        EXPECT_EQ(shown(), QString::fromLatin1(c.shows));
        EXPECT_EQ(browser()->browser()->document()->revision() != revision, c.readAgain);
        EXPECT_EQ(browser()->browser()->textCursor().position(), 0);
        EXPECT_FALSE(browser()->browser()->isBackwardAvailable());
        EXPECT_FALSE(browser()->browser()->isForwardAvailable());
        browser()->browser()->moveCursor(QTextCursor::End);
    }
}

TEST_F(HelpTest, PatientPageSetsTheFlagBeforeClosing) {
    main->mnuContents_Click();
    main->hide();
    // For this page the flag is already true when the old window closes, so the main window stays
    // hidden, unlike with 015.htm above.
    OpenHelp(QStringLiteral("027.htm"));
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("page 027.htm"));
}

TEST_F(HelpTest, BrowserHelpNavigationAndMissingPages) {
    OpenHelp(QStringLiteral("015.htm"));
    browser()->cmdHelp_Click();
    EXPECT_EQ(state.HelpPage, QStringLiteral("018.htm"));
    EXPECT_EQ(shown(), QStringLiteral("page 018.htm"));
    browser()->cmdBack_Click();
    EXPECT_EQ(shown(), QStringLiteral("page 015.htm"));
    browser()->cmdBack_Click(); // at the start of the history: nothing happens
    // The history is 015, 018. Going forward from 015 reaches 018, so the extra step back did not
    // shift the position.
    browser()->cmdForward_Click();
    EXPECT_EQ(shown(), QStringLiteral("page 018.htm"));
    OpenHelp(QStringLiteral("031.htm"));
    EXPECT_TRUE(shown().contains(QStringLiteral("could not be found")));
}

TEST_F(HelpTest, ThePageFillsTheWindowBelowTheButtonsAsTheWindowGrows) {
    OpenHelp(QStringLiteral("015.htm"));
    frmBrowser* w = browser();
    ASSERT_NE(w, nullptr);
    QTextBrowser* page = w->browser();
    // 480 twips from the top, 50 short of the right and the bottom (within
    // a pixel of rounding the twips).
    EXPECT_EQ(page->pos(), QPoint(0, WindowKit::tw(480)));
    EXPECT_NEAR(w->width() - page->geometry().right() - 1, WindowKit::tw(50), 1);
    EXPECT_NEAR(w->height() - page->geometry().bottom() - 1, WindowKit::tw(50), 1);
    // A larger window: the page takes the growth, the margins stay.
    const QSize before = page->size();
    w->setFixedSize(w->size() + QSize(40, 30));
    QApplication::processEvents();
    EXPECT_EQ(page->size(), before + QSize(40, 30));
    EXPECT_EQ(page->pos(), QPoint(0, WindowKit::tw(480)));
}

TEST_F(HelpTest, AboutShowsTheVersionAndReturnsToTheMainWindow) {
    main->hide();
    main->mnuAbout_Click();
    auto* about = WindowRegistry::instance().find<frmAbout>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Quorvatex Professional"));
    EXPECT_EQ(text(about, QStringLiteral("lblVersion")),
              QStringLiteral("   Quorvatex Professional Version 3.0.0"));
    EXPECT_EQ(find<QWidget>(about, QStringLiteral("cmdOK"))->toolTip(), QStringLiteral("Return to Menu"));
    about->cmdOK_Click();
    EXPECT_TRUE(main->isVisible());
}

TEST(HelpPages, TheSharedStyleSheetReachesThePages) {
    // The pages take their look from help.css beside them.
    const QString page =
        QStringLiteral(QVX_SOURCE_DIR "/resources/Help/010.htm");
    QTextBrowser browser;
    // Loading by URL gives the page a location from which its relative style sheet link can be
    // resolved.
    browser.setSource(QUrl::fromLocalFile(QFileInfo(page).canonicalFilePath()));
    QTextCursor heading(browser.document());
    while (!heading.atEnd() && heading.blockFormat().headingLevel() != 1)
        heading.movePosition(QTextCursor::NextBlock);
    ASSERT_FALSE(heading.atEnd());
    // Without a selection, charFormat() describes the character before the cursor, so the cursor
    // steps past the heading's first letter.
    heading.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0x00, 0x33, 0x66));
}
