// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GamesTable.h"

#include "ui/HistoryModel.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>

namespace {

// One game of the table: a list item named by the game's sentence.
class GameRowAccessible : public QAccessibleInterface {
public:
    // Holds the table through a QPointer, so once the table is destroyed the item reports itself
    // invalid instead of reaching a deleted widget.
    GameRowAccessible(GamesTable* table, int row)
        : m_table(table)
        , m_row(row)
    {
    }

    int row() const { return m_row; }
    // An item stays valid only while the table lives, has a model and the row is below the model's
    // row count; once rows are removed past it, every query below answers empty.
    bool isValid() const override { return m_table && m_table->model() && m_row < m_table->model()->rowCount(); }
    // The item has no QObject of its own; the table's interface answers for it as its parent.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_table.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is given, and only when the model is a HistoryModel; every other text kind
        // is empty.
        if (t != QAccessible::Name || !isValid() || !m_table->games()) return {};
        return m_table->games()->rowSentence(m_row);
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QWidget* viewport = m_table->viewport();
        // The rectangle spans the whole viewport width at the row's height; rowViewportPosition
        // can be negative for a row scrolled above the top.
        const QRect row(0, m_table->rowViewportPosition(m_row), viewport->width(), m_table->rowHeight(m_row));
        return { viewport->mapToGlobal(row.topLeft()), row.size() };
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_table->selectionModel() && m_table->selectionModel()->isRowSelected(m_row, {});
        state.focused = m_table->hasFocus() && m_table->currentIndex().row() == m_row;
        const int top = m_table->rowViewportPosition(m_row);
        // A row is offscreen when its bottom is at or above the viewport's top, or its top is at
        // or below its bottom; for example a row at -20 with height 20 ends at 0 and counts as
        // offscreen.
        state.offscreen = top + m_table->rowHeight(m_row) <= 0 || top >= m_table->viewport()->height();
        return state;
    }

private:
    QPointer<GamesTable> m_table;
    int m_row;
};

// The table as a list of its games; the header, the scroll bars and the cells are left out.
class GamesTableAccessible : public QAccessibleWidget {
public:
    explicit GamesTableAccessible(GamesTable* table)
        : QAccessibleWidget(table, QAccessible::List)
    {
    }

    GamesTable* table() const { return static_cast<GamesTable*>(widget()); }
    // One child per model row, whatever the number of columns.
    int childCount() const override { return table()->model() ? table()->model()->rowCount() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        // Children come from rowId, which registers each row once and caches it, so a screen
        // reader asking twice for a row gets the same interface.
        return QAccessible::accessibleInterface(table()->rowId(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const GameRowAccessible*>(child);
        // Only a row item of this table's list is found; any other interface, or a row gone stale,
        // gives -1.
        return row && row->isValid() && row->parent() == this ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The coordinates come in screen space and are mapped into the viewport before the table
        // looks up the cell.
        const QModelIndex at = table()->indexAt(table()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return table()->hasFocus() && table()->currentIndex().isValid() ? child(table()->currentIndex().row())
                                                                        : nullptr;
    }
};

// Qt offers every installed factory each object's class name; returning nullptr for any other
// class leaves those objects to the other factories.
QAccessibleInterface* gamesTableInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("GamesTable")) return nullptr;
    auto* table = qobject_cast<GamesTable*>(object);
    return table ? new GamesTableAccessible(table) : nullptr;
}

// Home and End are not row keys here, so they go straight to QTableView without the first-move or
// edge handling.
bool isRowKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

} // namespace

// The lambda runs once per process, when the first table is built, so the factory is never
// installed twice however many tables are made.
GamesTable::GamesTable(QWidget* parent)
    : QTableView(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&gamesTableInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

// Each row interface registered with Qt is deleted with the table.
GamesTable::~GamesTable() { forgetRows(); }

void GamesTable::setModel(QAbstractItemModel* model)
{
    if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
    // Ids are tied to row numbers of the old model, so they are dropped before the new model is
    // set.
    forgetRows();
    QTableView::setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::modelReset, this, &GamesTable::forgetRows);
    connect(model, &QAbstractItemModel::layoutChanged, this, &GamesTable::forgetRows);
    // Rows read later come after the others and leave their items as they are.
    connect(model, &QAbstractItemModel::rowsRemoved, this, &GamesTable::forgetRows);
}

HistoryModel* GamesTable::games() const { return qobject_cast<HistoryModel*>(model()); }

// The cache is mutable because ids are made on demand from a const method; Qt keeps the registered
// interface until forgetRows deletes it.
QAccessible::Id GamesTable::rowId(int row) const
{
    auto found = m_rowIds.constFind(row);
    if (found != m_rowIds.cend()) return *found;
    const QAccessible::Id id
        = QAccessible::registerAccessibleInterface(new GameRowAccessible(const_cast<GamesTable*>(this), row));
    m_rowIds.insert(row, id);
    return id;
}

// After a reset, a reorder or a removal a row number may name another game, so every item is
// deleted and later requests build fresh ones.
void GamesTable::forgetRows()
{
    for (const QAccessible::Id id : std::as_const(m_rowIds))
        QAccessible::deleteAccessibleInterface(id);
    m_rowIds.clear();
}

bool GamesTable::heard() const { return QAccessible::isActive() && hasFocus() && isActiveWindow(); }

void GamesTable::speak(const QString& sentence) const
{
    // Nothing is said when no speaker is set or the sentence is empty.
    if (m_speaker && !sentence.isEmpty()) m_speaker(sentence);
}

void GamesTable::focusRow(int row)
{
    m_rowHeard = true;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    // The event names the row as a child of the list; the reader gets it through child(row) and
    // speaks its name, the row's sentence.
    QAccessible::updateAccessibility(&focus);
}

void GamesTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QTableView's own event names a cell of a grid this list does not have, and comes whether
    // or not the table has the focus: a refresh in a window behind the game would be read.
    QAbstractItemView::currentChanged(current, previous);
    if (!heard() || !current.isValid()) return;
    // Moving sideways within a row speaks the new column's header and value; the same cell again
    // says nothing.
    if (previous.isValid() && previous.row() == current.row()) {
        if (previous.column() != current.column() && games())
            speak(games()->cellSpoken(current.row(), current.column()));
        return;
    }
    focusRow(current.row());
}

void GamesTable::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // As for the current row: no event of QTableView's, which counts cells of a grid.
    QAbstractItemView::selectionChanged(selected, deselected);
}

void GamesTable::focusInEvent(QFocusEvent* event)
{
    // Cleared before the base handler runs, so a focus event that handler causes still counts as
    // the row being told.
    m_rowHeard = false;
    QTableView::focusInEvent(event);
}

void GamesTable::keyPressEvent(QKeyEvent* event)
{
    // Keypad keys count as plain, so keypad arrows act like the others; Shift+Down is not plain
    // and goes to QTableView.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!heard() || !plain || !currentIndex().isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int row = currentIndex().row();
    if (event->key() == Qt::Key_I) {
        if (!event->isAutoRepeat() && games()) speak(games()->gameSpoken(row));
        return;
    }
    if (!isRowKey(event->key())) {
        QTableView::keyPressEvent(event);
        return;
    }
    // The first move after the table took the focus tells the game it stands on, the first.
    if (!m_rowHeard && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        focusRow(row);
        return;
    }
    QTableView::keyPressEvent(event);
    // Against the first or the last game the row stays: it is told again.
    if (currentIndex().row() == row && games()) speak(games()->rowSentence(row));
}
