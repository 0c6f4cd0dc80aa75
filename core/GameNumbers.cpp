// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameNumbers.h"

#include "core/clsBoard.h"

namespace GameNumbers {

// Tallies each opening (a region of empty safe cells) and each safe cell outside every opening as
// one; solved counts those already fully uncovered. With columns 3, rows 1 and layout {0,0,1},
// cell 0 opens and reaches cell 1, so the result is 1.
Bbbv Count(int32_t columns, int32_t rows, const std::vector<uint8_t>& layout, const std::vector<uint8_t>& uncovered)
{
    if (columns <= 0 || rows <= 0) return {};
    const size_t cells = size_t(columns) * size_t(rows);
    // An empty uncovered list is allowed and means nothing is uncovered, so solved stays 0.
    if (layout.size() != cells || (!uncovered.empty() && uncovered.size() != cells)) return {};
    const auto open = [&](size_t i) { return !uncovered.empty() && uncovered[i] != 0; };

    // Each safe cell's count of neighbouring mines.
    std::vector<uint8_t> counts(cells, 0);
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            // The mine's own cell is counted too; empty() ignores it because it also needs layout
            // 0.
            if (layout[size_t(y) * size_t(columns) + size_t(x)] == 0) continue;
            for (int32_t ny = y - 1; ny <= y + 1; ++ny)
                for (int32_t nx = x - 1; nx <= x + 1; ++nx)
                    if (nx >= 0 && ny >= 0 && nx < columns && ny < rows)
                        ++counts[size_t(ny) * size_t(columns) + size_t(nx)];
        }
    const auto empty = [&](size_t i) { return layout[i] == 0 && counts[i] == 0; };

    Bbbv result;
    // Cells reached by an opening: its empty cells and its border.
    std::vector<uint8_t> reached(cells, 0);
    std::vector<size_t> region;
    for (size_t start = 0; start < cells; ++start) {
        if (!empty(start) || reached[start] != 0) continue;
        ++result.bbbv;
        bool cleared = true;
        reached[start] = 1;
        region.assign(1, start);
        while (!region.empty()) {
            const size_t i = region.back();
            region.pop_back();
            // An opening counts as solved only when every empty cell in it is uncovered; its
            // border numbers are not checked.
            cleared = cleared && open(i);
            const int32_t x = int32_t(i % size_t(columns));
            const int32_t y = int32_t(i / size_t(columns));
            for (int32_t ny = y - 1; ny <= y + 1; ++ny)
                for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
                    const size_t n = size_t(ny) * size_t(columns) + size_t(nx);
                    if (reached[n] != 0) continue;
                    if (!empty(n)) {
                        reached[n] = 1; // a number on the border (a mine has none around an empty cell)
                    } else if (nx == x || ny == y) {
                        reached[n] = 1;
                        region.push_back(n);
                    }
                }
        }
        if (cleared) ++result.solved;
    }
    // Each safe cell no opening reached needs its own click, so it adds one.
    for (size_t i = 0; i < cells; ++i) {
        if (layout[i] != 0 || reached[i] != 0) continue;
        ++result.bbbv;
        if (open(i)) ++result.solved;
    }
    return result;
}

Bbbv Count(const clsBoard& board)
{
    // Mines not laid yet give the zero result.
    if (board.MinesPending) return {};
    const std::vector<Cell>& cells = board.Cells();
    std::vector<uint8_t> layout(cells.size());
    std::vector<uint8_t> uncovered(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        layout[i] = cells[i].Mine != 0;
        uncovered[i] = cells[i].Selected != 0;
    }
    // Width and Height go in plus one as the column and row counts.
    return Count(board.Width + 1, board.Height + 1, layout, uncovered);
}

double BbbvPerSecond(const GameRecord& game)
{
    // Only won games with a positive time count; for example 30 in 15000 ms gives 2.0.
    if (game.outcome != RecordOutcome::Won || game.timeMs <= 0) return 0;
    return double(game.numbers.bbbv) * 1000.0 / double(game.timeMs);
}

double Ioe(const GameNumbersRecord& numbers)
{
    return numbers.clicks() > 0 ? double(numbers.solvedBbbv) / double(numbers.clicks()) : 0;
}

double Correctness(const GameNumbersRecord& numbers)
{
    return numbers.clicks() > 0 ? double(numbers.effectiveClicks) / double(numbers.clicks()) : 0;
}

double Throughput(const GameNumbersRecord& numbers)
{
    return numbers.effectiveClicks > 0 ? double(numbers.solvedBbbv) / double(numbers.effectiveClicks) : 0;
}

} // namespace GameNumbers
