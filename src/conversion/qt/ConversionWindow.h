#pragma once

#include <QString>
#include <QWidget>

class QMouseEvent;
class QPushButton;
namespace ControlKit {
class Form;
}

// What the windows showing one conversion at a time (a tooth, a sialo site,
// the sialo table of one visit) have in common: Done closes the window, Help
// opens the window's help page, a left click on the window's background
// closes it, and Enter and Escape both work Done.
class ConversionWindow : public QWidget {
    Q_OBJECT
public:
    void Done_Click() { close(); }
    void Help_Click();
    void Form_Click() { close(); }

protected:
    explicit ConversionWindow(QString helpPage) : helpPage_(std::move(helpPage)) {}

    // Wires the Done and Help buttons of the window's layout, named done and
    // help, and declares Done the default and cancel button; returns Done.
    QPushButton* wireDoneAndHelp(const ControlKit::Form& form, const QString& done, const QString& help);

    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString helpPage_;
};
