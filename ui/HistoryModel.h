// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <optional>

// Which games the History window lists; an empty field lets every game through.
struct HistoryFilter {
    std::optional<int32_t> gameType;
    std::optional<bool> noGuess;
    std::optional<int32_t> outcome; // as stored: 0 won, 1 lost, 2 unfinished
    std::optional<bool> counted; // true: games that count in the personal bests; false: the others
    std::optional<int64_t> fromMs; // the first start let through (UTC, ms since 1970)
    std::optional<int64_t> toMs; // the first start past the range: kept out

    bool operator==(const HistoryFilter&) const = default;
};

// The games of the history as the window's table shows them: one query on the database,
// filtered and sorted by the database itself, read a page at a time as the view scrolls.
class HistoryModel : public QSqlQueryModel {
    Q_OBJECT
public:
    enum Column {
        Id,
        Date,
        Type,
        Board,
        Mode,
        Outcome,
        Time,
        Bbbv,
        BbbvPerSecond,
        Ioe,
        Clicks,
        Efficiency,
        Throughput,
        NotCounted,
        Count
    };

    explicit HistoryModel(QSqlDatabase database, QObject* parent = nullptr);

    void setFilter(const HistoryFilter& filter);
    const HistoryFilter& filter() const { return m_filter; }
    // Reads the games again, as filtered and sorted now.
    void refresh();
    // The stored id of the game in a row; 0 for none.
    int64_t gameId(int row) const;
    // A row as a screen reader speaks it, in one sentence: "Beginner, lost, 22.56 seconds, 3BV 1
    // of 18, no guessing, 14 Dec 2026 01:01", with why it counts in no personal best.
    QString rowSentence(int row) const;
    // One cell with its column's name: "3BV/s: 0.78".
    QString cellSpoken(int row, int column) const;
    // Every field and number of the game in a row, in sentences.
    QString gameSpoken(int row) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The games as filtered and sorted now, read once from first to last (for an export): every
    // field of the table `games` but the board and the inputs.
    QSqlQuery everyGame() const;

    // The condition of a filter, to the WHERE of a query on games (fixed text; the values are
    // bound in order by bindFilter).
    static QString whereClause(const HistoryFilter& filter);
    static void bindFilter(class QSqlQuery& query, const HistoryFilter& filter);
    // A game type's name, as the menu shows it.
    static QString typeName(int32_t gameType);
    // Why a game counts in no personal best (its NotCounted bits), reasons joined by ", ";
    // empty when it counts.
    static QString notCountedText(int32_t bits);
    // A column's name in the stored settings, and back (-1 for none).
    static QString columnKey(int column);
    static int columnOfKey(const QString& key);

private:
    // The statement of the games as filtered and sorted now; its values bound by bindFilter.
    QString statement() const;

    QSqlDatabase m_database;
    HistoryFilter m_filter;
    int m_sortColumn = Date;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
