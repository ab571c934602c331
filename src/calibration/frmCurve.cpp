/*
 * Runs the window in which one paper type is calibrated, from typed scores to a saved curve.
 * prepare() comes first, since it sets the paper type on which the row count, the labels and the
 * lookups depend. On activation the stored scores and curve are loaded; Calibrate fits the typed
 * scores and puts the result in StoredCoefficients. Done writes the calibration file and, when
 * that succeeds, copies the fit to SavedCoefficients, marks the paper type as calibrated and
 * signals calibrationSaved. Cancel closes the window without that copy.
 */
#include "calibration/frmCurve.h"

#include "app/qt/FocusLeave.h"
#include "app/qt/Navigator.h"
#include "app/qt/WindowKit.h"
#include "base/TextNumber.h"
#include "calibration/CalibrationCopies.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationTexts.h"
#include "calibration/CurveChart.h"
#include "calibration/CurveFit.h"
#include "calibration/CurveQuality.h"
#include "charts/qt/ChartRenderer.h"
#include "help/qt/HelpRule.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

using WindowKit::tw;
using WindowKit::twRect;


frmCurve::frmCurve() {
    setObjectName(QStringLiteral("frmCurve"));
    setWindowTitle(QStringLiteral("Quorvatex Professional Standard Curve"));
    WindowKit::makeFixedWindow(this, 10800, 6600);

    // The watcher reports a box, while the check works by row, so the box is looked up here. Rows
    // count from 1 as in the object names; slot 0 of both arrays stays null.
    leave_ = new FocusLeave(this, [this](QWidget* box) {
        for (int i = 1; i <= 6; ++i)
            if (box == persial_val[std::size_t(i)])
                persial_val_LostFocus(i);
    });
    fra_paper = new QGroupBox(this);
    fra_paper->setObjectName(QStringLiteral("fra_paper"));
    fra_paper->setGeometry(twRect(120, 120, 2535, 4455));
    for (int i = 1; i <= 6; ++i) {
        // Rows are 630 twips apart: row 1 starts at 480 and row 6 at 480 + 5 * 630 = 3630, so its
        // box ends at 3975, inside the frame's 4455.
        const int top = 480 + (i - 1) * 630;
        auto* label = new QLabel(fra_paper);
        label->setObjectName(QStringLiteral("lbl_paper_%1").arg(i));
        // The label is 60 twips lower in height than its box and starts 30 further down, which
        // puts both on the same middle line.
        label->setGeometry(twRect(240, top + 30, 975, 285));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_paper[std::size_t(i)] = label;
        auto* box = new QLineEdit(fra_paper);
        box->setObjectName(QStringLiteral("persial_val_%1").arg(i));
        box->setGeometry(twRect(1335, top, 975, 345));
        leave_->watch(box);
        WindowKit::selectAllOnFocus(box);
        persial_val[std::size_t(i)] = box;
        // The box is named by its volume's label, for a screen reader.
        label->setBuddy(box);
    }

    // The view owns the chart it is made with.
    auto* chart = new QChart();
    Curve_Chart = new QChartView(chart, this);
    Curve_Chart->setObjectName(QStringLiteral("Curve_Chart"));
    Curve_Chart->setGeometry(twRect(2775, 120, 7905, 4455));
    Curve_Chart->setRenderHint(QPainter::Antialiasing);
    // A picture only: Tab goes from the scores straight to the buttons.
    Curve_Chart->setFocusPolicy(Qt::NoFocus);
    chart->setTitle(QStringLiteral("Standard Calibration Curve"));
    chart->legend()->hide();
    chart->setMargins(QMargins(tw(60), tw(60), tw(60), tw(60)));

    // The fit of the curve, one line under the chart.
    lbl_fit = new QLabel(this);
    lbl_fit->setObjectName(QStringLiteral("lbl_fit"));
    lbl_fit->setGeometry(twRect(120, 4635, 10560, 345));
    lbl_fit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    fra_poly = new QGroupBox(QStringLiteral("Coefficients:"), this);
    fra_poly->setObjectName(QStringLiteral("fra_poly"));
    fra_poly->setGeometry(twRect(120, 5055, 10560, 705));
    lbl_poly = new QLabel(fra_poly);
    lbl_poly->setObjectName(QStringLiteral("lbl_poly"));
    lbl_poly->setGeometry(twRect(180, 300, 10200, 315));

    // The buttons share one row and one width, so the caller gives just the left edge. Steps of
    // 1440 leave a gap of 105 between buttons 1335 wide.
    auto button = [this](const char* name, const char* caption, const char* tip, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        if (*tip)
            b->setToolTip(QString::fromLatin1(tip));
        b->setGeometry(twRect(left, 5940, 1335, 465));
        return b;
    };
    cmdcal = button("cmdcal", "Calibrate", "Calculate Standard Curve", 4905);
    Cmdone = button("Cmdone", "Done", "", 6345);
    Cmdcancel = button("Cmdcancel", "Cancel", "Ignore Changes", 7785);
    Cmdhelp = button("Cmdhelp", "Help", "Show Curve Help", 9225);
    cmdcal->setDefault(true);
    // The first key typed goes to the first score; Tab goes down the scores,
    // then along the buttons. Enter is still Calibrate.
    WindowKit::declareKeys(
        this, {.defaultButton = cmdcal, .cancelButton = Cmdcancel, .firstFocus = persial_val[1]});
    // Done saves a fit, so it stays off until cmdcal_Click has made one.
    Cmdone->setEnabled(false);
    connect(cmdcal, &QPushButton::clicked, this, &frmCurve::cmdcal_Click);
    connect(Cmdone, &QPushButton::clicked, this, &frmCurve::Cmdone_Click);
    connect(Cmdcancel, &QPushButton::clicked, this, &frmCurve::Cmdcancel_Click);
    connect(Cmdhelp, &QPushButton::clicked, this, &frmCurve::Cmdhelp_Click);

    // A spare box outside the visible area; it takes no part in anything.
    noname = new QLineEdit(this);
    noname->setObjectName(QStringLiteral("noname"));
    noname->setGeometry(twRect(-3000, -3000, 975, 345));
    noname->setFocusPolicy(Qt::NoFocus);

    WindowKit::centre(this);
}

// Sets up the window for one paper type and must run before the window is shown. It changes
// captions and visibility only; the scores are filled in by Form_Activate.
void frmCurve::prepare(Paper paper) {
    paper_ = paper;
    fra_paper->setTitle(paper == Paper::Perio ? QStringLiteral("Crevicore/Gingistrip") : QStringLiteral("Salistrip"));
    // The list counts from 0 and the rows from 1. It may hold at most six labels, the number of
    // rows built by the constructor.
    const QStringList volumes = CalibrationVolumeLabels(paper);
    for (int i = 1; i <= volumes.size(); ++i)
        lbl_paper[std::size_t(i)]->setText(volumes.at(i - 1));
    // A hidden sixth box keeps whatever text it had. That text stays out of the fit and the file
    // because entryTexts() stops at pointCount().
    const bool sixthRow = paper == Paper::Sialo;
    lbl_paper[6]->setVisible(sixthRow);
    persial_val[6]->setVisible(sixthRow);
}

int frmCurve::pointCount() const {
    return CalibrationPointCount(paper());
}

// The text of row i lands at index i - 1, so row 1 is texts.at(0). Cmdone_Click relies on this
// order when it stores the scores.
QStringList frmCurve::entryTexts() const {
    QStringList texts;
    for (int i = 1; i <= pointCount(); ++i)
        texts << persial_val[std::size_t(i)]->text();
    return texts;
}

// Form_Activate puts the stored scores over the typed ones and disables Done, so it must not run
// when the window merely gets the activation back from a message box. lostToMessage_ is handed
// over to tell the two cases apart.
void frmCurve::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (WindowKit::activatedAnew(this, event, lostToMessage_))
        Form_Activate();
}

void frmCurve::Form_Activate() {
    const AppState& s = State();
    const Paper p = paper();
    // The list must have an entry for each visible row, since at() may not be called past its end.
    const QStringList scores = StoredScoreTexts(s.Calibration, p);
    for (int i = 1; i <= pointCount(); ++i)
        persial_val[std::size_t(i)]->setText(scores.at(i - 1));
    lbl_poly->setText(StoredCoefficientLine(StoredCoefficients(s.Calibration, p)));
    // The curve and its quality are those of the saved calibration: a fit
    // cancelled before Done is not what conversions will use.
    if (p == Paper::Perio ? s.Calibration.PerioCalibrated : s.Calibration.SialoCalibrated)
        ShowCurve(SavedCoefficients(State().Calibration, p));
    else
        ShowCurve(std::nullopt);
    // The scores have just been reloaded, so a new Calibrate is needed before there is something
    // to save.
    Cmdone->setEnabled(false);
}

void frmCurve::persial_val_LostFocus(int i) {
    if (i < 1 || i > 6)
        return;
    QLineEdit* box = persial_val[std::size_t(i)];
    // The trimmed text is written back to the box, so the check below, the fit and the save all
    // read the same text.
    box->setText(TrimSpaces(box->text()));
    if (const auto message = ScoreEntryMessage(box->text())) {
        // The message takes the focus away and setFocus moves it again. The hold lasts to the end
        // of this block and so spans both; without it these moves could start another check.
        const auto held = leave_->hold();
        platform::ui().ask(*message);
        box->setFocus(Qt::OtherFocusReason);
    }
}

// Stops at the first empty row and leaves the coefficients, the chart and Done as they were. With
// rows 3 and 5 empty there is one message and the focus goes to row 3.
void frmCurve::cmdcal_Click() {
    for (int i = 1; i <= pointCount(); ++i) {
        if (persial_val[std::size_t(i)]->text().isEmpty()) {
            const auto held = leave_->hold();
            platform::ui().ask(MissingScoresMessage());
            persial_val[std::size_t(i)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const Paper p = paper();
    const std::array<float, 5> c =
        FitStandardCurve(CalibrationVolumes(p), CalibrationScores(p, entryTexts()));
    // This is the working copy. Cmdone_Click later takes the fit from here, and SavedCoefficients
    // stays unchanged until then.
    StoredCoefficients(State().Calibration, p) = c;
    lbl_poly->setText(FittedCoefficientLine(c));
    ShowCurve(c);
    Cmdone->setEnabled(true);
}

// Draws the chart and the quality line for the typed scores. Without coefficients the chart is
// still redrawn, so a curve from an earlier call does not stay on screen, and the quality line is
// emptied.
void frmCurve::ShowCurve(const std::optional<std::array<float, 5>>& c) {
    const Paper p = paper();
    const QStringList texts = entryTexts();
    ChartRenderer::Draw(Curve_Chart->chart(), CurveChartDescription(p, texts, c),
                        ChartLook{Qt::white, 11, true});
    if (!c) {
        lbl_fit->clear();
        lbl_fit->setToolTip(QString());
        // Puts back the window's own colours, in case the last fit turned the line red.
        lbl_fit->setPalette(palette());
        return;
    }
    // From here on c holds a value. The quality is judged from the same texts as the chart, so the
    // two agree.
    const CurveQuality quality =
        AssessStandardCurve(p, *c, CalibrationVolumes(p), CalibrationScores(p, texts));
    lbl_fit->setText(CurveQualityLine(quality));
    lbl_fit->setToolTip(CurveFitLine(quality));
    QPalette colours = lbl_fit->palette();
    // The colour is set in both cases, so a steadily rising fit after a bad one loses the red
    // again.
    colours.setColor(QPalette::WindowText,
                     quality.risesSteadily ? this->palette().color(QPalette::WindowText) : QColor(Qt::red));
    lbl_fit->setPalette(colours);
}

// The file is replaced first and the state in memory changes only after that succeeded. A failed
// save therefore leaves the saved coefficients, the scores and the calibrated flag untouched.
void frmCurve::Cmdone_Click() {
    AppState& s = State();
    const Paper p = paper();
    const QStringList texts = entryTexts();
    s.FileTypeTag.set(p == Paper::Sialo ? QStringLiteral("SDF") : QStringLiteral("GDF"));
    // Both are filled in by the save and used in the messages of the two failing cases.
    QString path, error;
    // The calibration replaced is kept first; nothing is written when it
    // cannot be. Either way nothing was saved: the flag and the dialog stay
    // as they were and the window stays open, so the user can try again or
    // cancel.
    switch (ReplaceCalibrationFile(s, p, texts, platform::clock().now(), &path, &error)) {
    case CalibrationSave::Saved:
        break;
    case CalibrationSave::NotKept:
        platform::ui().ask(CalibrationNotKeptMessage(path, error));
        return;
    case CalibrationSave::NotWritten:
        platform::tell(QStringLiteral("Cannot Save the Calibration File ") + QDir::toNativeSeparators(path) +
                           QStringLiteral("!\r\n") + error,
                       QStringLiteral("Quorvatex Professional Calibration!"), platform::Icon::Exclamation);
        return;
    }
    // Only a successful save gets here; the other cases have returned.
    CalibrationState& cal = s.Calibration;
    SavedCoefficients(cal, p) = StoredCoefficients(cal, p);
    // The counts 6 and 5 must match pointCount() for the paper type, as texts has one entry per
    // visible row and at() may not go past them.
    if (p == Paper::Sialo) {
        for (int i = 0; i < 6; ++i)
            cal.SialoCalScores[std::size_t(i)] = float(TextNumber::Val(texts.at(i)));
        cal.SialoCalibrated = true;
    } else {
        for (int i = 0; i < 5; ++i)
            cal.PerioCalScores[std::size_t(i)] = float(TextNumber::Val(texts.at(i)));
        cal.PerioCalibrated = true;
    }
    // The state is complete before the signal, so a directly connected slot already reads the new
    // calibration.
    Q_EMIT calibrationSaved();
    close();
}

void frmCurve::Cmdcancel_Click() {
    close();
}

void frmCurve::Cmdhelp_Click() {
    OpenHelp(QStringLiteral("012.htm"));
}


// Done and Cancel both end up here through close(). QDialog may refuse to close, and the navigator
// must hear only of a window that has really gone.
void frmCurve::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    Navigator::windowClosed(this);
}
