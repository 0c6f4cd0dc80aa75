// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

// Which games the figures are taken over: a WHERE clause on the table `games` (" WHERE ..." or
// empty for every game) and what binds its placeholders, in order.
struct GameSelection {
    QString where;
    std::function<void(QSqlQuery&)> bind;
};

// The running figures of one game type and mode. Means, the median and the streaks take every
// game selected; a best only the won games that count in the personal bests (not_counted = 0).
// A streak is a run of won games in the order they were played; a lost game ends it and a game
// left unfinished neither ends nor lengthens it.
struct TypeFigures {
    int32_t gameType = 0;
    bool noGuess = false;
    int64_t games = 0; // every outcome
    int64_t won = 0;
    std::optional<double> meanTimeMs; // of won games
    std::optional<double> medianTimeMs; // of won games
    std::optional<double> meanBbbvPerSecond; // of won games that took any time
    std::optional<int64_t> bestTimeMs;
    std::optional<double> bestBbbvPerSecond;
    int64_t bestStreak = 0;
    int64_t currentStreak = 0; // won games since the last lost one

    // Won games over every game, in percent; unfinished games count as not won.
    double winPercent() const { return games > 0 ? 100.0 * double(won) / double(games) : 0; }
    bool operator==(const TypeFigures&) const = default;
};

// One point of a 3BV/s chart: the mean over a bucket of consecutive won games.
struct RatePoint {
    double atMs = 0; // the mean start of the bucket's games, UTC milliseconds
    double bbbvPerSecond = 0;
    double rolling = 0; // the mean over the bucket of each game's rolling mean
    bool operator==(const RatePoint&) const = default;
};

// The 3BV/s of the won games of one game type, in the order they were played.
struct RateSeries {
    int32_t gameType = 0;
    int64_t games = 0; // won games with a time
    int64_t perPoint = 1; // the most games any point stands for
    std::vector<RatePoint> points;
};

// One point of the win-rate chart: the games of one period of whole weeks.
struct WinRatePoint {
    int64_t startMs = 0; // the period's first Monday, 00:00 UTC
    double percent = 0;
    int64_t games = 0;
    bool operator==(const WinRatePoint&) const = default;
};

struct WinRateSeries {
    int64_t weeks = 1; // weeks in a period
    std::vector<WinRatePoint> points;
};

// Aggregate queries on the history for the statistics and the charts. Each reads a bounded
// answer whatever the number of games: a row per game type and mode, or at most maxPoints
// points per series. A failed query leaves its answer empty and error() holds the database's
// words.
class HistoryFigures {
public:
    // The number of games each rolling mean of the 3BV/s charts is taken over.
    static constexpr int RollingGames = 20;

    HistoryFigures(QSqlDatabase database, GameSelection selection);

    // Per game type and mode that has a game selected, ordered by both.
    std::vector<TypeFigures> perType();
    // Per game type that has a won game with a time, ordered by type.
    std::vector<RateSeries> rates(int maxPoints);
    // The share of games won per week, or per several weeks when the games span more than
    // maxPoints weeks. Weeks run from Monday 00:00 UTC.
    WinRateSeries winRate(int maxPoints);

    // What the database said of the last query that failed; empty while none failed.
    const QString& error() const { return m_error; }

private:
    // Prepares text, binds the selection and runs it; on failure keeps the database's words.
    bool run(QSqlQuery& query, const QString& text);

    QSqlDatabase m_database;
    GameSelection m_selection;
    QString m_error;
};
