#include "conversion/frmToothView.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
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
const ControlKit::Control kCrown[] = {
    {"lblTooth", Kind::Label, {2100, 120, 2400, 300}, "", "", "", Face{9.75, true}, Qt::AlignCenter},
    {"Line_1", Kind::Own, {1980, 1920, 315, 15}},
    {"Line_2", Kind::Own, {1980, 720, 735, 615}},
    {"Line_3", Kind::Own, {3900, 720, 735, 615}},
    {"Line_4", Kind::Own, {4320, 1920, 315, 15}},
    {"Line_5", Kind::Own, {3900, 2520, 735, 615}},
    {"Line_6", Kind::Own, {1980, 2520, 735, 615}},
    {"Shape1", Kind::Oval, {2280, 1140, 2040, 1560}},
    {"crowncaption", Kind::Label, {2580, 1800, 1440, 240}, "Tooth Crown ", "", "", {}, Qt::AlignCenter},
};
// The lines to the boxes at the upper right and the lower left rise from
// left to right; the others fall or lie flat.
constexpr bool kLineRises[SitesPerTooth] = {false, false, true, false, false, true};

// Each site, in record order: its number inside the crown and its box around
// it (the box's caption is the site's name): Facial left middle, Facial
// Mesial upper left, Lingual Mesial upper right, Lingual right middle,
// Lingual Distal lower right, Facial Distal lower left.
const ControlKit::Control kSites[SitesPerTooth][2] = {
    {{"sitenumber_1", Kind::Label, {2400, 1800, 180, 240}, "1", "", "", {}, Qt::AlignCenter},
     {"Frame_1", Kind::Frame, {120, 1500, 1860, 840}}},
    {{"sitenumber_2", Kind::Label, {2880, 1380, 180, 240}, "2", "", "", {}, Qt::AlignCenter},
     {"Frame_2", Kind::Frame, {120, 300, 1860, 840}}},
    {{"sitenumber_3", Kind::Label, {3540, 1380, 180, 240}, "3", "", "", {}, Qt::AlignCenter},
     {"Frame_3", Kind::Frame, {4620, 300, 1860, 840}}},
    {{"sitenumber_4", Kind::Label, {4020, 1800, 180, 240}, "4", "", "", {}, Qt::AlignCenter},
     {"Frame_4", Kind::Frame, {4620, 1500, 1860, 840}}},
    {{"sitenumber_5", Kind::Label, {3540, 2220, 180, 240}, "5", "", "", {}, Qt::AlignCenter},
     {"Frame_5", Kind::Frame, {4620, 2700, 1860, 840}}},
    {{"sitenumber_6", Kind::Label, {2880, 2220, 180, 240}, "6", "", "", {}, Qt::AlignCenter},
     {"Frame_6", Kind::Frame, {120, 2700, 1860, 840}}},
};
// What each site's box holds, the same in every box ('%' is the site).
const ControlKit::Control kSiteCells[] = {
    {"heading_%_1", Kind::Label, {60, 240, 540, 220}, "Score", "", "Frame_%", {}, Qt::AlignCenter},
    {"heading_%_2", Kind::Label, {660, 240, 540, 220}, "ul", "", "Frame_%", {}, Qt::AlignCenter},
    {"heading_%_3", Kind::Label, {1260, 240, 540, 220}, "um", "", "Frame_%", {}, Qt::AlignCenter},
    {"txtscore_%", Kind::Cell, {60, 480, 540, 285}, "", "", "Frame_%", {}, Qt::AlignCenter},
    {"txtul_%", Kind::Cell, {660, 480, 540, 285}, "", "", "Frame_%", {}, Qt::AlignCenter},
    {"txtum_%", Kind::Cell, {1260, 480, 540, 285}, "", "", "Frame_%", {}, Qt::AlignCenter},
};
const ControlKit::Control kButtons[] = {
    {"cmdOK", Kind::Button, {2100, 3720, 1080, 400}, "Done", "Click to Return"},
    {"cmdHelp", Kind::Button, {3420, 3720, 1080, 400}, "Help", "Show Conversion Help"},
};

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
    setObjectName(QStringLiteral("frmToothView"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional Conversions"));
    WindowKit::makeFixedWindow(this, 6600, 4260);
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
