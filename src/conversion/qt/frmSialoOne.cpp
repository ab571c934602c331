/*
 * Shows the conversion of one sialo site at one visit: a heading line and three cells for score,
 * volume and thickness. The constructor only builds the window and keeps pointers to the four
 * labels that change. LoadSite fills them from the application state and can be called again for
 * another site or visit. Closing, help and the keys come from ConversionWindow.
 */
#include "conversion/qt/frmSialoOne.h"

#include "conversion/ConversionCells.h"
#include "conversion/qt/ConversionKit.h"
#include "kit/AppState.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/Navigator.h"
#include "kit/qt/PatientBound.h"
#include "kit/qt/WindowKit.h"
#include "patient/Readings.h"

#include <QLabel>

namespace {
using ControlKit::Face;
using ControlKit::Kind;

// The window's controls (twips): the site and visit across the top, the
// score, µl and µm cells under their headings, Done and Help.
// clang-format off
const WindowKit::Window kWindow = {.name = "frmSialoOne", .title = "Quorvatex Professional - Sialo Conversions", .width = 6300, .height = 2280};
// Each cell has the left edge and width of its heading, so a column must be moved in both rows.
const ControlKit::Control kControls[] = {
    {.name = "lblSite", .kind = Kind::Label, .at = {120, 120, 6060, 300}, .face = Face{9.75, true}, .align = Qt::AlignCenter},
    {.name = "heading_1", .kind = Kind::Label, .at = {1050, 600, 1200, 240}, .caption = "Score", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "heading_2", .kind = Kind::Label, .at = {2490, 600, 1200, 240}, .caption = "ul", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "heading_3", .kind = Kind::Label, .at = {3930, 600, 1200, 240}, .caption = "um", .face = Face{0, true}, .align = Qt::AlignCenter},
    {.name = "txtscore", .kind = Kind::Cell, .at = {1050, 870, 1200, 330}, .align = Qt::AlignCenter},
    {.name = "txtul", .kind = Kind::Cell, .at = {2490, 870, 1200, 330}, .align = Qt::AlignCenter},
    {.name = "txtum", .kind = Kind::Cell, .at = {3930, 870, 1200, 330}, .align = Qt::AlignCenter},
    {.name = "CmdDone", .kind = Kind::Button, .at = {1860, 1620, 1080, 400}, .caption = "Done", .tip = "Click When Done"},
    {.name = "CmdHelp", .kind = Kind::Button, .at = {3360, 1620, 1080, 400}, .caption = "Help", .tip = "Show Conversion Help"},
};
// clang-format on
} // namespace

frmSialoOne::frmSialoOne() : ConversionWindow(QStringLiteral("025.htm")) {
    Navigator::setKind(this, Navigator::Kind::SialoOne);
    WindowKit::makeWindow(this, kWindow);
    // Shows the open patient: goes when that patient goes.
    PatientBound::follow(this);
    WindowKit::useClassicColours(this);

    // No row is of kind Own, so the form needs no ready-made widgets, and the names asked for
    // below must match those in the table.
    const ControlKit::Form form(this, kControls);
    lblSite_ = form.get<QLabel>(QStringLiteral("lblSite"));
    txtscore_ = form.get<QLabel>(QStringLiteral("txtscore"));
    txtul_ = form.get<QLabel>(QStringLiteral("txtul"));
    txtum_ = form.get<QLabel>(QStringLiteral("txtum"));
    wireDoneAndHelp(form, QStringLiteral("CmdDone"), QStringLiteral("CmdHelp"));

    WindowKit::centre(this);
}

// Sites run from 1 to 18 and visits from 1 to MaxVisits, not to the patient's own visit count.
// Anything else, such as site 0 or 19, returns before the state is read and leaves the window's
// earlier contents standing.
void frmSialoOne::LoadSite(int site, int visit) {
    if (site < 1 || site > SialoSiteCount || visit < 1 || visit > MaxVisits)
        return;
    const AppState& s = State();
    lblSite_->setText(SialoSiteNumberName(site) + QStringLiteral(", Visit ") + QString::number(visit));
    const SiteConversion c = SialoSiteConversion(s, site, visit);
    // Only the score cell takes the band's colour. It is painted on every load, so the colour of
    // the site shown before does not linger.
    ConversionKit::paint(txtscore_, ColorForCode(s, c.code, WindowKit::buttonFace()));
    ConversionKit::setCells(txtscore_, txtul_, txtum_, c.cells);
}
