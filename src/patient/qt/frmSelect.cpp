#include "patient/qt/frmSelect.h"

#include "charts/qt/frmChartTabs.h"
#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "tables/qt/frmTables.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using WindowKit::tw;

namespace {

using ControlKit::Face;
using ControlKit::Kind;

// The window's size, and the margins its layout keeps around the label and
// the row of buttons, in twips.
constexpr int kWidthTwips = 3480;
constexpr int kHeightTwips = 1485;
constexpr int kMarginSideTwips = 120;
constexpr int kMarginTopTwips = 90;

// The window's controls: a label above a row of three picture buttons. The
// window lays them out, so the rows give no rectangles.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmSelect", .title = "Quorvatex Professional - Print Selection", .width = kWidthTwips, .height = kHeightTwips};
const ControlKit::Control kControls[] = {
    {.name = "Label1", .kind = Kind::Label, .at = {}, .caption = "Please Select Charts or Tables", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "CmdCharts", .kind = Kind::Button, .at = {}, .caption = "Charts", .tip = "Click to Print Actual Quorvatex Conversions"},
    {.name = "CmdTables", .kind = Kind::Button, .at = {}, .caption = "Tables", .tip = "Click to Print Average Quorvatex Conversions"},
    {.name = "CmdCancel", .kind = Kind::Button, .at = {}, .caption = "Cancel", .tip = "Click to Return to Menu"},
};
// clang-format on

} // namespace

frmSelect::frmSelect() {
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);

    const ControlKit::Form form(this, kControls);
    layOut(form);
    wireButtons(form);
}

// The label above the row of buttons.
void frmSelect::layOut(const ControlKit::Form& form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(tw(kMarginSideTwips), tw(kMarginTopTwips), tw(kMarginSideTwips),
                               tw(kMarginTopTwips));
    layout->addWidget(form.get(QStringLiteral("Label1")));
    auto* row = new QHBoxLayout;
    for (const char* name : {"CmdCharts", "CmdTables", "CmdCancel"})
        row->addWidget(form.get(QLatin1String(name)));
    layout->addLayout(row);
}

void frmSelect::wireButtons(const ControlKit::Form& form) {
    const struct {
        const char* name;
        QStyle::StandardPixmap icon;
        void (frmSelect::*handler)();
    } buttons[] = {
        {"CmdCharts", QStyle::SP_FileDialogListView, &frmSelect::CmdCharts_Click},
        {"CmdTables", QStyle::SP_FileDialogDetailedView, &frmSelect::CmdTables_Click},
        {"CmdCancel", QStyle::SP_DialogCancelButton, &frmSelect::CmdCancel_Click},
    };
    for (const auto& b : buttons) {
        auto* button = form.get<QPushButton>(QLatin1String(b.name));
        button->setIcon(style()->standardIcon(b.icon));
        connect(button, &QPushButton::clicked, this, b.handler);
    }
    // No default button: Enter works the focused button only.
    WindowKit::declareKeys(this, {.cancelButton = form.get<QPushButton>(QStringLiteral("CmdCancel"))});
}

void frmSelect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Navigator::centreOnMain(this);
}

void frmSelect::CmdCharts_Click() {
    Navigator::openFor<frmChartTabs>(this, Navigator::Print);
    close();
}

void frmSelect::CmdTables_Click() {
    Navigator::open<frmTables>(this);
    close();
}

void frmSelect::CmdCancel_Click() { close(); }
