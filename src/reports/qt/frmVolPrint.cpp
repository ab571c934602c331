#include "reports/qt/frmVolPrint.h"

#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/Pictures.h"
#include "kit/qt/WindowKit.h"
#include "reports/ReportCommands.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <string_view>

using WindowKit::tw;

namespace {

using ControlKit::Face;
using ControlKit::Kind;

// The dialog's size, in twips.
constexpr int kWidthTwips = 6300;
constexpr int kHeightTwips = 2700;
// The side of the printer picture, and of the buttons' pictures, in twips.
constexpr int kPictureTwips = 720;
constexpr int kButtonPictureTwips = 480;

// The dialog's controls (twips): the printer picture and the question above
// three picture buttons.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmVolPrint", .title = "Quorvatex Professional - Print Conversion Table", .width = kWidthTwips, .height = kHeightTwips};
const ControlKit::Control kControls[] = {
    {.name = "Picture1", .kind = Kind::Label, .at = {360, 240, 840, 840}},
    {.name = "Label1", .kind = Kind::Label, .at = {1380, 240, 4560, 960}, .caption = "Please Select Type of Perio Conversion Table Desired.", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "CmdActual", .kind = Kind::Own, .at = {360, 1500, 1680, 900}, .caption = "Print Actual", .tip = "Click to Print Actual Quorvatex Conversions"},
    {.name = "CmdAverage", .kind = Kind::Own, .at = {2310, 1500, 1680, 900}, .caption = "Print Average", .tip = "Click to Print Average Quorvatex Conversions"},
    {.name = "CmdCancel", .kind = Kind::Own, .at = {4260, 1500, 1680, 900}, .caption = "Done", .tip = "Click to Return to Menu"},
};
// clang-format on

// A button with its picture above its caption (the form gives it its caption).
QToolButton* pictureButton(QWidget* parent, const QIcon& icon) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon);
    b->setIconSize(QSize(tw(kButtonPictureTwips), tw(kButtonPictureTwips)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return b;
}

} // namespace

frmVolPrint::frmVolPrint() {
    Navigator::setKind(this, Navigator::Kind::VolPrint);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base)); // the system window colour
    setPalette(pal);

    const QIcon printIcon(Pictures::PrinterPicture(tw(kButtonPictureTwips), Pictures::PrinterLook::Fine));
    const QIcon doneIcon = style()->standardIcon(QStyle::SP_DialogCloseButton);
    const ControlKit::Form form(this, kControls, [&](const ControlKit::Control& row, QWidget* parent) {
        return pictureButton(parent, row.name == std::string_view("CmdCancel") ? doneIcon : printIcon);
    });
    Picture1 = form.get<QLabel>(QStringLiteral("Picture1"));
    Picture1->setPixmap(Pictures::PrinterPicture(tw(kPictureTwips), Pictures::PrinterLook::Fine));
    Label1 = form.get<QLabel>(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    CmdActual = form.get<QToolButton>(QStringLiteral("CmdActual"));
    CmdAverage = form.get<QToolButton>(QStringLiteral("CmdAverage"));
    CmdCancel = form.get<QToolButton>(QStringLiteral("CmdCancel"));
    connect(CmdActual, &QToolButton::clicked, this, &frmVolPrint::CmdActual_Click);
    connect(CmdAverage, &QToolButton::clicked, this, &frmVolPrint::CmdAverage_Click);
    connect(CmdCancel, &QToolButton::clicked, this, &frmVolPrint::CmdCancel_Click);
    // No default button: Enter works the focused button only.
    WindowKit::declareKeys(this, {.cancelButton = CmdCancel});
}

void frmVolPrint::CmdActual_Click() { reports::RunActualConversionReport(); }

void frmVolPrint::CmdAverage_Click() {
    if (reports::RunAverageConversionReport())
        CmdCancel_Click();
}

void frmVolPrint::CmdCancel_Click() { close(); }

void frmVolPrint::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_ && pinned_.isNull()) {
        WindowKit::centre(this, owner_);
        // Pinned once the window system has placed it.
        QTimer::singleShot(0, this, [this] {
            pinned_ = pos();
            placed_ = true;
        });
    }
}

void frmVolPrint::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The dialog cannot be moved: it goes back where it was placed.
    if (placed_ && isVisible() && pos() != pinned_)
        QTimer::singleShot(0, this, [this] {
            if (pos() != pinned_)
                move(pinned_);
        });
}

void frmVolPrint::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Navigator::windowClosed(this);
}
