#include "conversion/qt/frmVolume.h"

#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "conversion/qt/frmToothView.h"
#include "entry/SampleEntry.h"
#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "platform/qt/SpinArrows.h"
#include "reports/qt/frmVolPrint.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
using ControlKit::Face;
using ControlKit::Kind;

// The window's controls (twips), in the order they are made: the title, the
// visit with its arrows, then quadrant by quadrant from left to right its
// headings (after the first set apart from the quadrant before by a grey
// line) and its eight tooth rows, then the legend and the buttons.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmVolume", .title = "Quorvatex Professional Conversions", .width = 9840, .height = 5520};
const ControlKit::Control kTop[] = {
    {.name = "Label1", .kind = Kind::Label, .at = {0, 120, 9840, 300}, .caption = "Quorvatex Score Conversion Table", .face = Face{9.75, true}, .align = Qt::AlignCenter},
    {.name = "lbl_visit", .kind = Kind::Label, .at = {3120, 480, 3600, 300}, .caption = "Visit", .face = Face{9.75, true}, .align = Qt::AlignCenter},
    {.name = "UpDown", .kind = Kind::Own, .at = {6780, 450, 600, 360}, .tip = "Move to Next Visit"},
};
// clang-format on
// The quadrants' titles; then the headings of quadrant I ('%' is the
// quadrant in the names) and the line before quadrant II ('%' is the line),
// repeated kQuadrantStep to the right for each quadrant after.
// clang-format off
const ControlKit::Control kQuadrantTitles[] = {
    {.name = "lblQuadrant_1", .kind = Kind::Label, .at = {180, 900, 2280, 255}, .caption = "Q I", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "lblQuadrant_2", .kind = Kind::Label, .at = {2580, 900, 2280, 255}, .caption = "Q II", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "lblQuadrant_3", .kind = Kind::Label, .at = {4980, 900, 2280, 255}, .caption = "Q III", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "lblQuadrant_4", .kind = Kind::Label, .at = {7380, 900, 2280, 255}, .caption = "Q IV", .face = Face{0, true}, .align = Qt::AlignCenter},
};
// clang-format on
// clang-format off
const ControlKit::Control kHeadings[] = {
    {.name = "lblHeading_%_1", .kind = Kind::Label, .at = {180, 1200, 540, 255}, .caption = "Tooth", .align = Qt::AlignCenter},
    {.name = "lblHeading_%_2", .kind = Kind::Label, .at = {750, 1200, 540, 255}, .caption = "Score", .align = Qt::AlignCenter},
    {.name = "lblHeading_%_3", .kind = Kind::Label, .at = {1320, 1200, 630, 255}, .caption = "\u00b5l", .align = Qt::AlignCenter},
    {.name = "lblHeading_%_4", .kind = Kind::Label, .at = {1980, 1200, 480, 255}, .caption = "\u00b5m", .align = Qt::AlignCenter},
};
// clang-format on
// clang-format off
const ControlKit::Control kQuadrantLine[] = {
    {.name = "Line_%", .kind = Kind::Own, .at = {2505, 900, 30, 3480}},
};
// clang-format on
// The row of the tooth at position 1 of quadrant I ('%' is the tooth in the
// names, its position in the box's caption): the rows of a quadrant stand
// kToothStep apart, each quadrant's column kQuadrantStep to the right of the
// one before.
// clang-format off
const ControlKit::Control kToothRow[] = {
    {.name = "txtooth_%", .kind = Kind::Box, .at = {240, 1500, 420, 300}, .caption = "%", .tip = "Click for Individual Tooth Scores"},
    {.name = "txtscore_%", .kind = Kind::Cell, .at = {750, 1500, 540, 300}, .align = Qt::AlignCenter},
    {.name = "txtul_%", .kind = Kind::Cell, .at = {1320, 1500, 630, 300}, .align = Qt::AlignCenter},
    {.name = "txtum_%", .kind = Kind::Cell, .at = {1980, 1500, 480, 300}, .align = Qt::AlignCenter},
};
// clang-format on
constexpr int kToothStep = 360;
constexpr int kQuadrantStep = 2400;
// clang-format off
const ControlKit::Control kBottom[] = {
    {.name = "Label17", .kind = Kind::Label, .at = {240, 4500, 3600, 255}, .caption = "*** Exceeds Standard Curve"},
    {.name = "Cmdprint", .kind = Kind::Button, .at = {3000, 4920, 1080, 400}, .caption = "Print", .tip = "Print uL/um Conversions"},
    {.name = "Cmdok", .kind = Kind::Button, .at = {4380, 4920, 1080, 400}, .caption = "Done", .tip = "Return to Menu"},
    {.name = "cmdHelp", .kind = Kind::Button, .at = {5760, 4920, 1080, 400}, .caption = "Help", .tip = "Click for Help"},
};
// clang-format on

const ConversionKit::Layout& controls() {
    static const ConversionKit::Layout rows = [] {
        ConversionKit::Layout l;
        l.add(kTop);
        for (int q = 1; q <= 4; ++q) {
            const int dx = (q - 1) * kQuadrantStep;
            l.add(std::span(kQuadrantTitles).subspan(q - 1, 1));
            l.repeat(kHeadings, q, dx);
            if (q > 1)
                l.repeat(kQuadrantLine, q - 1, dx - kQuadrantStep);
            for (int n = 1; n <= TeethPerQuadrant; ++n)
                l.repeat(kToothRow, ToothAt(q, n), (q - 1) * kQuadrantStep, (n - 1) * kToothStep, n);
        }
        l.add(kBottom);
        return l;
    }();
    return rows;
}

// The plain grey line that sets a quadrant apart from the one before.
LineShape* quadrantLine() {
    return new LineShape(nullptr, QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
}
} // namespace

frmVolume::frmVolume() {
    Navigator::setKind(this, Navigator::Kind::Volume);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    WindowKit::useClassicColours(this);

    UpDown_ = new SpinArrows(nullptr, Qt::Horizontal);
    UpDown_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    QHash<QString, QWidget*> own = {{QStringLiteral("UpDown"), UpDown_}};
    for (int line = 1; line <= 3; ++line)
        own.insert(QStringLiteral("Line_%1").arg(line), quadrantLine());
    const ControlKit::Form form(this, controls().rows(), own);
    connect(UpDown_, &SpinArrows::change, this, &frmVolume::UpDown_Change);
    lbl_visit_ = form.get<QLabel>(QStringLiteral("lbl_visit"));
    wireTeeth(form);
    wireButtons(form);

    // Load: the first visit, whatever visit the mouth view shows.
    v_ = 1;
    WindowKit::centre(this);
    DrawVisit();
}

void frmVolume::wireTeeth(const ControlKit::Form& form) {
    for (int t = 1; t <= ToothCount; ++t) {
        txtooth_[t] = form.get<CodeBox>(QStringLiteral("txtooth_%1").arg(t));
        connect(txtooth_[t], &CodeBox::clicked, this, [this, t] { txtooth_Click(t); });
        txtscore_[t] = form.get<QLabel>(QStringLiteral("txtscore_%1").arg(t));
        txtul_[t] = form.get<QLabel>(QStringLiteral("txtul_%1").arg(t));
        txtum_[t] = form.get<QLabel>(QStringLiteral("txtum_%1").arg(t));
    }
}

void frmVolume::wireButtons(const ControlKit::Form& form) {
    auto* print = form.get<QPushButton>(QStringLiteral("Cmdprint"));
    auto* done = form.get<QPushButton>(QStringLiteral("Cmdok"));
    connect(print, &QPushButton::clicked, this, &frmVolume::Cmdprint_Click);
    connect(done, &QPushButton::clicked, this, &frmVolume::Cmdok_Click);
    connect(form.get<QPushButton>(QStringLiteral("cmdHelp")), &QPushButton::clicked, this,
            &frmVolume::cmdHelp_Click);
    print->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = print, .cancelButton = done});
}

void frmVolume::DrawVisit() {
    const AppState& s = State();
    lbl_visit_->setText(VisitOfText(v_, s.Patient.PerioVisitCount));
    for (int t = 1; t <= ToothCount; ++t) {
        ControlKit::PaintCodeBox(txtooth_[t], StoredCode(s.Patient.PerioData[t][v_]));
        // Read as the mouth view reads the tooth, not by its position "1".."8".
        txtooth_[t]->setAccessibleName(BoxDescription(s, Paper::Perio, t, v_));
        const ToothConversion c = ToothAverageConversion(s, t, v_);
        ConversionKit::setCells(txtscore_[t], txtul_[t], txtum_[t], c.cells);
        ConversionKit::setBold(txtscore_[t], txtul_[t], txtum_[t], c.bold);
    }
}

void frmVolume::UpDown_Change(int value) {
    v_ = StepVisit(v_, State().Patient.PerioVisitCount, value);
    DrawVisit();
}

void frmVolume::txtooth_Click(int tooth) {
    if (tooth < 1 || tooth > ToothCount)
        return;
    Navigator::open<frmToothView>(this, [this, tooth](frmToothView& view) {
        view.LoadTooth(tooth, v_);
        // A tooth without a reading at this visit (button face) is not shown.
        const AppState& s = State();
        const QColor face = WindowKit::buttonFace();
        return ColorForCode(s, StoredCode(s.Patient.PerioData[tooth][v_]), face) != face;
    });
}

void frmVolume::Cmdprint_Click() {
    // The print choice of the conversion reports.
    Navigator::open<frmVolPrint>(this, [this](frmVolPrint& choice) { choice.placeOver(this); });
}

void frmVolume::Cmdok_Click() {
    close();
}

void frmVolume::cmdHelp_Click() {
    OpenHelp(QStringLiteral("016.htm"));
}

void frmVolume::closeEvent(QCloseEvent* event) {
    State().HelpFromSubWindow = false;
    Navigator::windowClosed(this);
    event->accept();
}
