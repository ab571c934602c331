#pragma once

#include "kit/AppState.h"
#include "platform/Ui.h"

#include <QString>
#include <QWidget>

#include <vector>

class CodeBox;
class QCheckBox;
class QLabel;

// What sets the perio mouth view and the sialo site view apart; the rest of
// their work (visit stepping, Add Visit, the calendar, the no-date question,
// the chart hand-over, Done and Help) is VisitView's.
struct VisitViewKind {
    Paper paper;
    QString helpPage;               // "015.htm" or "024.htm"
    QString callerMarker;           // where the chart window goes back to
    platform::Answer noDateDefault; // default answer of "Visit Has No Date!"
};

// One view of a patient's visits of one paper type: a box per tooth or site
// coloured by the visit on show. The window class builds its drawing, boxes,
// labels and buttons and connects them to these handlers; it opens its own
// entry window for a box (openEntry).
class VisitView : public QWidget {
    Q_OBJECT
public:
    Paper paper() const { return kind_.paper; }

    // Opens the view on visit 1: every box painted, the visit labels set and
    // the caption naming the patient.
    void prepare();
    // Paints every box from its colour code at the visit on show and sets the
    // visit, count and date labels.
    void ShowVisit();
    // Paints box (tooth or site) by a colour code.
    void PaintBox(int box, QChar code);

    void Form_Activate();
    void UpDown1_Change(int value);
    void cmdaddvisit_Click();
    // A box clicked: on a visit without a date, the offer to enter one;
    // otherwise the entry window for the box.
    void boxClicked(int box);
    void calendarClicked();
    void chartClicked();
    // The box after box along the route the arrow keys walk, where an entry
    // window goes on to (Ctrl+Enter); 0 after the route's last box.
    int nextEntryBox(int box) const;
    // An entry window went on to box: it is the box the view comes back to.
    void entryMovedOn(int box);
    void helpClicked();

protected:
    explicit VisitView(VisitViewKind kind);

    // The controls the window class built for the shared work.
    void useControls(QLabel* visit, QLabel* visitCount, QLabel* visitDate, QCheckBox* autoFill);
    void useBox(int box, CodeBox* control);
    // The order in which the arrow keys walk the boxes (the mouth order),
    // wrapping round at both ends; box numbers order them until it is given.
    void useBoxOrder(std::vector<int> order);
    // Opens the entry window for box at the visit on show; its hand-overs
    // come back through entryCoded() and entryClosed().
    virtual void openEntry(int box, int visit) = 0;
    // An entry window wrote code for box at visit: painted when the view
    // still shows that visit.
    void entryCoded(int box, int visit, QChar code);
    // Back from an entry window or the calendar: the date label afresh and
    // the view in front with the focus; with mainBehind, the main window
    // (hidden while the user worked in the entry window) shown behind it.
    void entryClosed(bool mainBehind = false);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setVisitLabels();
    void openCalendar();
    // Moves the focus from box by delta places in the box order.
    void stepFocus(int box, int delta);
    void focusBox(int box);

    VisitViewKind kind_;
    QLabel* visit_ = nullptr;
    QLabel* visitCount_ = nullptr;
    QLabel* visitDate_ = nullptr;
    QCheckBox* autoFill_ = nullptr;
    std::vector<CodeBox*> boxes_;
    std::vector<int> order_;
    // The box whose entry window was opened last: it has the focus again
    // when the entry window closes.
    int lastBox_ = 0;
};
