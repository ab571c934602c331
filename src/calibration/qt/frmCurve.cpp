/*
 * Takes the measured scores for the known volumes of one paper, fits a curve of five coefficients
 * to them and saves the result as the calibration in use. prepare sets the paper, on which the
 * number of rows and every lookup depend, so it has to come before the window is activated;
 * Form_Activate then loads the stored scores and draws the saved curve. cmdcal_Click fits the
 * typed scores and keeps the result in StoredCoefficients, and Cmdone_Click writes the file and
 * only then copies it to SavedCoefficients. Both drawing paths go through ShowCurve, which keeps
 * chart, fit line, recovery table and Print button in step and remembers what is shown for
 * printing.
 */
#include "calibration/qt/frmCurve.h"

#include "base/TextNumber.h"
#include "calibration/CalibrationCopies.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationTexts.h"
#include "calibration/CurveChart.h"
#include "calibration/CurveFit.h"
#include "calibration/CurveQuality.h"
#include "calibration/StandardRecovery.h"
#include "charts/qt/ChartRenderer.h"
#include "help/qt/HelpRule.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/FocusLeave.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/WindowKit.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "reports/CalibrationRecord.h"
#include "reports/PrintRequests.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

using WindowKit::tw;

namespace {
using ControlKit::Kind;

// Volumes are set against their boxes: a label ends at 240 + 975 = 1215 and its box starts at
// 1335.
constexpr Qt::Alignment kVolumeAlign = Qt::AlignRight | Qt::AlignVCenter;

// The window's controls (twips), in the order they are made. The frame's
// caption and its volumes are the paper's (prepare); the sixth row is for
// sialo only.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmCurve", .title = "Quorvatex Professional Standard Curve", .width = 10800, .height = 9270};
// Rows are 630 apart, and each label sits 30 below the top of its box because it is 60 lower in
// height (285 against 345), which centres it. wireEntries builds the row names from their number,
// so the numbering must run from 1 to 6 without a gap. The controls of Kind::Own are widgets the
// constructor hands over under the same names.
const ControlKit::Control kControls[] = {
    {.name = "fra_paper", .kind = Kind::Frame, .at = {120, 120, 2535, 4455}},
    {.name = "lbl_paper_1", .kind = Kind::Label, .at = {240, 510, 975, 285}, .in = "fra_paper", .align = kVolumeAlign},
    {.name = "persial_val_1", .kind = Kind::Edit, .at = {1335, 480, 975, 345}, .in = "fra_paper"},
    {.name = "lbl_paper_2", .kind = Kind::Label, .at = {240, 1140, 975, 285}, .in = "fra_paper", .align = kVolumeAlign},
    {.name = "persial_val_2", .kind = Kind::Edit, .at = {1335, 1110, 975, 345}, .in = "fra_paper"},
    {.name = "lbl_paper_3", .kind = Kind::Label, .at = {240, 1770, 975, 285}, .in = "fra_paper", .align = kVolumeAlign},
    {.name = "persial_val_3", .kind = Kind::Edit, .at = {1335, 1740, 975, 345}, .in = "fra_paper"},
    {.name = "lbl_paper_4", .kind = Kind::Label, .at = {240, 2400, 975, 285}, .in = "fra_paper", .align = kVolumeAlign},
    {.name = "persial_val_4", .kind = Kind::Edit, .at = {1335, 2370, 975, 345}, .in = "fra_paper"},
    {.name = "lbl_paper_5", .kind = Kind::Label, .at = {240, 3030, 975, 285}, .in = "fra_paper", .align = kVolumeAlign},
    {.name = "persial_val_5", .kind = Kind::Edit, .at = {1335, 3000, 975, 345}, .in = "fra_paper"},
    {.name = "lbl_paper_6", .kind = Kind::Label, .at = {240, 3660, 975, 285}, .in = "fra_paper", .align = kVolumeAlign},
    {.name = "persial_val_6", .kind = Kind::Edit, .at = {1335, 3630, 975, 345}, .in = "fra_paper"},
    {.name = "Curve_Chart", .kind = Kind::Own, .at = {2775, 120, 7905, 4455}},
    // The fit of the curve, one line under the chart.
    {.name = "lbl_fit", .kind = Kind::Label, .at = {120, 4635, 10560, 345}, .align = Qt::AlignHCenter | Qt::AlignVCenter},
    {.name = "fra_poly", .kind = Kind::Frame, .at = {120, 5055, 10560, 705}, .caption = "Coefficients:"},
    {.name = "lbl_poly", .kind = Kind::Label, .at = {180, 300, 10200, 315}, .in = "fra_poly"},
    // Each standard read back through the curve, the rule's verdict under
    // it, and the kept calibrations of the paper beside it.
    {.name = "grdRecovery", .kind = Kind::Own, .at = {120, 5880, 6540, 2040}},
    {.name = "lbl_history", .kind = Kind::Label, .at = {6780, 5880, 3900, 285}, .caption = "Earlier calibrations:"},
    {.name = "lstHistory", .kind = Kind::Own, .at = {6780, 6195, 3900, 1725}},
    {.name = "lbl_recovery", .kind = Kind::Label, .at = {120, 8010, 10560, 480}, .align = Qt::AlignLeft | Qt::AlignVCenter},
    {.name = "cmdcal", .kind = Kind::Button, .at = {3465, 8610, 1335, 465}, .caption = "Calibrate", .tip = "Calculate Standard Curve"},
    {.name = "Cmdone", .kind = Kind::Button, .at = {4905, 8610, 1335, 465}, .caption = "Done"},
    {.name = "cmdprint", .kind = Kind::Button, .at = {6345, 8610, 1335, 465}, .caption = "Print", .tip = "Print the Calibration Record"},
    {.name = "Cmdcancel", .kind = Kind::Button, .at = {7785, 8610, 1335, 465}, .caption = "Cancel", .tip = "Ignore Changes"},
    {.name = "Cmdhelp", .kind = Kind::Button, .at = {9225, 8610, 1335, 465}, .caption = "Help", .tip = "Show Curve Help"},
    // A spare box outside the visible area; it takes no part in anything.
    {.name = "noname", .kind = Kind::Edit, .at = {-3000, -3000, 975, 345}},
};
// clang-format on
// The margin around the chart inside its view.
constexpr int kChartMargin = 60;
// A standard outside its limit, and a calibration that does not meet the
// rule: dark red on light red, whatever the palette; one that meets it dark
// green on light green.
const QColor kOutsideText(150, 0, 0);
const QColor kOutsideBack(255, 226, 226);
const QColor kMeetsText(0, 100, 0);
const QColor kMeetsBack(226, 244, 226);

// The standards read back through the curve: a table to read, not to edit.
QTableWidget* makeRecoveryTable() {
    // The table starts without rows; ShowRecovery sets their number each time.
    auto* table = new QTableWidget(0, RecoveryColumnHeadings().size());
    table->setHorizontalHeaderLabels(RecoveryColumnHeadings());
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(tw(255));
    // The first four columns take 1200 + 660 + 1380 + 1020 = 4260 of the table's 6540, and the
    // last one stretches over what is left, which gives the finding text the most room.
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int widths[] = {1200, 660, 1380, 1020};
    for (int i = 0; i < 4; ++i)
        table->setColumnWidth(i, tw(widths[i]));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Without focus the table is no stop for Tab, which goes on to the buttons.
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAccessibleName(QStringLiteral("Standards read back through the curve"));
    return table;
}

QListWidget* makeHistoryList() {
    auto* list = new QListWidget();
    // The entries are for reading only; picking one would do nothing, so none can be selected.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setAccessibleName(QStringLiteral("Earlier calibrations"));
    return list;
}

// Text and background of a label or cell drawn in colours of its own.
void paintOwnColours(QLabel* label, const QColor& text, const QColor& back) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::Window, back);
    label->setPalette(colours);
    // A label does not paint its own background unless this is on. ShowRecovery switches it off
    // again when there is no verdict to show.
    label->setAutoFillBackground(true);
}

// The chart of the measured scores (drawn by ShowCurve), a picture only: Tab
// goes from the scores straight to the buttons.
QChartView* makeChart() {
    // The view owns the chart it is made with.
    auto* chart = new QChart();
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFocusPolicy(Qt::NoFocus);
    chart->setTitle(QStringLiteral("Standard Calibration Curve"));
    chart->legend()->hide();
    const int margin = tw(kChartMargin);
    chart->setMargins(QMargins(margin, margin, margin, margin));
    return view;
}
} // namespace

frmCurve::frmCurve() {
    Navigator::setKind(this, Navigator::Kind::Curve);
    WindowKit::makeWindow(this, kWindow);

    // Made before the controls are wired, since wireEntries registers each score box with it. The
    // callback gets only the box that was left, so its row is found by comparing pointers.
    leave_ = new FocusLeave(this, [this](QWidget* box) {
        for (int i = 1; i <= 6; ++i)
            if (box == persial_val[std::size_t(i)])
                persial_val_LostFocus(i);
    });
    const ControlKit::Form form(this, kControls,
                                {{QStringLiteral("Curve_Chart"), makeChart()},
                                 {QStringLiteral("grdRecovery"), makeRecoveryTable()},
                                 {QStringLiteral("lstHistory"), makeHistoryList()}});
    fra_paper = form.get<QGroupBox>(QStringLiteral("fra_paper"));
    // Has to run before wireButtons, which names persial_val[1] as the first box to get the focus.
    wireEntries(form);
    Curve_Chart = form.get<QChartView>(QStringLiteral("Curve_Chart"));
    Curve_Chart->setAccessibleName(QStringLiteral("Chart of the standard curve"));
    lbl_fit = form.get<QLabel>(QStringLiteral("lbl_fit"));
    fra_poly = form.get<QGroupBox>(QStringLiteral("fra_poly"));
    lbl_poly = form.get<QLabel>(QStringLiteral("lbl_poly"));
    grdRecovery = form.get<QTableWidget>(QStringLiteral("grdRecovery"));
    lbl_recovery = form.get<QLabel>(QStringLiteral("lbl_recovery"));
    lbl_recovery->setWordWrap(true);
    lstHistory = form.get<QListWidget>(QStringLiteral("lstHistory"));
    wireButtons(form);
    noname = form.get<QLineEdit>(QStringLiteral("noname"));
    // The box lies outside the window, so Tab must not stop there: the focus would seem to vanish.
    noname->setFocusPolicy(Qt::NoFocus);

    WindowKit::centre(this);
}

void frmCurve::wireEntries(const ControlKit::Form& form) {
    // Both arrays have seven places and are used from 1, so that index and control name agree;
    // place 0 stays null and must not be used.
    for (std::size_t i = 1; i <= 6; ++i) {
        lbl_paper[i] = form.get<QLabel>(QStringLiteral("lbl_paper_%1").arg(i));
        persial_val[i] = form.get<QLineEdit>(QStringLiteral("persial_val_%1").arg(i));
        leave_->watch(persial_val[i]);
        WindowKit::selectAllOnFocus(persial_val[i]);
        // The box is named by its volume's label, for a screen reader.
        lbl_paper[i]->setBuddy(persial_val[i]);
    }
}

void frmCurve::wireButtons(const ControlKit::Form& form) {
    cmdcal = form.get<QPushButton>(QStringLiteral("cmdcal"));
    Cmdone = form.get<QPushButton>(QStringLiteral("Cmdone"));
    cmdprint = form.get<QPushButton>(QStringLiteral("cmdprint"));
    Cmdcancel = form.get<QPushButton>(QStringLiteral("Cmdcancel"));
    Cmdhelp = form.get<QPushButton>(QStringLiteral("Cmdhelp"));
    cmdcal->setDefault(true);
    // The first key typed goes to the first score; Tab goes down the scores,
    // then along the buttons. Enter is still Calibrate.
    WindowKit::declareKeys(
        this, {.defaultButton = cmdcal, .cancelButton = Cmdcancel, .firstFocus = persial_val[1]});
    // There is nothing to save or print yet. cmdcal_Click enables Done after a fit, and ShowCurve
    // enables Print whenever there is a curve.
    Cmdone->setEnabled(false);
    cmdprint->setEnabled(false);
    connect(cmdcal, &QPushButton::clicked, this, &frmCurve::cmdcal_Click);
    connect(cmdprint, &QPushButton::clicked, this, &frmCurve::cmdprint_Click);
    connect(Cmdone, &QPushButton::clicked, this, &frmCurve::Cmdone_Click);
    connect(Cmdcancel, &QPushButton::clicked, this, &frmCurve::Cmdcancel_Click);
    connect(Cmdhelp, &QPushButton::clicked, this, &frmCurve::Cmdhelp_Click);
}

// Sets up labels and rows only; the scores are loaded by Form_Activate.
void frmCurve::prepare(Paper paper) {
    paper_ = paper;
    fra_paper->setTitle(paper == Paper::Perio ? QStringLiteral("Crevicore/Gingistrip") : QStringLiteral("Salistrip"));
    const QStringList volumes = CalibrationVolumeLabels(paper);
    // The list counts from 0 and the rows from 1: the label of row 6 is volumes.at(5). There must
    // be no more than six volumes, as lbl_paper ends at index 6.
    for (int i = 1; i <= volumes.size(); ++i)
        lbl_paper[std::size_t(i)]->setText(volumes.at(i - 1));
    // Visibility is set for both papers, not just switched off for perio, so preparing the window
    // again for the other paper also works.
    const bool sixthRow = paper == Paper::Sialo;
    lbl_paper[6]->setVisible(sixthRow);
    persial_val[6]->setVisible(sixthRow);
}

// Bounds the loops that load, check and collect the scores, so the hidden sixth box of a perio
// calibration is neither demanded nor read.
int frmCurve::pointCount() const {
    return CalibrationPointCount(paper());
}

// Returns the scores in row order from index 0: the text of box 1 is at(0). The texts are taken as
// typed; turning them into numbers is left to the callers.
QStringList frmCurve::entryTexts() const {
    QStringList texts;
    for (int i = 1; i <= pointCount(); ++i)
        texts << persial_val[std::size_t(i)]->text();
    return texts;
}

void frmCurve::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Form_Activate overwrites the boxes with the stored scores. If it ran on the return from a
    // message box, such as the one about a missing score, it would wipe out what the user had
    // typed.
    if (WindowKit::activatedAnew(this, event, lostToMessage_))
        Form_Activate();
}

void frmCurve::Form_Activate() {
    const AppState& s = State();
    const Paper p = paper();
    const QStringList scores = StoredScoreTexts(s.Calibration, p);
    // The boxes are filled before ShowCurve is called, because ShowCurve reads the scores back
    // from them.
    for (int i = 1; i <= pointCount(); ++i)
        persial_val[std::size_t(i)]->setText(scores.at(i - 1));
    lbl_poly->setText(StoredCoefficientLine(StoredCoefficients(s.Calibration, p)));
    // The curve and its quality are those of the saved calibration: a fit
    // cancelled before Done is not what conversions will use.
    fitted_ = false;
    // A paper without a calibration gets no curve, which also clears the fit line and the verdict
    // and disables Print.
    if (p == Paper::Perio ? s.Calibration.PerioCalibrated : s.Calibration.SialoCalibrated)
        ShowCurve(SavedCoefficients(State().Calibration, p));
    else
        ShowCurve(std::nullopt);
    // What is shown now comes from the stored state, so there is nothing to save until a new fit
    // is made.
    Cmdone->setEnabled(false);
    ShowHistory();
}

void frmCurve::ShowHistory() {
    // This runs on every new activation, so the old lines go first or each would appear again.
    lstHistory->clear();
    for (const KeptCalibration& kept : KeptCalibrations(State(), paper())) {
        // Giving the list to the item's constructor adds the item and makes the list its owner.
        auto* item = new QListWidgetItem(KeptCalibrationLine(kept), lstHistory);
        item->setToolTip(QDir::toNativeSeparators(kept.path));
    }
    // An empty list gets a line of its own, so that it does not look as if loading had failed.
    if (lstHistory->count() == 0)
        new QListWidgetItem(QStringLiteral("None kept yet."), lstHistory);
}

void frmCurve::persial_val_LostFocus(int i) {
    if (i < 1 || i > 6)
        return;
    QLineEdit* box = persial_val[std::size_t(i)];
    // The trimmed text is put back into the box, so entryTexts later reads it without the outer
    // spaces.
    box->setText(TrimSpaces(box->text()));
    if (const auto message = ScoreEntryMessage(box->text())) {
        // The hold lasts to the end of this block and so covers both the message and the return to
        // the box, each of which moves the focus.
        const auto held = leave_->hold();
        platform::ui().ask(*message);
        box->setFocus(Qt::OtherFocusReason);
    }
}

void frmCurve::cmdcal_Click() {
    // All rows in use are checked before anything is calculated. The first empty one gets the
    // message and the focus, and the earlier coefficients, chart and button states stay as they
    // were.
    for (int i = 1; i <= pointCount(); ++i) {
        if (persial_val[std::size_t(i)]->text().isEmpty()) {
            const auto held = leave_->hold();
            platform::ui().ask(MissingScoresMessage());
            persial_val[std::size_t(i)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const Paper p = paper();
    // Volumes and scores are matched by position, so both must be in row order: the first score
    // belongs to the first volume.
    const std::array<float, 5> c =
        FitStandardCurve(CalibrationVolumes(p), CalibrationScores(p, entryTexts()));
    // Kept apart from SavedCoefficients, which changes only once Cmdone_Click has written the
    // file.
    StoredCoefficients(State().Calibration, p) = c;
    lbl_poly->setText(FittedCoefficientLine(c));
    // Tells cmdprint_Click that the curve shown is a fit not yet saved; Form_Activate clears it.
    fitted_ = true;
    ShowCurve(c);
    Cmdone->setEnabled(true);
}

void frmCurve::ShowCurve(const std::optional<std::array<float, 5>>& c) {
    const Paper p = paper();
    const QStringList texts = entryTexts();
    ChartRenderer::Draw(Curve_Chart->chart(), CurveChartDescription(p, texts, c),
                        ChartLook{Qt::white, 11, true});
    // Curve and scores are remembered as a pair, so a later print matches the chart even if the
    // boxes have been edited since.
    shown_ = c;
    shownScores_ = texts;
    cmdprint->setEnabled(c.has_value());
    // The recovery is worked out from the same curve and scores as the chart; without a curve, the
    // empty value makes ShowRecovery clear its table and verdict.
    ShowRecovery(c ? std::optional(AssessRecovery(p, *c, CalibrationScores(p, texts))) : std::nullopt);
    if (!c) {
        lbl_fit->clear();
        lbl_fit->setToolTip(QString());
        // Takes back the colours of an earlier warning, or an empty coloured bar would remain.
        lbl_fit->setPalette(palette());
        lbl_fit->setAutoFillBackground(false);
        return;
    }
    const CurveQuality quality =
        AssessStandardCurve(p, *c, CalibrationVolumes(p), CalibrationScores(p, texts));
    lbl_fit->setText(CurveQualityLine(quality));
    lbl_fit->setToolTip(CurveFitLine(quality));
    // Starts from the window's palette and not the label's own, so the red of an earlier warning
    // does not carry over to a good curve.
    QPalette colours = palette();
    // A warning is dark red on a light face of its own, readable whatever
    // the desktop's theme.
    if (!quality.risesSteadily) {
        colours.setColor(QPalette::WindowText, QColor(170, 0, 0));
        colours.setColor(QPalette::Window, WindowKit::buttonFace());
    }
    lbl_fit->setAutoFillBackground(!quality.risesSteadily);
    lbl_fit->setPalette(colours);
}

void frmCurve::ShowRecovery(const std::optional<CalibrationRecovery>& recovery) {
    // Dropping to no rows deletes the old cells, so no text or colour of the last curve is left
    // behind.
    grdRecovery->setRowCount(0);
    if (!recovery) {
        lbl_recovery->clear();
        lbl_recovery->setPalette(palette());
        lbl_recovery->setAutoFillBackground(false);
        return;
    }
    // The rows must exist before setItem is called, since a cell outside the table is not taken.
    grdRecovery->setRowCount(int(recovery->standards.size()));
    int row = 0;
    for (const StandardRecovery& standard : recovery->standards) {
        const RecoveryRowTexts t = RecoveryRow(standard);
        // The order has to follow the columns of RecoveryColumnHeadings, as the cells are filled
        // by position.
        const QString texts[] = {t.nominal, t.score, t.converted, t.recovery, t.finding};
        for (int column = 0; column < 5; ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            // The first four columns line up on the right as values do; the finding is text and
            // starts at the left.
            cell->setTextAlignment(column < 4 ? (Qt::AlignRight | Qt::AlignVCenter)
                                              : (Qt::AlignLeft | Qt::AlignVCenter));
            // Every cell of the row is coloured, so a standard outside its limit stands out as a
            // whole line. Cells are new each time and need no resetting otherwise.
            if (!standard.within) {
                cell->setForeground(kOutsideText);
                cell->setBackground(kOutsideBack);
            }
            // The table takes ownership of the cell.
            grdRecovery->setItem(row, column, cell);
        }
        ++row;
    }
    lbl_recovery->setText(RecoveryVerdictLine(*recovery));
    if (recovery->meetsRule)
        paintOwnColours(lbl_recovery, kMeetsText, kMeetsBack);
    else
        paintOwnColours(lbl_recovery, kOutsideText, kOutsideBack);
}

void frmCurve::cmdprint_Click() {
    // Without a curve there are no coefficients to print, and reading shown_ below would not be
    // valid.
    if (!shown_)
        return;
    // The record is of the curve and the scores shown, even when a score
    // was typed again since without a new fit.
    const Paper p = paper();
    const QStringList& texts = shownScores_;
    // The last argument is true when the curve is the saved one: straight after a fit fitted_ is
    // true, so the record gets false.
    const reports::CalibrationRecord record =
        reports::MakeCalibrationRecord(p, *shown_, texts, platform::clock().now(), !fitted_);
    std::unique_ptr<platform::Printer> printer = platform::StartDocument(reports::CalibrationDocument(p));
    // No printer means that no document was started, so there is nothing to undo.
    if (!printer)
        return;
    const ChartDescription desc = CurveChartDescription(p, texts, *shown_);
    // The description is captured by value, so the drawing function carries its own copy of the
    // chart and does not depend on this method's variables.
    reports::PrintCalibrationRecord(*printer, record, [desc](QPainter& painter, const QRectF& area) {
        ChartRenderer::Paint(painter, area, desc, ChartLook{Qt::white, 12, false});
    });
}

void frmCurve::Cmdone_Click() {
    AppState& s = State();
    const Paper p = paper();
    // Read once, so that the file and the scores kept in memory below come from the same texts.
    const QStringList texts = entryTexts();
    s.FileTypeTag.set(p == Paper::Sialo ? QStringLiteral("SDF") : QStringLiteral("GDF"));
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
    CalibrationState& cal = s.Calibration;
    // Reached only when the file was written. The new fit now becomes the curve in use, and memory
    // and file change together.
    SavedCoefficients(cal, p) = StoredCoefficients(cal, p);
    if (p == Paper::Sialo) {
        // The array counts from 0 like texts, so box 1 goes to place 0. The six steps match the
        // six rows that entryTexts returns for sialo; perio has five, hence the separate loop.
        for (int i = 0; i < 6; ++i)
            cal.SialoCalScores[std::size_t(i)] = float(TextNumber::Val(texts.at(i)));
        // From now on Form_Activate draws the saved curve for this paper, and the calibration
        // dialog offers "Recalibrate" when it is ticked.
        cal.SialoCalibrated = true;
    } else {
        for (int i = 0; i < 5; ++i)
            cal.PerioCalScores[std::size_t(i)] = float(TextNumber::Val(texts.at(i)));
        cal.PerioCalibrated = true;
    }
    // Sent after the state is complete and before the window closes, so the calibration dialog has
    // switched to "Done" by the time the user is back in it.
    Q_EMIT calibrationSaved();
    close();
}

void frmCurve::Cmdcancel_Click() {
    // Closing writes no file and leaves SavedCoefficients alone, so a fit that was not confirmed
    // does not replace the calibration in use.
    close();
}

void frmCurve::Cmdhelp_Click() {
    OpenHelp(QStringLiteral("012.htm"));
}


void frmCurve::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // The base class may refuse the close; the Navigator is told only when the window really goes.
    if (!event->isAccepted())
        return;
    Navigator::windowClosed(this);
}
