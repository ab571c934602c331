/*
 * Builds a table of score conversions for the 32 teeth of one perio visit, in four quadrant groups
 * of eight rows, and steps it through the open patient's visits. The constructor makes the
 * controls once and files each tooth's box and three cells under its tooth number. DrawVisit then
 * refills them from the application state for the visit in v_, which the arrows change before they
 * ask for a redraw. A click on a tooth box opens the single tooth window at that same visit, and
 * closing the window reports to the Navigator.
 */
#include "conversion/frmVolume.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "conversion/ConversionCells.h"
#include "conversion/frmToothView.h"
#include "conversion/qt/ConversionKit.h"
#include "entry/SampleEntry.h"
#include "help/qt/HelpRule.h"
#include "platform/qt/SpinArrows.h"
#include "reports/frmVolPrint.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using WindowKit::twRect;

namespace {
// Layout in twips. A group must hold its last column, which ends at 1800 + 480 = 2280, and the
// step leaves 120 between groups for the dividing line.
constexpr int kGroupWidth = 2280;
constexpr int kGroupStep = 2400;
constexpr int kFirstRowTop = 1500;
constexpr int kRowStep = 360;
constexpr int kRowHeight = 300;

// Quadrants count from 1: the first group starts at 180 and the fourth at 180 + 3 * 2400 = 7380,
// so it ends at 9660 and leaves the same 180 margin in the 9840 wide window.
int groupLeft(int quadrant) {
    return 180 + (quadrant - 1) * kGroupStep;
}
} // namespace


frmVolume::frmVolume() {
    setObjectName(QStringLiteral("frmVolume"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional Conversions"));
    WindowKit::makeFixedWindow(this, 9840, 5520);
    WindowKit::useClassicColours(this);

    auto* title =
        ControlKit::makeLabel(this, QStringLiteral("Label1"),
                              QStringLiteral("Quorvatex Score Conversion Table"), 0, 120, 9840, 300);
    title->setFont(ControlKit::pointFont(9.75, true));
    title->setAlignment(Qt::AlignCenter);
    lbl_visit_ = ControlKit::makeLabel(this, QStringLiteral("lbl_visit"), QStringLiteral("Visit"), 3120, 480,
                                       3600, 300);
    lbl_visit_->setFont(ControlKit::pointFont(9.75, true));
    lbl_visit_->setAlignment(Qt::AlignCenter);
    UpDown_ = new SpinArrows(this, Qt::Horizontal);
    UpDown_->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    UpDown_->setObjectName(QStringLiteral("UpDown"));
    UpDown_->setToolTip(QStringLiteral("Move to Next Visit"));
    UpDown_->setGeometry(twRect(6780, 450, 600, 360));
    connect(UpDown_, &SpinArrows::change, this, &frmVolume::UpDown_Change);

    static const char* const kQuadrants[4] = {"Q I", "Q II", "Q III", "Q IV"};
    for (int q = 1; q <= 4; ++q) {
        const int x0 = groupLeft(q);
        ConversionKit::makeHeading(this, QStringLiteral("lblQuadrant_%1").arg(q),
                                   QString::fromLatin1(kQuadrants[q - 1]), x0, 900, kGroupWidth, 255, true);
        const struct {
            const char* text;
            int left, width;
        } headings[4] = {
            {"Tooth", 0, 540}, {"Score", 570, 540}, {"\u00b5l", 1140, 630}, {"\u00b5m", 1800, 480}};
        // The unit headings hold a micro sign, which takes two bytes in UTF-8, so these texts go
        // through fromUtf8 where the plain ASCII ones use fromLatin1.
        for (int i = 0; i < 4; ++i)
            ConversionKit::makeHeading(this, QStringLiteral("lblHeading_%1_%2").arg(q).arg(i + 1),
                                       QString::fromUtf8(headings[i].text), x0 + headings[i].left, 1200,
                                       headings[i].width, 255, false);
        if (q > 1) {
            // The quadrants are set apart by plain grey lines.
            auto* line = new LineShape(this, QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
            line->setObjectName(QStringLiteral("Line_%1").arg(q - 1));
            // The line sits in the middle of the 120 gap: for the second group, x0 is 2580 and the
            // line runs from 2505 to 2535. Its height of 3480 takes it from the quadrant headings
            // to just below the last row, which ends at 4320.
            line->setGeometry(twRect(x0 - 75, 900, 30, 8 * kRowStep + 600));
        }
        for (int n = 1; n <= 8; ++n) {
            // The box shows n, the place within the quadrant, but names and arrays go by the tooth
            // number t. DrawVisit uses the entries of all teeth without a null check, so the 32
            // pairs of q and n have to cover every tooth number once.
            const int t = ToothAt(q, n);
            const int top = kFirstRowTop + (n - 1) * kRowStep;
            auto* box = new CodeBox(QString::number(n), this);
            box->setObjectName(QStringLiteral("txtooth_%1").arg(t));
            box->setToolTip(QStringLiteral("Click for Individual Tooth Scores"));
            box->setGeometry(twRect(x0 + 60, top, 420, kRowHeight));
            // The tooth number is captured by value because t ends with this pass of the loop,
            // long before a click comes.
            connect(box, &CodeBox::clicked, this, [this, t] { txtooth_Click(t); });
            txtooth_[t] = box;
            txtscore_[t] = ConversionKit::makeCell(this, QStringLiteral("txtscore_%1").arg(t), x0 + 570, top,
                                                   540, kRowHeight);
            txtul_[t] = ConversionKit::makeCell(this, QStringLiteral("txtul_%1").arg(t), x0 + 1140, top, 630,
                                                kRowHeight);
            txtum_[t] = ConversionKit::makeCell(this, QStringLiteral("txtum_%1").arg(t), x0 + 1800, top, 480,
                                                kRowHeight);
        }
    }

    ControlKit::makeLabel(this, QStringLiteral("Label17"), QStringLiteral("*** Exceeds Standard Curve"), 240,
                          4500, 3600, 255);

    struct Button {
        const char* name;
        const char* caption;
        const char* tip;
        void (frmVolume::*slot)();
        int left;
    };
    // The rows for Print and Done are picked out below by their slot, not by name or position.
    // Both must stay in the table, as print is used without a null check after the loop.
    const Button buttons[] = {
        {"Cmdprint", "Print", "Print uL/um Conversions", &frmVolume::Cmdprint_Click, 3000},
        {"Cmdok", "Done", "Return to Menu", &frmVolume::Cmdok_Click, 4380},
        {"cmdHelp", "Help", "Click for Help", &frmVolume::cmdHelp_Click, 5760},
    };
    QPushButton* print = nullptr;
    QPushButton* done = nullptr;
    for (const Button& b : buttons) {
        auto* button =
            ControlKit::makeButton(this, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                                   QString::fromLatin1(b.tip), b.left, 4920, 1080, 400);
        connect(button, &QPushButton::clicked, this, b.slot);
        if (b.slot == &frmVolume::Cmdprint_Click)
            print = button;
        if (b.slot == &frmVolume::Cmdok_Click)
            done = button;
    }
    // Enter prints in this window and Escape works Done, unlike the single conversion windows,
    // where both keys work Done.
    print->setDefault(true);
    WindowKit::declareKeys(this, {.defaultButton = print, .cancelButton = done});

    // Load: the first visit, whatever visit the mouth view shows.
    v_ = 1;
    WindowKit::centre(this);
    // Comes last because it writes to the visit label and to every tooth's controls, and reads v_.
    DrawVisit();
}

// Refills the whole table from the current state, so it can be called again after any change of
// v_. The box is coloured from the tooth's stored reading, while the three cells and their weight
// come from the tooth's average conversion.
void frmVolume::DrawVisit() {
    const AppState& s = State();
    lbl_visit_->setText(VisitOfText(v_, s.Patient.PerioVisitCount));
    for (int t = 1; t <= ToothCount; ++t) {
        ControlKit::PaintCodeBox(txtooth_[t], StoredCode(s.Patient.PerioData[t][v_]));
        const ToothConversion c = ToothAverageConversion(s, t, v_);
        ConversionKit::setCells(txtscore_[t], txtul_[t], txtum_[t], c.cells);
        ConversionKit::setBold(txtscore_[t], txtul_[t], txtum_[t], c.bold);
    }
}

void frmVolume::UpDown_Change(int value) {
    // The visit count is read afresh at each step, not remembered from the last draw.
    v_ = StepVisit(v_, State().Patient.PerioVisitCount, value);
    DrawVisit();
}

void frmVolume::txtooth_Click(int tooth) {
    if (tooth < 1 || tooth > ToothCount)
        return;
    // The callback fills the tooth window first and then tells by its result whether it is to be
    // shown. It reads v_ when it runs, so the tooth opens at the visit the table is showing.
    Navigator::open<frmToothView>(this, [this, tooth](frmToothView& view) {
        view.LoadTooth(tooth, v_);
        // A tooth without a reading at this visit (button face) is not shown.
        const AppState& s = State();
        const QColor face = WindowKit::buttonFace();
        // The button face goes in as the colour for a code without a band and is then compared
        // with the result, so an equal colour means there is nothing to show.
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

// Done gets here too, through close(), so the help flag is cleared and the Navigator told
// whichever way the window is closed.
void frmVolume::closeEvent(QCloseEvent* event) {
    State().HelpFromSubWindow = false;
    Navigator::windowClosed(this);
    event->accept();
}
