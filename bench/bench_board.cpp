// SPDX-License-Identifier: GPL-3.0-or-later
// DrawAll of the whole largest board and FloodFill of an empty largest board, each against its floor.
#include "bench/BenchSupport.h"

#include "core/clsBoard.h"
#include "platform/Dialogs.h"
#include "platform/PictureSurface.h"
#include "platform/RandomSource.h"
#include "platform/SettingsStore.h"
#include "platform/SurfaceOwner.h"
#include "store/clsSettings.h"

#include <QPainter>
#include <QTemporaryDir>
#include <random>

namespace {

// The largest board the game allows: Width 50 and Height 42 are the highest indices.
constexpr int32_t kWidth = 50;
constexpr int32_t kHeight = 42;
constexpr int32_t kCell = 32;
// 440 of the 51 x 43 = 2193 cells is about one cell in five.
constexpr int32_t kMines = 440; // about the Expert density

// Each dialog does nothing and returns an empty string, so board code that would ask or warn the
// player runs straight through.
class NoDialogs : public IDialogs {
public:
    void MessageBox(const QString&, const QString&, Icon) override { }
    QString InputBox(const QString&, const QString&) override { return {}; }
    void MakeBeep(Beep) override { }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// Lends the game's own pictures, as the main window does.
class PictureOwner : public ISurfaceOwner {
public:
    // Returns pointers to this owner's own images, valid while the owner lives. Any other name
    // gives nullptr.
    const QImage* Picture(QStringView name) const override
    {
        if (name == u"picMine") return &m_mine;
        if (name == u"picFlag") return &m_flag;
        if (name == u"picNoBomb") return &m_noBomb;
        return nullptr;
    }
    void SurfaceResized() override { }
    void SurfaceChanged() override { }

private:
    QImage m_mine { QStringLiteral(":/pictures/mine.png") };
    QImage m_flag { QStringLiteral(":/pictures/flag.png") };
    QImage m_noBomb { QStringLiteral(":/pictures/nobomb.png") };
};

// The board and its surface on a store of their own, sized as the game sizes them.
struct BoardWorld {
    // Members are built in declaration order, and each one uses the ones above it. The store's
    // path needs dir, settings needs store, the board needs settings, dialogs and random, and the
    // surface needs owner. Reordering them would build something on an unbuilt member.
    QTemporaryDir dir;
    SettingsStore store { dir.path() + QStringLiteral("/Brackenholt.conf") };
    clsSettings settings { store };
    NoDialogs dialogs;
    RandomSource random;
    clsBoard board { settings, dialogs, random };
    PictureOwner owner;
    PictureSurface surface { &owner };

    // Mines are drawn from a fixed seed, so every run gets the same layout. The ranges run
    // 0..kWidth and 0..kHeight inclusive because those are the highest indices. A cell already
    // mined is drawn again, so exactly `mines` are placed, and this needs mines to be at most
    // 2193.
    explicit BoardWorld(int32_t mines)
    {
        board.Width = kWidth;
        board.Height = kHeight;
        board.Mines = mines;
        board.CellWidth = board.CellHeight = kCell;
        board.AllocateBoard();
        std::mt19937 engine(20240601);
        std::uniform_int_distribution<int32_t> column(0, kWidth), row(0, kHeight);
        for (int32_t placed = 0; placed < mines;) {
            Cell& cell = board.At(column(engine), row(engine));
            if (cell.Mine != 0) continue;
            cell.Mine = kSet;
            ++placed;
        }
        // Called once every mine is in place, so it sees the final layout.
        board.RefreshValues();
        surface.SetBackColor(settings.Background());
        // 32 * (50 + 1) + 1 = 1633 pixels: 51 cells plus one pixel for the last edge. The height
        // is 32 * 43 + 1 = 1377 in the same way.
        surface.SetWidth(kCell * (kWidth + 1) + 1);
        surface.SetHeight(kCell * (kHeight + 1) + 1);
        surface.SetFontSize(2 * 3 + 10); // cell size 2 (32 pixels), as the game sets it
    }
};

enum class State { Covered, Uncovered, Lost };

// Resets every cell's selection, flag and fill, then builds the requested state. Covered leaves
// all cells covered, and Uncovered uncovers every safe cell. The loops run column by column, so
// the counts below follow that order.
void setState(clsBoard& board, clsSettings& settings, State state)
{
    int32_t mineSeen = 0;
    int32_t safeSeen = 0;
    for (int32_t x = 0; x <= board.Width; ++x)
        for (int32_t y = 0; y <= board.Height; ++y) {
            Cell& cell = board.At(x, y);
            cell.Selected = cell.Flag = kClear;
            cell.FillColor = 0;
            if (state == State::Uncovered && cell.Mine == 0) cell.Selected = kSet;
            if (state == State::Lost) {
                // The player had flagged some mines and two safe cells, then uncovered a mine.
                if (cell.Mine != 0 && mineSeen++ % 4 == 0) cell.Flag = kSet;
                // The first test compares the old count, so the safe cell counted 300 from zero is
                // flagged. If that fails, the count has already grown, so the second test flags
                // the safe cell counted 899 from zero.
                if (cell.Mine == 0 && (safeSeen++ == 300 || safeSeen == 900)) cell.Flag = kSet;
            }
        }
    // Only the first unflagged mine gets the WrongCell fill; the break stops there. ShowMines then
    // uncovers the rest.
    if (state == State::Lost) {
        for (Cell& cell : const_cast<std::vector<Cell>&>(board.Cells()))
            if (cell.Mine != 0 && cell.Flag == 0) {
                cell.FillColor = settings.WrongCell();
                break;
            }
        board.ShowMines(ShowMinesAction::Uncover);
    }
}

// The floor: the same cells' edges and boxes with bare QPainter calls, the colours known
// beforehand, no pictures and no counts.
void drawFloor(QImage& image, const clsBoard& board, const QColor& back)
{
    const QColor light(255, 255, 255), dark(127, 127, 127), grey(127, 127, 127);
    QPainter p(&image);
    p.fillRect(image.rect(), back);
    const int w = board.CellWidth, h = board.CellHeight;
    for (int32_t x = 0; x <= board.Width; ++x)
        for (int32_t y = 0; y <= board.Height; ++y) {
            const Cell& cell = board.At(x, y);
            const int l = x * w, t = y * h;
            // Covered or flagged cells get a raised edge: light bands on the top and left, dark
            // ones on the bottom and right, and two dark corner pixels. QRect(QPoint, QPoint)
            // includes both corners. For x = 1 with w = 32, the left light band spans pixels 33 to
            // 34.
            if (cell.Flag != 0 || cell.Selected == 0) {
                p.fillRect(QRect(QPoint(l + 1, t + 1), QPoint(l + 2, t + h)), light);
                p.fillRect(QRect(QPoint(l + 1, t + 1), QPoint(l + w, t + 2)), light);
                p.fillRect(QRect(QPoint(l + w - 1, t + 2), QPoint(l + w, t + h)), dark);
                p.fillRect(QRect(QPoint(l + 2, t + h - 1), QPoint(l + w, t + h)), dark);
                p.fillRect(QRect(l + 1, t + h, 1, 1), dark);
                p.fillRect(QRect(l + w, t + 1, 1, 1), dark);
                continue;
            }
            // Uncovered cells get a red box only when a fill colour is set, then a one-pixel grey
            // line on each side. Each line is w + 1 long, so neighbouring cells share it.
            if (cell.FillColor != 0) p.fillRect(QRect(QPoint(l + 1, t + 1), QPoint(l + w - 1, t + h - 1)), Qt::red);
            p.fillRect(QRect(l, t, w + 1, 1), grey);
            p.fillRect(QRect(l, t + h, w + 1, 1), grey);
            p.fillRect(QRect(l, t, 1, h + 1), grey);
            p.fillRect(QRect(l + w, t, 1, h + 1), grey);
        }
}

void BM_DrawAll(benchmark::State& state, State boardState)
{
    BoardWorld world(kMines);
    setState(world.board, world.settings, boardState);
    const QColor back = PictureSurface::ToQColor(world.settings.Background());
    QImage fill(world.surface.Width(), world.surface.Height(), QImage::Format_RGB32);
    QImage floor(fill.size(), QImage::Format_RGB32);
    world.board.DrawAll(world.surface); // pictures keyed and glyphs made once, as in a game
    world.surface.Image();

    // Index 0 of the baselines is "fill" and index 1 is "floor", matching the baseline() calls
    // below.
    bench::Timings timings({ "fill", "floor" });
    for (auto _ : state) {
        // Touched outside the timed part, the surface is not the one the board last drew: DrawAll
        // keeps no cell and draws the whole board, as after a new game.
        world.surface.Clear();
        timings.work(state, bench::secondsOf([&] {
            world.board.DrawAll(world.surface);
            benchmark::DoNotOptimize(world.surface.Image().constBits());
        }));
        // The least any full redraw costs: one fill of an image of the same size.
        timings.baseline(0, bench::secondsOf([&] {
            fill.fill(back);
            benchmark::DoNotOptimize(fill.constBits());
        }));
        timings.baseline(1, bench::secondsOf([&] {
            drawFloor(floor, world.board, back);
            benchmark::DoNotOptimize(floor.constBits());
        }));
    }
    timings.report(state);
}
BENCHMARK_CAPTURE(BM_DrawAll, covered, State::Covered)
    ->Name("DrawAll/covered")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawAll, uncovered, State::Uncovered)
    ->Name("DrawAll/uncovered")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawAll, lost, State::Lost)->Name("DrawAll/lost")->UseManualTime()->Unit(benchmark::kMillisecond);

// On a board with no mines, a flood from the middle cell (25, 21) must uncover all 2193 cells.
// This is checked after each pass.
void BM_FloodFill(benchmark::State& state)
{
    BoardWorld world(0);
    clsBoard& board = world.board;
    // Covers every cell again, so each pass starts from the same board. ClobberMemory keeps these
    // writes from being dropped or moved into the timed part.
    const auto cover = [&] {
        for (int32_t y = 0; y <= board.Height; ++y)
            for (int32_t x = 0; x <= board.Width; ++x)
                board.At(x, y).Selected = kClear;
        benchmark::ClobberMemory();
    };

    bench::Timings timings({ "pass" });
    for (auto _ : state) {
        cover();
        timings.work(state, bench::secondsOf([&] { board.FloodFill(kWidth / 2, kHeight / 2); }));
        if (board.CellsNotSelected() != 0) state.SkipWithError("the flood left cells covered");
        cover();
        // The floor: every cell set uncovered directly. This is the least work that leaves the
        // board as a full flood does.
        timings.baseline(0, bench::secondsOf([&] {
            for (int32_t y = 0; y <= board.Height; ++y)
                for (int32_t x = 0; x <= board.Width; ++x)
                    board.At(x, y).Selected = kSet;
        }));
    }
    timings.report(state);
}
BENCHMARK(BM_FloodFill)->Name("FloodFill/empty")->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
