/*
 * Builds the About box from a table of controls and fills in what the table cannot hold: the logo,
 * version text and vendor notice. The constructor lays out the window, hands the table to a
 * ControlKit form with makeLine for the separator rows, then fetches the controls by name. Showing
 * the box centres it on the main window, and closing it reports to the Navigator.
 */
#include "help/qt/frmAbout.h"

#include "kit/AppInfo.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/Pictures.h"
#include "kit/qt/WindowKit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using ControlKit::Kind;

namespace {
// In twips, 1440 to the inch: at 96 dpi, 15 twips make a pixel and the box is 391 x 242 pixels.
constexpr int kWidth = 5865, kHeight = 3630;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr char kWarning[] =
    "Warning: this computer program is protected by copyright law and international treaties. "
    "Unauthorized reproduction or distribution of this program, or any portion of it, may "
    "result in severe civil and criminal penalties.";

// The box's controls (twips): the picture, the title, version and vendor
// notice beside it, an etched line (a grey line over a white one), the legal
// warning and OK.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmAbout", .width = kWidth, .height = kHeight};
// The names are lookup keys for the constructor and makeLine, so a renamed row must be renamed
// there too. The disclaimer ends at 240 + 4100 = 4340, which keeps it clear of the OK button at
// 4500.
const ControlKit::Control kControls[] = {
    {.name = "picIcon", .kind = Kind::Label, .at = {240, 240, 540, 540}},
    {.name = "lblTitle", .kind = Kind::Label, .at = {1050, 240, 4600, 480}},
    {.name = "lblVersion", .kind = Kind::Label, .at = {1050, 780, 4600, 225}},
    {.name = "lblDescription", .kind = Kind::Label, .at = {1050, 1125, 4600, 900}, .align = kTopLeft},
    {.name = "Line1", .kind = Kind::Own, .at = {120, 2100, 5600, 15}},
    {.name = "Line2", .kind = Kind::Own, .at = {120, 2115, 5600, 15}},
    {.name = "lblDisclaimer", .kind = Kind::Label, .at = {240, 2250, 4100, 1200}, .caption = kWarning, .align = kTopLeft},
    {.name = "cmdOK", .kind = Kind::Button, .at = {4500, 2625, 1215, 450}, .caption = "OK", .tip = "Return to Menu"},
};
// clang-format on

// The two lines of the etched line: grey, then white just below it.
QWidget* makeLine(const ControlKit::Control& row, QWidget* window) {
    auto* line = new QFrame(window);
    line->setFrameShape(QFrame::HLine);
    // Any row not named Line1 gets the white colour.
    line->setStyleSheet(QLatin1String(row.name) == QLatin1String("Line1") ? QStringLiteral("color: #808080")
                                                                          : QStringLiteral("color: #ffffff"));
    return line;
}
} // namespace

QString frmAbout::VersionLabel() {
    return QStringLiteral("   Quorvatex Professional Version ") + AppInfo::VersionText();
}

frmAbout::frmAbout() {
    Navigator::setKind(this, Navigator::Kind::About);
    WindowKit::makeWindow(this, kWindow);
    // The box does not block the program's other windows while it is open.
    setModal(false);

    // The form is needed only while the constructor looks up controls, so it is a local and not a
    // member.
    const ControlKit::Form form(this, kControls, makeLine);
    form.get<QLabel>(QStringLiteral("picIcon"))
        ->setPixmap(Pictures::LogoPicture(form.rect(QStringLiteral("picIcon")).width()));
    form.get<QLabel>(QStringLiteral("lblTitle"))->setWordWrap(true);
    form.get<QLabel>(QStringLiteral("lblVersion"))->setText(VersionLabel());
    auto* notice = form.get<QLabel>(QStringLiteral("lblDescription"));
    notice->setText(AppInfo::VendorNotice());
    notice->setWordWrap(true);
    form.get<QLabel>(QStringLiteral("lblDisclaimer"))->setWordWrap(true);

    auto* ok = form.get<QPushButton>(QStringLiteral("cmdOK"));
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // OK is both the default and the cancel button.
    WindowKit::declareKeys(this, {.defaultButton = ok, .cancelButton = ok});

    setWindowTitle(QStringLiteral("About Quorvatex Professional"));
}

// Centring here, not in the constructor, follows the main window's position at the time of
// showing.
void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Navigator::centreOnMain(this);
}

// Goes through closeEvent, so the Navigator is told.
void frmAbout::cmdOK_Click() { close(); }

void frmAbout::closeEvent(QCloseEvent* event) {
    event->accept();
    Navigator::windowClosed(this);
}
