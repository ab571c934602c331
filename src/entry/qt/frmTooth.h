#pragma once

#include "entry/SampleEntry.h"
#include "kit/AppState.h"

#include <QWidget>

#include <array>

class FocusLeave;
namespace ControlKit {
class Form;
}
class QCheckBox;
class QLabel;
class QLineEdit;

// Tooth sample entry: which of a tooth's six sites were sampled and the score
// at each, for one tooth at one visit. Done writes the tooth's record and
// colour code.
class frmTooth : public QWidget {
    Q_OBJECT
public:
    frmTooth();

    // Fills the window from the record of tooth at visit; Done writes to that
    // tooth and visit whatever the views show meanwhile. A window that showed
    // a tooth before starts again from nothing.
    void LoadTooth(int tooth, int visit);
    int tooth() const { return tooth_; }
    int visit() const { return visit_; }

    void Check_Click(int k);
    void vals_Change(int k);
    void vals_GotFocus(int k);
    // The entry check of a score box; false when the entry was refused.
    bool vals_LostFocus(int k);
    void cmdok_Click();
    // Ctrl+Enter: Done, then the next tooth along the mouth view's route.
    void cmdokNext_Click();
    void cmdcancel_Click();
    void cmdreset_Click();
    void cmdHelp_Click();

Q_SIGNALS:
    // Done wrote the tooth's record with this colour code.
    void toothCoded(int tooth, int visit, QChar code);
    // The window is closing.
    void closing();
    // Done wrote tooth at visit and the user wants the next tooth of that
    // visit (Ctrl+Enter): the receiver loads it into this window, or the
    // window closes.
    void nextWanted(int tooth, int visit);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // A digit typed on a site's check box selects the site and starts its
    // score.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkEntry(int k, bool markChanged);
    // Done without closing: checks every box in use and writes the tooth;
    // false when an entry was refused.
    bool writeTooth();
    // Empties the sites and labels before another tooth is loaded.
    void clearSites();
    // The record Done would write for the tooth, from the boxes as they are.
    ToothRecord recordToWrite() const;
    // Before the patient goes: scores typed and not yet written are written
    // (as Done) or dropped as the user answers; false keeps the window and
    // stops the command.
    bool settleInput();
    // The program ended from outside: scores typed and not yet done go into
    // the record as Done would write them; false when there were none (or
    // one would be refused).
    bool keepInput();
    void wireSites();
    void wireButtons(const ControlKit::Form& form);
    void recompute();
    int focusedBox() const;
    SiteSelection selection() const;
    QWidget* stop(SiteStop at) const;
    int boxNumber(const QWidget* box) const;
    bool focusPreviousStop(QWidget* focus);

    std::array<QCheckBox*, 7> Check_{};
    std::array<QLineEdit*, 7> vals_{};
    QLabel* toothname_ = nullptr;
    QLabel* toothvisit_ = nullptr;
    QLabel* samplenum_ = nullptr;
    QLabel* threshold_ = nullptr;
    QLabel* average_ = nullptr;
    int tooth_ = 0;
    int visit_ = 0;
    // The window's own working values: the number of selected sites, their
    // whole average, and whether Clear is unselecting the sites.
    int selectedSiteCount_ = 0;
    int sampleAverage_ = 0;
    bool clearingSites_ = false;
    // The record the boxes stood for when the tooth was loaded.
    ToothRecord loaded_;
    FocusLeave* leave_ = nullptr;
    QWidget* done_ = nullptr;
    QWidget* lastButton_ = nullptr; // Tab goes on from it into the sites
};
