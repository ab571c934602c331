#pragma once

#include "entry/qt/VisitView.h"

class SpinArrows;
namespace ControlKit {
class Form;
}

// The sialo site view: 18 sites on a drawing of the open mouth and tongue,
// coloured by the visit on show, with visit stepping, Add Visit, the visit
// calendar and the sialo entry window.
class frmSialoView : public VisitView {
    Q_OBJECT
public:
    frmSialoView();

    void color_Click(int site) { boxClicked(site); }
    void cmdCalendar_Click() { calendarClicked(); }
    void cmdChart_Click() { chartClicked(); }
    void cmdDone_Click() { close(); }
    void cmdHelp_Click() { helpClicked(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The sialo entry window, loaded afresh for the site.
    void openEntry(int site, int visit) override;

private:
    void wireSites(const ControlKit::Form& form);
    void wireVisitPanel(const ControlKit::Form& form, const QPalette& white);

    SpinArrows* UpDown1_ = nullptr;
};
