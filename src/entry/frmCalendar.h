#pragma once

#include <QWidget>

class QCalendarWidget;
class QPushButton;

// The visit date calendar: the day double-clicked (or chosen with Enter) is
// stored as the user's short date text in the date of the perio or sialo
// visit for which the calendar was opened.
class frmCalendar : public QWidget {
    Q_OBJECT
public:
    frmCalendar();

    // Which visit the calendar dates: the kind follows CalendarForSialo and the
    // visit is the one each view shows, both taken when the calendar opens.
    void OpenFor(bool sialo, int visit);
    bool forSialo() const { return sialo_; }
    int visit() const { return visit_; }

    void MonthView_DateDblClick();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QCalendarWidget* MonthView_ = nullptr;
    bool sialo_ = false;
    int visit_ = 1;
};

// Opens the calendar afresh for the visit on show in the perio or the sialo
// view (closing one already open for another visit).
void ShowVisitCalendar(bool sialo);
