#include "help/frmAbout.h"

#include "app/AppInfo.h"
#include "app/frmSplash.h"
#include "app/qt/Navigator.h"
#include "app/qt/WindowKit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using WindowKit::tw;
using WindowKit::twRect;


QString frmAbout::VersionLabel() {
    return QStringLiteral("   Quorvatex Professional Version ") + AppInfo::VersionText();
}

frmAbout::frmAbout() {
    setObjectName(QStringLiteral("frmAbout"));
    WindowKit::makeFixedWindow(this, 5865, 3630);
    // Not modal, so the program's other windows still take input while the box is open.
    setModal(false);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    // The logo is asked for at 540, the same size as its label below; change both together.
    picture->setPixmap(LogoPicture(tw(540)));
    picture->setGeometry(twRect(240, 240, 540, 540));

    auto* title = new QLabel(QString(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setWordWrap(true);
    // Title, version and notice share a column from 1050 to 1050 + 4600 = 5650, inside the
    // window's 5865.
    title->setGeometry(twRect(1050, 240, 4600, 480));

    auto* version = new QLabel(VersionLabel(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setGeometry(twRect(1050, 780, 4600, 225));

    auto* notice = new QLabel(AppInfo::VendorNotice(), this);
    notice->setObjectName(QStringLiteral("lblDescription"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setGeometry(twRect(1050, 1125, 4600, 900));

    // An etched line: a grey line over a white one.
    auto* grey = new QFrame(this);
    grey->setObjectName(QStringLiteral("Line1"));
    grey->setFrameShape(QFrame::HLine);
    grey->setStyleSheet(QStringLiteral("color: #808080"));
    grey->setGeometry(twRect(120, 2100, 5600, 15));
    auto* white = new QFrame(this);
    white->setObjectName(QStringLiteral("Line2"));
    white->setFrameShape(QFrame::HLine);
    white->setStyleSheet(QStringLiteral("color: #ffffff"));
    // The top is 2100 + 15 = 2115, directly under the grey line, so the two read as one groove.
    white->setGeometry(twRect(120, 2115, 5600, 15));

    auto* warning = new QLabel(
        QStringLiteral("Warning: this computer program is protected by copyright law and international treaties. "
                       "Unauthorized reproduction or distribution of this program, or any portion of it, may "
                       "result in severe civil and criminal penalties."),
        this);
    warning->setObjectName(QStringLiteral("lblDisclaimer"));
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text ends at 240 + 4100 = 4340, clear of the OK button that starts at 4500.
    warning->setGeometry(twRect(240, 2250, 4100, 1200));

    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setToolTip(QStringLiteral("Return to Menu"));
    ok->setGeometry(twRect(4500, 2625, 1215, 450));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    // OK is both the default and the cancel button.
    WindowKit::declareKeys(this, {.defaultButton = ok, .cancelButton = ok});

    setWindowTitle(QStringLiteral("About Quorvatex Professional"));
}

void frmAbout::showEvent(QShowEvent* event) {
    // The base class may position the dialog itself, so the centring has to come after it.
    QDialog::showEvent(event);
    Navigator::centreOnMain(this);
}

void frmAbout::cmdOK_Click() { close(); }

void frmAbout::closeEvent(QCloseEvent* event) {
    event->accept();
    Navigator::windowClosed(this);
}
