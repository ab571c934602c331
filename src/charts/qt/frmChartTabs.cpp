#include "charts/qt/frmChartTabs.h"

#include "charts/qt/ChartRenderer.h"
#include "help/qt/HelpRule.h"
#include "kit/AppState.h"
#include "kit/qt/AccessibleKit.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "patient/PatientSummary.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/qt/SpinArrows.h"
#include "reports/PrintRequests.h"
#include "tables/qt/frmTables.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>

#include <string_view>
#include <utility>

using WindowKit::tw;


namespace {

using ControlKit::Face;
using ControlKit::Kind;

// How the window lays its controls out (twips): the chart and the row of
// frames below it keep a margin around them and a gap between them; each
// frame keeps the same margin around its buttons and the same gap between
// them; the frames stand a wider gap apart. The chart keeps a margin of its
// own inside its view.
constexpr int kMarginTwips = 120;
constexpr int kFrameGapTwips = 240;
constexpr int kChartMarginSideTwips = 90;
constexpr int kChartMarginTopTwips = 60;

// Only the frames' titles are bold: the buttons in them have a plain font of
// their own, or they would take the frame's bold.
constexpr Face kBold{0, true};
constexpr Face kPlain{0, false};

// The window's controls: the chart above three frames of buttons. The window
// lays them out (it opens maximised), so a row's width and height are the
// least the layout gives its control (the spin control's are its size, the
// chart's only a height), and the rows stand at 0, 0.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmChartTabs", .title = "Quorvatex Professional - Chart", .frame = WindowKit::Frame::Own};
const ControlKit::Control kControls[] = {
    {.name = "MSChart", .kind = Kind::Own, .at = {0, 0, 0, 3000}},
    {.name = "Frame2", .kind = Kind::Frame, .at = {}, .caption = "Available Perio Charts", .face = kBold},
    {.name = "CmdAverage", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Average", .tip = "Show Average Perio Chart", .in = "Frame2", .face = kPlain},
    {.name = "CmdPProgress", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Progress", .tip = "Show Perio Progress Chart", .in = "Frame2", .face = kPlain},
    {.name = "CmdActual", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Actual", .tip = "Show Actual Perio Chart", .in = "Frame2", .face = kPlain},
    {.name = "Frame3", .kind = Kind::Frame, .at = {}, .caption = "Available Sialo Charts", .face = kBold},
    {.name = "CmdSialo", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Sialo", .tip = "Show Sialo Chart", .in = "Frame3", .face = kPlain},
    {.name = "CmdSProgress", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Progress", .tip = "Show Sialo Progress Chart", .in = "Frame3", .face = kPlain},
    {.name = "Frame1", .kind = Kind::Frame, .at = {}, .caption = "Options", .face = kBold},
    {.name = "UpDown", .kind = Kind::Own, .at = {0, 0, 300, 480}, .tip = "Goto Next Visit (Page Up/Page Down)", .in = "Frame1"},
    {.name = "Cmdprint", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Print", .tip = "Click to Print Chart", .in = "Frame1", .face = kPlain},
    {.name = "Cmdview", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "View", .tip = "Click to View Data", .in = "Frame1", .face = kPlain},
    {.name = "Cmdone", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Done", .tip = "Click When Done", .in = "Frame1", .face = kPlain},
    {.name = "CmdHelp", .kind = Kind::Button, .at = {0, 0, 1215, 420}, .caption = "Help", .tip = "Show Chart Help", .in = "Frame1", .face = kPlain},
};
// clang-format on

// The frames, left to right.
constexpr const char* kFrames[] = {"Frame2", "Frame3", "Frame1"};

// The window's own controls: the chart and the spin control.
QWidget* makeOwn(const ControlKit::Control& row, QWidget* parent) {
    if (row.name == std::string_view("MSChart"))
        return new QChartView(new QChart(), parent);
    return new SpinArrows(parent);
}

const QColor kChartBackground(255, 150, 120);
constexpr double kScreenTitleSize = 14;
constexpr double kPrintedTitleSize = 12;

ChartLook screenLook() { return ChartLook{kChartBackground, kScreenTitleSize, true}; }

} // namespace

frmChartTabs::frmChartTabs() {
    Navigator::setKind(this, Navigator::Kind::Charts);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    // A fixed frame without minimise and maximise buttons, kept out of the
    // task bar, opened maximised.
    AccessibleKit::install();
    setWindowFlags(Qt::Window | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    const ControlKit::Form form(this, kControls, makeOwn);
    MSChart = form.get<QChartView>(QStringLiteral("MSChart"));
    MSChart->setRenderHint(QPainter::Antialiasing);
    MSChart->setBackgroundBrush(kChartBackground);
    chart()->setMargins(QMargins(tw(kChartMarginSideTwips), tw(kChartMarginTopTwips),
                                 tw(kChartMarginSideTwips), tw(kChartMarginTopTwips)));
    Frame1 = form.get<QGroupBox>(QStringLiteral("Frame1"));
    Frame2 = form.get<QGroupBox>(QStringLiteral("Frame2"));
    Frame3 = form.get<QGroupBox>(QStringLiteral("Frame3"));
    layOut(form);
    wireButtons(form);
    Form_Load();
}

void frmChartTabs::reopen() { Form_Load(); }

void frmChartTabs::Form_Load() {
    // Every chart starts at its first visit, tooth or site; nothing to print
    // or view until a chart is chosen; the chart is empty.
    chartType_ = ChartType::None;
    positions_ = ChartPositions{};
    Cmdprint->setEnabled(false);
    Cmdview->setEnabled(false);
    shown_ = EmptyChart();
    ChartRenderer::Draw(chart(), shown_, screenLook());
    nameChart();
}

void frmChartTabs::layOut(const ControlKit::Form& form) {
    MSChart->setMinimumHeight(form.rect(QStringLiteral("MSChart")).height());
    for (const char* name : kFrames) {
        auto* row = new QHBoxLayout(form.get(QLatin1String(name)));
        row->setContentsMargins(tw(kMarginTwips), tw(kMarginTwips), tw(kMarginTwips), tw(kMarginTwips));
        row->setSpacing(tw(kMarginTwips));
    }
    // Each frame holds its controls in the table's order, each at least as
    // large as its row.
    for (const ControlKit::Control& c : kControls) {
        if (!*c.in)
            continue;
        QWidget* w = form.get(QLatin1String(c.name));
        if (c.kind == Kind::Own)
            w->setFixedSize(form.rect(QLatin1String(c.name)).size());
        else
            w->setMinimumSize(form.rect(QLatin1String(c.name)).size());
        form.get(QLatin1String(c.in))->layout()->addWidget(w);
    }
    auto* frames = new QHBoxLayout();
    frames->setSpacing(tw(kFrameGapTwips));
    for (const char* name : kFrames)
        frames->addWidget(form.get(QLatin1String(name)));
    frames->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(tw(kMarginTwips), tw(kMarginTwips), tw(kMarginTwips), tw(kMarginTwips));
    page->setSpacing(tw(kMarginTwips));
    page->addWidget(MSChart, 1);
    page->addLayout(frames);
}

void frmChartTabs::wireButtons(const ControlKit::Form& form) {
    using F = frmChartTabs;
    const std::pair<const char*, void (F::*)()> handlers[] = {
        {"CmdAverage", &F::CmdAverage_Click},     {"CmdPProgress", &F::CmdPProgress_Click},
        {"CmdActual", &F::CmdActual_Click},       {"CmdSialo", &F::CmdSialo_Click},
        {"CmdSProgress", &F::CmdSProgress_Click}, {"Cmdprint", &F::Cmdprint_Click},
        {"Cmdview", &F::Cmdview_Click},           {"Cmdone", &F::Cmdone_Click},
        {"CmdHelp", &F::CmdHelp_Click},
    };
    for (const auto& [name, handler] : handlers)
        connect(form.get<QPushButton>(QLatin1String(name)), &QPushButton::clicked, this, handler);
    UpDown = form.get<SpinArrows>(QStringLiteral("UpDown"));
    connect(UpDown, &SpinArrows::change, this, &F::UpDown_Change);
    // The visit arrows by keyboard: a stop of Tab that Up and Down (or the
    // other arrows) step, and Page Up and Page Down from anywhere in the
    // window, as in the sample views.
    UpDown->takeKeyboard();
    UpDown->setNames(QStringLiteral("Next visit"), QStringLiteral("Previous visit"));
    connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this,
            [this] { UpDown->clickForward(); });
    connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
            [this] { UpDown->clickBack(); });
    CmdAverage = form.get<QPushButton>(QStringLiteral("CmdAverage"));
    Cmdprint = form.get<QPushButton>(QStringLiteral("Cmdprint"));
    Cmdview = form.get<QPushButton>(QStringLiteral("Cmdview"));
    CmdAverage->setDefault(true);
    WindowKit::declareKeys(
        this, {.defaultButton = CmdAverage, .cancelButton = form.get<QPushButton>(QStringLiteral("Cmdone"))});
}

QChart* frmChartTabs::chart() const { return MSChart->chart(); }

void frmChartTabs::ShowChart(ChartType type) {
    chartType_ = type;
    Cmdview->setEnabled(true);
    Cmdprint->setEnabled(true);
    Draw();
}

void frmChartTabs::Draw() {
    shown_ = BuildChart(State(), chartType_, positions_);
    ChartRenderer::Draw(chart(), shown_, screenLook());
    nameChart();
}

void frmChartTabs::nameChart() {
    MSChart->setAccessibleName(shown_.title.isEmpty()
                                   ? QStringLiteral("Chart, none chosen")
                                   : QStringLiteral("Chart of ") + shown_.title.simplified());
}

void frmChartTabs::CmdAverage_Click() { ShowChart(ChartType::Average); }
void frmChartTabs::CmdActual_Click() { ShowChart(ChartType::Actual); }
void frmChartTabs::CmdPProgress_Click() { ShowChart(ChartType::PerioProgress); }
void frmChartTabs::CmdSialo_Click() { ShowChart(ChartType::Sialo); }
void frmChartTabs::CmdSProgress_Click() { ShowChart(ChartType::SialoProgress); }

void frmChartTabs::UpDown_Change(int value) {
    if (chartType_ == ChartType::None)
        return;
    StepChart(State(), chartType_, positions_, value);
    // The chart is drawn again even when it stood at the end of its range.
    ShowChart(chartType_);
}

ChartDescription frmChartTabs::printedChart() const {
    ChartDescription desc = shown_;
    desc.title = PatientSummary::PrintedTitle(State(), desc.title);
    return desc;
}

void frmChartTabs::Cmdprint_Click() {
    // The printer chosen in the dialog takes this print, without becoming
    // the system's default. With no printer at all there is nothing to
    // choose: the chart goes straight to the offer of a PDF file.
    std::optional<platform::PrinterChoice> choice;
    if (platform::printers().anyPrinter()) {
        choice = platform::ui().printerDialog();
        if (!choice)
            return;
    }
    // The chart alone goes on the page, drawn afresh for paper: white, with a
    // 12-point title. The window itself is left as it is.
    std::unique_ptr<platform::Printer> printer = platform::StartDocument(reports::PatientDocument(
        QStringLiteral("Chart"), ChartFileTitle(chartType_), QStringLiteral("chart"), std::move(choice)));
    if (!printer)
        return;
    printer->setOrientation(ChartRenderer::PrintAcross(MSChart->size()) ? 2 : 1);
    const ChartDescription desc = printedChart();
    printer->printPainting([desc](QPainter& painter, const QRectF& area) {
        ChartRenderer::Paint(painter, area, desc, ChartLook{Qt::white, kPrintedTitleSize, false});
    });
    printer->endDoc();
}

void frmChartTabs::Cmdview_Click() {
    // The score tables hand the focus back here when they close.
    State().TablesFromCharts = true;
    Navigator::open<frmTables>(this);
}

void frmChartTabs::Cmdone_Click() { close(); }

void frmChartTabs::CmdHelp_Click() { OpenHelp(QStringLiteral("031.htm")); }

void frmChartTabs::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming back to the window, the chart shows the readings as they are
    // now: scores may have been typed in another window meanwhile. A visit
    // that no longer exists (another patient was opened) gives way to the
    // last one.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || chartType_ == ChartType::None)
        return;
    const PatientRecord& p = State().Patient;
    positions_.Perio_Visit = std::min(positions_.Perio_Visit, p.PerioVisitCount);
    positions_.Perio_VisitA = std::min(positions_.Perio_VisitA, p.PerioVisitCount);
    positions_.Sialo_Visit = std::min(positions_.Sialo_Visit, p.SialoVisitCount);
    Draw();
}

void frmChartTabs::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    Navigator::windowClosed(this);
}

