#pragma once

#include "kit/AppState.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// The three score tables of the score tables window as data: every cell's
// text, alignment, weight and tint, with the fixed header row 0 and the fixed
// column 0 of the grid. A view shows them through ScoreGridModel.

enum class ScoreTable { Actual, Average, Sialo };

// Cell alignments by their grid values: left-centre 1, centre-centre 4,
// right-bottom 8.
enum class CellAlign { LeftCenter = 1, CenterCenter = 4, RightBottom = 8 };

// The alignment a view draws a cell with.
Qt::Alignment CellAlignment(CellAlign align);

struct GridCell {
    QString text;
    CellAlign align = CellAlign::LeftCenter;
    bool bold = false;
    QColor tint; // invalid: the grid's own background
};

class ScoreGrid {
public:
    ScoreGrid() = default;
    ScoreGrid(int rows, int cols)
        : rows_(rows), cols_(cols), cells_(size_t(rows) * size_t(cols)), rowNames_(size_t(rows)),
          columnNames_(size_t(cols)) {}

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Row 0 and column 0 are the fixed header row and column.
    const GridCell& cell(int row, int col) const { return cells_[size_t(row) * size_t(cols_) + size_t(col)]; }
    GridCell& cell(int row, int col) { return cells_[size_t(row) * size_t(cols_) + size_t(col)]; }

    // What a row or column is called outside the grid, where the
    // neighbouring labels are not there to explain it ("QI 3", "Visit 2
    // 9/8/26 Site 1"): the labels of copied cells. Row and column 0 have none.
    const QString& rowName(int row) const { return rowNames_[size_t(row)]; }
    const QString& columnName(int col) const { return columnNames_[size_t(col)]; }
    void setRowName(int row, const QString& name) { rowNames_[size_t(row)] = name; }
    void setColumnName(int col, const QString& name) { columnNames_[size_t(col)] = name; }

    // Width of every data column and height of the header row, in twips.
    static constexpr int DataColumnTwips = 1200;
    static constexpr int HeaderRowTwips = 800;

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<GridCell> cells_;
    std::vector<QString> rowNames_;
    std::vector<QString> columnNames_;
};

// The label of tooth row 1..32 in column 0: "QI   1", "QII  1", "QIII 1",
// "QIV 1" on the first row of each quadrant (left-centre), the tooth's number
// in its quadrant on the others (centre-centre); all bold.
GridCell ToothLabel(int row);

// The header of the average table's visit column v: the stored date, a
// carriage return, " #" and v; "N/A", a carriage return, "#" and v when the
// date reads as 0. The sialo table's header has no blank before "#".
QString AverageVisitHeader(const DateText& date, int visit);
QString SialoVisitHeader(const DateText& date, int visit);

// A light tint of a score band's colour (the colour-code table), pale enough
// for black text; invalid (no tint) for 0, blanks and scores outside the bands.
QColor ScoreTint(const AppState& state, Paper paper, double score);

ScoreGrid BuildActualGrid(const AppState& state);
ScoreGrid BuildAverageGrid(const AppState& state);
ScoreGrid BuildSialoGrid(const AppState& state);
ScoreGrid BuildScoreGrid(const AppState& state, ScoreTable table);

// What the score tables window says and remembers of each table.
QString ReportTypeText(ScoreTable table); // "ACTUAL", "AVG", "SIALO"
QString LoadingText(ScoreTable table);    // "Loading Actual Perio Score Table", ...
QString WaitMessage(ScoreTable table);    // "Please Wait..." + CR + the loading text

// The selected cells (grid row, column; both from 1) as tab-separated lines
// for a spreadsheet: a header line with the columns' names, then one line per
// selected row starting with the row's name. A copied cell is read apart
// from the grid, so every row names its whole tooth ("QI 3") or site ("Site
// 3") and every column its visit, date and site ("Visit 2 9/8/26 Site 1",
// "Visit 2 Site 1" without a date). The rows and columns are those that hold
// a selected cell; cells not selected stay empty, and cells lose their
// padding. Empty for no cells.
QString GridCopyText(const ScoreGrid& grid, const QList<QPoint>& cells);

// A read-only view of a ScoreGrid for a table view: the grid's row 0 becomes
// the horizontal header and column 0 the vertical one, the data cells
// (1.., 1..) become the model's (0.., 0..). Texts with a carriage return show
// on two lines.
class ScoreGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setGrid(ScoreGrid grid);
    const ScoreGrid& grid() const { return grid_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The font the cells show in; bold cells take its bold form.
    void setFont(const QFont& font);
    // The font set, if any (without one the cells show in the view's).
    std::optional<QFont> cellFont() const { return hasFont_ ? std::optional<QFont>(font_) : std::nullopt; }
    // The sizes of the header sections in pixels: columns (width of a data
    // column, height of the header row) and rows (width of the row labels,
    // height of a row). A view then lays out its headers without measuring
    // every header text.
    void setSectionSizes(const QSize& column, const QSize& row);

private:
    QVariant cellData(const GridCell& cell, int role) const;
    ScoreGrid grid_;
    QFont font_;
    bool hasFont_ = false;
    QSize columnSection_;
    QSize rowSection_;
};
