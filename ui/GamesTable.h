// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QHash>
#include <QTableView>
#include <functional>

class HistoryModel;

// The History window's table of games as a screen reader hears it: a list of games, each heard
// as one sentence (HistoryModel::rowSentence), a column moved to heard with its name, and I
// telling every field and number of the game chosen. While its window is not the active one the
// table sends no accessibility event of its own, so a refresh behind the game says nothing.
class GamesTable : public QTableView {
    Q_OBJECT
public:
    explicit GamesTable(QWidget* parent = nullptr);
    ~GamesTable() override;

    void setModel(QAbstractItemModel* model) override;
    HistoryModel* games() const;
    // Where the table's sentences go that are not a row taking the focus (a column, a whole game).
    void setSpeaker(std::function<void(const QString&)> speaker) { m_speaker = std::move(speaker); }

    // The accessible id of a row's item, made when first asked for.
    QAccessible::Id rowId(int row) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Whether the table speaks: a screen reader listens and the player is in the table.
    bool heard() const;
    void focusRow(int row);
    void forgetRows();
    void speak(const QString& sentence) const;

    std::function<void(const QString&)> m_speaker;
    mutable QHash<int, QAccessible::Id> m_rowIds;
    bool m_rowHeard = false; // the current row was told since the table took the focus
};
