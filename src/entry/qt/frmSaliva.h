#pragma once

#include "kit/AppState.h"

#include <QWidget>

class FocusLeave;
namespace ControlKit {
class Form;
}
class QLabel;
class QLineEdit;

// The sialo entry window: the score of one site at one visit.
class frmSaliva : public QWidget {
    Q_OBJECT
public:
    frmSaliva();

    // Fills the window for site at visit; the window stores into that site
    // and visit whatever the view shows meanwhile.
    void LoadSite(int site, int visit);
    int site() const { return site_; }
    int visit() const { return visit_; }

    void Form_Activate();
    // The entry check; a valid entry is stored at once. False when refused.
    bool txtsaliva_LostFocus();
    void cmdok_Click();
    // Ctrl+Enter: Done, then the next site along the site view's route.
    void cmdokNext_Click();
    void cmdcancel_Click();
    void cmdreset_Click();
    void cmdHelp_Click();

Q_SIGNALS:
    // Done stored the site's score with this colour code.
    void siteCoded(int site, int visit, QChar code);
    // The window is closing: the view that opened it takes the focus back.
    void closing();
    // Done stored site at visit and the user wants the next site of that
    // visit (Ctrl+Enter): the receiver loads it into this window, or the
    // window closes.
    void nextWanted(int site, int visit);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void wireButtons(const ControlKit::Form& form);
    // Done without closing: checks and stores the score with its colour
    // code; false when the entry was refused.
    bool storeSite();
    // The record Done would store for the site, from the box as it is.
    SialoRecord recordToWrite() const;
    // Before the patient goes: a score typed and not yet stored is stored
    // (as Done) or dropped as the user answers; false keeps the window and
    // stops the command.
    bool settleInput();
    // The site's record back as it was when the site was loaded (a score
    // the box already stored, and its code, dropped).
    void putBack();
    // The program ended from outside: a valid score typed and not yet done
    // goes into the record; false when there was none.
    bool keepInput();

    QLabel* LblSaliva_ = nullptr;
    QLabel* sitevisit_ = nullptr;
    QLineEdit* txtsaliva_ = nullptr;
    int site_ = 0;
    int visit_ = 0;
    // The record the box stood for when the site was loaded.
    SialoRecord loaded_;
    // The site's record as it was stored when the site was loaded.
    SialoRecord asLoaded_;
    FocusLeave* leave_ = nullptr;
};
