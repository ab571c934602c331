/*
 * Turns the readings in AppState into a ScoreGrid of finished cells, then serves that grid to
 * table views and to the clipboard. BuildScoreGrid picks one of three builders; each fills the
 * labels and headers, then walks the readings, storing text and a tint looked up from the score.
 * The builders copy what they need, so a grid does not follow later changes to the patient.
 * ScoreGridModel takes over a whole grid at a time and shifts indexes by one, because the grid's
 * row 0 and column 0 become the view's headers. GridCopyText works from the same grid in grid
 * coordinates, not model ones.
 */
#include "tables/ScoreGrids.h"

#include "base/TextNumber.h"
#include "patient/Readings.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {
// Separates the two lines of a header text. The grid keeps it as it is; ScoreGridModel turns it
// into a line feed for display and into a blank for screen readers.
const QString kCR = QStringLiteral("\r");

// The empty last field leaves the tint invalid, so a header keeps the view's own background.
GridCell headerCell(const QString& text) {
    return {text, CellAlign::CenterCenter, true, {}};
}

// Needs a grid of at least ToothCount + 1 rows, since ScoreGrid does not check its indexes.
void toothLabels(ScoreGrid& g) {
    for (int row = 1; row <= ToothCount; ++row) {
        g.cell(row, 0) = ToothLabel(row);
        g.setRowName(row, LabelToothName(row));
    }
}

// "Visit 2 9/8/26", or "Visit 2" for a visit without a date.
QString visitName(const DateText& date, int visit) {
    // A date made only of blanks counts as no date.
    const QString day = date.text().trimmed();
    return QStringLiteral("Visit ") + QString::number(visit) + (day.isEmpty() ? QString() : QLatin1Char(' ') + day);
}

// The hash argument matters only for a dated visit. Visit 2 with " #" gives "9/8/26", a return and
// " #2", while an undated one gives "N/A", a return and "#2" whatever hash was passed.
QString visitHeader(const DateText& date, int visit, const QString& hash) {
    const QString v = QString::number(visit);
    if (TextNumber::Val(date.text()) != 0)
        return date.text() + kCR + hash + v;
    return QStringLiteral("N/A") + kCR + QStringLiteral("#") + v;
}

// Mixes a colour with white: a quarter of the colour keeps black text easy
// to read.
QColor pale(const QColor& c) {
    // Works on the distance from white, so 255 stays 255 and 0 becomes 255 - 63 = 192. Pure red
    // (255, 0, 0) comes out as (255, 192, 192).
    auto mix = [](int v) { return 255 - (255 - v) / 4; };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// The tints of one paper's bands, worked out once for a whole grid.
class Tints {
public:
    // Band codes are the characters '1' to '4' and serve directly as indexes. Slot 0 is left
    // invalid and is not read.
    Tints(const AppState& state, Paper paper) : paper_(paper) {
        for (int code = 1; code <= 4; ++code)
            tints_[size_t(code)] = pale(ColorForCode(state, QChar(u'0' + code), QColor()));
    }
    // The tint of a whole score.
    QColor operator()(double whole) const {
        const QChar code = BandCode(paper_, whole);
        // A code that is not a digit falls outside the range and gives no tint: a blank, for
        // example, is 32 - 48 = -16.
        const int i = code.unicode() - u'0';
        return i >= 1 && i <= 4 ? tints_[size_t(i)] : QColor();
    }

private:
    Paper paper_;
    std::array<QColor, 5> tints_;
};
} // namespace

GridCell ToothLabel(int row) {
    static const char* const kFirst[4] = {"QI   ", "QII  ", "QIII ", "QIV "};
    const int quadrant = ToothQuadrant(row);
    const int n = ToothPosition(row);
    // The range test keeps kFirst[quadrant - 1] within its four entries; a row in no such quadrant
    // gets the plain number.
    if (n == 1 && quadrant >= 1 && quadrant <= 4)
        return {QString::fromLatin1(kFirst[quadrant - 1]) + QStringLiteral("1"), CellAlign::LeftCenter, true, {}};
    return {QString::number(n), CellAlign::CenterCenter, true, {}};
}

QString AverageVisitHeader(const DateText& date, int visit) {
    return visitHeader(date, visit, QStringLiteral(" #"));
}
QString SialoVisitHeader(const DateText& date, int visit) {
    return visitHeader(date, visit, QStringLiteral("#"));
}

// Works out all four tints to return one. A loop over many cells should keep a Tints object, as
// the builders below do.
QColor ScoreTint(const AppState& state, Paper paper, double score) {
    return Tints(state, paper)(score);
}

ScoreGrid BuildActualGrid(const AppState& state) {
    const int visits = MaxVisits;
    ScoreGrid g(ToothCount + 1, visits * SitesPerTooth + 1);
    toothLabels(g);
    const Tints tint(state, Paper::Perio);
    for (int v = 1; v <= visits; ++v) {
        // The stored date is used as it is, without the "N/A" of the other two tables. The visit
        // number appears only in the column name set below.
        const QString date = state.Patient.PerioDates[v].text() + kCR + QStringLiteral("Site ");
        for (int k = 1; k <= SitesPerTooth; ++k) {
            // Visits lie side by side, each taking SitesPerTooth columns after the label column.
            // Visit 1 site 1 is column 1, and visit 2 site 1 is column SitesPerTooth + 1. The data
            // loop below must use the same formula.
            const int column = SitesPerTooth * (v - 1) + k;
            g.cell(0, column) = headerCell(date + QString::number(k));
            g.setColumnName(column, visitName(state.Patient.PerioDates[v], v) + QStringLiteral(" Site ") +
                                        QString::number(k));
        }
    }
    for (int t = 1; t <= ToothCount; ++t) {
        for (int v = 1; v <= visits; ++v) {
            const ToothRecord& r = state.Patient.PerioData[t][v];
            for (int k = 1; k <= SitesPerTooth; ++k) {
                GridCell& c = g.cell(t, SitesPerTooth * (v - 1) + k);
                const QStringView field = PerioSiteField(r, k);
                // The field is only a view of characters; toString makes the copy that the grid
                // owns. Blanks in the stored field are kept here.
                c.text = field.toString();
                c.align = CellAlign::RightBottom;
                c.tint = tint(WholeScore(field));
            }
        }
    }
    return g;
}

ScoreGrid BuildAverageGrid(const AppState& state) {
    ScoreGrid g(ToothCount + 1, MaxVisits + 1);
    toothLabels(g);
    const Tints tint(state, Paper::Perio);
    for (int v = 1; v <= MaxVisits; ++v) {
        g.cell(0, v) = headerCell(AverageVisitHeader(state.Patient.PerioDates[v], v));
        g.setColumnName(v, visitName(state.Patient.PerioDates[v], v));
    }
    for (int t = 1; t <= ToothCount; ++t) {
        for (int v = 1; v <= MaxVisits; ++v) {
            // Starts at 0 for each cell, so no average carries over from the tooth or visit
            // before.
            double a = 0;
            AverageToothScore(state, a, t, v);
            GridCell& c = g.cell(t, v);
            // An average of 0 is shown as an empty cell rather than as "0".
            c.text = a == 0 ? QString() : TextNumber::DoubleText(a);
            c.align = CellAlign::RightBottom;
            c.tint = tint(a);
        }
    }
    return g;
}

ScoreGrid BuildSialoGrid(const AppState& state) {
    ScoreGrid g(SialoSiteCount + 1, MaxVisits + 1);
    for (int s = 1; s <= SialoSiteCount; ++s) {
        // The header shows the bare site number, while the row name set next also serves copied
        // cells, which are read without the grid around them.
        g.cell(s, 0) = headerCell(QString::number(s));
        g.setRowName(s, SialoSiteNumberName(s));
    }
    const Tints tint(state, Paper::Sialo);
    for (int v = 1; v <= MaxVisits; ++v) {
        g.cell(0, v) = headerCell(SialoVisitHeader(state.Patient.SialoDates[v], v));
        g.setColumnName(v, visitName(state.Patient.SialoDates[v], v));
    }
    for (int s = 1; s <= SialoSiteCount; ++s) {
        for (int v = 1; v <= MaxVisits; ++v) {
            GridCell& c = g.cell(s, v);
            const QStringView field = SialoSiteField(state.Patient.SialoData[s][v]);
            c.text = field.toString();
            c.align = CellAlign::RightBottom;
            c.tint = tint(WholeScore(field));
        }
    }
    return g;
}

ScoreGrid BuildScoreGrid(const AppState& state, ScoreTable table) {
    // Sialo leaves the switch and is built by the last return. A table added to the enum would
    // also end there and come out as the sialo grid until it has its own case; ReportTypeText and
    // LoadingText follow the same pattern.
    switch (table) {
    case ScoreTable::Actual:
        return BuildActualGrid(state);
    case ScoreTable::Average:
        return BuildAverageGrid(state);
    case ScoreTable::Sialo:
        break;
    }
    return BuildSialoGrid(state);
}

QString ReportTypeText(ScoreTable table) {
    switch (table) {
    case ScoreTable::Actual:
        return QStringLiteral("ACTUAL");
    case ScoreTable::Average:
        return QStringLiteral("AVG");
    case ScoreTable::Sialo:
        break;
    }
    return QStringLiteral("SIALO");
}

QString LoadingText(ScoreTable table) {
    switch (table) {
    case ScoreTable::Actual:
        return QStringLiteral("Loading Actual Perio Score Table");
    case ScoreTable::Average:
        return QStringLiteral("Loading Average Perio Score Table");
    case ScoreTable::Sialo:
        break;
    }
    return QStringLiteral("Loading Sialo Table");
}

QString WaitMessage(ScoreTable table) {
    return QStringLiteral("Please Wait...") + kCR + LoadingText(table);
}

// Collects the distinct rows and columns that hold a chosen cell, then writes the full rectangle
// they span. Choosing (1, 1) and (3, 2) gives rows 1 and 3 with columns 1 and 2, where (1, 2) and
// (3, 1) stay empty.
QString GridCopyText(const ScoreGrid& grid, const QList<QPoint>& cells) {
    QList<int> rows;
    QList<int> cols;
    QSet<quint64> chosen;
    for (const QPoint& p : cells) {
        // The points carry the row in x and the column in y.
        const int r = p.x();
        const int c = p.y();
        // Header cells and positions outside the grid are dropped, not moved to the nearest cell.
        if (r < 1 || r >= grid.rows() || c < 1 || c >= grid.cols())
            continue;
        rows.append(r);
        cols.append(c);
        // Packs the row into the upper 32 bits and the column into the lower, so two different
        // cells cannot share a key. The lookup below must pack them the same way.
        chosen.insert(quint64(r) << 32 | quint64(c));
    }
    if (chosen.isEmpty())
        return {};
    auto sortUnique = [](QList<int>& l) {
        // std::unique removes only neighbouring duplicates, so the list has to be sorted first.
        // The sorting also makes the output independent of the order of selection.
        std::sort(l.begin(), l.end());
        l.erase(std::unique(l.begin(), l.end()), l.end());
    };
    sortUnique(rows);
    sortUnique(cols);
    auto clean = [](const QString& t) {
        // simplified also folds tabs and line feeds into single blanks, so a cell's text cannot
        // begin a new column or line in the copy.
        return QString(t).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified();
    };

    QString out;
    // The tab before the first name leaves an empty field above the row names.
    for (int c : cols)
        out += QLatin1Char('\t') + grid.columnName(c);
    out += QLatin1Char('\n');
    for (int r : rows) {
        out += grid.rowName(r);
        for (int c : cols) {
            // Written for cells that were not chosen too, which keeps later values under their own
            // column.
            out += QLatin1Char('\t');
            if (chosen.contains(quint64(r) << 32 | quint64(c)))
                out += clean(grid.cell(r, c).text);
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// --- ScoreGridModel ---------------------------------------------------------

Qt::Alignment CellAlignment(CellAlign align) {
    switch (align) {
    case CellAlign::LeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::CenterCenter:
        return Qt::AlignCenter;
    case CellAlign::RightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    }
    // Reached only by a value outside the enum; it gets the alignment a new GridCell has.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void ScoreGridModel::setGrid(ScoreGrid grid) {
    // The grid must change between the two reset calls. Views then drop their old indexes and ask
    // again for counts, cells and headers.
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void ScoreGridModel::setFont(const QFont& font) {
    font_ = font;
    // A default QFont looks like any other font, so a flag records whether one was set. No change
    // signal is sent; frmTables sets the font before the view gets the model.
    hasFont_ = true;
}

void ScoreGridModel::setSectionSizes(const QSize& column, const QSize& row) {
    columnSection_ = column;
    rowSection_ = row;
    // An empty grid has no last section, and max keeps the range from ending at -1.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
}

int ScoreGridModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children, so a valid parent has no rows. A default grid has 0 rows, and max
    // keeps the count from becoming -1.
    return parent.isValid() ? 0 : std::max(0, grid_.rows() - 1);
}

int ScoreGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, grid_.cols() - 1);
}

// Used for data cells and headers alike, so both follow the same rules for text, font and tint.
QVariant ScoreGridModel::cellData(const GridCell& cell, int role) const {
    switch (role) {
    case Qt::DisplayRole: {
        if (!cell.text.contains(QLatin1Char('\r')))
            return cell.text;
        return QString(cell.text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    case Qt::UserRole:
        // The text as the grid holds it, with its carriage return.
        return cell.text;
    case Qt::AccessibleTextRole:
        // A screen reader reads a cell of two lines as one ("12/01/26 #1").
        return cell.text.contains(QLatin1Char('\r')) || cell.text.contains(QLatin1Char('\n'))
                   ? QVariant(QString(cell.text).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified())
                   : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(CellAlignment(cell.align));
    case Qt::FontRole:
        if (cell.bold) {
            // Until setFont is called, font_ is the application's default font, and the bold form
            // derives from that.
            QFont bold = font_;
            bold.setBold(true);
            return bold;
        }
        return hasFont_ ? QVariant(font_) : QVariant();
    case Qt::BackgroundRole:
        return cell.tint.isValid() ? QVariant(cell.tint) : QVariant();
    case Qt::ForegroundRole:
        // A tinted cell is always light, so its text is black even where the palette's text is
        // light.
        return cell.tint.isValid() ? QVariant(QColor(Qt::black)) : QVariant();
    default:
        return {};
    }
}

QVariant ScoreGridModel::data(const QModelIndex& index, int role) const {
    // ScoreGrid::cell checks nothing, so the shifted index is tested against the grid's full size
    // here.
    if (!index.isValid() || index.row() + 1 >= grid_.rows() || index.column() + 1 >= grid_.cols())
        return {};
    return cellData(grid_.cell(index.row() + 1, index.column() + 1), role);
}

QVariant ScoreGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0)
        return {};
    // Answered before the range checks because one size holds for every section of a direction. An
    // invalid size gives an empty answer, and the view then measures for itself.
    if (role == Qt::SizeHintRole) {
        const QSize& size = orientation == Qt::Horizontal ? columnSection_ : rowSection_;
        return size.isValid() ? QVariant(size) : QVariant();
    }
    if (orientation == Qt::Horizontal) {
        // The row test matters because header texts come from grid row 0, which an empty grid does
        // not have.
        if (section + 1 >= grid_.cols() || grid_.rows() == 0)
            return {};
        return cellData(grid_.cell(0, section + 1), role);
    }
    if (section + 1 >= grid_.rows() || grid_.cols() == 0)
        return {};
    return cellData(grid_.cell(section + 1, 0), role);
}

Qt::ItemFlags ScoreGridModel::flags(const QModelIndex& index) const {
    // Without the editable flag, a view offers no editor for the cells.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
