#pragma once

#include <QModelIndex>
#include <QTableView>

// What a screen reader hears of the program's windows: each window is a
// dialog (the main window a frame) named by its caption, and no label's or
// box's name carries a line break of its text.
namespace AccessibleKit {

// Puts the program's accessible interfaces in place (calling it again does
// nothing); the program's windows are those named after their class
// ("frmTooth").
void install();

// A table whose cells open something when clicked. While its cells open,
// each cell offers a screen reader a press action that does what a click
// does: the cell becomes the current one and the table emits clicked().
class PressableTable : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void setCellsOpen(bool open) { cellsOpen_ = open; }
    bool cellsOpen() const { return cellsOpen_; }
    // What a click on the cell does.
    void pressCell(const QModelIndex& index);

private:
    bool cellsOpen_ = false;
};

} // namespace AccessibleKit
