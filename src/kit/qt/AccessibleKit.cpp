#include "kit/qt/AccessibleKit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <utility>

namespace AccessibleKit {
namespace {

// Line breaks inside a text (captions laid out on two lines) become spaces.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

// A caption's text without its mnemonic marks: "File &name:" is read as
// "File name:", "&&" as one "&".
QString WithoutMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// True when the widget is one of the program's own that is clicked as a
// whole, by a clicked() signal (a tooth, a site, a picture); the toolkit's
// widgets (buttons, group boxes) have interfaces of their own.
bool ClickedAsAWhole(const QWidget* w) {
    return !qobject_cast<const QAbstractButton*>(w) &&
           !QByteArray(w->metaObject()->className()).startsWith('Q') &&
           w->metaObject()->indexOfSignal("clicked()") >= 0;
}

// A widget clicked as a whole that is not a label (the calendar picture): a
// button named by its accessible name, whose press action does what a click
// does. The click comes from the event loop, so that the screen reader has
// its answer before any window the click opens.
class ClickableInterface : public QAccessibleWidget {
public:
    explicit ClickableInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (widget()->isEnabled())
                QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QString text(QAccessible::Text t) const override { return OneLine(QAccessibleWidget::text(t)); }
};

// A window of the program: a dialog named by its caption.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = widget()->windowTitle();
        return OneLine(s);
    }
};

// A label: its name is its text on one line without mnemonic marks (or the
// name given to it); a box the user can click and focus (a tooth, a site) is
// a button whose press action does what a click does.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(QLabel* label)
        : QAccessibleWidget(label, label->focusPolicy() & Qt::TabFocus ? QAccessible::Button
                                                                       : QAccessible::StaticText) {}
    QStringList actionNames() const override {
        if (!pressable())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (pressable() && widget()->isEnabled())
                QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        if (t == QAccessible::Name) {
            if (!label->accessibleName().isEmpty())
                return OneLine(label->accessibleName());
            QString shown = label->text();
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
                QTextDocument doc;
                doc.setHtml(shown);
                shown = doc.toPlainText();
            } else if (label->buddy()) {
                shown = WithoutMnemonic(shown);
            }
            return OneLine(shown);
        }
        return OneLine(QAccessibleWidget::text(t));
    }

private:
    bool pressable() const { return role() == QAccessible::Button && ClickedAsAWhole(widget()); }
};

// A data cell of a pressable table: the toolkit's own cell (its name,
// place, state and Toggle kept), with a press action first while the
// table's cells open. The press comes from the event loop, as the other
// presses do.
class PressableCell : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PressableCell(PressableTable* view, QAccessibleInterface* cell)
        : view_(view), cell_(cell), cellId_(QAccessible::uniqueId(cell)) {}

    QAccessibleInterface* own() const { return cell_; }

    bool isValid() const override { return view_ && QAccessible::accessibleInterface(cellId_) == cell_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return isValid() ? cell_->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return isValid() ? cell_->text(t) : QString(); }
    void setText(QAccessible::Text t, const QString& text) override {
        if (isValid())
            cell_->setText(t, text);
    }
    QRect rect() const override { return isValid() ? cell_->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        if (isValid())
            return cell_->state();
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return isValid() ? cell_->interface_cast(type) : nullptr;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (pressable())
            names << pressAction();
        if (QAccessibleActionInterface* own = ownActions())
            names << own->actionNames();
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (!pressable())
                return;
            QAccessibleTableCellInterface* place = cell_->tableCellInterface();
            if (!place || !view_->model())
                return;
            const QPersistentModelIndex index(view_->model()->index(place->rowIndex(), place->columnIndex()));
            QPointer<PressableTable> view = view_;
            QTimer::singleShot(0, view_.data(), [view, index] {
                if (view && index.isValid())
                    view->pressCell(index);
            });
            return;
        }
        if (QAccessibleActionInterface* own = ownActions())
            own->doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        QAccessibleActionInterface* own = ownActions();
        return own ? own->keyBindingsForAction(name) : QStringList();
    }

private:
    bool pressable() const { return isValid() && view_->cellsOpen() && view_->isEnabled(); }
    QAccessibleActionInterface* ownActions() const { return isValid() ? cell_->actionInterface() : nullptr; }

    QPointer<PressableTable> view_;
    QAccessibleInterface* cell_;
    QAccessible::Id cellId_;
};

// A pressable table: the toolkit's own table interface, whose data cells are
// handed out as pressable cells. The toolkit's interface stays in charge of
// the headers, the selection and the model's changes.
class PressableTableInterface : public QAccessibleObject, public QAccessibleTableInterface {
public:
    PressableTableInterface(PressableTable* view, QAccessibleInterface* table)
        : QAccessibleObject(view), table_(table), tableId_(QAccessible::uniqueId(table)) {}
    ~PressableTableInterface() override {
        dropCells();
        if (QAccessible::accessibleInterface(tableId_) == table_)
            QAccessible::deleteAccessibleInterface(tableId_);
    }

    bool isValid() const override {
        return QAccessibleObject::isValid() && QAccessible::accessibleInterface(tableId_) == table_;
    }
    QWindow* window() const override { return table_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return table_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return wrap(table_->focusChild()); }
    QAccessibleInterface* childAt(int x, int y) const override { return wrap(table_->childAt(x, y)); }
    QAccessibleInterface* parent() const override { return table_->parent(); }
    QAccessibleInterface* child(int index) const override { return wrap(table_->child(index)); }
    int childCount() const override { return table_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return table_->indexOfChild(unwrap(child));
    }
    QString text(QAccessible::Text t) const override { return OneLine(table_->text(t)); }
    void setText(QAccessible::Text t, const QString& text) override { table_->setText(t, text); }
    QRect rect() const override { return table_->rect(); }
    QAccessible::Role role() const override { return table_->role(); }
    QAccessible::State state() const override { return table_->state(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return table_->interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return table()->caption(); }
    QAccessibleInterface* summary() const override { return table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return wrap(table()->cellAt(row, column));
    }
    int selectedCellCount() const override { return table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells = table()->selectedCells();
        for (QAccessibleInterface*& c : cells)
            c = wrap(c);
        return cells;
    }
    QString columnDescription(int column) const override { return table()->columnDescription(column); }
    QString rowDescription(int row) const override { return table()->rowDescription(row); }
    int selectedColumnCount() const override { return table()->selectedColumnCount(); }
    int selectedRowCount() const override { return table()->selectedRowCount(); }
    int columnCount() const override { return table()->columnCount(); }
    int rowCount() const override { return table()->rowCount(); }
    QList<int> selectedColumns() const override { return table()->selectedColumns(); }
    QList<int> selectedRows() const override { return table()->selectedRows(); }
    bool isColumnSelected(int column) const override { return table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return table()->isRowSelected(row); }
    bool selectRow(int row) override { return table()->selectRow(row); }
    bool selectColumn(int column) override { return table()->selectColumn(column); }
    bool unselectRow(int row) override { return table()->unselectRow(row); }
    bool unselectColumn(int column) override { return table()->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // The toolkit's table renumbers or drops its cells: the pressable
        // ones are made again as they are asked for.
        dropCells();
        table()->modelChange(event);
    }

private:
    QAccessibleTableInterface* table() const { return table_->tableInterface(); }
    PressableTable* view() const { return static_cast<PressableTable*>(object()); }

    QAccessibleInterface* wrap(QAccessibleInterface* cell) const {
        if (!cell || cell->role() != QAccessible::Cell || !view())
            return cell;
        if (const QAccessible::Id id = cells_.value(cell))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        auto* pressable = new PressableCell(view(), cell);
        cells_.insert(cell, QAccessible::registerAccessibleInterface(pressable));
        return pressable;
    }
    const QAccessibleInterface* unwrap(const QAccessibleInterface* child) const {
        for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return child;
    }
    void dropCells() {
        const QHash<QAccessibleInterface*, QAccessible::Id> cells = std::exchange(cells_, {});
        for (const QAccessible::Id id : cells)
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
    }

    QAccessibleInterface* table_;
    QAccessible::Id tableId_;
    mutable QHash<QAccessibleInterface*, QAccessible::Id> cells_;
};

// Set while the toolkit's own interface of a pressable table is made.
bool makingToolkitTable = false;

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (auto* table = qobject_cast<PressableTable*>(w)) {
        if (makingToolkitTable)
            return nullptr;
        // The toolkit's table interface is made first (the factories are
        // asked again, this one declining), and the pressable one stands
        // in front of it.
        makingToolkitTable = true;
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(table);
        makingToolkitTable = false;
        if (!own || !own->tableInterface())
            return nullptr;
        return new PressableTableInterface(table, own);
    }
    // The program's windows are named after their class ("frmTooth").
    const bool programWindow = w->objectName().startsWith(QLatin1String("frm"));
    if (w->isWindow() && programWindow && !qobject_cast<QMainWindow*>(w) && !qobject_cast<QDialog*>(w))
        return new WindowInterface(w);
    if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull())
        return new LabelInterface(label);
    if (ClickedAsAWhole(w))
        return new ClickableInterface(w);
    return nullptr;
}

} // namespace

void PressableTable::pressCell(const QModelIndex& index) {
    if (!index.isValid() || index.model() != model())
        return;
    setCurrentIndex(index);
    emit clicked(index);
}

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

} // namespace AccessibleKit
