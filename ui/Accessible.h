// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/AccessibleText.h"

#include <QAccessibleWidget>
#include <QHash>
#include <deque>
#include <utility>

class BoardWidget;
class Number;
class NumberBox;

// Makes Qt describe the board and the counters with the interfaces below; once per process.
void installAccessibleFactory();

// The board as a screen reader sees it: a table of Width + 1 columns and Height + 1 rows.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardWidget* board);
    ~BoardAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    BoardWidget* board() const;
    // The cell's object, if it has one, is no longer the cell's: the next ask makes a new one.
    // The old one is retired, not deleted. A reader handles events late, and asks the cell of
    // an event long sent for its name; a deleted object would answer nothing, heard as a blank.
    // A retired one goes on answering, but is never focused; it is deleted some time later.
    void retireCell(int index);

private:
    void forgetCells() const;
    void deleteRetired(qint64 before) const;

    // One interface per cell, kept while the board keeps its size, so a reader sees the same object.
    mutable QHash<int, QAccessible::Id> m_cells;
    // The retired objects, oldest first, with when each retired (ms on the monotonic clock).
    mutable std::deque<std::pair<QAccessible::Id, qint64>> m_retired;
    mutable int m_cellColumns = 0;
    mutable int m_cellRows = 0;
};

// One cell of the board: named by what it shows; focused where the keyboard cursor is.
// Its text adds its place, so that a reader moving onto it says where it is.
class BoardCellAccessible : public QAccessibleInterface,
                            public QAccessibleTableCellInterface,
                            public ReadOnlyAccessibleText {
public:
    BoardCellAccessible(BoardWidget* board, int row, int column);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // ReadOnlyAccessibleText
    QString shownText() const override;

    // What the cell said when the board last told it focused; a retired cell keeps saying it.
    void setFocusText(const QString& text) { m_focusText = text; }
    // No longer the cell's object (see BoardAccessible::retireCell): never focused, and its text is
    // what it was focused with.
    void retire() { m_retired = true; }
    bool retired() const { return m_retired; }

private:
    QPointer<BoardWidget> m_board;
    int m_row;
    int m_column;
    bool m_retired = false;
    QString m_focusText;
};

// A digit counter: named by its role in the window, valued by the number its text holds;
// that number is its text too, laid over the counter, which a reader's review keys read.
class NumberAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public ReadOnlyAccessibleText {
public:
    explicit NumberAccessible(Number* number);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleValueInterface: read-only
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }

    // ReadOnlyAccessibleText
    QString shownText() const override;
    // The digits share the counter's width: a reader's review finds the text on the screen there.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

private:
    Number* number() const;
};

// A number box of a dialog, as Qt's own line edit would be told, but for one thing: its text
// is one run of one style. Qt's own tells a run of no characters at each offset, from which
// Orca speaks the text cut short ("1" for 16, nothing for 9).
class NumberBoxAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit NumberBoxAccessible(NumberBox* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    NumberBox* box() const;
};
