/*
 * Supplies the button row, help call and background click shared by the single conversion windows.
 * A derived window passes its help page to the constructor and calls addDoneAndHelp while building
 * itself.
 */
#include "conversion/qt/ConversionWindow.h"

#include "app/qt/ControlKit.h"
#include "app/qt/WindowKit.h"
#include "conversion/qt/ConversionKit.h"
#include "help/qt/HelpRule.h"

#include <QMouseEvent>
#include <QPushButton>

void ConversionWindow::Help_Click() {
    OpenHelp(helpPage_);
}

QPushButton* ConversionWindow::addDoneAndHelp(const QString& doneName, const QString& doneTip, int doneLeft,
                                              const QString& helpName, const QString& helpTip, int helpLeft,
                                              int top) {
    auto* done =
        ControlKit::makeButton(this, doneName, QStringLiteral("Done"), doneTip, doneLeft, top, 1080, 400);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &ConversionWindow::Done_Click);
    auto* help =
        ControlKit::makeButton(this, helpName, QStringLiteral("Help"), helpTip, helpLeft, top, 1080, 400);
    connect(help, &QPushButton::clicked, this, &ConversionWindow::Help_Click);
    WindowKit::declareKeys(this, {.defaultButton = done, .cancelButton = done});
    return done;
}

// A label passes mouse events it does not use up to its parent, so releases over a child can
// arrive here too; backgroundClick sorts them out by position. After closing, the event is not
// handed on.
void ConversionWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (ConversionKit::backgroundClick(this, event)) {
        Form_Click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
