#pragma once

#include "conversion/ConversionCells.h"
#include "kit/qt/ControlKit.h"

#include <QByteArray>
#include <QColor>
#include <QLabel>
#include <QString>

#include <deque>
#include <optional>
#include <span>
#include <vector>

class QMouseEvent;
class QWidget;

// Controls shared by the conversion windows.
namespace ConversionKit {

// A window's layout table put together from rows as they stand and from
// blocks of rows repeated by a rule, for controls that come by the dozen (the
// tooth box and cells of every tooth, the headings and cells of every site):
// a block is written once, for its first copy, with '%' where the copy's
// number goes in its names and in the names of the controls it stands in,
// and where the number it shows goes in its captions; each copy stands
// (dx, dy) twips from the block as written. The rows keep the order in which
// they were added, which is the order the form makes them.
class Layout {
public:
    Layout() = default;
    Layout(Layout&&) = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    Layout& add(std::span<const ControlKit::Control> rows);
    // The block again as copy number; its captions show shown (number when
    // not given).
    Layout& repeat(std::span<const ControlKit::Control> block, int number, int dx = 0, int dy = 0,
                   std::optional<int> shown = std::nullopt);
    // The rows, for ControlKit::Form; valid while the layout lives.
    std::span<const ControlKit::Control> rows() const { return rows_; }

private:
    const char* numbered(const char* text, int number);
    std::vector<ControlKit::Control> rows_;
    std::deque<QByteArray> texts_; // the names and captions of the copies, which the rows point into
};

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
