/*
 * Puts layout tables together from fixed and repeated rows, and holds the small painting and click
 * rules the conversion windows share. Rows carry plain char pointers, so the layout itself owns
 * each text it had to number.
 */
#include "conversion/qt/ConversionKit.h"

#include <QMouseEvent>
#include <QWidget>

namespace ConversionKit {

Layout& Layout::add(std::span<const ControlKit::Control> rows) {
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    return *this;
}

Layout& Layout::repeat(std::span<const ControlKit::Control> block, int number, int dx, int dy,
                       std::optional<int> shown) {
    // Each row is a copy, so the block stays as written. In the sialo table, number 12 with
    // offsets 3660 and 660 turns the box txtooth_% at 180, 420 into txtooth_12 at 3840, 1080.
    for (ControlKit::Control row : block) {
        row.name = numbered(row.name, number);
        row.in = numbered(row.in, number);
        row.caption = numbered(row.caption, shown.value_or(number));
        row.at.left += dx;
        row.at.top += dy;
        rows_.push_back(row);
    }
    return *this;
}

// A text without '%', null included, is returned as it came and must outlive the layout. Numbered
// texts go into a deque, since push_back there leaves the earlier elements in place and the
// pointers already handed out stay good.
const char* Layout::numbered(const char* text, int number) {
    QByteArray copy(text);
    if (!copy.contains('%'))
        return text;
    texts_.push_back(copy.replace('%', QByteArray::number(number)));
    return texts_.back().constData();
}

void setCells(QLabel* score, QLabel* volume, QLabel* thickness, const ConversionCells& cells) {
    score->setText(cells.score);
    volume->setText(cells.volume);
    thickness->setText(cells.thickness);
}

void setBold(QLabel* score, QLabel* volume, QLabel* thickness, bool bold) {
    for (QLabel* l : {score, volume, thickness}) {
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
    }
}

void paint(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colour);
    // The face is the program's own: so is the text's colour.
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    // Without this a label leaves its background unpainted and the colour would not show.
    label->setAutoFillBackground(true);
}

// A release goes to the widget that was pressed, even with the pointer dragged outside, hence the
// test against the window's rectangle. childAt passes over controls that are transparent to the
// mouse, so a click on them counts as background.
bool backgroundClick(QWidget* window, QMouseEvent* event) {
    return event->button() == Qt::LeftButton && window->rect().contains(event->position().toPoint()) &&
           window->childAt(event->position().toPoint()) == nullptr;
}

} // namespace ConversionKit
