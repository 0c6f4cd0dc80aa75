// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class Solver;

// The board's rule of uncovering, played on what a solver knows: the cell opens, and a cell
// with no neighbouring mine opens the region of covered empty cells joined to it through its
// row and column, every row or column neighbour of that region, and every diagonal neighbour
// of it that has a count. An empty cell that touches the region only at a corner stays covered.
// `counts` holds each cell's number of neighbouring mines, row by row.
void uncoverAsTheBoardDoes(Solver& solver, const std::vector<uint8_t>& counts, int32_t x, int32_t y);
