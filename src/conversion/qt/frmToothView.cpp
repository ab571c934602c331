#include "conversion/qt/frmToothView.h"

#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "patient/Readings.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>

namespace {
using ControlKit::Face;
using ControlKit::Kind;

// The window's controls (twips), in the order they are made. The grey lines
// run from the site boxes towards the crown, site by site, and lie under the
// crown's outline.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmToothView", .title = "Quorvatex Professional Conversions", .width = 6600, .height = 4260};
const ControlKit::Control kCrown[] = {
    {.name = "lblTooth", .kind = Kind::Label, .at = {2100, 120, 2400, 300}, .face = Face{9.75, true}, .align = Qt::AlignCenter},
    {.name = "Line_1", .kind = Kind::Own, .at = {1980, 1920, 315, 15}},
    {.name = "Line_2", .kind = Kind::Own, .at = {1980, 720, 735, 615}},
    {.name = "Line_3", .kind = Kind::Own, .at = {3900, 720, 735, 615}},
    {.name = "Line_4", .kind = Kind::Own, .at = {4320, 1920, 315, 15}},
    {.name = "Line_5", .kind = Kind::Own, .at = {3900, 2520, 735, 615}},
    {.name = "Line_6", .kind = Kind::Own, .at = {1980, 2520, 735, 615}},
    {.name = "Shape1", .kind = Kind::Oval, .at = {2280, 1140, 2040, 1560}},
    {.name = "crowncaption", .kind = Kind::Label, .at = {2580, 1800, 1440, 240}, .caption = "Tooth Crown ", .align = Qt::AlignCenter},
};
// clang-format on
// The lines to the boxes at the upper right and the lower left rise from
// left to right; the others fall or lie flat.
constexpr bool kLineRises[SitesPerTooth] = {false, false, true, false, false, true};

// Each site, in record order: its number inside the crown and its box around
// it (the box's caption is the site's name): Facial left middle, Facial
// Mesial upper left, Lingual Mesial upper right, Lingual right middle,
// Lingual Distal lower right, Facial Distal lower left.
// clang-format off
const ControlKit::Control kSites[SitesPerTooth][2] = {
    {{.name = "sitenumber_1", .kind = Kind::Label, .at = {2400, 1800, 180, 240}, .caption = "1", .align = Qt::AlignCenter},
     {.name = "Frame_1", .kind = Kind::Frame, .at = {120, 1500, 1860, 840}}},
    {{.name = "sitenumber_2", .kind = Kind::Label, .at = {2880, 1380, 180, 240}, .caption = "2", .align = Qt::AlignCenter},
     {.name = "Frame_2", .kind = Kind::Frame, .at = {120, 300, 1860, 840}}},
    {{.name = "sitenumber_3", .kind = Kind::Label, .at = {3540, 1380, 180, 240}, .caption = "3", .align = Qt::AlignCenter},
     {.name = "Frame_3", .kind = Kind::Frame, .at = {4620, 300, 1860, 840}}},
    {{.name = "sitenumber_4", .kind = Kind::Label, .at = {4020, 1800, 180, 240}, .caption = "4", .align = Qt::AlignCenter},
     {.name = "Frame_4", .kind = Kind::Frame, .at = {4620, 1500, 1860, 840}}},
    {{.name = "sitenumber_5", .kind = Kind::Label, .at = {3540, 2220, 180, 240}, .caption = "5", .align = Qt::AlignCenter},
     {.name = "Frame_5", .kind = Kind::Frame, .at = {4620, 2700, 1860, 840}}},
    {{.name = "sitenumber_6", .kind = Kind::Label, .at = {2880, 2220, 180, 240}, .caption = "6", .align = Qt::AlignCenter},
     {.name = "Frame_6", .kind = Kind::Frame, .at = {120, 2700, 1860, 840}}},
};
// clang-format on
// What each site's box holds, the same in every box ('%' is the site).
// clang-format off
const ControlKit::Control kSiteCells[] = {
    {.name = "heading_%_1", .kind = Kind::Label, .at = {60, 240, 540, 220}, .caption = "Score", .in = "Frame_%", .align = Qt::AlignCenter},
    {.name = "heading_%_2", .kind = Kind::Label, .at = {660, 240, 540, 220}, .caption = "ul", .in = "Frame_%", .align = Qt::AlignCenter},
    {.name = "heading_%_3", .kind = Kind::Label, .at = {1260, 240, 540, 220}, .caption = "um", .in = "Frame_%", .align = Qt::AlignCenter},
    {.name = "txtscore_%", .kind = Kind::Cell, .at = {60, 480, 540, 285}, .in = "Frame_%", .align = Qt::AlignCenter},
    {.name = "txtul_%", .kind = Kind::Cell, .at = {660, 480, 540, 285}, .in = "Frame_%", .align = Qt::AlignCenter},
    {.name = "txtum_%", .kind = Kind::Cell, .at = {1260, 480, 540, 285}, .in = "Frame_%", .align = Qt::AlignCenter},
};
// clang-format on
// clang-format off
const ControlKit::Control kButtons[] = {
    {.name = "cmdOK", .kind = Kind::Button, .at = {2100, 3720, 1080, 400}, .caption = "Done", .tip = "Click to Return"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {3420, 3720, 1080, 400}, .caption = "Help", .tip = "Show Conversion Help"},
};
// clang-format on

const ConversionKit::Layout& controls() {
    static const ConversionKit::Layout rows = [] {
        ConversionKit::Layout l;
        l.add(kCrown);
        for (int k = 1; k <= SitesPerTooth; ++k)
            l.add(kSites[k - 1]).repeat(kSiteCells, k);
        l.add(kButtons);
        return l;
    }();
    return rows;
}

// A thin grey straight line across its rectangle, from the top left to the
// bottom right corner or, rising, from the bottom left to the top right;
// ignoring the mouse.
class GreyLine : public QWidget {
public:
    explicit GreyLine(bool rising) : rising_(rising) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool rising_ = false;
};
} // namespace

void GreyLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 1));
    if (rising_)
        p.drawLine(QPointF(0.5, height() - 0.5), QPointF(width() - 0.5, 0.5));
    else
        p.drawLine(QPointF(0.5, 0.5), QPointF(width() - 0.5, height() - 0.5));
}

frmToothView::frmToothView() : ConversionWindow(QStringLiteral("029.htm")) {
    Navigator::setKind(this, Navigator::Kind::ToothView);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    WindowKit::useClassicColours(this);

    QHash<QString, QWidget*> lines;
    for (int k = 1; k <= SitesPerTooth; ++k)
        lines.insert(QStringLiteral("Line_%1").arg(k), new GreyLine(kLineRises[k - 1]));
    const ControlKit::Form form(this, controls().rows(), lines);
    lblTooth_ = form.get<QLabel>(QStringLiteral("lblTooth"));
    // The crown's captions let a click through to the window's background.
    form.get(QStringLiteral("crowncaption"))->setAttribute(Qt::WA_TransparentForMouseEvents);
    wireSites(form);
    wireDoneAndHelp(form, QStringLiteral("cmdOK"), QStringLiteral("cmdHelp"));

    WindowKit::centre(this);
}

void frmToothView::wireSites(const ControlKit::Form& form) {
    for (int k = 1; k <= SitesPerTooth; ++k) {
        form.get(QStringLiteral("sitenumber_%1").arg(k))->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* box = form.get<QGroupBox>(QStringLiteral("Frame_%1").arg(k));
        box->setTitle(PerioSiteName(k));
        // A style sheet gives the frame's texts the application's palette,
        // not the window's: they say their colour here, as the window's face
        // is its own whatever the desktop's theme.
        box->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid gray; margin-top: 0.6em; color: black; }"
                                          "QGroupBox::title { subcontrol-origin: margin; left: 6px; }"
                                          "QLabel { color: black; }"));
        txtscore_[k] = form.get<QLabel>(QStringLiteral("txtscore_%1").arg(k));
        txtul_[k] = form.get<QLabel>(QStringLiteral("txtul_%1").arg(k));
        txtum_[k] = form.get<QLabel>(QStringLiteral("txtum_%1").arg(k));
    }
}

void frmToothView::LoadTooth(int tooth, int visit) {
    if (tooth < 1 || tooth > ToothCount || visit < 1 || visit > MaxVisits)
        return;
    const AppState& s = State();
    lblTooth_->setText(QStringLiteral("Tooth %1, Visit %2").arg(NumeralToothName(tooth)).arg(visit));
    for (int k = 1; k <= SitesPerTooth; ++k) {
        const SiteConversion site = ToothSiteConversion(s, tooth, visit, k);
        ConversionKit::paint(txtscore_[k], ColorForCode(s, site.code, WindowKit::buttonFace()));
        ConversionKit::setCells(txtscore_[k], txtul_[k], txtum_[k], site.cells);
    }
}
