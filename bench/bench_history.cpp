// SPDX-License-Identifier: GPL-3.0-or-later
// The history: a flag click recorded against one not recorded, a finished game stored, the bytes
// an Expert game takes, and the first page of the History window's table with the personal bests
// on a history of 100,000 games.
#include "bench/BenchSupport.h"
#include "bench/HistoryGenerator.h"

#include "app/ProgramObjects.h"
#include "store/HistoryStore.h"
#include "tests/support/GeneratedGames.h"
#include "ui/BoardWidget.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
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

// The History window's first page: the history opened, the table's query (the latest games
// first) and its first rows, and the personal bests.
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
            QSqlQueryModel model;
            model.setQuery(QStringLiteral("SELECT id, started_at, game_type, columns, rows, mines, no_guess, outcome, "
                                          "time_ms, bbbv, solved_bbbv, left_clicks, right_clicks, chord_clicks, "
                                          "effective_clicks FROM games ORDER BY started_at DESC"),
                history.database());
            for (int row = 0; row < 40 && row < model.rowCount(); ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    benchmark::DoNotOptimize(model.data(model.index(row, column)));
            benchmark::DoNotOptimize(history.personalBests());
            if (model.rowCount() < 40) state.SkipWithError("the first page is not there");
        });
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.counters["ms"] = bench::median(times) * 1e3;
}
BENCHMARK(BM_FirstPage)->Name("History/first_page_100k")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
