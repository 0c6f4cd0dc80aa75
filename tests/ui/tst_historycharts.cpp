// SPDX-License-Identifier: GPL-3.0-or-later
// The History window's charts: round ticks and room above the highest value, time labels that
// never repeat whatever the range, the axes the real charts carry, and the charts read off the
// game's path: only while in sight, once for many refreshes, after a game's end has returned.
#include "store/HistoryStore.h"
#include "tests/support/WindowFixture.h"
#include "ui/ChartScale.h"
#include "ui/FiguresLoader.h"
#include "ui/HistoryCharts.h"
#include "ui/HistoryWindow.h"
#include "ui/StatisticsModel.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <random>

namespace {

constexpr int64_t kMinute = 60LL * 1000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;
// Monday 2026-03-02, 10:00 UTC.
constexpr int64_t kStart = 1'772'445'600'000LL;

const QTimeZone kUtc = QTimeZone::utc();

bool isRound(double step)
{
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9;
}

// What every value scale keeps to: round ticks, no more than asked, the values inside the ticks
// and room beyond both ends.
void checkValueScale(double low, double high, int maxTicks)
{
    const ValueScale scale = ChartScale::valueScale(low, high, maxTicks);
    const QString what = QStringLiteral("%1 to %2 in %3").arg(low).arg(high).arg(maxTicks);
    QVERIFY2(isRound(scale.step), qPrintable(what));
    QVERIFY2(scale.ticks >= 2 && scale.ticks <= std::max(maxTicks, 2), qPrintable(what));
    const double lastTick = scale.firstTick + (scale.ticks - 1) * scale.step;
    QVERIFY2(scale.firstTick <= low + 1e-9 && lastTick >= high - 1e-9, qPrintable(what));
    QVERIFY2(std::abs(std::round(scale.firstTick / scale.step) * scale.step - scale.firstTick) < 1e-9 * scale.step,
        qPrintable(what));
    const double room = ChartScale::Margin * (lastTick - scale.firstTick) * 0.99;
    QVERIFY2(scale.min <= low - room && scale.max >= high + room, qPrintable(what));
    // The step is the least round one that fits.
    const double smaller = scale.step / (isRound(scale.step / 2) ? 2 : 2.5);
    QVERIFY2(std::ceil(high / smaller - 1e-9) - std::floor(low / smaller + 1e-9) + 1 > maxTicks || high == low,
        qPrintable(what));
}

// What every time scale keeps to: ticks inside the range, in order, as many as asked at most and
// at least two, and no label twice.
void checkTimeScale(const TimeScale& scale, int64_t first, int64_t last, int maxTicks)
{
    const QString what = QStringLiteral("%1 to %2: %3").arg(first).arg(last).arg(scale.labels.join(u' '));
    QVERIFY2(scale.minMs < first && scale.maxMs > last, qPrintable(what));
    QVERIFY2(scale.ticks.size() >= 2 && scale.ticks.size() <= maxTicks, qPrintable(what));
    QCOMPARE(scale.labels.size(), scale.ticks.size());
    QVERIFY2(std::is_sorted(scale.ticks.begin(), scale.ticks.end()), qPrintable(what));
    QVERIFY2(scale.ticks.front() >= scale.minMs && scale.ticks.back() <= scale.maxMs, qPrintable(what));
    QStringList distinct = scale.labels;
    distinct.removeDuplicates();
    QVERIFY2(distinct.size() == scale.labels.size(), qPrintable(what));
}

// A history of games a player played, each won in ten seconds with 3BV rising with its number.
struct History {
    QTemporaryDir dir;
    HistoryStore store { dir.path() + QStringLiteral("/history.sqlite") };
    explicit History(int games)
    {
        QVERIFY(store.open());
        for (int i = 0; i < games; ++i) {
            GameRecord game;
            game.startedAtMs = kStart + i * kHour;
            game.gameType = int32_t(i % 2 == 0 ? GameType::Beginner : GameType::Expert);
            game.columns = game.rows = 9;
            game.mines = 10;
            game.outcome = i % 3 == 2 ? RecordOutcome::Lost : RecordOutcome::Won;
            game.timeMs = 10'000;
            game.numbers.bbbv = 10 + i % 20;
            store.Record(game);
        }
    }
};

int scatterPoints(const QChartView* view)
{
    int points = 0;
    for (QAbstractSeries* series : view->chart()->series())
        if (const auto* games = qobject_cast<QScatterSeries*>(series)) points += int(games->count());
    return points;
}

} // namespace

class TestHistoryCharts : public QObject {
    Q_OBJECT
private slots:
    void roundTicks_data()
    {
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("top"); // the last tick
        QTest::newRow("100 %") << 100.0 << 20.0 << 100.0;
        QTest::newRow("2.6 3BV/s") << 2.6 << 1.0 << 3.0; // not 1.3, 2.6, ...
        QTest::newRow("1.2 3BV/s") << 1.2 << 0.5 << 1.5;
        QTest::newRow("0.07 3BV/s") << 0.07 << 0.02 << 0.08;
        QTest::newRow("37.3") << 37.3 << 10.0 << 40.0;
        QTest::newRow("nothing above 0") << 0.0 << 0.2 << 1.0;
    }
    // From 0, with at most six ticks.
    void roundTicks()
    {
        QFETCH(double, high);
        QFETCH(double, step);
        QFETCH(double, top);
        const ValueScale scale = ChartScale::valueScale(0, high, 6);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.firstTick, 0.0);
        QVERIFY(std::abs(scale.firstTick + (scale.ticks - 1) * scale.step - top) < 1e-9);
        // The highest value and the lowest are drawn whole, clear of the edges.
        QVERIFY(scale.max >= high + ChartScale::Margin * top * 0.99);
        QVERIFY(scale.min < 0);
        QCOMPARE(scale.decimals, step < 0.1 ? 2 : step < 1 ? 1 : 0);
        checkValueScale(0, high, 6);
    }

    // Any range, any number of ticks (a fixed seed).
    void roundTicksEverywhere()
    {
        std::mt19937 random(20261214);
        std::uniform_real_distribution<double> exponent(-3, 6), share(0, 1);
        std::uniform_int_distribution<int> ticks(2, 10);
        for (int i = 0; i < 2000; ++i) {
            const double high = std::pow(10.0, exponent(random));
            const double low = share(random) < 0.3 ? 0 : high * share(random);
            checkValueScale(low, high, ticks(random));
            if (QTest::currentTestFailed()) return;
        }
    }

    // Ranges as one, ten and ten thousand games leave them, in UTC.
    void timeLabels_data()
    {
        QTest::addColumn<int64_t>("first");
        QTest::addColumn<int64_t>("last");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("one game") << kStart << kStart
                                  << QStringList { "03-02 09:30", "09:45", "10:00", "10:15", "10:30" };
        QTest::newRow("ten games in an evening") << kStart + 8 * kHour << kStart + 8 * kHour + 9 * 12 * kMinute
                                                 << QStringList { "03-02 18:00", "18:30", "19:00", "19:30" };
        QTest::newRow("ten games over three days")
            << kStart << kStart + 9 * 8 * kHour << QStringList { "2026-03-03", "2026-03-04", "2026-03-05" };
        QTest::newRow("ten games across midnight") << kStart + 12 * kHour << kStart + 12 * kHour + 9 * 40 * kMinute
                                                   << QStringList { "03-02 22:00", "03-03 00:00", "02:00", "04:00" };
        // 2023-01-15 to 2026-03-02: ten thousand games, a few a day.
        QTest::newRow("ten thousand games over three years")
            << int64_t(1'673'740'800'000LL) << kStart << QStringList { "2023", "2024", "2025", "2026" };
    }
    void timeLabels()
    {
        QFETCH(int64_t, first);
        QFETCH(int64_t, last);
        QFETCH(QStringList, labels);
        const TimeScale scale = ChartScale::timeScale(first, last, 6, kUtc);
        QCOMPARE(scale.labels, labels);
        checkTimeScale(scale, first, last, 6);
    }

    // Whatever the range and the time zone, clocks put back and forward among them (a fixed seed).
    void timeLabelsEverywhere()
    {
        std::mt19937 random(1214);
        std::uniform_real_distribution<double> exponent(0, std::log10(60.0 * 365 * 24 * 60)); // a minute to 60 years
        std::uniform_int_distribution<int64_t> start(0, 60LL * 365 * kDay);
        std::uniform_int_distribution<int> ticks(2, 10);
        // An invalid zone is what a system without time zone data gives; in Santiago and Beirut
        // some days have no midnight.
        QList<QTimeZone> zones { kUtc, QTimeZone() };
        for (const char* id : { "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata",
                 "America/Santiago", "Asia/Beirut" })
            if (QTimeZone::isTimeZoneIdAvailable(id)) zones << QTimeZone(id);
        for (int i = 0; i < 3000; ++i) {
            const int64_t first = start(random);
            const int64_t last = first + int64_t(std::pow(10.0, exponent(random)) * kMinute);
            const int maxTicks = ticks(random);
            checkTimeScale(
                ChartScale::timeScale(first, last, maxTicks, zones[i % zones.size()]), first, last, maxTicks);
            if (QTest::currentTestFailed()) return;
        }
        // The night a clock goes back in Berlin (2026-10-25, 03:00 back to 02:00), hour by hour.
        if (QTimeZone::isTimeZoneIdAvailable("Europe/Berlin")) {
            const int64_t midnight = 1'792'879'200'000LL; // 2026-10-25 00:00 in Berlin
            checkTimeScale(ChartScale::timeScale(midnight, midnight + 4 * kHour, 6, QTimeZone("Europe/Berlin")),
                midnight, midnight + 4 * kHour, 6);
        }
    }

    // The real charts: a series and a rolling mean per game type with a legend, round ticks, the
    // time axis labelled as the scale says, and room above a week won whole.
    void theAxesOfTheRealCharts()
    {
        HistoryCharts charts;
        charts.resize(900, 600);
        charts.show();
        ChartFigures figures;
        for (const int32_t type : { 0, 2 }) {
            RateSeries series;
            series.gameType = type;
            for (int i = 0; i < 10; ++i)
                series.points.push_back({ double(kStart + i * 8 * kHour), 0.26 * (i + 1) / (type + 1), 1.0 });
            series.games = 10;
            figures.rates.push_back(series);
        }
        figures.winRate.points = { { kStart - 10 * kHour, 100.0, 4 }, { kStart - 10 * kHour + 7 * kDay, 50.0, 2 } };
        QSignalSpy drawn(&charts, &HistoryCharts::drawn);
        charts.showFigures(figures);
        QCOMPARE(drawn.size(), 1);

        QChart* rates = charts.rateChart()->chart();
        QCOMPARE(rates->series().size(), 4);
        QVERIFY(rates->legend()->isVisible());
        QCOMPARE(rates->series()[2]->name(), QStringLiteral("Expert"));
        QCOMPARE(rates->series()[3]->name(), QStringLiteral("Expert, mean of 20"));
        auto* across = qobject_cast<QCategoryAxis*>(rates->axes(Qt::Horizontal).value(0));
        const auto* up = qobject_cast<QValueAxis*>(rates->axes(Qt::Vertical).value(0));
        QVERIFY(across && up);
        QCOMPARE(across->categoriesLabels(), (QStringList { "2026-03-03", "2026-03-04", "2026-03-05" }));
        QCOMPARE(up->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(up->tickAnchor(), 0.0);
        QCOMPARE(up->tickInterval(), 1.0); // up to 2.6: 0, 1, 2, 3
        QVERIFY(up->max() > 2.6 && up->min() < 0);

        const auto* percent = qobject_cast<QValueAxis*>(charts.winChart()->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(percent);
        QCOMPARE(percent->tickInterval(), 20.0);
        QVERIFY(percent->max() >= 100 + ChartScale::Margin * 100 * 0.99);
        QCOMPARE(charts.winChart()->chart()->title(), QStringLiteral("Win rate by week"));

        // A single week spans days about its Monday, not hours.
        figures.winRate.points.resize(1);
        charts.showFigures(figures);
        auto* weeks = qobject_cast<QCategoryAxis*>(charts.winChart()->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(weeks);
        QVERIFY(weeks->categoriesLabels().contains(QStringLiteral("2026-03-02")));
        for (const QString& label : weeks->categoriesLabels())
            QVERIFY2(QDate::fromString(label, QStringLiteral("yyyy-MM-dd")).isValid(), qPrintable(label));

        // Thinned: the title tells how many games a point stands for; nothing left: no axes.
        figures.rates[0].perPoint = 40;
        figures.winRate = { 3, {} };
        charts.showFigures(figures);
        QVERIFY(rates->title().contains(QStringLiteral("up to 40 games")));
        QVERIFY(charts.winChart()->chart()->series().isEmpty() && charts.winChart()->chart()->axes().isEmpty());
        charts.showFigures({});
        QVERIFY(rates->series().isEmpty() && rates->axes().isEmpty());
    }

    // Read only while in sight, and once for many refreshes asked for at once.
    void readWhileInSight()
    {
        History history(60);
        HistoryWindow window(history.store.database());
        window.show();
        QSignalSpy drawn(window.charts(), &HistoryCharts::drawn);
        window.refresh();
        QVERIFY(!window.figuresLoader()->reading());
        window.pages()->setCurrentWidget(window.charts());
        QVERIFY(drawn.wait());
        QCOMPARE(scatterPoints(window.rateChart()), 40);
        for (int i = 0; i < 5; ++i)
            window.refresh();
        QVERIFY(drawn.wait());
        QTRY_VERIFY(!window.figuresLoader()->reading());
        QCOMPARE(drawn.size(), 2);
        // Another page in sight: a refresh waits until the charts are looked at again.
        window.pages()->setCurrentIndex(0);
        window.refresh();
        QVERIFY(!window.figuresLoader()->reading());
        window.pages()->setCurrentWidget(window.charts());
        QVERIFY(window.figuresLoader()->reading());
        QVERIFY(drawn.wait());
    }

    // Figures that cannot be read leave the page empty and the window tells the database's words.
    void aFailedReadIsTold()
    {
        History history(6);
        HistoryWindow window(history.store.database());
        window.show();
        QSignalSpy drawn(window.charts(), &HistoryCharts::drawn);
        {
            // Another program takes the games away once the window has read its table.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(history.store.filePath());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ALTER TABLE games RENAME TO gone")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QVERIFY(window.errorLine()->isHidden());
        window.pages()->setCurrentWidget(window.charts());
        QVERIFY(drawn.wait());
        QVERIFY(window.rateChart()->chart()->series().isEmpty());
        QVERIFY(window.errorLine()->isVisible());
        QVERIFY2(window.errorLine()->text().contains(QStringLiteral("no such table: games")),
            qPrintable(window.errorLine()->text()));
        window.pages()->setCurrentWidget(window.bestsTable());
        QTRY_VERIFY(!window.figuresLoader()->reading());
        QCOMPARE(window.bests()->rowCount(), 0);
    }

    // A game won with the charts in sight: its end returns before the charts are read, and they
    // show it once read.
    void aGameEndsWithoutWaitingForTheCharts()
    {
        History history(30);
        int64_t now = 0;
        Window win([&](TestWorld& w) {
            w.game.Recorder.SetHistory(&history.store);
            w.game.Recorder.SetClock([&] { return now; });
        });
        win.form.SetHistory(&history.store);
        win.form.mnuHistory()->trigger();
        HistoryWindow* window = win.form.historyWindow();
        QVERIFY(window);
        QSignalSpy drawn(window->charts(), &HistoryCharts::drawn);
        window->pages()->setCurrentWidget(window->charts());
        QVERIFY(drawn.wait());
        const int before = scatterPoints(window->rateChart());

        // Two openings that meet at a corner: two clicks win it, four seconds apart.
        win.board(QStringLiteral("...*\n....\n....\n*..."));
        now = 1000;
        win.click(1, 0, 0);
        now = 5000;
        win.click(1, 3, 3);
        QCOMPARE(win.w.game.Outcome(), GameOutcome::Won);
        QCOMPARE(drawn.size(), 1);
        QVERIFY(window->figuresLoader()->reading());
        QVERIFY(drawn.wait());
        QCOMPARE(scatterPoints(window->rateChart()), before + 1);
    }
};

QTEST_MAIN(TestHistoryCharts)
#include "tst_historycharts.moc"
