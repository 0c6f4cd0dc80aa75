// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Uncovering.h"

#include "core/Solver.h"

#include <utility>

// The cell opens through Solver::uncover with its count, and only cells that are still neither
// uncovered nor known mines are opened. `counts` must hold one entry per cell, row by row with
// `columns` per row.
void uncoverAsTheBoardDoes(Solver& solver, const std::vector<uint8_t>& counts, int32_t x, int32_t y)
{
    const int32_t columns = solver.columns();
    const auto inside
        = [&](int32_t cx, int32_t cy) { return cx >= 0 && cy >= 0 && cx < columns && cy < solver.rows(); };
    const auto count
        = [&](int32_t cx, int32_t cy) { return int32_t(counts[size_t(cy) * size_t(columns) + size_t(cx)]); };
    // Opens a covered cell; true when it is empty and so joins the region.
    const auto open = [&](int32_t cx, int32_t cy) {
        if (!inside(cx, cy) || solver.isUncovered(cx, cy) || solver.isKnownMine(cx, cy)) return false;
        solver.uncover(cx, cy, count(cx, cy));
        return count(cx, cy) == 0;
    };
    // The start cell must open and be empty for anything more to open. If it is off the board,
    // already uncovered, a known mine or has a count, the function stops here.
    if (!open(x, y)) return;
    std::vector<std::pair<int32_t, int32_t>> region { { x, y } };
    while (!region.empty()) {
        const auto [cx, cy] = region.back();
        region.pop_back();
        // Only empty row and column neighbours join the region and are searched from. open refuses
        // an uncovered cell, so each cell is pushed at most once and the stack empties.
        for (const auto& [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
            if (open(cx + dx, cy + dy)) region.push_back({ cx + dx, cy + dy });
        // Diagonal neighbours open only when they have a count, so an empty cell touching the
        // region just at a corner stays covered.
        for (const auto& [dx, dy] : { std::pair { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 } })
            if (inside(cx + dx, cy + dy) && count(cx + dx, cy + dy) != 0) open(cx + dx, cy + dy);
    }
}
