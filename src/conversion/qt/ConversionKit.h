#pragma once

#include "conversion/ConversionCells.h"

#include <QColor>
#include <QLabel>
#include <QString>

class QMouseEvent;
class QWidget;

// Controls shared by the conversion windows.
namespace ConversionKit {

// A bordered label for a score, µL or µm value, text centred; placed in twips.
QLabel* makeCell(QWidget* parent, const QString& name, int left, int top, int width, int height);
// A column heading, centred; placed in twips.
QLabel* makeHeading(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height, bool bold);

// Writes the three texts of a conversion into the score, µL and µm cells.
void setCells(QLabel* score, QLabel* volume, QLabel* thickness, const ConversionCells& cells);
// Sets the weight of the three cells.
void setBold(QLabel* score, QLabel* volume, QLabel* thickness, bool bold);
// Paints a label's background.
void paint(QLabel* label, const QColor& colour);

// True for a left click that lands on the window itself, not on one of its
// controls: such a click closes the single conversion windows.
bool backgroundClick(QWidget* window, QMouseEvent* event);

} // namespace ConversionKit
