#include "conversion/frmToothView.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "patient/Readings.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>

using WindowKit::twRect;

namespace {
constexpr int kBoxWidth = 1860;
constexpr int kBoxHeight = 840;

struct SiteBox {
    int left, top;                      // the site's box
    int numberLeft, numberTop;          // the site's number inside the crown
    int lineX1, lineY1, lineX2, lineY2; // grey line from the box towards the crown
};
// Sites in record order, placed around the crown like the sites of a tooth.
constexpr SiteBox kSites[6] = {
    {120, 1500, 2400, 1800, 1980, 1920, 2280, 1920},  // Facial: left middle
    {120, 300, 2880, 1380, 1980, 720, 2700, 1320},    // Facial Mesial: upper left
    {4620, 300, 3540, 1380, 4620, 720, 3900, 1320},   // Lingual Mesial: upper right
    {4620, 1500, 4020, 1800, 4620, 1920, 4320, 1920}, // Lingual: right middle
    {4620, 2700, 3540, 2220, 4620, 3120, 3900, 2520}, // Lingual Distal: lower right
    {120, 2700, 2880, 2220, 1980, 3120, 2700, 2520},  // Facial Distal: lower left
};

// A thin grey straight line between two points (twips), ignoring the mouse.
class GreyLine : public QWidget {
public:
    GreyLine(QWidget* parent, int x1, int y1, int x2, int y2) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QRect r =
            twRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 15, std::abs(y2 - y1) + 15);
        setGeometry(r);
        falling_ = (x2 - x1) * (y2 - y1) >= 0;
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool falling_ = true;
};
} // namespace

void GreyLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 1));
    if (falling_)
        p.drawLine(QPointF(0.5, 0.5), QPointF(width() - 0.5, height() - 0.5));
    else
        p.drawLine(QPointF(0.5, height() - 0.5), QPointF(width() - 0.5, 0.5));
}


frmToothView::frmToothView() : ConversionWindow(QStringLiteral("029.htm")) {
    setObjectName(QStringLiteral("frmToothView"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional Conversions"));
    WindowKit::makeFixedWindow(this, 6600, 4260);
    WindowKit::useClassicColours(this);

    lblTooth_ = ControlKit::makeLabel(this, QStringLiteral("lblTooth"), QString(), 2100, 120, 2400, 300);
    lblTooth_->setAlignment(Qt::AlignCenter);
    lblTooth_->setFont(ControlKit::pointFont(9.75, true));

    for (const SiteBox& b : kSites)
        new GreyLine(this, b.lineX1, b.lineY1, b.lineX2, b.lineY2);
    auto* crown = new OvalShape(this);
    crown->setObjectName(QStringLiteral("Shape1"));
    crown->setGeometry(twRect(2280, 1140, 2040, 1560));
    auto* crownCaption = ControlKit::makeLabel(this, QStringLiteral("crowncaption"),
                                               QStringLiteral("Tooth Crown "), 2580, 1800, 1440, 240);
    crownCaption->setAlignment(Qt::AlignCenter);
    crownCaption->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (int k = 1; k <= SitesPerTooth; ++k) {
        const SiteBox& b = kSites[k - 1];
        auto* number = ControlKit::makeLabel(this, QStringLiteral("sitenumber_%1").arg(k), QString::number(k),
                                             b.numberLeft, b.numberTop, 180, 240);
        number->setAlignment(Qt::AlignCenter);
        number->setAttribute(Qt::WA_TransparentForMouseEvents);

        auto* box = new QGroupBox(PerioSiteName(k), this);
        box->setObjectName(QStringLiteral("Frame_%1").arg(k));
        box->setGeometry(twRect(b.left, b.top, kBoxWidth, kBoxHeight));
        box->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid gray; margin-top: 0.6em; }"
                                          "QGroupBox::title { subcontrol-origin: margin; left: 6px; }"));
        const char* const headings[3] = {"Score", "ul", "um"};
        for (int i = 0; i < 3; ++i)
            ConversionKit::makeHeading(box, QStringLiteral("heading_%1_%2").arg(k).arg(i + 1),
                                       QString::fromLatin1(headings[i]), 60 + 600 * i, 240, 540, 220, false);
        txtscore_[k] = ConversionKit::makeCell(box, QStringLiteral("txtscore_%1").arg(k), 60, 480, 540, 285);
        txtul_[k] = ConversionKit::makeCell(box, QStringLiteral("txtul_%1").arg(k), 660, 480, 540, 285);
        txtum_[k] = ConversionKit::makeCell(box, QStringLiteral("txtum_%1").arg(k), 1260, 480, 540, 285);
    }

    addDoneAndHelp(QStringLiteral("cmdOK"), QStringLiteral("Click to Return"), 2100,
                   QStringLiteral("cmdHelp"), QStringLiteral("Show Conversion Help"), 3420, 3720);

    WindowKit::centre(this);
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
