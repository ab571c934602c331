#include "tables/ScoreGrids.h"
#include "tables/qt/ScoreGridDelegate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A small grid with a cell of every kind the tables hold: each alignment,
// plain and bold, tinted and not, padded scores and empty cells.
ScoreGrid SampleGrid() {
    ScoreGrid grid(5, 5);
    const CellAlign aligns[] = {CellAlign::RightBottom, CellAlign::CenterCenter, CellAlign::LeftCenter};
    const QString texts[] = {QStringLiteral(" 12 "), QStringLiteral("200"), QStringLiteral("  7"), QString(),
                             QStringLiteral("N/A")};
    for (int r = 1; r < grid.rows(); ++r) {
        for (int c = 1; c < grid.cols(); ++c) {
            GridCell& cell = grid.cell(r, c);
            cell.text = texts[(r * 3 + c) % 5];
            cell.align = aligns[(r + c) % 3];
            cell.bold = (r + 2 * c) % 4 == 0;
            if ((r * c) % 3 == 1)
                cell.tint = QColor(255, 230, 200);
        }
    }
    for (int c = 1; c < grid.cols(); ++c)
        grid.cell(0, c).text = QStringLiteral("Visit %1").arg(c);
    for (int r = 1; r < grid.rows(); ++r)
        grid.cell(r, 0).text = QStringLiteral("QI %1").arg(r);
    return grid;
}

// A view of the grid as the score tables window sets it up.
struct View {
    ScoreGridModel model;
    QTableView view;
    explicit View(QAbstractItemDelegate* delegate) {
        QFont cells = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        cells.setPointSizeF(view.font().pointSizeF());
        model.setFont(cells);
        model.setGrid(SampleGrid());
        view.setModel(&model);
        if (delegate)
            view.setItemDelegate(delegate);
        view.setWordWrap(true);
        view.horizontalHeader()->setDefaultSectionSize(80);
        view.verticalHeader()->setDefaultSectionSize(20);
        view.resize(420, 140);
    }
    QImage picture() { return view.grab().toImage(); }
};

// The delegate draws from its kept layouts exactly what the standard
// delegate draws, cell for cell, selected or not.
TEST(ScoreGridDelegate, DrawsEveryCellAsTheStandardDelegate) {
    ScoreGridDelegate kept;
    View drawn(&kept);
    View standard(nullptr);
    const struct {
        const char* what;
        QModelIndex (*select)(QAbstractItemModel&);
    } cases[] = {
        {"nothing selected", [](QAbstractItemModel&) { return QModelIndex(); }},
        {"a tinted cell selected", [](QAbstractItemModel& m) { return m.index(0, 0); }},
        {"a plain cell selected", [](QAbstractItemModel& m) { return m.index(1, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (View* v : {&drawn, &standard}) {
            const QModelIndex i = c.select(v->model);
            if (i.isValid())
                v->view.setCurrentIndex(i);
        }
        const QImage a = drawn.picture();
        const QImage b = standard.picture();
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }
    // Painting again draws from what was kept: one layout for each distinct
    // text, alignment, weight and cell size, wherever the cell is.
    const int kept1 = kept.cachedTexts();
    EXPECT_GT(kept1, 0);
    EXPECT_LE(kept1, 4 * 3 * 2);
    drawn.picture();
    EXPECT_EQ(kept.cachedTexts(), kept1);
}

} // namespace
