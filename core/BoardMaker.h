// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class RandomSource;

// Makes the mines of a board at its first uncover: the cell uncovered and its block stay free,
// so it opens, and the board is made so that logic alone clears it from there.
class BoardMaker {
public:
    struct Request {
        int32_t columns = 0;
        int32_t rows = 0;
        int32_t mines = 0;
        int32_t x = 0; // the first cell uncovered
        int32_t y = 0;
    };
    // One byte per cell, row by row: 1 for a mine.
    using Layout = std::vector<uint8_t>;

    explicit BoardMaker(RandomSource& random);

    // A board logic clears from the opening; none when none was found within `limit` (or none
    // can exist: fewer cells outside the first cell's block than mines).
    std::optional<Layout> make(const Request& request, std::chrono::nanoseconds limit);
    // Whether the cells outside the first cell's block can hold the mines, so that make may succeed.
    static bool opens(const Request& request);
    // Mines at random, not tested, a board that may need a guess: outside the first cell's
    // block when they fit there, else outside the first cell; none when not even that is free.
    std::optional<Layout> makeOpening(const Request& request);
    // Whether makeOpening keeps at least the first cell free.
    static bool keepsFirstCell(const Request& request);

    // Whether a player who acts only on what logic proves clears the board from the opening.
    static bool solvedByLogic(const Request& request, const Layout& mines);

private:
    // Mines at random outside the first cell's block, or outside the first cell alone.
    Layout draw(const Request& request, bool keepBlock);

    RandomSource& m_random;
};
