#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QWidget;
class QLabel;
class QPushButton;

// Small helpers shared by the windows.
namespace WindowKit {

// Twips (1/1440 inch) to pixels: 15 twips a pixel at 96 dpi, scaled for the
// screen's logical dpi.
int tw(int twips);
QRect twRect(int left, int top, int width, int height);
// Pixels back to twips, for the settings store.
int toTwips(int pixels);

// A fixed tool window of the given size in twips, without minimise or
// maximise buttons. taskBar: whether it is shown in the task bar.
void makeFixedWindow(QWidget* window, int widthTwips, int heightTwips, bool taskBar = false);
// Centres window on the screen, or on owner when given.
void centre(QWidget* window, const QWidget* owner = nullptr);

// Finds the control named name (its objectName) in window, or null.
template <class T> T* control(QWidget* window, const QString& name);

// The button-face colour of the system palette.
QColor buttonFace();

} // namespace WindowKit

template <class T> T* WindowKit::control(QWidget* window, const QString& name) {
    return window ? window->findChild<T*>(name) : nullptr;
}
