#include "help/qt/frmBrowser.h"

#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

using ControlKit::Kind;
using WindowKit::tw;

namespace {
constexpr int kWidth = 6540, kHeight = 7785;
// Where the window stands on the screen: its top right area on a common one.
constexpr int kLeft = 5300, kTop = 200;

// The window's controls (twips): the buttons along the top, the browser
// below them filling the rest less 50 twips at the right and the bottom.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmBrowser", .title = "Quorvatex Professional Help Browser", .width = kWidth, .height = kHeight};
const ControlKit::Control kControls[] = {
    {.name = "cmdBack", .kind = Kind::Button, .at = {60, 60, 555, 360}, .caption = "<<", .tip = "Goto Previous Page"},
    {.name = "cmdForward", .kind = Kind::Button, .at = {660, 60, 555, 360}, .caption = ">>", .tip = "Goto Next Page"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {5400, 60, 480, 360}, .tip = "Show Browser Help"},
    {.name = "cmdExit", .kind = Kind::Button, .at = {5940, 60, 480, 360}, .tip = "Close Help"},
    {.name = "brwWebBrowser", .kind = Kind::Own, .at = {0, 480, 6490, 7255}},
};
// clang-format on

QWidget* makeBrowser(const ControlKit::Control&, QWidget* window) {
    auto* browser = new QTextBrowser(window);
    browser->setOpenExternalLinks(false);
    return browser;
}
} // namespace

frmBrowser::frmBrowser() {
    Navigator::setKind(this, Navigator::Kind::Browser);
    WindowKit::makeWindow(this, kWindow);

    form_ = ControlKit::Form(this, kControls, makeBrowser);
    brwWebBrowser_ = form_.get<QTextBrowser>(QStringLiteral("brwWebBrowser"));
    auto* back = form_.get<QPushButton>(QStringLiteral("cmdBack"));
    auto* forward = form_.get<QPushButton>(QStringLiteral("cmdForward"));
    auto* help = form_.get<QPushButton>(QStringLiteral("cmdHelp"));
    auto* exit = form_.get<QPushButton>(QStringLiteral("cmdExit"));
    help->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // "<<" and ">>" say nothing to a screen reader.
    back->setAccessibleName(QStringLiteral("Previous page"));
    forward->setAccessibleName(QStringLiteral("Next page"));
    brwWebBrowser_->setAccessibleName(QStringLiteral("Help page"));

    connect(back, &QPushButton::clicked, this, &frmBrowser::cmdBack_Click);
    connect(forward, &QPushButton::clicked, this, &frmBrowser::cmdForward_Click);
    connect(help, &QPushButton::clicked, this, &frmBrowser::cmdHelp_Click);
    connect(exit, &QPushButton::clicked, this, &frmBrowser::cmdExit_Click);
    // Whatever loads a page (an opening, a link, back and forward, reload).
    connect(brwWebBrowser_, &QTextBrowser::sourceChanged, this, &frmBrowser::pageLoaded);
    // No default button; Escape closes the browser as its close box does.
    WindowKit::declareKeys(this, {.firstFocus = brwWebBrowser_, .escape = WindowKit::EscapeKey::Close});

    Form_Load();
}

void frmBrowser::Form_Load() {
    move(tw(kLeft), tw(kTop));
    show();
    const AppState& s = State();
    if (s.HelpPage.isEmpty())
        return;
    const QString path = s.HelpDir + s.HelpPage;
    const QFileInfo file(path);
    if (showing(path))
        return;
    loadedPath_.clear();
    if (file.exists()) {
        // The browser takes its own page again for a place on it only: a
        // page changed on disk is read again.
        const QUrl url = QUrl::fromLocalFile(path);
        if (brwWebBrowser_->source() == url)
            brwWebBrowser_->reload();
        else
            brwWebBrowser_->setSource(url);
    } else {
        // The browser's own error page for a page that is not there.
        brwWebBrowser_->setHtml(QStringLiteral("<h3>Page not found</h3><p>The help page %1 could not be found.</p>")
                                    .arg(path.toHtmlEscaped()));
    }
}

bool frmBrowser::showing(const QString& path) const {
    if (loadedPath_.isEmpty() || loadedPath_ != path || brwWebBrowser_->source() != QUrl::fromLocalFile(path))
        return false;
    const QFileInfo file(path);
    return file.exists() && file.lastModified() == loadedTime_ && file.size() == loadedSize_;
}

void frmBrowser::reopen() {
    // The page the help asks for, kept as laid out when it is the one shown;
    // at its top, as a new window shows it, with no way back or forward to
    // the pages of an earlier opening.
    Form_Load();
    brwWebBrowser_->clearHistory();
    brwWebBrowser_->moveCursor(QTextCursor::Start);
    brwWebBrowser_->ensureCursorVisible();
}

void frmBrowser::pageLoaded(const QUrl& url) {
    const QFileInfo file(url.toLocalFile());
    loadedPath_ = url.isLocalFile() ? url.toLocalFile() : QString();
    loadedTime_ = file.lastModified();
    loadedSize_ = file.size();
}

void frmBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The browser keeps its margins as the window grows.
    if (brwWebBrowser_)
        brwWebBrowser_->resize(form_.rect(QStringLiteral("brwWebBrowser")).size() + size() -
                               QSize(tw(kWidth), tw(kHeight)));
}

void frmBrowser::cmdBack_Click() { brwWebBrowser_->backward(); }

void frmBrowser::cmdForward_Click() { brwWebBrowser_->forward(); }

void frmBrowser::cmdHelp_Click() {
    State().HelpPage = QStringLiteral("018.htm");
    Form_Load();
}

void frmBrowser::cmdExit_Click() { close(); }

void frmBrowser::closeEvent(QCloseEvent* event) {
    event->accept();
    Navigator::windowClosed(this);
}
