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

#include <iterator>
#include <vector>

using namespace platform;

namespace {
constexpr int kWidth = 7380;
constexpr int kHeight = 5040;

using ControlKit::Face;
using ControlKit::Kind;

constexpr Face kNumeral{18, true};

// The window's controls (twips). The mouth drawing: the oval outline and the
// midlines behind the teeth, the upper arch centred above the horizontal
// midline and the lower one below it, so that the back teeth of the two
// arches stay apart. Each quadrant's teeth spread over a quarter of an
// ellipse, tooth 1 next to the vertical midline and tooth 8 at the end of the
// arch. The visit panel stands on the right.
const ControlKit::Control kControls[] = {
    {"Shape1", Kind::Oval, {220, 20, 4600, 4880}},
    {"Line1", Kind::Line, {2490, 60, 60, 4920}},
    {"Line2", Kind::Line, {60, 2430, 4920, 60}},
    {"Label1", Kind::Label, {1440, 1260, 600, 540}, "I", "Quandrant I", "", kNumeral, Qt::AlignCenter},
    {"Label2", Kind::Label, {3000, 1260, 600, 540}, "II", "Quadrant II", "", kNumeral, Qt::AlignCenter},
    {"Label3", Kind::Label, {1440, 3060, 600, 540}, "IV", "Quandrant IV", "", kNumeral, Qt::AlignCenter},
    {"Label4", Kind::Label, {3000, 3060, 600, 540}, "III", "Quadrant III", "", kNumeral, Qt::AlignCenter},
    // Quadrant I, upper left.
    {"color_1", Kind::Box, {2169, 188, 285, 285}, "1"},
    {"color_2", Kind::Box, {1760, 271, 285, 285}, "2"},
    {"color_3", Kind::Box, {1378, 433, 285, 285}, "3"},
    {"color_4", Kind::Box, {1040, 666, 285, 285}, "4"},
    {"color_5", Kind::Box, {760, 961, 285, 285}, "5"},
    {"color_6", Kind::Box, {551, 1305, 285, 285}, "6"},
    {"color_7", Kind::Box, {422, 1683, 285, 285}, "7"},
    {"color_8", Kind::Box, {378, 2078, 285, 285}, "8"},
    // Quadrant II, upper right.
    {"color_9", Kind::Box, {2587, 188, 285, 285}, "1"},
    {"color_10", Kind::Box, {2996, 271, 285, 285}, "2"},
    {"color_11", Kind::Box, {3378, 433, 285, 285}, "3"},
    {"color_12", Kind::Box, {3716, 666, 285, 285}, "4"},
    {"color_13", Kind::Box, {3996, 961, 285, 285}, "5"},
    {"color_14", Kind::Box, {4205, 1305, 285, 285}, "6"},
    {"color_15", Kind::Box, {4334, 1683, 285, 285}, "7"},
    {"color_16", Kind::Box, {4378, 2078, 285, 285}, "8"},
    // Quadrant III, lower right.
    {"color_17", Kind::Box, {2587, 4448, 285, 285}, "1"},
    {"color_18", Kind::Box, {2996, 4365, 285, 285}, "2"},
    {"color_19", Kind::Box, {3378, 4203, 285, 285}, "3"},
    {"color_20", Kind::Box, {3716, 3970, 285, 285}, "4"},
    {"color_21", Kind::Box, {3996, 3675, 285, 285}, "5"},
    {"color_22", Kind::Box, {4205, 3331, 285, 285}, "6"},
    {"color_23", Kind::Box, {4334, 2953, 285, 285}, "7"},
    {"color_24", Kind::Box, {4378, 2558, 285, 285}, "8"},
    // Quadrant IV, lower left.
    {"color_25", Kind::Box, {2169, 4448, 285, 285}, "1"},
    {"color_26", Kind::Box, {1760, 4365, 285, 285}, "2"},
    {"color_27", Kind::Box, {1378, 4203, 285, 285}, "3"},
    {"color_28", Kind::Box, {1040, 3970, 285, 285}, "4"},
    {"color_29", Kind::Box, {760, 3675, 285, 285}, "5"},
    {"color_30", Kind::Box, {551, 3331, 285, 285}, "6"},
    {"color_31", Kind::Box, {422, 2953, 285, 285}, "7"},
    {"color_32", Kind::Box, {378, 2558, 285, 285}, "8"},
    {"visit", Kind::Label, {5280, 180, 1900, 420}, "", "", "", Face{13.5, true}},
    {"visitof", Kind::Label, {5280, 600, 1500, 360}, "", "", "", Face{12, false}},
    {"visit_date", Kind::Label, {5280, 1020, 1500, 300}, " ", "", "", Face{8.25, true}},
    {"UpDown1", Kind::Own, {5280, 1440, 300, 660}, "", "Click for Previous/Next Visit"},
    {"calyesno", Kind::Own, {5880, 1440, 600, 600}, "", "Click to Show Calendar"},
    {"AutoFill", Kind::Check, {5280, 2280, 1800, 330}, "Auto Fill", "Click to Enable/Disable AutoFill"},
    {"cmdchart", Kind::Button, {5280, 2820, 1800, 420}, "Chart", "Display Charts"},
    {"cmdaddvisit", Kind::Button, {5280, 3360, 1800, 420}, "Add Visit", "Make Another Visit"},
    {"cmdone", Kind::Button, {5280, 3900, 1800, 420}, "Done", "Click When Done"},
    {"cmdHelp", Kind::Button, {5280, 4440, 1800, 420}, "Help", "Show Tooth Selection Help"},
};

// The arrow keys walk the teeth round the mouth: the upper arch from its left
// end to its right end, then the lower arch back from right to left.
constexpr int kMouthOrder[] = {8,  7,  6,  5,  4,  3,  2,  1,  9,  10, 11, 12, 13, 14, 15, 16,
                               24, 23, 22, 21, 20, 19, 18, 17, 25, 26, 27, 28, 29, 30, 31, 32};
} // namespace

QPoint frmDataView::ToothPlace(int tooth) {
    const QString name = QStringLiteral("color_%1").arg(tooth);
    for (const ControlKit::Control& c : kControls)
        if (name == QLatin1String(c.name))
            return {c.at.left, c.at.top};
    return {};
}

frmDataView::frmDataView()
    : VisitView({Paper::Perio, QStringLiteral("015.htm"), Navigator::DataView, platform::Answer::Yes}) {
    Navigator::setKind(this, Navigator::Kind::DataView);
    setObjectName(QStringLiteral("frmDataView"));
    setWindowTitle(QStringLiteral("Tooth Selection"));
    WindowKit::makeFixedWindow(this, kWidth, kHeight);
    WindowKit::useClassicColours(this);
    ControlKit::Form form(this, kControls);
    UpDown1_ = form.place(new SpinArrows(this), QStringLiteral("UpDown1"));
    form.place(new CalendarPicture(this), QStringLiteral("calyesno"));
    wireTeeth(form);
    wireVisitPanel(form);
    WindowKit::centre(this);
}

void frmDataView::wireTeeth(const ControlKit::Form& form) {
    for (int t = 1; t <= ToothCount; ++t) {
        auto* box = form.get<CodeBox>(QStringLiteral("color_%1").arg(t));
        connect(box, &CodeBox::clicked, this, [this, t] { color_Click(t); });
        useBox(t, box);
    }
    useBoxOrder(std::vector<int>(std::begin(kMouthOrder), std::end(kMouthOrder)));
}

void frmDataView::wireVisitPanel(const ControlKit::Form& form) {
    QPalette blue;
    blue.setColor(QPalette::WindowText, Qt::blue);
    auto* visitLabel = form.get<QLabel>(QStringLiteral("visit"));
    auto* visitCount = form.get<QLabel>(QStringLiteral("visitof"));
    visitLabel->setPalette(blue);
    visitCount->setPalette(blue);
    UpDown1_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    connect(UpDown1_, &SpinArrows::change, this, &VisitView::UpDown1_Change);
    connect(form.get<CalendarPicture>(QStringLiteral("calyesno")), &CalendarPicture::clicked, this,
            &frmDataView::calyesno_Click);
    auto* autoFill = form.get<QCheckBox>(QStringLiteral("AutoFill"));
    autoFill->setChecked(true);
    useControls(visitLabel, visitCount, form.get<QLabel>(QStringLiteral("visit_date")), autoFill);

    auto* chart = form.get<QPushButton>(QStringLiteral("cmdchart"));
    auto* done = form.get<QPushButton>(QStringLiteral("cmdone"));
    connect(chart, &QPushButton::clicked, this, &frmDataView::cmdchart_Click);
    connect(form.get<QPushButton>(QStringLiteral("cmdaddvisit")), &QPushButton::clicked, this,
            &frmDataView::cmdaddvisit_Click);
    connect(done, &QPushButton::clicked, this, &frmDataView::cmdone_Click);
    connect(form.get<QPushButton>(QStringLiteral("cmdHelp")), &QPushButton::clicked, this,
            &frmDataView::cmdHelp_Click);
    // The view opens on the first tooth in mouth order; Enter there opens
    // it, elsewhere Enter is Chart; Escape is Done.
    chart->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = chart,
                                  .cancelButton = done,
                                  .firstFocus = form.get<CodeBox>(QStringLiteral("color_8"))});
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
