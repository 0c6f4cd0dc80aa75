// SPDX-License-Identifier: GPL-3.0-or-later
// The history: a flag click recorded against one not recorded, a finished game stored, the bytes
// an Expert game takes, the first page of the History window's table, and
// the Charts page opened and refreshed, on a history of 100,000 games.
#include "bench/BenchSupport.h"
#include "bench/HistoryGenerator.h"

#include "app/ProgramObjects.h"
#include "store/HistoryStore.h"
#include "tests/support/GeneratedGames.h"
#include "ui/BoardWidget.h"
#include "ui/FiguresLoader.h"
#include "ui/HistoryCharts.h"
#include "ui/HistoryModel.h"
#include "ui/HistoryWindow.h"
#include "ui/StatisticsModel.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QEventLoop>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>
#include <random>

namespace {

// A flag set on an Expert board through the real main window's handlers, offscreen: the press,
// the release, DrawAll and the board's repaint. Every iteration times it once with the game
// recorded for the history and once with nothing recorded (the recorder held, as during a
// replay), in turns, each after a game begun for it.
void BM_FlagClick(benchmark::State& state)
{
    ProgramObjects program;
    program.Settings.SetGameType(GameType::Expert);
    Main(program);
    frmMain& form = *program.MainForm;
    clsBoard& board = program.Board;
    GameRecorder& recorder = program.Game.Recorder;
    QApplication::processEvents();

    // Expert's mines at random; a flag goes on a covered cell in the middle.
    std::mt19937 engine(20240601);
    std::uniform_int_distribution<int32_t> column(0, board.Width), row(0, board.Height);
    for (Cell& cell : const_cast<std::vector<Cell>&>(board.Cells()))
        cell = Cell {};
    for (int32_t placed = 0; placed < board.Mines;) {
        Cell& cell = board.At(column(engine), row(engine));
        if (cell.Mine != 0) continue;
        cell.Mine = kSet;
        ++placed;
    }
    board.RefreshValues();
    const int32_t cx = 15;
    const int32_t cy = 8;
    const double px = (cx + 0.5) * board.CellWidth;
    const double py = (cy + 0.5) * board.CellHeight;

    std::vector<double> on, off;
    const auto flagClick = [&](bool recorded) {
        // Untimed: a game under way, recorded or not, and the cell without its flag.
        form.tmrCount().stop();
        program.Game.Started = kSet;
        board.MinesPending = false;
        recorder.SetSuspended(!recorded);
        recorder.SetHistory(recorded ? &program.History : nullptr);
        recorder.Begin(int32_t(GameType::Expert));
        board.SetCellFlag(cx, cy, kClear);
        board.DrawAll(form.picBoardSurface());
        form.picBoard()->repaint();
        QApplication::processEvents();
        const double seconds = bench::secondsOf([&] {
            form.picBoard_MouseDown(2, px, py);
            form.picBoard_MouseUp(2, px, py);
            form.picBoard()->repaint();
        });
        if (board.CellFlag(cx, cy) == 0 || recorder.Recording() != recorded) state.SkipWithError("no flag was set");
        return seconds;
    };
    bool recordedFirst = true;
    for (auto _ : state) {
        // In turns, first one then the other, so that neither always runs on a warmer cache.
        const double first = flagClick(recordedFirst);
        const double second = flagClick(!recordedFirst);
        const double recorded = recordedFirst ? first : second;
        on.push_back(recorded);
        off.push_back(recordedFirst ? second : first);
        state.SetIterationTime(recorded);
        recordedFirst = !recordedFirst;
    }
    // Nothing of the benchmark's games goes into the history or the statistics.
    recorder.SetHistory(nullptr);
    recorder.SetSuspended(true);
    state.counters["off_us"] = bench::median(off) * 1e6;
    state.counters["on_us"] = bench::median(on) * 1e6;
    state.counters["x_off"] = bench::median(off) > 0 ? bench::median(on) / bench::median(off) : 0;
    program.Settings.SetTarget(nullptr);
}
BENCHMARK(BM_FlagClick)->Name("History/flag_click")->UseManualTime()->Iterations(4000)->Unit(benchmark::kMicrosecond);

// Each game stored as the program stores it, in its own transaction synced to the disk, on a
// history that already holds a thousand games.
void BM_StoreGame(benchmark::State& state)
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("Brackenholt/history.sqlite"));
    if (!bench::GenerateHistory(file, 1000)) {
        state.SkipWithError("the history could not be made");
        return;
    }
    HistoryStore history(file);
    history.open();
    std::vector<double> times;
    uint32_t seed = 5000;
    for (auto _ : state) {
        const GameRecord game = GeneratedGame(++seed, 2);
        const int64_t before = history.lastId();
        const double seconds = bench::secondsOf([&] { history.Record(game); });
        if (history.lastId() <= before) state.SkipWithError("a game was not stored");
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = bench::median(times) * 1e3;
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e3;
}
BENCHMARK(BM_StoreGame)->Name("History/store_game")->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);

// What the file grows by for each typical Expert game: the row, its place in the indexes and the
// pages' slack.
void BM_ExpertRecordBytes(benchmark::State& state)
{
    constexpr uint32_t games = 2000;
    for (auto _ : state) {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("history.sqlite"));
        {
            HistoryStore(file).open();
        }
        const qint64 empty = QFileInfo(file).size();
        {
            HistoryStore history(file);
            history.open();
            QSqlQuery(history.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            for (uint32_t seed = 1; seed <= games; ++seed)
                history.Record(GeneratedGame(seed, 2));
        } // closed: the log is written back into the file
        state.counters["bytes"] = double(QFileInfo(file).size() - empty) / games;
        // The input log alone, as EncodeInputs writes it.
        HistoryStore history(file);
        history.open();
        QSqlQuery query(history.database());
        query.exec(QStringLiteral("SELECT avg(length(inputs)), avg(length(layout)) FROM games"));
        query.next();
        state.counters["inputs_bytes"] = query.value(0).toDouble();
        state.counters["layout_bytes"] = query.value(1).toDouble();
    }
}
BENCHMARK(BM_ExpertRecordBytes)->Name("History/expert_record")->Iterations(1)->Unit(benchmark::kMillisecond);

// The History window's first page: the history opened, the games table's own query (the latest
// games first) and its first rows, and the count of the games below it. The Statistics and Charts
// pages are read only when in sight, on a thread of their own (below).
void BM_FirstPage(benchmark::State& state)
{
    const QString home = bench::HundredThousandGamesHome();
    if (home.isEmpty()) {
        state.SkipWithError("the history of 100,000 games could not be made");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double seconds = bench::secondsOf([&] {
            HistoryStore history(home + QStringLiteral("/Brackenholt/history.sqlite"));
            history.open();
            HistoryModel model(history.database());
            model.refresh();
            for (int row = 0; row < 40 && row < model.rowCount(); ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    benchmark::DoNotOptimize(model.data(model.index(row, column)));
            QSqlQuery count(history.database());
            count.exec(QStringLiteral("SELECT COUNT(*) FROM games") + HistoryModel::whereClause({}));
            benchmark::DoNotOptimize(count.next());
            if (model.rowCount() < 40) state.SkipWithError("the first page is not there");
        });
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.counters["ms"] = bench::median(times) * 1e3;
}
BENCHMARK(BM_FirstPage)->Name("History/first_page_100k")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The CPU time the calling thread has taken, in seconds.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Waits in the event loop, idle, until the charts have been drawn; false after a minute.
bool chartsDrawn(HistoryCharts* charts)
{
    QEventLoop loop;
    QObject::connect(charts, &HistoryCharts::drawn, &loop, &QEventLoop::quit);
    QTimer::singleShot(60'000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

QSqlDatabase openedDatabase(HistoryStore& history)
{
    history.open();
    return history.database();
}

// The History window of the program on the history of 100,000 games, shown offscreen.
struct ShownHistory {
    HistoryStore history;
    HistoryWindow window;
    explicit ShownHistory(const QString& home)
        : history(home + QStringLiteral("/Brackenholt/history.sqlite"))
        , window(openedDatabase(history))
    {
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
    }
};

// The Charts page opened on a history of 100,000 games: from the click on its tab until both
// charts are drawn and painted. The figures are read on the window's own thread; main_cpu_ms is
// the game's thread's own CPU time in that span (the charts built from the figures and painted).
void BM_ChartsOpen(benchmark::State& state)
{
    const QString home = bench::HundredThousandGamesHome();
    if (home.isEmpty()) {
        state.SkipWithError("the history of 100,000 games could not be made");
        return;
    }
    ShownHistory shown(home);
    HistoryWindow& window = shown.window;
    std::vector<double> times, cpu;
    for (auto _ : state) {
        // Untimed: the Games page in sight, the charts to be read again.
        window.pages()->setCurrentIndex(0);
        window.refresh();
        QApplication::processEvents();
        const double cpuBefore = threadCpuSeconds();
        bool drawn = false;
        const double seconds = bench::secondsOf([&] {
            window.pages()->setCurrentWidget(window.charts());
            drawn = chartsDrawn(window.charts());
            QApplication::processEvents(); // the charts' layout, posted
            window.charts()->repaint();
        });
        if (!drawn || window.rateChart()->chart()->series().isEmpty()) state.SkipWithError("no chart was drawn");
        cpu.push_back(threadCpuSeconds() - cpuBefore);
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["ms"] = bench::median(times) * 1e3;
    state.counters["main_cpu_ms"] = bench::median(cpu) * 1e3;
}
BENCHMARK(BM_ChartsOpen)
    ->Name("History/charts_open_100k")
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// The Statistics page opened on a history of 100,000 games: from the click on its tab until the
// figures of every game type and mode are read (on the window's own thread) and painted.
void BM_StatisticsOpen(benchmark::State& state)
{
    const QString home = bench::HundredThousandGamesHome();
    if (home.isEmpty()) {
        state.SkipWithError("the history of 100,000 games could not be made");
        return;
    }
    ShownHistory shown(home);
    HistoryWindow& window = shown.window;
    std::vector<double> times;
    for (auto _ : state) {
        window.pages()->setCurrentIndex(0);
        window.refresh();
        QApplication::processEvents();
        bool read = false;
        const double seconds = bench::secondsOf([&] {
            QEventLoop loop;
            QObject::connect(window.figuresLoader(), &FiguresLoader::statisticsRead, &loop, &QEventLoop::quit);
            QTimer::singleShot(60'000, &loop, [&loop] { loop.exit(1); });
            window.pages()->setCurrentWidget(window.bestsTable());
            read = loop.exec() == 0;
            QApplication::processEvents();
            window.bestsTable()->repaint();
        });
        if (!read || window.bests()->rowCount() < 8) state.SkipWithError("the statistics were not read");
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["ms"] = bench::median(times) * 1e3;
}
BENCHMARK(BM_StatisticsOpen)
    ->Name("History/statistics_open_100k")
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// What a game's end or F2 pays for the History window on 100,000 games (frmMain calls its
// refresh): the call with the Charts page in sight, against the same call with the Games page in
// sight, in turns, same window and history. charts_gui_ms is the game's thread's CPU time from
// that call until the charts read again are drawn and painted; charts_ready_ms the time until then.
void BM_RefreshWithCharts(benchmark::State& state)
{
    const QString home = bench::HundredThousandGamesHome();
    if (home.isEmpty()) {
        state.SkipWithError("the history of 100,000 games could not be made");
        return;
    }
    ShownHistory shown(home);
    HistoryWindow& window = shown.window;
    std::vector<double> charts, games, gui, ready;
    const auto withGames = [&] {
        window.pages()->setCurrentIndex(0);
        QApplication::processEvents();
        games.push_back(bench::secondsOf([&] { window.refresh(); }));
    };
    const auto withCharts = [&] {
        window.pages()->setCurrentWidget(window.charts());
        if (window.figuresLoader()->reading() && !chartsDrawn(window.charts())) state.SkipWithError("no chart");
        QApplication::processEvents();
        const double cpuBefore = threadCpuSeconds();
        bool drawn = false;
        const double whole = bench::secondsOf([&] {
            charts.push_back(bench::secondsOf([&] { window.refresh(); }));
            drawn = chartsDrawn(window.charts());
            QApplication::processEvents(); // the charts' layout, posted
            window.charts()->repaint();
        });
        if (!drawn) state.SkipWithError("the charts were not drawn again");
        gui.push_back(threadCpuSeconds() - cpuBefore);
        ready.push_back(whole);
    };
    bool chartsFirst = true;
    for (auto _ : state) {
        if (chartsFirst) {
            withCharts();
            withGames();
        } else {
            withGames();
            withCharts();
        }
        state.SetIterationTime(charts.back());
        chartsFirst = !chartsFirst;
    }
    state.counters["charts_ms"] = bench::median(charts) * 1e3;
    state.counters["games_ms"] = bench::median(games) * 1e3;
    state.counters["x_games"] = bench::median(games) > 0 ? bench::median(charts) / bench::median(games) : 0;
    state.counters["charts_gui_ms"] = bench::median(gui) * 1e3;
    state.counters["charts_ready_ms"] = bench::median(ready) * 1e3;
}
BENCHMARK(BM_RefreshWithCharts)
    ->Name("History/refresh_charts_100k")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
