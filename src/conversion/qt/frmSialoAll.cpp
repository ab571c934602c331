#include "conversion/qt/frmSialoAll.h"

#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "entry/SampleEntry.h"
#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "platform/qt/SpinArrows.h"
#include "reports/ReportCommands.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
using ControlKit::Face;
using ControlKit::Kind;

// The window's controls (twips), in the order they are made: the title, the
// visit with its arrows, the frame of the table divided by a line, the two
// column groups (sites 1-9 on the left, 10-18 on the right, each with its
// headings), and the buttons.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmSialoAll", .title = "Quorvatex Professional - Sialo Conversions", .width = 7800, .height = 5280};
const ControlKit::Control kTop[] = {
    {.name = "lblTitle", .kind = Kind::Label, .at = {0, 120, 7800, 300}, .caption = "Sialo Conversion Table", .face = Face{9.75, true}, .align = Qt::AlignCenter},
    {.name = "lblVisit", .kind = Kind::Label, .at = {2400, 480, 3000, 300}, .caption = "Visit", .face = Face{9.75, false}, .align = Qt::AlignCenter},
    {.name = "UpDown", .kind = Kind::Own, .at = {5460, 450, 600, 360}, .tip = "Move to Next Visit"},
    {.name = "Frame1", .kind = Kind::Own, .at = {240, 960, 7320, 3480}},
    {.name = "Line1", .kind = Kind::Own, .at = {3645, 0, 30, 3480}, .in = "Frame1"},
};
// clang-format on
// clang-format off
const ControlKit::Control kHeadings[2][4] = {
    {{.name = "lblHeading_1_1", .kind = Kind::Label, .at = {120, 120, 600, 240}, .caption = "Site", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter},
     {.name = "lblHeading_1_2", .kind = Kind::Label, .at = {840, 120, 780, 240}, .caption = "Score", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter},
     {.name = "lblHeading_1_3", .kind = Kind::Label, .at = {1740, 120, 780, 240}, .caption = "ul", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter},
     {.name = "lblHeading_1_4", .kind = Kind::Label, .at = {2640, 120, 780, 240}, .caption = "um", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter}},
    {{.name = "lblHeading_2_1", .kind = Kind::Label, .at = {3780, 120, 600, 240}, .caption = "Site", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter},
     {.name = "lblHeading_2_2", .kind = Kind::Label, .at = {4500, 120, 780, 240}, .caption = "Score", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter},
     {.name = "lblHeading_2_3", .kind = Kind::Label, .at = {5400, 120, 780, 240}, .caption = "ul", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter},
     {.name = "lblHeading_2_4", .kind = Kind::Label, .at = {6300, 120, 780, 240}, .caption = "um", .in = "Frame1", .face = Face{0, true}, .align = Qt::AlignCenter}},
};
// clang-format on
// The row of site 1 ('%' is the site): the rows of a group stand kSiteStep
// apart, the right group kGroupStep to the right of the left one.
// clang-format off
const ControlKit::Control kSiteRow[] = {
    {.name = "txtooth_%", .kind = Kind::Box, .at = {180, 420, 480, 285}, .caption = "%", .tip = "Click for Individual Tooth Scores", .in = "Frame1"},
    {.name = "txtscore_%", .kind = Kind::Cell, .at = {840, 420, 780, 285}, .in = "Frame1", .align = Qt::AlignCenter},
    {.name = "txtul_%", .kind = Kind::Cell, .at = {1740, 420, 780, 285}, .in = "Frame1", .align = Qt::AlignCenter},
    {.name = "txtum_%", .kind = Kind::Cell, .at = {2640, 420, 780, 285}, .in = "Frame1", .align = Qt::AlignCenter},
};
// clang-format on
constexpr int kSitesPerGroup = 9;
constexpr int kSiteStep = 330;
constexpr int kGroupStep = 3660;
// clang-format off
const ControlKit::Control kButtons[] = {
    {.name = "Cmdprint", .kind = Kind::Button, .at = {1920, 4680, 1080, 400}, .caption = "Print", .tip = "Print uL/um Conversions"},
    {.name = "CmdDone", .kind = Kind::Button, .at = {3360, 4680, 1080, 400}, .caption = "Done", .tip = "Return to Menu"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {4800, 4680, 1080, 400}, .caption = "Help", .tip = "Click for Help"},
};
// clang-format on

const ConversionKit::Layout& controls() {
    static const ConversionKit::Layout rows = [] {
        ConversionKit::Layout l;
        l.add(kTop);
        for (int g = 0; g < 2; ++g) {
            l.add(kHeadings[g]);
            for (int i = 0; i < kSitesPerGroup; ++i)
                l.repeat(kSiteRow, kSitesPerGroup * g + i + 1, g * kGroupStep, i * kSiteStep);
        }
        l.add(kButtons);
        return l;
    }();
    return rows;
}

// A plain frame of shape, for the table's outline and its dividing line.
QFrame* plainFrame(QFrame::Shape shape) {
    auto* frame = new QFrame;
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}
} // namespace

frmSialoAll::frmSialoAll() : ConversionWindow(QStringLiteral("026.htm")) {
    Navigator::setKind(this, Navigator::Kind::SialoAll);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    WindowKit::useClassicColours(this);

    UpDown_ = new SpinArrows(nullptr, Qt::Horizontal);
    UpDown_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    const ControlKit::Form form(this, controls().rows(),
                                {{QStringLiteral("UpDown"), UpDown_},
                                 {QStringLiteral("Frame1"), plainFrame(QFrame::Box)},
                                 {QStringLiteral("Line1"), plainFrame(QFrame::VLine)}});
    connect(UpDown_, &SpinArrows::change, this, &frmSialoAll::UpDown_Change);
    lblVisit_ = form.get<QLabel>(QStringLiteral("lblVisit"));
    for (int s = 1; s <= SialoSiteCount; ++s) {
        txtooth_[s] = form.get<CodeBox>(QStringLiteral("txtooth_%1").arg(s));
        txtooth_[s]->setCursor(Qt::ArrowCursor); // a click on a site does nothing,
        WindowKit::takesNoFocus(txtooth_[s]);    // so it takes no focus either
        txtscore_[s] = form.get<QLabel>(QStringLiteral("txtscore_%1").arg(s));
        txtul_[s] = form.get<QLabel>(QStringLiteral("txtul_%1").arg(s));
        txtum_[s] = form.get<QLabel>(QStringLiteral("txtum_%1").arg(s));
    }
    connect(form.get<QPushButton>(QStringLiteral("Cmdprint")), &QPushButton::clicked, this,
            &frmSialoAll::Cmdprint_Click);
    wireDoneAndHelp(form, QStringLiteral("CmdDone"), QStringLiteral("cmdHelp"));

    // Load: the first visit, whatever visit the site view shows.
    v_ = 1;
    WindowKit::centre(this);
    ReDraw();
}

void frmSialoAll::ReDraw() {
    const AppState& s = State();
    lblVisit_->setText(VisitOfText(v_, s.Patient.SialoVisitCount));
    for (int site = 1; site <= SialoSiteCount; ++site) {
        const SiteConversion c = SialoSiteConversion(s, site, v_);
        ControlKit::PaintCodeBox(txtooth_[site], c.code);
        txtooth_[site]->setAccessibleName(BoxDescription(s, Paper::Sialo, site, v_));
        ConversionKit::setCells(txtscore_[site], txtul_[site], txtum_[site], c.cells);
    }
}

void frmSialoAll::UpDown_Change(int value) {
    v_ = StepVisit(v_, State().Patient.SialoVisitCount, value);
    ReDraw();
}

void frmSialoAll::Cmdprint_Click() {
    reports::RunSialoConversionReport();
}
