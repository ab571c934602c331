#include "shell/qt/frmSplash.h"

#include "kit/AppInfo.h"
#include "kit/qt/AccessibleKit.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Pictures.h"
#include "kit/qt/WindowKit.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using ControlKit::Face;
using ControlKit::Kind;
using WindowKit::tw;

namespace {
constexpr int kWidth = 7455, kHeight = 4710;
constexpr Face kNameFace{19.5, true, "MS Sans Serif"};
constexpr Face kVersionFace{13.5, false, "MS Sans Serif"};

// The window's controls (twips): a sunken frame filling the window, in it
// the picture at the left, the product name and the version centred beside
// it, and the vendor notice along the bottom.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmSplash", .width = kWidth, .height = kHeight, .frame = WindowKit::Frame::Own};
const ControlKit::Control kControls[] = {
    {.name = "Frame1", .kind = Kind::Own, .at = {60, 60, 7335, 4590}},
    {.name = "imgLogo", .kind = Kind::Label, .at = {165, 165, 1200, 1200}, .in = "Frame1"},
    {.name = "lblProductName", .kind = Kind::Label, .at = {1455, 1605, 5715, 465}, .in = "Frame1", .face = kNameFace, .align = Qt::AlignCenter},
    {.name = "lblVersion", .kind = Kind::Label, .at = {1455, 2160, 5715, 315}, .in = "Frame1", .face = kVersionFace, .align = Qt::AlignCenter},
    {.name = "lblCompany", .kind = Kind::Label, .at = {165, 4005, 7005, 420}, .in = "Frame1", .align = Qt::AlignCenter},
};
// clang-format on

QWidget* makeFrame(const ControlKit::Control&, QWidget* window) {
    auto* frame = new QFrame(window);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}
} // namespace

frmSplash::frmSplash() {
    WindowKit::makeWindow(this, kWindow);
    AccessibleKit::install();
    // No title bar shows it: a screen reader names the window by the program.
    setAccessibleName(AppInfo::Title);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(tw(kWindow.width), tw(kWindow.height));
    // The splash goes by itself; Escape does nothing.
    WindowKit::declareKeys(this, {.escape = WindowKit::EscapeKey::Ignore});

    const ControlKit::Form form(this, kControls, makeFrame);
    form.get<QLabel>(QStringLiteral("imgLogo"))
        ->setPixmap(Pictures::LogoPicture(form.rect(QStringLiteral("imgLogo")).width()));
    form.get<QLabel>(QStringLiteral("lblProductName"))->setText(AppInfo::Title);
    form.get<QLabel>(QStringLiteral("lblVersion"))
        ->setText(QStringLiteral("Version %1.%2").arg(AppInfo::Major).arg(AppInfo::Minor));
    auto* notice = form.get<QLabel>(QStringLiteral("lblCompany"));
    notice->setText(AppInfo::VendorNotice());
    notice->setWordWrap(true);
    WindowKit::centre(this);
}

void frmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WindowKit::centre(this);
}

void frmSplash::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget::changeEvent(event);
}
