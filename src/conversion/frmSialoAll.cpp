/*
 * Shows the sialo conversions of a whole visit at once, as a grid of eighteen site rows in two
 * groups of nine. The constructor builds the rows once and keeps their widgets in arrays indexed
 * by site number; ReDraw then only refills them. The visit on show is held in v_, which the arrows
 * change through UpDown_Change before it redraws. Readings are taken from State() at each redraw,
 * so no copy of them is kept here.
 */
#include "conversion/frmSialoAll.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "entry/SampleEntry.h"
#include "platform/qt/SpinArrows.h"
#include "reports/ReportCommands.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using WindowKit::twRect;

namespace {
// Also the offset of the second group. The frame is 2 * 3660 = 7320 wide, which with 240 at each
// side fills the window's 7800.
constexpr int kHalf = 3660;  // width of one column group inside the frame
constexpr int kRowTop = 420; // first site row inside the frame
// Leaves 45 between rows. The ninth row starts at 420 + 8 * 330 = 3060 and ends at 3345, inside
// the frame's height of 3480; a tenth would not fit.
constexpr int kRowStep = 330;
constexpr int kRowHeight = 285;
} // namespace


frmSialoAll::frmSialoAll() : ConversionWindow(QStringLiteral("026.htm")) {
    setObjectName(QStringLiteral("frmSialoAll"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional - Sialo Conversions"));
    WindowKit::makeFixedWindow(this, 7800, 5280);
    WindowKit::useClassicColours(this);

    auto* title = ControlKit::makeLabel(this, QStringLiteral("lblTitle"),
                                        QStringLiteral("Sialo Conversion Table"), 0, 120, 7800, 300);
    title->setFont(ControlKit::pointFont(9.75, true));
    title->setAlignment(Qt::AlignCenter);
    lblVisit_ = ControlKit::makeLabel(this, QStringLiteral("lblVisit"), QStringLiteral("Visit"), 2400, 480,
                                      3000, 300);
    lblVisit_->setFont(ControlKit::pointFont(9.75, false));
    lblVisit_->setAlignment(Qt::AlignCenter);
    UpDown_ = new SpinArrows(this, Qt::Horizontal);
    UpDown_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    UpDown_->setObjectName(QStringLiteral("UpDown"));
    UpDown_->setToolTip(QStringLiteral("Move to Next Visit"));
    UpDown_->setGeometry(twRect(5460, 450, 600, 360));
    connect(UpDown_, &SpinArrows::change, this, &frmSialoAll::UpDown_Change);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(twRect(240, 960, 2 * kHalf, 3480));
    auto* divider = new QFrame(frame);
    divider->setObjectName(QStringLiteral("Line1"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    // Starts 15 before the boundary so that its width of 30 is centred on it, from 3645 to 3675.
    divider->setGeometry(twRect(kHalf - 15, 0, 30, 3480));

    for (int g = 0; g < 2; ++g) {
        const int x0 = g * kHalf;
        const struct {
            const char* text;
            int left, width;
        } headings[4] = {{"Site", 120, 600}, {"Score", 840, 780}, {"ul", 1740, 780}, {"um", 2640, 780}};
        for (int i = 0; i < 4; ++i)
            ConversionKit::makeHeading(frame, QStringLiteral("lblHeading_%1_%2").arg(g + 1).arg(i + 1),
                                       QString::fromLatin1(headings[i].text), x0 + headings[i].left, 120,
                                       headings[i].width, 240, true);
        for (int i = 0; i < 9; ++i) {
            // Numbers run down the left group, then down the right: g = 1, i = 0 gives site 10.
            // ReDraw finds a site's widgets by this same number.
            const int s = 9 * g + i + 1;
            const int top = kRowTop + i * kRowStep;
            auto* box = new CodeBox(QString::number(s), frame);
            box->setObjectName(QStringLiteral("txtooth_%1").arg(s));
            box->setToolTip(QStringLiteral("Click for Individual Tooth Scores"));
            box->setCursor(Qt::ArrowCursor); // a click on a site does nothing,
            WindowKit::takesNoFocus(box);    // so it takes no focus either
            box->setGeometry(twRect(x0 + 180, top, 480, kRowHeight));
            txtooth_[s] = box;
            txtscore_[s] = ConversionKit::makeCell(frame, QStringLiteral("txtscore_%1").arg(s), x0 + 840, top,
                                                   780, kRowHeight);
            txtul_[s] = ConversionKit::makeCell(frame, QStringLiteral("txtul_%1").arg(s), x0 + 1740, top, 780,
                                                kRowHeight);
            txtum_[s] = ConversionKit::makeCell(frame, QStringLiteral("txtum_%1").arg(s), x0 + 2640, top, 780,
                                                kRowHeight);
        }
    }

    auto* print = ControlKit::makeButton(this, QStringLiteral("Cmdprint"), QStringLiteral("Print"),
                                         QStringLiteral("Print uL/um Conversions"), 1920, 4680, 1080, 400);
    connect(print, &QPushButton::clicked, this, &frmSialoAll::Cmdprint_Click);
    addDoneAndHelp(QStringLiteral("CmdDone"), QStringLiteral("Return to Menu"), 3360,
                   QStringLiteral("cmdHelp"), QStringLiteral("Click for Help"), 4800, 4680);

    // Load: the first visit, whatever visit the site view shows.
    v_ = 1;
    WindowKit::centre(this);
    // Has to follow the grid and v_: it writes to the widgets of the rows and reads the visit.
    ReDraw();
}

// Refills the visit label and the rows for v_. The loop runs to SialoSiteCount while the
// constructor makes 18 rows, so a larger count needs more rows built first.
void frmSialoAll::ReDraw() {
    const AppState& s = State();
    lblVisit_->setText(VisitOfText(v_, s.Patient.SialoVisitCount));
    for (int site = 1; site <= SialoSiteCount; ++site) {
        const SiteConversion c = SialoSiteConversion(s, site, v_);
        ControlKit::PaintCodeBox(txtooth_[site], c.code);
        ConversionKit::setCells(txtscore_[site], txtul_[site], txtum_[site], c.cells);
    }
}

// StepVisit gets the patient's visit count as it is now, not as it was when the window opened.
void frmSialoAll::UpDown_Change(int value) {
    v_ = StepVisit(v_, State().Patient.SialoVisitCount, value);
    ReDraw();
}

// The report is started without a visit, so v_ is not handed to it.
void frmSialoAll::Cmdprint_Click() {
    reports::RunSialoConversionReport();
}
