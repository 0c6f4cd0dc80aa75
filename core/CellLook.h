// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Cell.h"

#include <cstdint>

// How DrawCell draws one cell.
enum class OverrideDraw : int32_t {
    Pressed = -1, // held under the mouse: a cell without a flag is flat and empty
    Normal = -2, // as the cell is; so is any other value not above 0
    CountZero = 1, // as the cell is, and a count of 0 is printed too; so is any value above 0
};

// What a cell shows: the one definition that the drawing and the screen reader both read.
struct CellLook {
    enum class Kind : uint8_t { Raised, Flag, NoBomb, Pressed, Mine, Flat, Count };
    Kind kind = Kind::Raised;
    int32_t fill = 0; // the flat looks' fill, 0 for none
    int32_t count = 0; // the number printed by Kind::Count
    bool operator==(const CellLook&) const = default;

    // The look of a cell drawn with that override.
    static CellLook Of(const Cell& cell, OverrideDraw overrideDraw);
    // A mine drawn on a fill: the one the player stepped on.
    bool exploded() const { return kind == Kind::Mine && fill != 0; }
};
