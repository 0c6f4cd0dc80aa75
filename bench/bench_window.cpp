// SPDX-License-Identifier: GPL-3.0-or-later
// A left press and release on the largest board through the real main window, offscreen:
// the handlers, the flood, DrawAll and the board's repaint into the window's backing store.
#include "bench/BenchSupport.h"

#include "app/ProgramObjects.h"
#include "ui/BoardWidget.h"
#include "ui/frmMain.h"

#include <QApplication>

namespace {

void BM_PressRelease(benchmark::State& state)
{
    ProgramObjects program;
    // Custom 51 x 43 cells at 32 pixels, stored before the window reads the settings.
    program.Settings.SetGameType(GameType::Custom);
    program.Settings.SetCustomWidth(50);
    program.Settings.SetCustomHeight(42);
    program.Settings.SetCustomMines(43);
    program.Settings.SetCellSize(2);
    Main(program);
    frmMain& form = *program.MainForm;
    clsBoard& board = program.Board;
    QApplication::processEvents();

    // A wall of mines down column 40: a press in the open left part floods 40 columns,
    // stops at a column of counts and leaves the right part covered, so the game goes on.
    for (int32_t x = 0; x <= board.Width; ++x)
        for (int32_t y = 0; y <= board.Height; ++y)
            board.At(x, y) = Cell { .Mine = int16_t(x == 40 ? kSet : kClear) };
    board.RefreshValues();
    const double px = 5.5 * board.CellWidth;
    const double py = 20.5 * board.CellHeight;

    QImage fill(form.picBoardSurface().Width(), form.picBoardSurface().Height(), QImage::Format_RGB32);
    const QColor back = PictureSurface::ToQColor(program.Settings.Background());

    bench::Timings timings({ "fill" });
    for (auto _ : state) {
        for (Cell& cell : const_cast<std::vector<Cell>&>(board.Cells()))
            cell.Selected = kClear;
        board.SelectedCellX = board.SelectedCellY = -1;
        program.Game.Started = kSet;
        form.tmrCount().stop();
        QApplication::processEvents();

        timings.work(state, bench::secondsOf([&] {
            form.picBoard_MouseDown(1, px, py);
            form.picBoard_MouseUp(1, px, py);
            form.picBoard()->repaint();
        }));
        if (board.CellsNotSelected() != 43 * 10 || program.Game.Started == 0)
            state.SkipWithError("the press did not flood the left part");
        timings.baseline(0, bench::secondsOf([&] {
            fill.fill(back);
            benchmark::DoNotOptimize(fill.constBits());
        }));
    }
    timings.report(state);
    program.Settings.SetTarget(nullptr);
}
BENCHMARK(BM_PressRelease)->Name("PressRelease/flood")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
