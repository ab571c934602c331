#include "entry/qt/frmDataView.h"

#include "entry/SampleEntry.h"
#include "entry/qt/CalendarPicture.h"
#include "entry/qt/frmTooth.h"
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
// clang-format off
const WindowKit::Window kWindow = {.name = "frmDataView", .title = "Tooth Selection", .width = kWidth, .height = kHeight};
const ControlKit::Control kControls[] = {
    {.name = "Shape1", .kind = Kind::Oval, .at = {220, 20, 4600, 4880}},
    {.name = "Line1", .kind = Kind::Line, .at = {2490, 60, 60, 4920}},
    {.name = "Line2", .kind = Kind::Line, .at = {60, 2430, 4920, 60}},
    {.name = "Label1", .kind = Kind::Label, .at = {1440, 1260, 600, 540}, .caption = "I", .tip = "Quandrant I", .face = kNumeral, .align = Qt::AlignCenter},
    {.name = "Label2", .kind = Kind::Label, .at = {3000, 1260, 600, 540}, .caption = "II", .tip = "Quadrant II", .face = kNumeral, .align = Qt::AlignCenter},
    {.name = "Label3", .kind = Kind::Label, .at = {1440, 3060, 600, 540}, .caption = "IV", .tip = "Quandrant IV", .face = kNumeral, .align = Qt::AlignCenter},
    {.name = "Label4", .kind = Kind::Label, .at = {3000, 3060, 600, 540}, .caption = "III", .tip = "Quadrant III", .face = kNumeral, .align = Qt::AlignCenter},
    // Quadrant I, upper left.
    {.name = "color_1", .kind = Kind::Box, .at = {2169, 188, 285, 285}, .caption = "1"},
    {.name = "color_2", .kind = Kind::Box, .at = {1760, 271, 285, 285}, .caption = "2"},
    {.name = "color_3", .kind = Kind::Box, .at = {1378, 433, 285, 285}, .caption = "3"},
    {.name = "color_4", .kind = Kind::Box, .at = {1040, 666, 285, 285}, .caption = "4"},
    {.name = "color_5", .kind = Kind::Box, .at = {760, 961, 285, 285}, .caption = "5"},
    {.name = "color_6", .kind = Kind::Box, .at = {551, 1305, 285, 285}, .caption = "6"},
    {.name = "color_7", .kind = Kind::Box, .at = {422, 1683, 285, 285}, .caption = "7"},
    {.name = "color_8", .kind = Kind::Box, .at = {378, 2078, 285, 285}, .caption = "8"},
    // Quadrant II, upper right.
    {.name = "color_9", .kind = Kind::Box, .at = {2587, 188, 285, 285}, .caption = "1"},
    {.name = "color_10", .kind = Kind::Box, .at = {2996, 271, 285, 285}, .caption = "2"},
    {.name = "color_11", .kind = Kind::Box, .at = {3378, 433, 285, 285}, .caption = "3"},
    {.name = "color_12", .kind = Kind::Box, .at = {3716, 666, 285, 285}, .caption = "4"},
    {.name = "color_13", .kind = Kind::Box, .at = {3996, 961, 285, 285}, .caption = "5"},
    {.name = "color_14", .kind = Kind::Box, .at = {4205, 1305, 285, 285}, .caption = "6"},
    {.name = "color_15", .kind = Kind::Box, .at = {4334, 1683, 285, 285}, .caption = "7"},
    {.name = "color_16", .kind = Kind::Box, .at = {4378, 2078, 285, 285}, .caption = "8"},
    // Quadrant III, lower right.
    {.name = "color_17", .kind = Kind::Box, .at = {2587, 4448, 285, 285}, .caption = "1"},
    {.name = "color_18", .kind = Kind::Box, .at = {2996, 4365, 285, 285}, .caption = "2"},
    {.name = "color_19", .kind = Kind::Box, .at = {3378, 4203, 285, 285}, .caption = "3"},
    {.name = "color_20", .kind = Kind::Box, .at = {3716, 3970, 285, 285}, .caption = "4"},
    {.name = "color_21", .kind = Kind::Box, .at = {3996, 3675, 285, 285}, .caption = "5"},
    {.name = "color_22", .kind = Kind::Box, .at = {4205, 3331, 285, 285}, .caption = "6"},
    {.name = "color_23", .kind = Kind::Box, .at = {4334, 2953, 285, 285}, .caption = "7"},
    {.name = "color_24", .kind = Kind::Box, .at = {4378, 2558, 285, 285}, .caption = "8"},
    // Quadrant IV, lower left.
    {.name = "color_25", .kind = Kind::Box, .at = {2169, 4448, 285, 285}, .caption = "1"},
    {.name = "color_26", .kind = Kind::Box, .at = {1760, 4365, 285, 285}, .caption = "2"},
    {.name = "color_27", .kind = Kind::Box, .at = {1378, 4203, 285, 285}, .caption = "3"},
    {.name = "color_28", .kind = Kind::Box, .at = {1040, 3970, 285, 285}, .caption = "4"},
    {.name = "color_29", .kind = Kind::Box, .at = {760, 3675, 285, 285}, .caption = "5"},
    {.name = "color_30", .kind = Kind::Box, .at = {551, 3331, 285, 285}, .caption = "6"},
    {.name = "color_31", .kind = Kind::Box, .at = {422, 2953, 285, 285}, .caption = "7"},
    {.name = "color_32", .kind = Kind::Box, .at = {378, 2558, 285, 285}, .caption = "8"},
    {.name = "visit", .kind = Kind::Label, .at = {5280, 180, 1900, 420}, .face = Face{13.5, true}},
    {.name = "visitof", .kind = Kind::Label, .at = {5280, 600, 1500, 360}, .face = Face{12, false}},
    {.name = "visit_date", .kind = Kind::Label, .at = {5280, 1020, 1500, 300}, .caption = " ", .face = Face{8.25, true}},
    {.name = "UpDown1", .kind = Kind::Own, .at = {5280, 1440, 300, 660}, .tip = "Click for Previous/Next Visit (Page Down/Page Up)"},
    {.name = "calyesno", .kind = Kind::Own, .at = {5880, 1440, 600, 600}, .tip = "Click to Show Calendar (Alt+D)"},
    {.name = "AutoFill", .kind = Kind::Check, .at = {5280, 2280, 1800, 330}, .caption = "Auto Fill", .tip = "Click to Enable/Disable AutoFill"},
    {.name = "cmdchart", .kind = Kind::Button, .at = {5280, 2820, 1800, 420}, .caption = "Chart", .tip = "Display Charts"},
    {.name = "cmdaddvisit", .kind = Kind::Button, .at = {5280, 3360, 1800, 420}, .caption = "Add Visit", .tip = "Make Another Visit (Alt+A)"},
    {.name = "cmdone", .kind = Kind::Button, .at = {5280, 3900, 1800, 420}, .caption = "Done", .tip = "Click When Done"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {5280, 4440, 1800, 420}, .caption = "Help", .tip = "Show Tooth Selection Help"},
};
// clang-format on

// The arrow keys walk the teeth round the mouth: the upper arch from its left
// end to its right end, then the lower arch back from right to left.
constexpr int kMouthOrder[] = {8,  7,  6,  5,  4,  3,  2,  1,  9,  10, 11, 12, 13, 14, 15, 16,
                               24, 23, 22, 21, 20, 19, 18, 17, 25, 26, 27, 28, 29, 30, 31, 32};
} // namespace

frmDataView::frmDataView()
    : VisitView({Paper::Perio, QStringLiteral("015.htm"), Navigator::DataView, platform::Answer::Yes}) {
    Navigator::setKind(this, Navigator::Kind::DataView);
    WindowKit::makeWindow(this, kWindow);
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
    auto* addVisit = form.get<QPushButton>(QStringLiteral("cmdaddvisit"));
    // The button shows its key's letter; Alt+A is the view's own key
    // (VisitView), which adds the visit without taking the focus from the
    // box the user is on.
    addVisit->setText(QStringLiteral("&Add Visit"));
    addVisit->setShortcut(QKeySequence());
    connect(addVisit, &QPushButton::clicked, this, &frmDataView::cmdaddvisit_Click);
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
    // Ctrl+Enter: the next tooth of the route, at the visit just written
    // whatever the view shows now, in the same window.
    connect(window, &frmTooth::nextWanted, this, [this, window](int written, int visit) {
        const int next = nextEntryBox(written);
        if (next == 0)
            return;
        State().SelectedTooth = next;
        entryMovedOn(next);
        window->LoadTooth(next, visit);
    });
    Navigator::focus(window);
}
