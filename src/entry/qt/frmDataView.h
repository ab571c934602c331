#pragma once

#include "entry/qt/VisitView.h"

class SpinArrows;
namespace ControlKit {
class Form;
}

// The perio mouth view: 32 tooth boxes coloured by the visit on show, visit
// stepping, Add Visit, the visit calendar and the tooth window.
class frmDataView : public VisitView {
    Q_OBJECT
public:
    frmDataView();

    void color_Click(int tooth) { boxClicked(tooth); }
    void calyesno_Click() { calendarClicked(); }
    void cmdchart_Click() { chartClicked(); }
    void cmdone_Click() { close(); }
    void cmdHelp_Click() { helpClicked(); }

protected:
    // The tooth window, loaded afresh for the tooth.
    void openEntry(int tooth, int visit) override;

private:
    void wireTeeth(const ControlKit::Form& form);
    void wireVisitPanel(const ControlKit::Form& form);

    SpinArrows* UpDown1_ = nullptr;
};
