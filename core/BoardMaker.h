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
    struct Stats {
        int32_t draws = 0; // boards drawn afresh
        int32_t repairs = 0; // mines moved out of a spot where logic got stuck
    };

    explicit BoardMaker(RandomSource& random);

    // A board logic clears from the opening; none when none was found within `limit` (or none
    // can exist: fewer free cells than mines).
    std::optional<Layout> make(
        const Request& request, std::chrono::nanoseconds limit = std::chrono::nanoseconds::max());
    // Mines at random outside the first cell's block, not tested: a board that may need a guess.
    std::optional<Layout> makeOpening(const Request& request);
    const Stats& lastStats() const { return m_stats; }

    // Whether a player who acts only on what logic proves clears the board from the opening.
    static bool solvedByLogic(const Request& request, const Layout& mines);

private:
    Layout draw(const Request& request);

    RandomSource& m_random;
    Stats m_stats;
};
