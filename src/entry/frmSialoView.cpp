#include "entry/frmSialoView.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/WindowKit.h"
#include "entry/SampleEntry.h"
#include "entry/frmSaliva.h"
#include "entry/qt/CalendarPicture.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/qt/SpinArrows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace platform;
using WindowKit::tw;
using WindowKit::twRect;

namespace {
constexpr int kBox = 255;
// Left and top edges of the site boxes 1..18.
constexpr QPoint kSites[18] = {
    {1080, 1560}, {2040, 1560}, // just above the palate
    {1320, 1080}, {1920, 1080}, // upper part of the mouth
    {1320, 2520}, {1800, 2520}, // middle, below the palate
    {1320, 3240}, {1800, 3240}, // lower part of the mouth
    {360, 1800},  {2760, 1800}, // cheeks
    {1320, 600},  {1920, 600},  // upper lip
    {1320, 3960}, {1800, 3960}, // lower lip
    {3960, 2280}, {4440, 2280}, // tongue, upper half
    {3960, 2880}, {4440, 2880}, // tongue, lower half
};

QPointF at(int x, int y) {
    return QPointF(tw(x), tw(y));
}
QRectF area(int left, int top, int width, int height) {
    return QRectF(at(left, top), at(left + width, top + height));
}
} // namespace


QPoint frmSialoView::SitePlace(int site) {
    return site >= 1 && site <= SialoSiteCount ? kSites[site - 1] : QPoint();
}

frmSialoView::frmSialoView()
    : VisitView({Paper::Sialo, QStringLiteral("024.htm"), Navigator::SialoView, platform::Answer::No}) {
    setObjectName(QStringLiteral("frmSialoView"));
    setWindowTitle(QStringLiteral("Sialo Site Selection"));
    WindowKit::makeFixedWindow(this, 6300, 4770);
    WindowKit::useClassicColours(this);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    CodeBox* firstSite = nullptr;
    for (int s = 1; s <= SialoSiteCount; ++s) {
        auto* box = new CodeBox(QString::number(s), this);
        box->setObjectName(QStringLiteral("color_%1").arg(s));
        box->setGeometry(twRect(kSites[s - 1].x(), kSites[s - 1].y(), kBox, kBox));
        connect(box, &CodeBox::clicked, this, [this, s] { color_Click(s); });
        useBox(s, box);
        if (s == 11) // the first of the order below
            firstSite = box;
    }
    // The arrow keys walk the sites from the upper lip down through the mouth
    // to the lower lip, then over the tongue.
    useBoxOrder({11, 12, 3, 4, 1, 2, 9, 10, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18});

    const int px = 3480;
    QPalette blue;
    blue.setColor(QPalette::WindowText, Qt::blue);
    auto* visitLabel =
        ControlKit::makeLabel(this, QStringLiteral("Sialovisit"), QString(), px, 120, 1560, 420);
    visitLabel->setFont(ControlKit::pointFont(13.5, true));
    visitLabel->setPalette(blue);
    auto* visitCount =
        ControlKit::makeLabel(this, QStringLiteral("Sialovisitof"), QString(), px, 540, 1500, 360);
    visitCount->setFont(ControlKit::pointFont(12, false));
    auto* visitDate = ControlKit::makeLabel(this, QStringLiteral("Sialovisit_date"), QStringLiteral(" "), px,
                                            960, 1500, 300);
    visitDate->setFont(ControlKit::pointFont(8.25, true));

    UpDown1_ = new SpinArrows(this);
    UpDown1_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    UpDown1_->setObjectName(QStringLiteral("UpDown1"));
    UpDown1_->setToolTip(QStringLiteral("Click for Previous/Next Visit"));
    UpDown1_->setGeometry(twRect(5160, 180, 300, 660));
    connect(UpDown1_, &SpinArrows::change, this, &VisitView::UpDown1_Change);

    auto* cal = new CalendarPicture(this);
    cal->setObjectName(QStringLiteral("cmdCalendar"));
    cal->setGeometry(twRect(5640, 180, 540, 540));
    connect(cal, &CalendarPicture::clicked, this, &frmSialoView::cmdCalendar_Click);

    auto* autoFill = ControlKit::makeCheck(this, QStringLiteral("AutoFill"), QStringLiteral("Auto Fill"),
                                           QString(), 5040, 960, 1200, 300);
    autoFill->setChecked(true);
    autoFill->setPalette(white);
    // A check box fills with its button colour unless told otherwise: white.
    autoFill->setBackgroundRole(QPalette::Window);
    autoFill->setAutoFillBackground(true);
    useControls(visitLabel, visitCount, visitDate, autoFill);

    struct Button {
        const char* name;
        const char* caption;
        const char* tip;
        void (frmSialoView::*slot)();
        int left, top;
    };
    const Button buttons[] = {
        {"cmdChart", "Chart", "Display Chart or Table", &frmSialoView::cmdChart_Click, 5160, 1680},
        {"cmdaddvisit", "Add Visit", "Make Another Visit", &frmSialoView::cmdaddvisit_Click, 5160, 2220},
        {"cmdDone", "Done", "", &frmSialoView::cmdDone_Click, 5160, 3780},
        {"cmdHelp", "Help", "", &frmSialoView::cmdHelp_Click, 5160, 4260},
    };
    QPushButton* chart = nullptr;
    QPushButton* done = nullptr;
    for (const auto& b : buttons) {
        auto* button =
            ControlKit::makeButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                                   QString::fromLatin1(b.tip), b.left, b.top, 1020, 390);
        connect(button, &QPushButton::clicked, this, b.slot);
        if (b.slot == &frmSialoView::cmdChart_Click)
            chart = button;
        if (b.slot == &frmSialoView::cmdDone_Click)
            done = button;
    }

    // The view opens on site 11; Enter there opens it, elsewhere Enter is
    // Chart; Escape is Done.
    chart->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = chart, .cancelButton = done, .firstFocus = firstSite});

    WindowKit::centre(this);
}

void frmSialoView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::NoBrush);
    // Outer edge of the lips and the cheeks, and the opening of the mouth.
    p.drawEllipse(area(180, 420, 3000, 3960));
    p.setPen(QPen(QColor(150, 40, 60), 1.5));
    p.drawEllipse(area(660, 900, 2040, 3000));
    // The palate, arching over the middle of the mouth.
    p.setPen(QPen(Qt::black, 1));
    QPainterPath palate;
    palate.moveTo(at(840, 2340));
    palate.cubicTo(at(1200, 1860), at(2160, 1860), at(2520, 2340));
    p.drawPath(palate);
    // The floor of the mouth.
    QPainterPath floor;
    floor.moveTo(at(900, 3060));
    floor.cubicTo(at(1260, 3640), at(2100, 3640), at(2460, 3060));
    p.drawPath(floor);
    // The tongue, drawn on its own: a flat root at the top and a rounded tip,
    // with its middle groove.
    QPainterPath tongue;
    tongue.moveTo(at(3660, 1740));
    tongue.lineTo(at(3660, 3060));
    tongue.cubicTo(at(3660, 3900), at(5040, 3900), at(5040, 3060));
    tongue.lineTo(at(5040, 1740));
    tongue.cubicTo(at(4600, 1560), at(4100, 1560), at(3660, 1740));
    p.setPen(QPen(QColor(150, 40, 60), 1.5));
    p.setBrush(QColor(255, 228, 228));
    p.drawPath(tongue);
    p.setPen(QPen(QColor(150, 40, 60), 1, Qt::DotLine));
    p.drawLine(at(4350, 1800), at(4350, 3500));
}

void frmSialoView::openEntry(int site, int visit) {
    State().SelectedSialoSite = site;
    // The entry window is loaded afresh for each site.
    auto* entry = Navigator::loadAfresh<frmSaliva>(this);
    entry->LoadSite(site, visit);
    connect(entry, &frmSaliva::siteCoded, this, &frmSialoView::entryCoded);
    connect(entry, &frmSaliva::closing, this, [this] { entryClosed(); });
    connect(entry, &frmSaliva::nextWanted, this, &frmSialoView::openNextEntry);
    Navigator::focus(entry);
}
