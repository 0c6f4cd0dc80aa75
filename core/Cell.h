// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Truth values as the game stores them: -1 true, 0 false; negation is the complement.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// One cell of the board; every field 0 on a new board. Any non-zero Mine is a mine.
struct Cell {
    int16_t Mine = 0;
    int16_t Selected = 0; // uncovered
    int16_t Flag = 0; // the player's flag; counted only when exactly -1
    int32_t Value = 0; // mines among the neighbours of a safe cell
    int32_t FillColor = 0; // fill when drawn uncovered; 0 is none

    bool operator==(const Cell&) const = default;
};
