#include "conversion/frmSialoOne.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "patient/Readings.h"

#include <QLabel>


frmSialoOne::frmSialoOne() : ConversionWindow(QStringLiteral("025.htm")) {
    setObjectName(QStringLiteral("frmSialoOne"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional - Sialo Conversions"));
    WindowKit::makeFixedWindow(this, 6300, 2280);
    WindowKit::useClassicColours(this);

    lblSite_ = ControlKit::makeLabel(this, QStringLiteral("lblSite"), QString(), 120, 120, 6060, 300);
    lblSite_->setAlignment(Qt::AlignCenter);
    lblSite_->setFont(ControlKit::pointFont(9.75, true));
    const char* const headings[3] = {"Score", "ul", "um"};
    for (int i = 0; i < 3; ++i)
        ConversionKit::makeHeading(this, QStringLiteral("heading_%1").arg(i + 1),
                                   QString::fromLatin1(headings[i]), 1050 + 1440 * i, 600, 1200, 240, true);
    txtscore_ = ConversionKit::makeCell(this, QStringLiteral("txtscore"), 1050, 870, 1200, 330);
    txtul_ = ConversionKit::makeCell(this, QStringLiteral("txtul"), 2490, 870, 1200, 330);
    txtum_ = ConversionKit::makeCell(this, QStringLiteral("txtum"), 3930, 870, 1200, 330);

    addDoneAndHelp(QStringLiteral("CmdDone"), QStringLiteral("Click When Done"), 1860,
                   QStringLiteral("CmdHelp"), QStringLiteral("Show Conversion Help"), 3360, 1620);

    WindowKit::centre(this);
}

void frmSialoOne::LoadSite(int site, int visit) {
    if (site < 1 || site > SialoSiteCount || visit < 1 || visit > MaxVisits)
        return;
    const AppState& s = State();
    lblSite_->setText(SialoSiteNumberName(site) + QStringLiteral(", Visit ") + QString::number(visit));
    const SiteConversion c = SialoSiteConversion(s, site, visit);
    ConversionKit::paint(txtscore_, ColorForCode(s, c.code, WindowKit::buttonFace()));
    ConversionKit::setCells(txtscore_, txtul_, txtum_, c.cells);
}
