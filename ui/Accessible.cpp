// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessible.h"

#include "platform/TextRules.h"
#include "ui/BoardWidget.h"
#include "ui/Number.h"
#include "ui/NumberBox.h"

#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace {

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("BoardWidget")) {
        if (auto* board = qobject_cast<BoardWidget*>(object)) return new BoardAccessible(board);
    } else if (className == QLatin1String("Number")) {
        if (auto* number = qobject_cast<Number*>(object)) return new NumberAccessible(number);
    } else if (className == QLatin1String("NumberBox")) {
        if (auto* box = qobject_cast<NumberBox*>(object)) return new NumberBoxAccessible(box);
    }
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    // The static flag turns any call after the first into a no-op, so the factory is registered at
    // most once per process.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&makeInterface);
}

// ---- the board ----

BoardAccessible::BoardAccessible(BoardWidget* board)
    : QAccessibleWidget(board, QAccessible::Table)
{
}

// Cell interfaces are registered with Qt by id rather than owned as child objects, so the board
// deletes every cached and retired one when it goes.
BoardAccessible::~BoardAccessible() { forgetCells(); }

BoardWidget* BoardAccessible::board() const { return static_cast<BoardWidget*>(widget()); }

// Only the table interface is answered here; every other interface type is left to
// QAccessibleWidget.
void* BoardAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role BoardAccessible::role() const { return QAccessible::Table; }

int BoardAccessible::columnCount() const { return board()->columnCount(); }
int BoardAccessible::rowCount() const { return board()->rowCount(); }
// The cells are the only children, in row-major order: a 3-column, 2-row board has 6, and index 4
// is row 1, column 1.
int BoardAccessible::childCount() const { return columnCount() * rowCount(); }

QAccessibleInterface* BoardAccessible::child(int index) const
{
    const int columns = columnCount();
    // Checking columns == 0 keeps the division and modulo below from dividing by zero on an empty
    // board.
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    return cellAt(index / columns, index % columns);
}

// The inverse of child(): the cell at row 1, column 2 of a 3-column board gives 1*3+2 = 5. A
// non-cell, or a cell of another table, gives -1.
int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || child->role() != QAccessible::Cell) return -1;
    // The const_cast is needed only because tableCellInterface() is not a const member.
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell || cell->table() != this) return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

// x and y are screen coordinates. With 20x20 cells, a local point (45, 20) gives row 1, column 2.
// Negative points are refused here, because integer division rounds them toward zero into row or
// column 0. Points past the far edge are refused by cellAt.
QAccessibleInterface* BoardAccessible::childAt(int x, int y) const
{
    const QPoint local = board()->mapFromGlobal(QPoint(x, y));
    const QSize cell = board()->cellSize();
    if (local.x() < 0 || local.y() < 0 || cell.isEmpty()) return nullptr;
    return cellAt(local.y() / cell.height(), local.x() / cell.width());
}

QAccessibleInterface* BoardAccessible::focusChild() const
{
    const BoardWidget* widget = board();
    // A cell is the focus child only while the board has focus and shows its cursor. cursorCell()
    // holds the column in x and the row in y.
    if (!widget->hasFocus() || !widget->cursorShown()) return nullptr;
    return cellAt(widget->cursorCell().y(), widget->cursorCell().x());
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const
{
    const int columns = columnCount();
    const int rows = rowCount();
    if (row < 0 || column < 0 || row >= rows || column >= columns) return nullptr;
    // After a resize, row*columns+column would name a different cell, so every cached interface is
    // dropped before the new size is recorded.
    if (columns != m_cellColumns || rows != m_cellRows) {
        forgetCells();
        m_cellColumns = columns;
        m_cellRows = rows;
    }
    const int index = row * columns + column;
    // Returning the interface already registered for an index keeps the same object for a cell
    // across asks, which readers rely on.
    if (const auto known = m_cells.constFind(index); known != m_cells.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* cell = new BoardCellAccessible(board(), row, column);
    // Only the id is cached; each later ask looks the pointer up through it.
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// Any table model change drops all cells, so the next ask builds fresh ones at the current size.
void BoardAccessible::modelChange(QAccessibleTableModelChangeEvent*) { forgetCells(); }

namespace {
// How long a retired cell answers: far longer than a reader busy with a burst of events lags.
constexpr qint64 kRetiredFor = 30000;
// A held arrow retires a cell at each repeat: beyond this many, the oldest go at once.
constexpr size_t kMostRetired = 1000;
} // namespace

void BoardAccessible::retireCell(int index)
{
    const auto known = m_cells.find(index);
    if (known == m_cells.end()) return;
    const QAccessible::Id id = *known;
    m_cells.erase(known);
    // dynamic_cast, because the id may no longer resolve to a cell interface.
    if (auto* cell = dynamic_cast<BoardCellAccessible*>(QAccessible::accessibleInterface(id))) cell->retire();
    // QDeadlineTimer::current().deadline() is a millisecond reading of the monotonic clock, the
    // same unit as kRetiredFor.
    const qint64 now = QDeadlineTimer::current().deadline();
    m_retired.emplace_back(id, now);
    // Pruning runs only here and in forgetCells. A cell retired at time t is therefore deleted by
    // the first retirement after t+30000 ms, or sooner once more than 1000 wait.
    deleteRetired(now - kRetiredFor);
}

void BoardAccessible::deleteRetired(qint64 before) const
{
    // Entries are appended with the current time, so the front is always the oldest. With 1001
    // fresh entries, exactly one is deleted, and the loop stops there.
    while (!m_retired.empty() && (m_retired.front().second < before || m_retired.size() > kMostRetired)) {
        QAccessible::deleteAccessibleInterface(m_retired.front().first);
        m_retired.pop_front();
    }
}

// This is const, with mutable members, because cellAt, a const query, calls it on a resize.
void BoardAccessible::forgetCells() const
{
    const auto ids = m_cells.values();
    m_cells.clear();
    for (QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
    // Passing the largest qint64 deletes every retired object, whatever its age.
    deleteRetired(std::numeric_limits<qint64>::max());
    // Zeroing the recorded size makes the next cellAt record the board's current size again.
    m_cellColumns = 0;
    m_cellRows = 0;
}

// ---- one cell ----

BoardCellAccessible::BoardCellAccessible(BoardWidget* board, int row, int column)
    : m_board(board)
    , m_row(row)
    , m_column(column)
{
}

bool BoardCellAccessible::isValid() const
{
    // A cell stays valid only while its board exists and still reaches its row and column after a
    // shrink. Negative indices never arise, since cellAt refuses them before constructing a cell.
    return m_board && m_row < m_board->rowCount() && m_column < m_board->columnCount();
}

QWindow* BoardCellAccessible::window() const { return m_board ? m_board->window()->windowHandle() : nullptr; }

QAccessibleInterface* BoardCellAccessible::parent() const
{
    return m_board ? QAccessible::queryAccessibleInterface(m_board.data()) : nullptr;
}

QString BoardCellAccessible::text(QAccessible::Text t) const
{
    // Only the Name is answered, from cellName with the column first and the row second; every
    // other text kind is empty.
    if (!m_board || t != QAccessible::Name) return QString();
    return m_board->cellName(m_column, m_row);
}

QRect BoardCellAccessible::rect() const
{
    // Retired, it takes no place: a reader that finds two objects of one name and one place takes
    // them for one, and would not speak the cell's new object after a key told its result.
    if (!m_board || m_retired) return QRect();
    // The cell, the way the drawing lays it out, on the screen.
    const QPoint origin = m_board->mapToGlobal(QPoint(0, 0));
    const QSize cell = m_board->cellSize();
    // Example: board origin (100, 50), 16x16 cells, row 2, column 3 gives a 16x16 rect at (148,
    // 82).
    return QRect(origin + QPoint(m_column * cell.width(), m_row * cell.height()), cell);
}

QAccessible::State BoardCellAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    // Once the board is gone, the cell reports invalid but stays focusable.
    if (!m_board) {
        state.invalid = true;
        return state;
    }
    // QPoint(m_column, m_row) matches cursorCell()'s layout, with the column in x.
    state.focused = !m_retired && m_board->hasFocus() && m_board->cursorShown()
        && m_board->cursorCell() == QPoint(m_column, m_row);
    // Only the cursor's cell counts as showing: Orca reads every showing cell of a row that
    // the focus moves into, which would make each step up or down a row's worth of speech.
    state.offscreen = !state.focused;
    return state;
}

void* BoardCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    // Unlike the board's cast, unknown types give nullptr: a bare QAccessibleInterface has no base
    // implementation to defer to.
    return nullptr;
}

QString BoardCellAccessible::shownText() const
{
    if (!m_board) return QString();
    // A retired cell keeps the text it was focused with; otherwise, or if it never got one, the
    // board's current spoken text is read.
    if (m_retired && !m_focusText.isEmpty()) return m_focusText;
    return m_board->spokenCell(m_column, m_row);
}

// ---- the counters ----

NumberAccessible::NumberAccessible(Number* number)
    : QAccessibleWidget(number, QAccessible::StaticText)
{
}

// The static_cast relies on the factory building this interface only for a Number.
Number* NumberAccessible::number() const { return static_cast<Number*>(widget()); }

void* NumberAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString NumberAccessible::text(QAccessible::Text t) const
{
    // The number as the game wrote it, without the padding that only places the digits.
    if (t == QAccessible::Value) return QString::number(currentValue().toInt());
    // The Value text and the text interface both format currentValue, so a reader hears the same
    // number either way.
    return QAccessibleWidget::text(t);
}

QString NumberAccessible::shownText() const { return QString::number(currentValue().toInt()); }

QRect NumberAccessible::characterRect(int offset) const
{
    const int count = characterCount();
    if (offset < 0 || offset >= count) return QRect();
    const QRect whole(number()->mapToGlobal(QPoint(0, 0)), number()->size());
    // The width is split evenly with both edges from one formula, so the rects touch without gaps.
    // With width 40 and 3 digits, they span 0..13, 13..26 and 26..40.
    const int left = whole.width() * offset / count;
    const int right = whole.width() * (offset + 1) / count;
    return QRect(whole.left() + left, whole.top(), right - left, whole.height());
}

int NumberAccessible::offsetAtPoint(const QPoint& point) const
{
    const int count = characterCount();
    const QRect whole(number()->mapToGlobal(QPoint(0, 0)), number()->size());
    if (count == 0 || !whole.contains(point)) return -1;
    // This is the inverse of characterRect: 20 px into a 40 px counter with 3 digits gives 20*3/40
    // = 1. std::max(1, …) guards a zero width, and std::min keeps the result at most the last
    // digit.
    return std::min(count - 1, (point.x() - whole.left()) * count / std::max(1, whole.width()));
}

QVariant NumberAccessible::currentValue() const
{
    // The counter's text is parsed and rounded by TextRules, so the value follows what the widget
    // currently shows.
    return TextRules::RoundToInt32(TextRules::ReadNumber(number()->Text()));
}

// ---- the number boxes of a dialog ----

NumberBoxAccessible::NumberBoxAccessible(NumberBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

// The static_cast relies on the factory building this interface only for a NumberBox.
NumberBox* NumberBoxAccessible::box() const { return static_cast<NumberBox*>(widget()); }

void* NumberBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString NumberBoxAccessible::text(QAccessible::Text t) const
{
    // The Value is the text the box displays.
    if (t == QAccessible::Value) return box()->displayText();
    return QAccessibleWidget::text(t);
}

void NumberBoxAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // A Value write goes straight into the box; every other text kind goes to the widget base.
    box()->setText(text);
}

QAccessible::State NumberBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !box()->isReadOnly();
    // editable and readOnly are always opposites, both taken from isReadOnly().
    state.readOnly = box()->isReadOnly();
    state.selectableText = true;
    return state;
}

void NumberBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The box has at most one selection, index 0. With "23" selected in "1234", the offsets are 1
    // and 3; with no selection they stay 0 and 0.
    if (selectionIndex != 0 || !box()->hasSelectedText()) return;
    *startOffset = box()->selectionStart();
    *endOffset = *startOffset + box()->selectionLength();
}

int NumberBoxAccessible::selectionCount() const { return box()->hasSelectedText() ? 1 : 0; }

// The box holds a single selection, so adding one replaces any current selection.
void NumberBoxAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void NumberBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) box()->deselect();
}

void NumberBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0) return;
    // The box takes a start and a length: (1, 3) selects two characters.
    box()->setSelection(startOffset, endOffset - startOffset);
}

int NumberBoxAccessible::cursorPosition() const { return box()->cursorPosition(); }

void NumberBoxAccessible::setCursorPosition(int position) { box()->setCursorPosition(position); }

QString NumberBoxAccessible::text(int startOffset, int endOffset) const
{
    const QString whole = box()->displayText();
    // A negative or too-large end means the end of the text, so text(0, -1) on "16" gives "16". A
    // start at or past the end gives an empty string.
    if (endOffset < 0 || endOffset > whole.size()) endOffset = int(whole.size());
    if (startOffset < 0) startOffset = 0;
    return startOffset >= endOffset ? QString() : whole.mid(startOffset, endOffset - startOffset);
}

int NumberBoxAccessible::characterCount() const { return int(box()->displayText().size()); }

QRect NumberBoxAccessible::characterRect(int offset) const { return box()->characterRect(offset); }

int NumberBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = box()->mapFromGlobal(point);
    // Points outside the box give -1; inside, the box maps the point to the nearest cursor
    // position.
    if (!box()->rect().contains(local)) return -1;
    return box()->cursorPositionAt(local);
}

QString NumberBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One style for the whole text: every offset lies in the one run that covers it all.
    *startOffset = 0;
    *endOffset = std::max(offset, characterCount());
    return QString();
}

// Delete and insert are both replaceText: one with empty text, the other with an empty range.
void NumberBoxAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void NumberBoxAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void NumberBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // A read-only box ignores edits from a reader.
    if (box()->isReadOnly()) return;
    QString whole = box()->text();
    // Both offsets are clamped into the text, and the end never comes before the start.
    // replaceText(1, 9, "2") on "16" gives "12".
    startOffset = std::clamp(startOffset, 0, int(whole.size()));
    endOffset = std::clamp(endOffset, startOffset, int(whole.size()));
    whole.replace(startOffset, endOffset - startOffset, text);
    box()->setText(whole);
}
