// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the History window's statistics and charts, on small histories worked by hand:
// bests only of games that count, means, medians and streaks of every game, the charts' points
// thinned into buckets of consecutive games, and a query that fails.
#include "store/GameType.h"
#include "store/HistoryFigures.h"
#include "store/HistoryStore.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

constexpr int64_t kMinute = 60LL * 1000;
constexpr int64_t kDay = 24 * 60 * kMinute;
// Monday 2026-03-02, 10:00 UTC.
constexpr int64_t kStart = 1'772'445'600'000LL;

constexpr RecordOutcome W = RecordOutcome::Won;
constexpr RecordOutcome L = RecordOutcome::Lost;
constexpr RecordOutcome U = RecordOutcome::Unfinished;

struct Played {
    GameType type;
    bool noGuess;
    RecordOutcome outcome;
    int64_t timeMs;
    int32_t bbbv;
    uint8_t notCounted = 0;
    int64_t atMs = -1; // after kStart; -1: a minute after the game before (the first at kStart)
};

struct History {
    QTemporaryDir dir;
    HistoryStore store { dir.path() + QStringLiteral("/history.sqlite") };
    explicit History(const std::vector<Played>& games)
    {
        QVERIFY(store.open());
        int64_t at = kStart - kMinute;
        for (const Played& played : games) {
            at = played.atMs >= 0 ? kStart + played.atMs : at + kMinute;
            GameRecord game;
            game.startedAtMs = at;
            game.gameType = int32_t(played.type);
            game.columns = game.rows = 9;
            game.mines = 10;
            game.noGuess = played.noGuess;
            game.outcome = played.outcome;
            game.timeMs = played.timeMs;
            game.notCounted = played.notCounted;
            game.hintUsed = (played.notCounted & uint8_t(NotCounted::Hint)) != 0;
            game.numbers.bbbv = played.bbbv;
            store.Record(game);
        }
    }
    HistoryFigures figures(GameSelection selection = {}) { return { store.database(), std::move(selection) }; }
};

void compareNear(const std::optional<double>& actual, const std::optional<double>& expected, const char* what)
{
    QVERIFY2(actual.has_value() == expected.has_value(), what);
    if (actual)
        QVERIFY2(std::abs(*actual - *expected) < 1e-9,
            qPrintable(QStringLiteral("%1: %2 against %3").arg(QLatin1String(what)).arg(*actual).arg(*expected)));
}

constexpr uint8_t kHint = uint8_t(NotCounted::Hint);
constexpr uint8_t kAgain = uint8_t(NotCounted::PlayedAgain);
constexpr uint8_t kImported = uint8_t(NotCounted::Imported);
constexpr uint8_t kOpened = uint8_t(NotCounted::OpenedFromFile);

} // namespace

class TestHistoryFigures : public QObject {
    Q_OBJECT
private slots:
    // Beginner in order: W W(hint) L U W(again) W(opened) W L W. Won times 10 5 4 3 12 20 s, their
    // 3BV/s 2 4 6 10 1.5 1.5: means 9 s and 25/6, median (5 + 10) / 2; the games that count are
    // the first, fifth and last won ones: best 10 s and 2.0. Runs of wins 2, 3, 1 (the unfinished
    // game is passed over).
    void perTypeAndMode()
    {
        History history({
            { GameType::Beginner, false, W, 10'000, 20 },
            { GameType::Beginner, false, W, 5'000, 20, kHint },
            { GameType::Expert, false, W, 100'000, 150, kImported },
            { GameType::Beginner, false, L, 3'000, 20 },
            { GameType::Beginner, false, U, 1'000, 20 },
            { GameType::Beginner, true, L, 2'000, 9 },
            { GameType::Beginner, false, W, 4'000, 24, kAgain },
            { GameType::Beginner, false, W, 3'000, 30, kOpened },
            { GameType::Expert, false, U, 50'000, 140 },
            { GameType::Beginner, false, W, 12'000, 18 },
            { GameType::Custom, false, W, 0, 1 },
            { GameType::Beginner, false, L, 7'000, 20 },
            { GameType::Beginner, false, W, 20'000, 30 },
        });
        HistoryFigures figures = history.figures();
        const std::vector<TypeFigures> types = figures.perType();
        QVERIFY2(figures.error().isEmpty(), qPrintable(figures.error()));

        struct Expected {
            int32_t type;
            bool noGuess;
            int64_t games, won;
            std::optional<double> meanTime, medianTime, meanRate;
            std::optional<int64_t> bestTime;
            std::optional<double> bestRate;
            int64_t bestStreak, currentStreak;
        };
        const std::vector<Expected> expected {
            { 0, false, 9, 6, 9'000.0, 7'500.0, 25.0 / 6, 10'000, 2.0, 3, 1 },
            // Lost only: nothing won to measure.
            { 0, true, 1, 0, {}, {}, {}, {}, {}, 0, 0 },
            // Its one won game was imported: measured, but no best.
            { 2, false, 2, 1, 100'000.0, 100'000.0, 1.5, {}, {}, 1, 1 },
            // Won in no time: a best time, but no rate.
            { 3, false, 1, 1, 0.0, 0.0, {}, 0, {}, 1, 1 },
        };
        QCOMPARE(types.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const TypeFigures& got = types[i];
            const Expected& want = expected[i];
            QCOMPARE((std::tuple { got.gameType, got.noGuess, got.games, got.won }),
                (std::tuple { want.type, want.noGuess, want.games, want.won }));
            compareNear(got.meanTimeMs, want.meanTime, "mean time");
            compareNear(got.medianTimeMs, want.medianTime, "median time");
            compareNear(got.meanBbbvPerSecond, want.meanRate, "mean 3BV/s");
            QVERIFY(got.bestTimeMs == want.bestTime);
            compareNear(got.bestBbbvPerSecond, want.bestRate, "best 3BV/s");
            QCOMPARE(
                (std::pair { got.bestStreak, got.currentStreak }), (std::pair { want.bestStreak, want.currentStreak }));
        }
        QCOMPARE(types[0].winPercent(), 100.0 * 6 / 9);
    }

    // The figures follow the selection: its games only, bound in order; the median of an odd
    // count is the middle game.
    void theSelectionNarrowsThem()
    {
        History history({
            { GameType::Beginner, false, W, 10'000, 20 },
            { GameType::Beginner, false, W, 30'000, 20 },
            { GameType::Beginner, false, L, 1'000, 20 },
            { GameType::Beginner, false, W, 20'000, 20 },
            { GameType::Beginner, false, W, 40'000, 20 },
            { GameType::Beginner, false, W, 50'000, 20 },
            { GameType::Expert, false, W, 90'000, 20 },
        });
        HistoryFigures figures
            = history.figures({ QStringLiteral(" WHERE game_type = ? AND started_at > ?"), [](QSqlQuery& query) {
                                   query.addBindValue(0);
                                   query.addBindValue(qint64(kStart + kMinute));
                               } });
        const std::vector<TypeFigures> types = figures.perType();
        QCOMPARE(types.size(), size_t(1));
        QCOMPARE(types[0].games, int64_t(4)); // from the third game on
        QVERIFY(types[0].medianTimeMs == 40'000.0);
        QVERIFY(types[0].bestTimeMs == 20'000);
        QCOMPARE((std::pair { types[0].bestStreak, types[0].currentStreak }), (std::pair { int64_t(3), int64_t(3) }));
    }

    // Each won game of a type is its own point while there are no more than the points allowed,
    // with the mean of its last RollingGames games; a lost game and a game without a time have none.
    void ratesPerType()
    {
        std::vector<Played> games;
        for (int i = 1; i <= 25; ++i) // 3BV/s i
            games.push_back({ GameType::Intermediate, false, W, 1'000, int32_t(i) });
        games.push_back({ GameType::Intermediate, false, L, 1'000, 50 });
        games.push_back({ GameType::Intermediate, false, W, 0, 50 });
        games.push_back({ GameType::Beginner, false, W, 2'000, 5, kHint });
        History history(games);
        HistoryFigures figures = history.figures();
        const std::vector<RateSeries> series = figures.rates(100);
        QVERIFY2(figures.error().isEmpty(), qPrintable(figures.error()));
        QCOMPARE(series.size(), size_t(2));
        QCOMPARE((std::tuple { series[0].gameType, series[0].games, series[0].perPoint, series[0].points.size() }),
            (std::tuple { 0, int64_t(1), int64_t(1), size_t(1) }));
        QCOMPARE(series[0].points[0], (RatePoint { double(kStart + 27 * kMinute), 2.5, 2.5 }));
        const RateSeries& intermediate = series[1];
        QCOMPARE((std::tuple { intermediate.gameType, intermediate.games, intermediate.perPoint }),
            (std::tuple { 1, int64_t(25), int64_t(1) }));
        QCOMPARE(intermediate.points.size(), size_t(25));
        QCOMPARE(intermediate.points[4], (RatePoint { double(kStart + 4 * kMinute), 5.0, 3.0 })); // mean of 1..5
        QCOMPARE(intermediate.points[24].rolling, 15.5); // mean of 6..25
    }

    // More games than points: buckets of consecutive games, none larger than the points need.
    void ratesThinned_data()
    {
        QTest::addColumn<int>("games");
        QTest::addColumn<int>("maxPoints");
        QTest::addColumn<QList<int>>("sizes"); // games per point
        QTest::newRow("7 in 3") << 7 << 3 << QList<int> { 3, 2, 2 };
        QTest::newRow("6 in 3") << 6 << 3 << QList<int> { 2, 2, 2 };
        QTest::newRow("3 in 3") << 3 << 3 << QList<int> { 1, 1, 1 };
        QTest::newRow("1000 in 500") << 1000 << 500 << QList<int>(500, 2);
        QTest::newRow("1001 in 500") << 1001 << 500 << (QList<int> { 3 } + QList<int>(499, 2));
    }
    void ratesThinned()
    {
        QFETCH(int, games);
        QFETCH(int, maxPoints);
        QFETCH(QList<int>, sizes);
        std::vector<Played> played;
        for (int i = 1; i <= games; ++i) // 3BV/s i
            played.push_back({ GameType::Expert, false, W, 1'000, int32_t(i) });
        History history(played);
        const std::vector<RateSeries> series = history.figures().rates(maxPoints);
        QCOMPARE(series.size(), size_t(1));
        QCOMPARE(series[0].points.size(), size_t(sizes.size()));
        QCOMPARE(series[0].perPoint, int64_t(*std::max_element(sizes.begin(), sizes.end())));
        // A bucket's point is the mean of its games: its middle game's 3BV/s, a minute apart.
        int first = 1;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const double middle = first + (sizes[i] - 1) / 2.0;
            QCOMPARE(series[0].points[size_t(i)].bbbvPerSecond, middle);
            QCOMPARE(series[0].points[size_t(i)].atMs, double(kStart) + (middle - 1) * kMinute);
            first += sizes[i];
        }
    }

    // The share won of each week with games, from Monday; several weeks to a point when there
    // are more weeks than points.
    void winRateByWeek()
    {
        History history({
            { GameType::Beginner, false, W, 1'000, 5, 0, 0 }, { GameType::Expert, false, L, 1'000, 5, 0, 2 * kDay },
            { GameType::Beginner, false, U, 1'000, 5, 0, 6 * kDay },
            { GameType::Beginner, false, W, 1'000, 5, kHint, 7 * kDay }, // the second week
            { GameType::Beginner, false, L, 1'000, 5, 0, 21 * kDay }, // the fourth
        });
        const int64_t monday = kStart - 10 * 60 * kMinute;
        WinRateSeries weeks = history.figures().winRate(10);
        QCOMPARE(weeks.weeks, int64_t(1));
        QCOMPARE(weeks.points,
            (std::vector<WinRatePoint> {
                { monday, 100.0 / 3, 3 }, { monday + 7 * kDay, 100.0, 1 }, { monday + 21 * kDay, 0.0, 1 } }));
        WinRateSeries pairs = history.figures().winRate(2);
        QCOMPARE(pairs.weeks, int64_t(2));
        QCOMPARE(pairs.points, (std::vector<WinRatePoint> { { monday, 50.0, 4 }, { monday + 14 * kDay, 0.0, 1 } }));
        QVERIFY(history.figures({ QStringLiteral(" WHERE game_type = 3"), {} }).winRate(10).points.empty());
    }

    // A query the database refuses leaves nothing and tells what the database said.
    void aFailedQueryTellsWhy()
    {
        History history({ { GameType::Beginner, false, W, 1'000, 5 } });
        HistoryFigures figures = history.figures({ QStringLiteral(" WHERE no_such_column = 1"), {} });
        QVERIFY(figures.perType().empty());
        QVERIFY2(figures.error().contains(QStringLiteral("no_such_column")), qPrintable(figures.error()));
        QVERIFY(figures.rates(10).empty());
        QVERIFY(figures.winRate(10).points.empty());
    }
};

QTEST_GUILESS_MAIN(TestHistoryFigures)
#include "tst_historyfigures.moc"
