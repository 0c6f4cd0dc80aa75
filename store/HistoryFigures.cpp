// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/HistoryFigures.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr int64_t kWeekMs = 7LL * 24 * 60 * 60 * 1000;
// The first Monday of 1970 came four days after its start.
constexpr int64_t kMondayMs = 4LL * 24 * 60 * 60 * 1000;

template <typename T> std::optional<T> optionalOf(const QVariant& value)
{
    if (value.isNull()) return std::nullopt;
    return value.value<T>();
}

} // namespace

HistoryFigures::HistoryFigures(QSqlDatabase database, GameSelection selection)
    : m_database(std::move(database))
    , m_selection(std::move(selection))
{
}

bool HistoryFigures::run(QSqlQuery& query, const QString& text)
{
    query.setForwardOnly(true);
    bool done = query.prepare(text);
    if (done) {
        if (m_selection.bind) m_selection.bind(query);
        done = query.exec();
    }
    if (!done) {
        const QSqlError error = query.lastError();
        m_error = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    }
    return done;
}

std::vector<TypeFigures> HistoryFigures::perType()
{
    // The median reads the won games by time from the index on type, outcome and time. The
    // other figures read every game: one pass over the table costs less than looking up, row by
    // row, what an index leaves out (the start, whether a game counts).
    const QString selected = QStringLiteral("(SELECT * FROM games") + m_selection.where + QStringLiteral(")");
    const QString scanned
        = QStringLiteral("(SELECT * FROM games NOT INDEXED") + m_selection.where + QStringLiteral(")");
    std::vector<TypeFigures> figures;
    QSqlQuery totals(m_database);
    if (!run(totals,
            QStringLiteral("SELECT game_type, no_guess, COUNT(*), SUM(outcome = 0), "
                           "AVG(CASE WHEN outcome = 0 THEN time_ms END), "
                           "AVG(CASE WHEN outcome = 0 AND time_ms > 0 THEN bbbv * 1000.0 / time_ms END), "
                           "MIN(CASE WHEN outcome = 0 AND not_counted = 0 THEN time_ms END), "
                           "MAX(CASE WHEN outcome = 0 AND not_counted = 0 AND time_ms > 0 "
                           "THEN bbbv * 1000.0 / time_ms END) FROM ")
                + scanned + QStringLiteral(" GROUP BY game_type, no_guess ORDER BY game_type, no_guess")))
        return {};
    std::map<std::pair<int32_t, bool>, size_t> at;
    while (totals.next()) {
        TypeFigures type;
        type.gameType = totals.value(0).toInt();
        type.noGuess = totals.value(1).toInt() != 0;
        type.games = totals.value(2).toLongLong();
        type.won = totals.value(3).toLongLong();
        type.meanTimeMs = optionalOf<double>(totals.value(4));
        type.meanBbbvPerSecond = optionalOf<double>(totals.value(5));
        type.bestTimeMs = optionalOf<int64_t>(totals.value(6));
        type.bestBbbvPerSecond = optionalOf<double>(totals.value(7));
        at[{ type.gameType, type.noGuess }] = figures.size();
        figures.push_back(type);
    }
    const auto find = [&](const QSqlQuery& row) -> TypeFigures* {
        const auto found = at.find({ row.value(0).toInt(), row.value(1).toInt() != 0 });
        return found == at.end() ? nullptr : &figures[found->second];
    };

    // The median: the middle won game by time, or the mean of the middle two.
    QSqlQuery median(m_database);
    if (!run(median,
            QStringLiteral("SELECT game_type, no_guess, AVG(time_ms) FROM (SELECT game_type, no_guess, time_ms, "
                           "ROW_NUMBER() OVER (PARTITION BY game_type, no_guess ORDER BY time_ms) AS n, "
                           "COUNT(*) OVER (PARTITION BY game_type, no_guess) AS c FROM ")
                + selected
                + QStringLiteral(" WHERE outcome = 0) WHERE n IN ((c + 1) / 2, (c + 2) / 2) "
                                 "GROUP BY game_type, no_guess")))
        return {};
    while (median.next())
        if (TypeFigures* type = find(median)) type->medianTimeMs = median.value(2).toDouble();

    // Streaks: each finished game is numbered by the lost games up to it (itself included), so
    // that a run of won games shares its number with the loss before it. The current run is the
    // one with the highest number: the greatest losses * 2^32 + wins holds its wins.
    QSqlQuery streaks(m_database);
    if (!run(streaks,
            QStringLiteral("SELECT game_type, no_guess, MAX(wins), MAX(losses * 4294967296 + wins) % 4294967296 "
                           "FROM (SELECT game_type, no_guess, losses, SUM(outcome = 0) AS wins FROM ("
                           "SELECT game_type, no_guess, outcome, SUM(outcome = 1) OVER (PARTITION BY game_type, "
                           "no_guess ORDER BY started_at, id ROWS UNBOUNDED PRECEDING) AS losses FROM ")
                + scanned
                + QStringLiteral(" WHERE outcome IN (0, 1)) GROUP BY game_type, no_guess, losses) "
                                 "GROUP BY game_type, no_guess")))
        return {};
    while (streaks.next())
        if (TypeFigures* type = find(streaks)) {
            type->bestStreak = streaks.value(2).toLongLong();
            type->currentStreak = streaks.value(3).toLongLong();
        }
    return figures;
}

std::vector<RateSeries> HistoryFigures::rates(int maxPoints)
{
    // Thinned in the database: the won games of a type, numbered by date from 0, fall into
    // bucket number * maxPoints / count, so that a type has at most maxPoints buckets of
    // consecutive games (one game each while it has no more games than that), and a point is
    // the mean of its bucket.
    const QString text
        = QStringLiteral(
              "SELECT game_type, bucket, AVG(started_at), AVG(rate), AVG(rolling), COUNT(*) FROM ("
              "SELECT game_type, started_at, rate, "
              "AVG(rate) OVER (PARTITION BY game_type ORDER BY started_at, id ROWS %1 PRECEDING) AS rolling, "
              "(ROW_NUMBER() OVER (PARTITION BY game_type ORDER BY started_at, id) - 1) * %2 "
              "/ COUNT(*) OVER (PARTITION BY game_type) AS bucket "
              "FROM (SELECT id, game_type, started_at, bbbv * 1000.0 / time_ms AS rate FROM (SELECT * FROM games NOT "
              "INDEXED")
              .arg(RollingGames - 1)
              .arg(std::max(1, maxPoints))
        + m_selection.where
        + QStringLiteral(") WHERE outcome = 0 AND time_ms > 0)) GROUP BY game_type, bucket ORDER BY game_type, bucket");
    QSqlQuery query(m_database);
    if (!run(query, text)) return {};
    std::vector<RateSeries> series;
    while (query.next()) {
        const int32_t type = query.value(0).toInt();
        if (series.empty() || series.back().gameType != type) {
            series.emplace_back();
            series.back().gameType = type;
            series.back().perPoint = 0;
        }
        RateSeries& into = series.back();
        const int64_t games = query.value(5).toLongLong();
        into.games += games;
        into.perPoint = std::max(into.perPoint, games);
        into.points.push_back({ query.value(2).toDouble(), query.value(3).toDouble(), query.value(4).toDouble() });
    }
    return series;
}

WinRateSeries HistoryFigures::winRate(int maxPoints)
{
    // A row per week with a game (52 a year, however many games), from Monday; put together k
    // weeks at a time, counted from the first, k the least that leaves at most maxPoints points.
    const QString text = QStringLiteral("SELECT (started_at - %1) / %2 AS week, SUM(outcome = 0), COUNT(*) "
                                        "FROM games NOT INDEXED")
                             .arg(kMondayMs)
                             .arg(kWeekMs)
        + m_selection.where + QStringLiteral(" GROUP BY week ORDER BY week");
    QSqlQuery query(m_database);
    WinRateSeries series;
    if (!run(query, text)) return series;
    struct Week {
        int64_t week, won, games;
    };
    std::vector<Week> weeks;
    while (query.next())
        weeks.push_back({ query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toLongLong() });
    if (weeks.empty()) return series;
    const int64_t first = weeks.front().week;
    series.weeks = (weeks.back().week - first) / std::max(1, maxPoints) + 1;
    int64_t won = 0;
    int64_t games = 0;
    for (size_t i = 0; i < weeks.size(); ++i) {
        const int64_t period = first + (weeks[i].week - first) / series.weeks * series.weeks;
        won += weeks[i].won;
        games += weeks[i].games;
        const bool last
            = i + 1 == weeks.size() || first + (weeks[i + 1].week - first) / series.weeks * series.weeks != period;
        if (!last) continue;
        series.points.push_back({ period * kWeekMs + kMondayMs, 100.0 * double(won) / double(games), games });
        won = games = 0;
    }
    return series;
}
