#pragma once

#include "kit/AppState.h"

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

    // Which visit the calendar dates: the paper type and the visit of the
    // view that opens it, both taken when the calendar opens.
    void OpenFor(Paper paper, int visit);
    Paper paper() const { return paper_; }
    int visit() const { return visit_; }

    void MonthView_DateDblClick();
    void cmdCancel_Click();
    void cmdHelp_Click();

Q_SIGNALS:
    // The calendar is closing: the view that opened it shows the stored date.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Names the calendar and the parts of it the toolkit leaves unnamed.
    void nameCalendarParts();
    // Gives the weekend days and the neighbouring months' days colours that
    // read on the calendar's face of the desktop's theme.
    void colourDays();
    QCalendarWidget* MonthView_ = nullptr;
    Paper paper_ = Paper::Perio;
    int visit_ = 1;
};
