// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A cell's Mine, Selected and Flag, and the game's running flag, keep their truth in 16
// bits as the saved-game file does: set is -1 and clear is 0, so that the bitwise
// complement of one is the other (a flag toggles by ~).
constexpr int16_t kSet = -1;
constexpr int16_t kClear = 0;

// One cell of the board; every field 0 on a new board. Any non-zero Mine is a mine.
struct Cell {
    int16_t Mine = 0;
    int16_t Selected = 0; // uncovered
    int16_t Flag = 0; // the player's flag; counted only when exactly kSet
    int32_t Value = 0; // mines among the neighbours of a safe cell
    int32_t FillColor = 0; // fill when drawn uncovered; 0 is none

    bool operator==(const Cell&) const = default;
};
