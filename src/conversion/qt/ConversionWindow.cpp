/*
 * Carries out the closing and help behaviour that the single conversion windows inherit. A derived
 * constructor has to build its form first, then pass it to wireDoneAndHelp with its own button
 * names.
 */
#include "conversion/qt/ConversionWindow.h"

#include "conversion/qt/ConversionKit.h"
#include "help/qt/HelpRule.h"
#include "kit/qt/ControlKit.h"
#include "kit/qt/WindowKit.h"

#include <QMouseEvent>
#include <QPushButton>

void ConversionWindow::Help_Click() {
    OpenHelp(helpPage_);
}

QPushButton* ConversionWindow::wireDoneAndHelp(const ControlKit::Form& form, const QString& done,
                                               const QString& help) {
    auto* doneButton = form.get<QPushButton>(done);
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, &ConversionWindow::Done_Click);
    connect(form.get<QPushButton>(help), &QPushButton::clicked, this, &ConversionWindow::Help_Click);
    WindowKit::declareKeys(this, {.defaultButton = doneButton, .cancelButton = doneButton});
    return doneButton;
}

void ConversionWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Labels pass unhandled clicks up to this window, so arriving here does not yet prove that the
    // background was hit.
    if (ConversionKit::backgroundClick(this, event)) {
        Form_Click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
