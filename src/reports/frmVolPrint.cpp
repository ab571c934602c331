/*
 * Builds a small fixed window that starts the actual or the average conversion report, or is left.
 * The constructor lays out the picture, the question and three buttons in twips and wires each
 * button to its handler; the handlers pass the printing on to ReportCommands. Done closes the
 * window, so it ends in closeEvent, which tells Navigator. showEvent and moveEvent share pinned_
 * and placed_ to hold the window where it first came up.
 */
#include "reports/frmVolPrint.h"

#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "reports/ReportCommands.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using WindowKit::tw;
using WindowKit::twRect;


namespace {

// A small printer with a sheet coming out, drawn for the dialog's picture
// and the two print buttons.
QPixmap PrinterPicture(int size) {
    // Laid out on a 32 by 32 grid scaled by u, so one set of numbers serves every size: at 48
    // pixels u is 1.5 and the body starts 4.5 pixels in. Later shapes cover earlier ones, so keep
    // the order: the body hides the foot of the upper sheet and the lower sheet overlaps the body.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = size / 32.0;
    p.setPen(QPen(Qt::black, u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9 * u, 3 * u, 14 * u, 10 * u)); // paper in
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRoundedRect(QRectF(3 * u, 12 * u, 26 * u, 11 * u), 2 * u, 2 * u); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8 * u, 19 * u, 16 * u, 10 * u)); // paper out
    p.setPen(QPen(Qt::darkGray, u * 0.8));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(10 * u, (22 + 2.5 * i) * u), QPointF(22 * u, (22 + 2.5 * i) * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0xC0, 0x30));
    p.drawEllipse(QPointF(25 * u, 15.5 * u), 1.2 * u, 1.2 * u);
    return pm;
}

// The buttons share top and size, so the caller gives only the left edge: 360, 2310 and 4260 with
// a width of 1680 leave gaps of 270 and end at 5940, 360 short of the window's right edge.
QToolButton* PictureButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                           const QIcon& icon, int left) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(tip);
    b->setIcon(icon);
    b->setIconSize(QSize(tw(480), tw(480)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setGeometry(twRect(left, 1500, 1680, 900));
    return b;
}

} // namespace

frmVolPrint::frmVolPrint() {
    setObjectName(QStringLiteral("frmVolPrint"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional - Print Conversion Table"));
    WindowKit::makeFixedWindow(this, 6300, 2700);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base)); // the system window colour
    setPalette(pal);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(PrinterPicture(tw(720)));
    Picture1->setGeometry(twRect(360, 240, 840, 840));

    Label1 = new QLabel(QStringLiteral("Please Select Type of Perio Conversion Table Desired."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(twRect(1380, 240, 4560, 960));

    const QIcon printIcon(PrinterPicture(tw(480)));
    CmdActual = PictureButton(this, QStringLiteral("CmdActual"), QStringLiteral("Print Actual"),
                              QStringLiteral("Click to Print Actual Quorvatex Conversions"), printIcon, 360);
    CmdAverage = PictureButton(this, QStringLiteral("CmdAverage"), QStringLiteral("Print Average"),
                               QStringLiteral("Click to Print Average Quorvatex Conversions"), printIcon, 2310);
    CmdCancel = PictureButton(this, QStringLiteral("CmdCancel"), QStringLiteral("Done"),
                              QStringLiteral("Click to Return to Menu"),
                              style()->standardIcon(QStyle::SP_DialogCloseButton), 4260);
    connect(CmdActual, &QToolButton::clicked, this, &frmVolPrint::CmdActual_Click);
    connect(CmdAverage, &QToolButton::clicked, this, &frmVolPrint::CmdAverage_Click);
    connect(CmdCancel, &QToolButton::clicked, this, &frmVolPrint::CmdCancel_Click);
    // No default button: Enter works the focused button only.
    WindowKit::declareKeys(this, {.cancelButton = CmdCancel});
}

void frmVolPrint::CmdActual_Click() { reports::RunActualConversionReport(); }

// Closes the dialog only when the report returns true; CmdActual_Click leaves it open either way.
void frmVolPrint::CmdAverage_Click() {
    if (reports::RunAverageConversionReport())
        CmdCancel_Click();
}

void frmVolPrint::CmdCancel_Click() { close(); }

void frmVolPrint::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // placed_ stays true after the first showing, so a later one keeps the pinned place.
    if (!placed_ && pinned_.isNull()) {
        WindowKit::centre(this, owner_);
        // Pinned once the window system has placed it.
        QTimer::singleShot(0, this, [this] {
            // Both are set together, as moveEvent compares against pinned_ only once placed_ is
            // true.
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
            // Checked again because several moves may have queued several of these calls; the
            // first puts the window back and the rest do nothing.
            if (pos() != pinned_)
                move(pinned_);
        });
}

void frmVolPrint::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // An ignored close leaves the window up, so Navigator must not hear of it.
    if (event->isAccepted())
        Navigator::windowClosed(this);
}
