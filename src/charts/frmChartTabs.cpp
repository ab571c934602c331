#include "charts/frmChartTabs.h"

#include "app/AppState.h"
#include "app/qt/AccessibleKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "charts/qt/ChartRenderer.h"
#include "help/qt/HelpRule.h"
#include "patient/PatientSummary.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/qt/SpinArrows.h"
#include "reports/PrintRequests.h"
#include "tables/frmTables.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

using WindowKit::tw;


namespace {

const QColor kChartBackground(255, 150, 120);
constexpr double kScreenTitleSize = 14;
constexpr double kPrintedTitleSize = 12;

ChartLook screenLook() { return ChartLook{kChartBackground, kScreenTitleSize, true}; }

} // namespace

frmChartTabs::frmChartTabs() {
    setObjectName(QStringLiteral("frmChartTabs"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional - Chart"));
    // A fixed frame without minimise and maximise buttons, kept out of the
    // task bar, opened maximised.
    AccessibleKit::install();
    setWindowFlags(Qt::Window | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    auto* chart = new QChart();
    MSChart = new QChartView(chart, this);
    MSChart->setObjectName(QStringLiteral("MSChart"));
    MSChart->setRenderHint(QPainter::Antialiasing);
    MSChart->setBackgroundBrush(kChartBackground);
    MSChart->setMinimumHeight(tw(3000));
    chart->setMargins(QMargins(tw(90), tw(60), tw(90), tw(60)));

    QFont plain = font();
    plain.setBold(false);
    QFont bold = plain;
    bold.setBold(true);
    auto frame = [&](const char* name, const char* caption) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), this);
        f->setObjectName(QString::fromLatin1(name));
        f->setFont(bold);
        auto* row = new QHBoxLayout(f);
        row->setContentsMargins(tw(120), tw(120), tw(120), tw(120));
        row->setSpacing(tw(120));
        return f;
    };
    auto button = [&](QGroupBox* f, const char* name, const char* caption, const char* tip,
                      void (frmChartTabs::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), f);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setFont(plain);
        b->setMinimumSize(tw(1215), tw(420));
        f->layout()->addWidget(b);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };

    Frame2 = frame("Frame2", "Available Perio Charts");
    CmdAverage = button(Frame2, "CmdAverage", "Average", "Show Average Perio Chart", &frmChartTabs::CmdAverage_Click);
    CmdAverage->setDefault(true);
    button(Frame2, "CmdPProgress", "Progress", "Show Perio Progress Chart", &frmChartTabs::CmdPProgress_Click);
    button(Frame2, "CmdActual", "Actual", "Show Actual Perio Chart", &frmChartTabs::CmdActual_Click);

    Frame3 = frame("Frame3", "Available Sialo Charts");
    button(Frame3, "CmdSialo", "Sialo", "Show Sialo Chart", &frmChartTabs::CmdSialo_Click);
    button(Frame3, "CmdSProgress", "Progress", "Show Sialo Progress Chart", &frmChartTabs::CmdSProgress_Click);

    Frame1 = frame("Frame1", "Options");
    UpDown = new SpinArrows(Frame1);
    UpDown->setObjectName(QStringLiteral("UpDown"));
    UpDown->setToolTip(QStringLiteral("Goto Next Visit"));
    UpDown->setFixedSize(tw(300), tw(480));
    Frame1->layout()->addWidget(UpDown);
    connect(UpDown, &SpinArrows::change, this, &frmChartTabs::UpDown_Change);
    Cmdprint = button(Frame1, "Cmdprint", "Print", "Click to Print Chart", &frmChartTabs::Cmdprint_Click);
    Cmdview = button(Frame1, "Cmdview", "View", "Click to View Data", &frmChartTabs::Cmdview_Click);
    QPushButton* done = button(Frame1, "Cmdone", "Done", "Click When Done", &frmChartTabs::Cmdone_Click);
    WindowKit::declareKeys(this, {.defaultButton = CmdAverage, .cancelButton = done});
    button(Frame1, "CmdHelp", "Help", "Show Chart Help", &frmChartTabs::CmdHelp_Click);

    auto* frames = new QHBoxLayout();
    frames->setSpacing(tw(240));
    frames->addWidget(Frame2);
    frames->addWidget(Frame3);
    frames->addWidget(Frame1);
    frames->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(tw(120), tw(120), tw(120), tw(120));
    page->setSpacing(tw(120));
    page->addWidget(MSChart, 1);
    page->addLayout(frames);

    // Load: every chart starts at its first visit, tooth or site; nothing to
    // print or view until a chart is chosen; the chart is empty.
    positions_ = ChartPositions{};
    Cmdprint->setEnabled(false);
    Cmdview->setEnabled(false);
    shown_ = EmptyChart();
    ChartRenderer::Draw(chart, shown_, screenLook());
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

