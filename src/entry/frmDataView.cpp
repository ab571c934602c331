#include "entry/frmDataView.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/WindowKit.h"
#include "entry/SampleEntry.h"
#include "entry/frmTooth.h"
#include "entry/qt/CalendarPicture.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/qt/SpinArrows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <numbers>

using namespace platform;
using WindowKit::twRect;

namespace {
// The mouth drawing: the upper arch is centred above the horizontal midline
// and the lower one below it, so that the back teeth of the two arches stay
// apart.
constexpr int kCentreX = 2520;
constexpr int kCentreY = 2460;
constexpr int kArchShift = 240;
constexpr int kRadiusX = 2000;
constexpr int kRadiusY = 1900;
constexpr int kBox = 285;
constexpr int kWidth = 7380;
constexpr int kHeight = 5040;
} // namespace


QPoint frmDataView::ToothPlace(int tooth) {
    const int q = ToothQuadrant(tooth);
    const int n = ToothPosition(tooth);
    // Tooth 1 of each quadrant next to the vertical midline, tooth 8 at the end
    // of the arch; each quadrant spans a quarter of an ellipse.
    const double step = 84.0 / 7.0;
    const double offset = 6.0 + (n - 1) * step;
    double degrees = 0;
    switch (q) {
    case 1:
        degrees = 90 + offset;
        break; // upper left
    case 2:
        degrees = 90 - offset;
        break; // upper right
    case 3:
        degrees = 270 + offset;
        break; // lower right
    default:
        degrees = 270 - offset;
        break; // lower left
    }
    const double rad = degrees * std::numbers::pi / 180.0;
    const int cy = q <= 2 ? kCentreY - kArchShift : kCentreY + kArchShift;
    const int x = int(std::lround(kCentreX + kRadiusX * std::cos(rad)));
    const int y = int(std::lround(cy - kRadiusY * std::sin(rad)));
    return {x - kBox / 2, y - kBox / 2};
}

frmDataView::frmDataView()
    : VisitView({Paper::Perio, QStringLiteral("015.htm"), Navigator::DataView, platform::Answer::Yes}) {
    setObjectName(QStringLiteral("frmDataView"));
    setWindowTitle(QStringLiteral("Tooth Selection"));
    WindowKit::makeFixedWindow(this, kWidth, kHeight);
    WindowKit::useClassicColours(this);

    // The mouth outline and the midlines behind the teeth.
    auto* shape = new OvalShape(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(twRect(kCentreX - kRadiusX - 300, kCentreY - kRadiusY - kArchShift - 300,
                              2 * (kRadiusX + 300), 2 * (kRadiusY + kArchShift + 300)));
    auto* line1 = new LineShape(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setGeometry(twRect(kCentreX - 30, 60, 60, kHeight - 120));
    auto* line2 = new LineShape(this);
    line2->setObjectName(QStringLiteral("Line2"));
    line2->setGeometry(twRect(60, kCentreY - 30, 2 * kCentreX - 120, 60));

    struct Numeral {
        const char* name;
        const char* text;
        const char* tip;
        int left, top;
    };
    const Numeral numerals[] = {
        {"Label1", "I", "Quandrant I", kCentreX - 1080, kCentreY - 1200},
        {"Label2", "II", "Quadrant II", kCentreX + 480, kCentreY - 1200},
        {"Label3", "IV", "Quandrant IV", kCentreX - 1080, kCentreY + 600},
        {"Label4", "III", "Quadrant III", kCentreX + 480, kCentreY + 600},
    };
    for (const auto& n : numerals) {
        auto* l = ControlKit::makeLabel(this, QString::fromLatin1(n.name), QString::fromLatin1(n.text),
                                        n.left, n.top, 600, 540);
        l->setFont(ControlKit::pointFont(18, true));
        l->setAlignment(Qt::AlignCenter);
        l->setToolTip(QString::fromLatin1(n.tip));
    }

    CodeBox* firstTooth = nullptr; // the first in mouth order
    for (int t = 1; t <= ToothCount; ++t) {
        auto* box = new CodeBox(QString::number(ToothPosition(t)), this);
        box->setObjectName(QStringLiteral("color_%1").arg(t));
        const QPoint at = ToothPlace(t);
        box->setGeometry(twRect(at.x(), at.y(), kBox, kBox));
        connect(box, &CodeBox::clicked, this, [this, t] { color_Click(t); });
        useBox(t, box);
        if (t == 8)
            firstTooth = box;
    }

    // The arrow keys walk the teeth round the mouth: the upper arch from its
    // left end to its right end, then the lower arch back from right to left.
    std::vector<int> order;
    for (int t = 8; t >= 1; --t)
        order.push_back(t);
    for (int t = 9; t <= 16; ++t)
        order.push_back(t);
    for (int t = 24; t >= 17; --t)
        order.push_back(t);
    for (int t = 25; t <= 32; ++t)
        order.push_back(t);
    useBoxOrder(std::move(order));

    // The visit panel on the right.
    const int px = 5280;
    QPalette blue;
    blue.setColor(QPalette::WindowText, Qt::blue);
    auto* visitLabel = ControlKit::makeLabel(this, QStringLiteral("visit"), QString(), px, 180, 1900, 420);
    visitLabel->setFont(ControlKit::pointFont(13.5, true));
    visitLabel->setPalette(blue);
    auto* visitCount = ControlKit::makeLabel(this, QStringLiteral("visitof"), QString(), px, 600, 1500, 360);
    visitCount->setFont(ControlKit::pointFont(12, false));
    visitCount->setPalette(blue);
    auto* visitDate =
        ControlKit::makeLabel(this, QStringLiteral("visit_date"), QStringLiteral(" "), px, 1020, 1500, 300);
    visitDate->setFont(ControlKit::pointFont(8.25, true));

    UpDown1_ = new SpinArrows(this);
    UpDown1_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    UpDown1_->setObjectName(QStringLiteral("UpDown1"));
    UpDown1_->setToolTip(QStringLiteral("Click for Previous/Next Visit"));
    UpDown1_->setGeometry(twRect(px, 1440, 300, 660));
    connect(UpDown1_, &SpinArrows::change, this, &VisitView::UpDown1_Change);

    auto* cal = new CalendarPicture(this);
    cal->setObjectName(QStringLiteral("calyesno"));
    cal->setToolTip(QStringLiteral("Click to Show Calendar"));
    cal->setGeometry(twRect(px + 600, 1440, 600, 600));
    connect(cal, &CalendarPicture::clicked, this, &frmDataView::calyesno_Click);

    auto* autoFill =
        ControlKit::makeCheck(this, QStringLiteral("AutoFill"), QStringLiteral("Auto Fill"),
                              QStringLiteral("Click to Enable/Disable AutoFill"), px, 2280, 1800, 330);
    autoFill->setChecked(true);
    useControls(visitLabel, visitCount, visitDate, autoFill);

    struct Button {
        const char* name;
        const char* caption;
        const char* tip;
        void (frmDataView::*slot)();
    };
    const Button buttons[] = {
        {"cmdchart", "Chart", "Display Charts", &frmDataView::cmdchart_Click},
        {"cmdaddvisit", "Add Visit", "Make Another Visit", &frmDataView::cmdaddvisit_Click},
        {"cmdone", "Done", "Click When Done", &frmDataView::cmdone_Click},
        {"cmdHelp", "Help", "Show Tooth Selection Help", &frmDataView::cmdHelp_Click},
    };
    int top = 2820;
    QPushButton* chart = nullptr;
    QPushButton* done = nullptr;
    for (const auto& b : buttons) {
        auto* button =
            ControlKit::makeButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                                   QString::fromLatin1(b.tip), px, top, 1800, 420);
        connect(button, &QPushButton::clicked, this, b.slot);
        if (b.slot == &frmDataView::cmdchart_Click)
            chart = button;
        if (b.slot == &frmDataView::cmdone_Click)
            done = button;
        top += 540;
    }

    // The view opens on the first tooth; Enter there opens it, elsewhere
    // Enter is Chart; Escape is Done.
    chart->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = chart, .cancelButton = done, .firstFocus = firstTooth});

    WindowKit::centre(this);
}

void frmDataView::openEntry(int tooth, int visit) {
    State().SelectedTooth = tooth;
    // The tooth window is loaded afresh for each tooth: one still open for
    // another tooth is closed without writing.
    auto* window = Navigator::loadAfresh<frmTooth>(this);
    window->LoadTooth(tooth, visit);
    connect(window, &frmTooth::toothCoded, this, &frmDataView::entryCoded);
    connect(window, &frmTooth::closing, this, [this] { entryClosed(true); });
    connect(window, &frmTooth::nextWanted, this, &frmDataView::openNextEntry);
    Navigator::focus(window);
}
