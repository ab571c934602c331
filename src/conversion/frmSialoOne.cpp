/*
 * Shows the conversion of a single sialo site at one visit. The constructor builds the window from
 * the control table and looks up the labels it will fill; LoadSite then supplies the site and
 * visit, and can be called again to show another. Neither is stored, so a later change in the
 * readings appears only after another LoadSite.
 */
#include "conversion/frmSialoOne.h"

#include "app/AppState.h"
#include "app/qt/ControlKit.h"
#include "app/qt/Navigator.h"
#include "app/qt/PatientBound.h"
#include "app/qt/WindowKit.h"
#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "patient/Readings.h"

#include <QLabel>

namespace {
using ControlKit::Face;
using ControlKit::Kind;

// The window's controls (twips): the site and visit across the top, the
// score, µl and µm cells under their headings, Done and Help.
const ControlKit::Control kControls[] = {
    {"lblSite", Kind::Label, {120, 120, 6060, 300}, "", "", "", Face{9.75, true}, Qt::AlignCenter},
    {"heading_1", Kind::Label, {1050, 600, 1200, 240}, "Score", "", "", Face{0, true}, Qt::AlignCenter},
    {"heading_2", Kind::Label, {2490, 600, 1200, 240}, "ul", "", "", Face{0, true}, Qt::AlignCenter},
    {"heading_3", Kind::Label, {3930, 600, 1200, 240}, "um", "", "", Face{0, true}, Qt::AlignCenter},
    {"txtscore", Kind::Cell, {1050, 870, 1200, 330}, "", "", "", {}, Qt::AlignCenter},
    {"txtul", Kind::Cell, {2490, 870, 1200, 330}, "", "", "", {}, Qt::AlignCenter},
    {"txtum", Kind::Cell, {3930, 870, 1200, 330}, "", "", "", {}, Qt::AlignCenter},
    {"CmdDone", Kind::Button, {1860, 1620, 1080, 400}, "Done", "Click When Done"},
    {"CmdHelp", Kind::Button, {3360, 1620, 1080, 400}, "Help", "Show Conversion Help"},
};
} // namespace

frmSialoOne::frmSialoOne() : ConversionWindow(QStringLiteral("025.htm")) {
    Navigator::setKind(this, Navigator::Kind::SialoOne);
    setObjectName(QStringLiteral("frmSialoOne"));
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    setWindowTitle(QStringLiteral("Quorvatex Professional - Sialo Conversions"));
    WindowKit::makeFixedWindow(this, 6300, 2280);
    WindowKit::useClassicColours(this);

    // Creates the controls from the table; the lookups below find them by the names given there,
    // so a renamed row must be renamed here too.
    const ControlKit::Form form(this, kControls);
    lblSite_ = form.get<QLabel>(QStringLiteral("lblSite"));
    txtscore_ = form.get<QLabel>(QStringLiteral("txtscore"));
    txtul_ = form.get<QLabel>(QStringLiteral("txtul"));
    txtum_ = form.get<QLabel>(QStringLiteral("txtum"));
    wireDoneAndHelp(form, QStringLiteral("CmdDone"), QStringLiteral("CmdHelp"));

    WindowKit::centre(this);
}

// A site or visit out of range returns before anything is written, leaving the previous site on
// show. The visit is checked against MaxVisits, not against the number of visits the patient has.
void frmSialoOne::LoadSite(int site, int visit) {
    if (site < 1 || site > SialoSiteCount || visit < 1 || visit > MaxVisits)
        return;
    const AppState& s = State();
    lblSite_->setText(SialoSiteNumberName(site) + QStringLiteral(", Visit ") + QString::number(visit));
    const SiteConversion c = SialoSiteConversion(s, site, visit);
    // There is no separate site box here, so the score cell itself carries the colour of the
    // site's code.
    ConversionKit::paint(txtscore_, ColorForCode(s, c.code, WindowKit::buttonFace()));
    ConversionKit::setCells(txtscore_, txtul_, txtum_, c.cells);
}
