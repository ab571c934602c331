#include "entry/qt/frmSialoView.h"

#include "entry/SampleEntry.h"
#include "entry/qt/CalendarPicture.h"
#include "entry/qt/frmSaliva.h"
#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"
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

namespace {
using ControlKit::Face;
using ControlKit::Kind;

// The window's controls (twips): the site boxes on the drawing of the mouth
// and tongue (paintEvent), then the visit panel on the right.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmSialoView", .title = "Sialo Site Selection", .width = 6300, .height = 4770};
const ControlKit::Control kControls[] = {
    {.name = "color_1", .kind = Kind::Box, .at = {1080, 1560, 255, 255}, .caption = "1"}, // just above the palate
    {.name = "color_2", .kind = Kind::Box, .at = {2040, 1560, 255, 255}, .caption = "2"},
    {.name = "color_3", .kind = Kind::Box, .at = {1320, 1080, 255, 255}, .caption = "3"}, // upper part of the mouth
    {.name = "color_4", .kind = Kind::Box, .at = {1920, 1080, 255, 255}, .caption = "4"},
    {.name = "color_5", .kind = Kind::Box, .at = {1320, 2520, 255, 255}, .caption = "5"}, // middle, below the palate
    {.name = "color_6", .kind = Kind::Box, .at = {1800, 2520, 255, 255}, .caption = "6"},
    {.name = "color_7", .kind = Kind::Box, .at = {1320, 3240, 255, 255}, .caption = "7"}, // lower part of the mouth
    {.name = "color_8", .kind = Kind::Box, .at = {1800, 3240, 255, 255}, .caption = "8"},
    {.name = "color_9", .kind = Kind::Box, .at = {360, 1800, 255, 255}, .caption = "9"}, // cheeks
    {.name = "color_10", .kind = Kind::Box, .at = {2760, 1800, 255, 255}, .caption = "10"},
    {.name = "color_11", .kind = Kind::Box, .at = {1320, 600, 255, 255}, .caption = "11"}, // upper lip
    {.name = "color_12", .kind = Kind::Box, .at = {1920, 600, 255, 255}, .caption = "12"},
    {.name = "color_13", .kind = Kind::Box, .at = {1320, 3960, 255, 255}, .caption = "13"}, // lower lip
    {.name = "color_14", .kind = Kind::Box, .at = {1800, 3960, 255, 255}, .caption = "14"},
    {.name = "color_15", .kind = Kind::Box, .at = {3960, 2280, 255, 255}, .caption = "15"}, // tongue, upper half
    {.name = "color_16", .kind = Kind::Box, .at = {4440, 2280, 255, 255}, .caption = "16"},
    {.name = "color_17", .kind = Kind::Box, .at = {3960, 2880, 255, 255}, .caption = "17"}, // tongue, lower half
    {.name = "color_18", .kind = Kind::Box, .at = {4440, 2880, 255, 255}, .caption = "18"},
    {.name = "Sialovisit", .kind = Kind::Label, .at = {3480, 120, 1560, 420}, .face = Face{13.5, true}},
    {.name = "Sialovisitof", .kind = Kind::Label, .at = {3480, 540, 1500, 360}, .face = Face{12, false}},
    {.name = "Sialovisit_date", .kind = Kind::Label, .at = {3480, 960, 1500, 300}, .caption = " ", .face = Face{8.25, true}},
    {.name = "UpDown1", .kind = Kind::Own, .at = {5160, 180, 300, 660}, .tip = "Click for Previous/Next Visit (Page Down/Page Up)"},
    {.name = "cmdCalendar", .kind = Kind::Own, .at = {5640, 180, 540, 540}, .tip = "Show Calendar (Alt+D)"},
    {.name = "AutoFill", .kind = Kind::Check, .at = {5040, 960, 1200, 300}, .caption = "Auto Fill"},
    {.name = "cmdChart", .kind = Kind::Button, .at = {5160, 1680, 1020, 390}, .caption = "Chart", .tip = "Display Chart or Table"},
    {.name = "cmdaddvisit", .kind = Kind::Button, .at = {5160, 2220, 1020, 390}, .caption = "Add Visit", .tip = "Make Another Visit (Alt+A)"},
    {.name = "cmdDone", .kind = Kind::Button, .at = {5160, 3780, 1020, 390}, .caption = "Done"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {5160, 4260, 1020, 390}, .caption = "Help"},
};
// clang-format on

QPointF at(int x, int y) {
    return QPointF(tw(x), tw(y));
}
QRectF area(int left, int top, int width, int height) {
    return QRectF(at(left, top), at(left + width, top + height));
}
} // namespace

frmSialoView::frmSialoView()
    : VisitView({Paper::Sialo, QStringLiteral("024.htm"), Navigator::SialoView, platform::Answer::No}) {
    Navigator::setKind(this, Navigator::Kind::SialoView);
    WindowKit::makeWindow(this, kWindow);
    WindowKit::useClassicColours(this);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    ControlKit::Form form(this, kControls);
    UpDown1_ = form.place(new SpinArrows(this), QStringLiteral("UpDown1"));
    form.place(new CalendarPicture(this), QStringLiteral("cmdCalendar"));
    wireSites(form);
    wireVisitPanel(form, white);
    WindowKit::centre(this);
}

void frmSialoView::wireSites(const ControlKit::Form& form) {
    for (int s = 1; s <= SialoSiteCount; ++s) {
        auto* box = form.get<CodeBox>(QStringLiteral("color_%1").arg(s));
        connect(box, &CodeBox::clicked, this, [this, s] { color_Click(s); });
        useBox(s, box);
    }
    // The arrow keys walk the sites from the upper lip down through the mouth
    // to the lower lip, then over the tongue.
    useBoxOrder({11, 12, 3, 4, 1, 2, 9, 10, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18});
}

void frmSialoView::wireVisitPanel(const ControlKit::Form& form, const QPalette& white) {
    QPalette blue;
    blue.setColor(QPalette::WindowText, Qt::blue);
    auto* visitLabel = form.get<QLabel>(QStringLiteral("Sialovisit"));
    visitLabel->setPalette(blue);
    UpDown1_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    connect(UpDown1_, &SpinArrows::change, this, &VisitView::UpDown1_Change);
    connect(form.get<CalendarPicture>(QStringLiteral("cmdCalendar")), &CalendarPicture::clicked, this,
            &frmSialoView::cmdCalendar_Click);
    auto* autoFill = form.get<QCheckBox>(QStringLiteral("AutoFill"));
    autoFill->setChecked(true);
    autoFill->setPalette(white);
    // A check box fills with its button colour unless told otherwise: white.
    autoFill->setBackgroundRole(QPalette::Window);
    autoFill->setAutoFillBackground(true);
    useControls(visitLabel, form.get<QLabel>(QStringLiteral("Sialovisitof")),
                form.get<QLabel>(QStringLiteral("Sialovisit_date")), autoFill);

    auto* chart = form.get<QPushButton>(QStringLiteral("cmdChart"));
    auto* done = form.get<QPushButton>(QStringLiteral("cmdDone"));
    connect(chart, &QPushButton::clicked, this, &frmSialoView::cmdChart_Click);
    auto* addVisit = form.get<QPushButton>(QStringLiteral("cmdaddvisit"));
    // The button shows its key's letter; Alt+A is the view's own key
    // (VisitView), which adds the visit without taking the focus from the
    // box the user is on.
    addVisit->setText(QStringLiteral("&Add Visit"));
    addVisit->setShortcut(QKeySequence());
    connect(addVisit, &QPushButton::clicked, this, &frmSialoView::cmdaddvisit_Click);
    connect(done, &QPushButton::clicked, this, &frmSialoView::cmdDone_Click);
    connect(form.get<QPushButton>(QStringLiteral("cmdHelp")), &QPushButton::clicked, this,
            &frmSialoView::cmdHelp_Click);
    // The view opens on site 11; Enter there opens it, elsewhere Enter is
    // Chart; Escape is Done.
    chart->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = chart,
                                  .cancelButton = done,
                                  .firstFocus = form.get<CodeBox>(QStringLiteral("color_11"))});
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
    // Ctrl+Enter: the next site of the route, at the visit just stored
    // whatever the view shows now, in the same window.
    connect(entry, &frmSaliva::nextWanted, this, [this, entry](int stored, int visit) {
        const int next = nextEntryBox(stored);
        if (next == 0)
            return;
        State().SelectedSialoSite = next;
        entryMovedOn(next);
        entry->LoadSite(next, visit);
    });
    Navigator::focus(entry);
}
