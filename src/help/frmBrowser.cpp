/*
 * Builds a fixed-size window around a text browser and fills it from the shared application state.
 * The constructor makes the controls and ends in Form_Load, which shows the window and loads
 * HelpDir + HelpPage, so both must be set before the window is constructed. The buttons then drive
 * the browser's own history or load another page, and closing reports to the Navigator.
 */
#include "help/frmBrowser.h"

#include "app/AppState.h"
#include "app/qt/Navigator.h"
#include "app/qt/WindowKit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>

using WindowKit::tw;


frmBrowser::frmBrowser() {
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Quorvatex Professional Help Browser"));
    WindowKit::makeFixedWindow(this, 6540, 7785);

    auto* back = new QPushButton(QStringLiteral("<<"), this);
    back->setObjectName(QStringLiteral("cmdBack"));
    back->setToolTip(QStringLiteral("Goto Previous Page"));
    back->setGeometry(WindowKit::twRect(60, 60, 555, 360));
    auto* forward = new QPushButton(QStringLiteral(">>"), this);
    forward->setObjectName(QStringLiteral("cmdForward"));
    forward->setToolTip(QStringLiteral("Goto Next Page"));
    forward->setGeometry(WindowKit::twRect(660, 60, 555, 360));
    auto* help = new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxQuestion), QString(), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setToolTip(QStringLiteral("Show Browser Help"));
    help->setGeometry(WindowKit::twRect(5400, 60, 480, 360));
    auto* exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    exit->setToolTip(QStringLiteral("Close Help"));
    exit->setGeometry(WindowKit::twRect(5940, 60, 480, 360));

    brwWebBrowser_ = new QTextBrowser(this);
    brwWebBrowser_->setObjectName(QStringLiteral("brwWebBrowser"));
    brwWebBrowser_->setOpenExternalLinks(false);
    // Only the position is set here; resizeEvent gives the browser its size.
    brwWebBrowser_->move(0, tw(480));

    connect(back, &QPushButton::clicked, this, &frmBrowser::cmdBack_Click);
    connect(forward, &QPushButton::clicked, this, &frmBrowser::cmdForward_Click);
    connect(help, &QPushButton::clicked, this, &frmBrowser::cmdHelp_Click);
    connect(exit, &QPushButton::clicked, this, &frmBrowser::cmdExit_Click);
    // No default button; Escape closes the browser as its close box does.
    WindowKit::declareKeys(this, {.firstFocus = brwWebBrowser_, .escape = WindowKit::EscapeKey::Close});

    // Comes last because it shows the window and loads a page into the browser made above.
    Form_Load();
}

void frmBrowser::Form_Load() {
    move(tw(5300), tw(200));
    show();
    const AppState& s = State();
    // With no page asked for, the window still appears, with its browser empty.
    if (s.HelpPage.isEmpty())
        return;
    // The two parts are joined as they stand, so HelpDir must end with its separator.
    const QString path = s.HelpDir + s.HelpPage;
    if (QFileInfo::exists(path)) {
        brwWebBrowser_->setSource(QUrl::fromLocalFile(path));
    } else {
        // The browser's own error page for a page that is not there.
        brwWebBrowser_->setHtml(QStringLiteral("<h3>Page not found</h3><p>The help page %1 could not be found.</p>")
                                    .arg(path.toHtmlEscaped()));
    }
}

void frmBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The browser starts 480 twips down and leaves 50 at the right and bottom: 6540 x 7785 gives
    // 6490 x 7255.
    brwWebBrowser_->resize(width() - tw(50), height() - tw(480) - tw(50));
}

void frmBrowser::cmdBack_Click() { brwWebBrowser_->backward(); }

void frmBrowser::cmdForward_Click() { brwWebBrowser_->forward(); }

// Replaces the shared HelpPage, and through Form_Load also moves the window back to its starting
// place.
void frmBrowser::cmdHelp_Click() {
    State().HelpPage = QStringLiteral("018.htm");
    Form_Load();
}

void frmBrowser::cmdExit_Click() { close(); }

void frmBrowser::closeEvent(QCloseEvent* event) {
    event->accept();
    Navigator::windowClosed(this);
}
