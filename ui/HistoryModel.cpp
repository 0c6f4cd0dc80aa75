// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryModel.h"

#include "store/GameRecord.h"
#include "ui/GameSummary.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <array>

namespace {

// What each column sorts by; ties fall back to the newest game first.
constexpr std::array<const char*, HistoryModel::Count> kSortKeys { "id", "started_at", "game_type",
    "columns * rows, mines", "no_guess", "outcome", "time_ms", "bbbv", "bbbv_per_s", "ioe", "clicks", "efficiency",
    "throughput", "not_counted" };

// Each column's name in the stored settings: fixed, whatever the language or the columns' order.
constexpr std::array<const char*, HistoryModel::Count> kColumnKeys { "Number", "Date", "Type", "Board", "Mode",
    "Outcome", "Time", "3BV", "3BVPerSecond", "IOE", "Clicks", "Correctness", "Throughput", "NotCounted" };

// The query's fields, in the order it selects them; the table shows fewer columns.
enum Field {
    // The values must stay in the order of statement()'s SELECT list, since each record's values
    // are read by these positions.
    FId,
    FStarted,
    FType,
    FColumns,
    FRows,
    FMines,
    FNoGuess,
    FOutcome,
    FTime,
    FBbbv,
    FSolved,
    FRate,
    FIoe,
    FClicks,
    FEfficiency,
    FThroughput,
    FNotCounted,
    FLeftClicks,
    FRightClicks,
    FChordClicks,
    FEffectiveClicks,
};

} // namespace

// The connection is kept so that refresh and everyGame can each prepare a query on it.
HistoryModel::HistoryModel(QSqlDatabase database, QObject* parent)
    : QSqlQueryModel(parent)
    , m_database(std::move(database))
{
}

QString HistoryModel::whereClause(const HistoryFilter& filter)
{
    // Terms are added in the same order bindFilter binds values to the positional placeholders; a
    // gameType and a toMs give " WHERE game_type = ? AND started_at < ?" with two values bound in
    // that order.
    QStringList terms;
    if (filter.gameType) terms << QStringLiteral("game_type = ?");
    if (filter.noGuess) terms << QStringLiteral("no_guess = ?");
    if (filter.outcome) terms << QStringLiteral("outcome = ?");
    // The counted term has no placeholder, so bindFilter binds nothing for it.
    if (filter.counted)
        terms << (*filter.counted ? QStringLiteral("not_counted = 0") : QStringLiteral("not_counted <> 0"));
    if (filter.fromMs) terms << QStringLiteral("started_at >= ?");
    if (filter.toMs) terms << QStringLiteral("started_at < ?");
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

void HistoryModel::bindFilter(QSqlQuery& query, const HistoryFilter& filter)
{
    if (filter.gameType) query.addBindValue(*filter.gameType);
    // The flag is bound as 1 or 0, matching no_guess's stored integers.
    if (filter.noGuess) query.addBindValue(*filter.noGuess ? 1 : 0);
    if (filter.outcome) query.addBindValue(*filter.outcome);
    if (filter.fromMs) query.addBindValue(qint64(*filter.fromMs));
    if (filter.toMs) query.addBindValue(qint64(*filter.toMs));
}

void HistoryModel::setFilter(const HistoryFilter& filter)
{
    m_filter = filter;
    refresh();
}

void HistoryModel::sort(int column, Qt::SortOrder order)
{
    // A column out of range leaves the order and the rows as they were.
    if (column < 0 || column >= Count) return;
    m_sortColumn = column;
    m_sortOrder = order;
    refresh();
}

QString HistoryModel::statement() const
{
    const QString direction = m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QString key = QString::fromLatin1(kSortKeys[size_t(m_sortColumn)]);
    // Each part of a composite key gets the direction: Board ascending turns "columns * rows,
    // mines" into "columns * rows ASC, mines", and " ASC, id DESC" follows.
    key.replace(QStringLiteral(", "), direction + QStringLiteral(", "));
    // The ratios are worked out by the database, so it can sort by them; a game without a
    // divisor has none (NULL), which sorts before every number.
    return QStringLiteral(
               "SELECT id, started_at, game_type, columns, rows, mines, no_guess, outcome, time_ms, bbbv, solved_bbbv, "
               "bbbv_per_s, ioe, clicks, efficiency, throughput, not_counted, left_clicks, right_clicks, "
               "chord_clicks, effective_clicks FROM (SELECT *, "
               "CASE WHEN outcome = 0 AND time_ms > 0 THEN bbbv * 1000.0 / time_ms END AS bbbv_per_s, "
               "left_clicks + right_clicks + chord_clicks AS clicks, "
               "CASE WHEN left_clicks + right_clicks + chord_clicks > 0 "
               "THEN solved_bbbv * 1.0 / (left_clicks + right_clicks + chord_clicks) END AS ioe, "
               "CASE WHEN left_clicks + right_clicks + chord_clicks > 0 "
               "THEN effective_clicks * 1.0 / (left_clicks + right_clicks + chord_clicks) END AS efficiency, "
               "CASE WHEN effective_clicks > 0 THEN solved_bbbv * 1.0 / effective_clicks END AS throughput "
               "FROM games")
        + whereClause(m_filter) + QStringLiteral(") ORDER BY ") + key + direction + QStringLiteral(", id DESC");
}

void HistoryModel::refresh()
{
    // The page read so far keeps its statement open, and with it the read transaction of the
    // connection: a new query begun beside it would see the file as it was then, without the games
    // another copy has written since. It is finished first (the model's copy shares its result).
    QSqlQuery(this->query()).finish();
    QSqlQuery query(m_database);
    query.prepare(statement());
    bindFilter(query, m_filter);
    query.exec();
    // setQuery takes the executed query, and the model reads its rows from it.
    setQuery(std::move(query));
}

// A forward-only query with the model's statement and filter, for reading every matching game
// once, apart from the rows the model holds.
QSqlQuery HistoryModel::everyGame() const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(statement());
    bindFilter(query, m_filter);
    query.exec();
    return query;
}

int64_t HistoryModel::gameId(int row) const
{
    // A row outside the model gives 0; column 0 of the query is the id.
    return row >= 0 && row < rowCount() ? record(row).value(0).toLongLong() : 0;
}

// The table shows Count columns, fewer than the query's fields; a valid parent has no columns,
// since the model is flat.
int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count; }

QString HistoryModel::typeName(int32_t gameType)
{
    switch (gameType) {
        case 0: return tr("Beginner");
        case 1: return tr("Intermediate");
        case 2: return tr("Expert");
        case 3: return tr("Custom");
        // A type number outside 0 to 3 is shown as the number itself.
        default: return QString::number(gameType);
    }
}

QString HistoryModel::notCountedText(int32_t bits)
{
    const std::array<std::pair<::NotCounted, QString>, 5> reasons { { { ::NotCounted::Hint, tr("Hint") },
        { ::NotCounted::Odds, tr("Odds") }, { ::NotCounted::PlayedAgain, tr("Played again") },
        { ::NotCounted::Imported, tr("Imported") }, { ::NotCounted::OpenedFromFile, tr("Opened from a file") } } };
    QStringList told;
    for (const auto& [reason, text] : reasons)
        if (bits & int32_t(reason)) told << text;
    return told.join(QStringLiteral(", "));
}

QString HistoryModel::columnKey(int column)
{
    return column >= 0 && column < Count ? QString::fromLatin1(kColumnKeys[size_t(column)]) : QString();
}

int HistoryModel::columnOfKey(const QString& key)
{
    for (int column = 0; column < Count; ++column)
        if (key == QLatin1String(kColumnKeys[size_t(column)])) return column;
    // A key not in the list gives -1.
    return -1;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    // A NULL ratio, a game without a divisor, is shown as an empty cell.
    const auto ratio
        = [](const QVariant& value) { return value.isNull() ? QString() : GameSummary::Ratio(value.toDouble()); };
    if (role == Qt::TextAlignmentRole) {
        // Relies on the column order: from Time on every column but NotCounted holds a number and
        // is right-aligned.
        const bool number = index.column() >= Time && index.column() != NotCounted;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Other roles (the record of a row reads its fields by EditRole) are the query's own.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return QSqlQueryModel::data(index, role);
    const QSqlRecord game = record(index.row());
    const auto field = [&](int column) { return game.value(column); };
    switch (index.column()) {
        case Id: return field(FId);
        case Date:
            // started_at is stored in UTC milliseconds and shown in the local time zone.
            return QLocale().toString(
                QDateTime::fromMSecsSinceEpoch(field(FStarted).toLongLong(), Qt::UTC).toLocalTime(),
                QLocale::ShortFormat);
        case Type: return typeName(field(FType).toInt());
        case Board:
            return tr("%1 × %2, %3 mines")
                .arg(field(FColumns).toInt())
                .arg(field(FRows).toInt())
                .arg(field(FMines).toInt());
        case Mode: return field(FNoGuess).toInt() != 0 ? tr("No guessing") : tr("Classic");
        case Outcome:
            switch (field(FOutcome).toInt()) {
                case 0: return tr("Won");
                case 1: return tr("Lost");
                default: return tr("Unfinished");
            }
        case Time: return GameSummary::Seconds(field(FTime).toLongLong());
        // Shown as solved over the total, for example 20/32.
        case Bbbv: return QStringLiteral("%1/%2").arg(field(FSolved).toInt()).arg(field(FBbbv).toInt());
        case BbbvPerSecond: return ratio(field(FRate));
        case Ioe: return ratio(field(FIoe));
        case Clicks: return field(FClicks);
        case Efficiency: return ratio(field(FEfficiency));
        case Throughput: return ratio(field(FThroughput));
        case NotCounted: return notCountedText(field(FNotCounted).toInt());
        default: return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QSqlQueryModel::headerData(section, orientation, role);
    switch (section) {
        case Id: return tr("No.");
        case Date: return tr("Date");
        case Type: return tr("Type");
        case Board: return tr("Board");
        case Mode: return tr("Mode");
        case Outcome: return tr("Outcome");
        case Time: return tr("Time (s)");
        case Bbbv: return tr("3BV");
        case BbbvPerSecond: return tr("3BV/s");
        case Ioe: return tr("IOE");
        case Clicks: return tr("Clicks");
        case Efficiency: return tr("Correctness");
        case Throughput: return tr("Throughput");
        case NotCounted: return tr("Not counted");
        default: return {};
    }
}

QString HistoryModel::rowSentence(int row) const
{
    // A row out of range gives an empty sentence.
    if (row < 0 || row >= rowCount()) return {};
    const QSqlRecord game = record(row);
    const auto text = [&](int column) { return data(index(row, column)).toString(); };
    QStringList parts { text(Type) };
    // The board is told only for type 3, Custom; the other types name their board.
    if (game.value(FType).toInt() == 3) parts << text(Board);
    switch (game.value(FOutcome).toInt()) {
        case 0: parts << tr("won"); break;
        case 1: parts << tr("lost"); break;
        default: parts << tr("unfinished"); break;
    }
    parts << tr("%1 seconds").arg(text(Time));
    // A won game tells its 3BV alone; a lost or unfinished one tells the part solved, for example
    // "3BV 20 of 32".
    if (game.value(FOutcome).toInt() == 0)
        parts << tr("3BV %1").arg(game.value(FBbbv).toInt());
    else
        parts << tr("3BV %1 of %2").arg(game.value(FSolved).toInt()).arg(game.value(FBbbv).toInt());
    // The rate is NULL unless the game was won with a time above 0, so other games have no
    // per-second part.
    if (!game.value(FRate).isNull()) parts << tr("%1 per second").arg(text(BbbvPerSecond));
    if (game.value(FNoGuess).toInt() != 0) parts << tr("no guessing");
    if (const int32_t bits = game.value(FNotCounted).toInt()) parts << tr("not counted: %1").arg(notCountedText(bits));
    parts << text(Date);
    return parts.join(QStringLiteral(", "));
}

QString HistoryModel::cellSpoken(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= Count) return {};
    QString value = data(index(row, column)).toString();
    // An empty cell is told as "counted" for NotCounted and "none" elsewhere, giving for example
    // "3BV/s: none" for a lost game.
    if (value.isEmpty()) value = column == NotCounted ? tr("counted") : tr("none");
    return tr("%1: %2").arg(headerData(column, Qt::Horizontal).toString(), value);
}

QString HistoryModel::gameSpoken(int row) const
{
    if (row < 0 || row >= rowCount()) return {};
    const QSqlRecord game = record(row);
    const auto text = [&](int column) { return data(index(row, column)).toString(); };
    // The same NULL rule as data's, but spoken as "none" rather than left empty.
    const auto ratio = [&](int field) {
        return game.value(field).isNull() ? tr("none") : GameSummary::Ratio(game.value(field).toDouble());
    };
    const int32_t bits = game.value(FNotCounted).toInt();
    const QStringList sentences {
        tr("Game %1 of %2").arg(text(Id), text(Date)),
        tr("%1, %2, %3").arg(text(Type), text(Board), text(Mode)),
        tr("%1 after %2 seconds").arg(text(Outcome), text(Time)),
        tr("3BV %1, %2 solved, %3 per second")
            .arg(game.value(FBbbv).toInt())
            .arg(game.value(FSolved).toInt())
            .arg(ratio(FRate)),
        tr("%n clicks: %1 left, %2 right, %3 chords, %4 effective", nullptr, game.value(FClicks).toInt())
            .arg(game.value(FLeftClicks).toInt())
            .arg(game.value(FRightClicks).toInt())
            .arg(game.value(FChordClicks).toInt())
            .arg(game.value(FEffectiveClicks).toInt()),
        tr("IOE %1, correctness %2, throughput %3").arg(ratio(FIoe), ratio(FEfficiency), ratio(FThroughput)),
        bits ? tr("Not counted in personal bests: %1").arg(notCountedText(bits)) : tr("Counted in personal bests"),
    };
    // Seven sentences joined with ". ", always in this order, whatever the outcome.
    return sentences.join(QStringLiteral(". "));
}
