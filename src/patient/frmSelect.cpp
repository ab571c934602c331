/*
 * Puts up a small fixed-size window that asks whether to go on to charts or tables. The
 * constructor builds the buttons from a local table that ties each one to its click handler. The
 * Charts and Tables handlers open their window through Navigator and then close this one, while
 * Cancel just closes it.
 */
#include "patient/frmSelect.h"

#include "app/AppState.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "charts/frmChartTabs.h"
#include "tables/frmTables.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using WindowKit::tw;


frmSelect::frmSelect() {
    setObjectName(QStringLiteral("frmSelect"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional - Print Selection"));
    WindowKit::makeFixedWindow(this, 3480, 1485);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(tw(120), tw(90), tw(120), tw(90));
    auto* label = new QLabel(QStringLiteral("Please Select Charts or Tables"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont bold = label->font();
    bold.setBold(true);
    // The bold flag was set on a copy of the label's font, so it shows only once that copy is
    // handed back.
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);

    auto* row = new QHBoxLayout;
    struct Button {
        const char* name;
        const char* caption;
        const char* tooltip;
        QStyle::StandardPixmap icon;
        void (frmSelect::*handler)();
    };
    // Row order is the order of the buttons in the window; a further button needs just a row here
    // and a handler without parameters.
    const Button buttons[] = {
        {"CmdCharts", "Charts", "Click to Print Actual Quorvatex Conversions", QStyle::SP_FileDialogListView,
         &frmSelect::CmdCharts_Click},
        {"CmdTables", "Tables", "Click to Print Average Quorvatex Conversions", QStyle::SP_FileDialogDetailedView,
         &frmSelect::CmdTables_Click},
        {"CmdCancel", "Cancel", "Click to Return to Menu", QStyle::SP_DialogCancelButton, &frmSelect::CmdCancel_Click},
    };
    QPushButton* cancel = nullptr;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(style()->standardIcon(b.icon), QString::fromLatin1(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(QString::fromLatin1(b.tooltip));
        connect(button, &QPushButton::clicked, this, b.handler);
        row->addWidget(button);
        // Cancel is recognised by its handler, not its name or caption. Without a matching row,
        // cancel would stay null when passed to declareKeys.
        if (b.handler == &frmSelect::CmdCancel_Click)
            cancel = button;
    }
    // No default button: Enter works the focused button only.
    WindowKit::declareKeys(this, {.cancelButton = cancel});
    layout->addLayout(row);
}

void frmSelect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done at each show, not once in the constructor, so a window hidden and shown again is
    // centred anew.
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
