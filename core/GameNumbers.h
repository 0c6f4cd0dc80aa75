// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <cstdint>
#include <vector>

class clsBoard;

// The numbers players measure a game by.
//
// 3BV is the least number of left clicks that clears a board without flags. Each opening counts
// one: a region of empty cells (no neighbouring mine) joined through their rows and columns,
// which one click on any of them uncovers whole, with every numbered cell around it, diagonal
// ones too. This board's flood does not pass from one empty cell to another across a corner, so
// two empty regions that touch only at a corner are two openings and take two clicks. Each
// numbered safe cell on the border of no opening counts one more.
//
// Solved 3BV is the part of it the player cleared: the openings all of whose empty cells are
// uncovered, and the uncovered numbered cells on the border of no opening.
namespace GameNumbers {

struct Bbbv {
    int32_t bbbv = 0;
    int32_t solved = 0;
    bool operator==(const Bbbv&) const = default;
};

// `layout` holds one byte per cell row by row, non-zero for a mine; `uncovered` likewise, non-zero
// for an uncovered cell, or is empty for a board not yet touched. Sizes that do not match
// columns × rows count nothing.
Bbbv Count(int32_t columns, int32_t rows, const std::vector<uint8_t>& layout, const std::vector<uint8_t>& uncovered);
// The same on the board as it stands; a board whose mines still wait to be made counts nothing.
Bbbv Count(const clsBoard& board);

// The rates, 0 where they have no meaning (no click, no time, a game not won).
double BbbvPerSecond(const GameRecord& game); // 3BV ÷ seconds, of won games
double Ioe(const GameNumbersRecord& numbers); // solved 3BV ÷ clicks
double Correctness(const GameNumbersRecord& numbers); // effective clicks ÷ clicks
double Throughput(const GameNumbersRecord& numbers); // solved 3BV ÷ effective clicks

} // namespace GameNumbers
