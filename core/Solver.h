// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Logic over what a player can see: the uncovered cells and their numbers, the cells known to
// be mines (or known to be safe) and the board's mine total. It tells which covered cells are
// certainly safe and which are certainly mines, and which numbers prove each.
//
// The rules, cheapest first: a single number (its mines are all found, or its covered cells
// are all mines); two numbers whose covered cells overlap; then every arrangement of each
// connected stretch of the frontier, tried exactly (smallest stretch first, each within a
// budget of its own) and weighed against the mines left.
class Solver {
public:
    enum class Rule : uint8_t { Single, Pair, Enumeration };
    struct Spot {
        int16_t x = 0;
        int16_t y = 0;
        bool operator==(const Spot&) const = default;
    };
    struct Deduction {
        Spot cell;
        bool mine = false;
        Rule rule = Rule::Single;
        // The mines left on the board were needed too, beside the numbers.
        bool usesMineCount = false;
        // The uncovered cells whose numbers prove it.
        std::vector<Spot> reasons;
    };

    Solver(int32_t columns, int32_t rows, int32_t mines);

    int32_t columns() const { return m_columns; }
    int32_t rows() const { return m_rows; }

    // An uncovered safe cell with the number of mines around it.
    void uncover(int32_t x, int32_t y, int32_t number);
    // A covered cell known to be a mine.
    void markMine(int32_t x, int32_t y);
    // A covered cell known to be safe whose number is not seen.
    void markSafe(int32_t x, int32_t y);
    // The number of an uncovered cell changed (the board maker moved a mine beside it).
    void changeNumber(int32_t x, int32_t y, int32_t number);

    bool isUnknown(int32_t x, int32_t y) const { return stateAt(x, y) == State::Unknown; }
    bool isUncovered(int32_t x, int32_t y) const { return stateAt(x, y) == State::Uncovered; }
    bool isKnownMine(int32_t x, int32_t y) const { return stateAt(x, y) == State::Mine; }
    // Covered cells neither known as mines nor as safe.
    int32_t unknownCells() const { return m_unknown; }
    // Whether an unknown cell touches an uncovered one.
    bool onFrontier(int32_t x, int32_t y) const;

    // What the cheapest rule that proves anything proves, each cell once; empty when nothing
    // can be proved from what is known.
    std::vector<Deduction> deduce();
    // False when the last deduce gave up on a stretch of the frontier with too many arrangements.
    bool lastSearchComplete() const { return m_complete; }
    // How many steps the exact search may take on one stretch of the frontier. All stretches
    // together have a limit of their own per deduce; the smallest are searched first, so that
    // limit cuts short only the largest.
    void setSearchBudget(uint64_t perStretch) { m_budget = perStretch; }

private:
    enum class State : uint8_t { Outside, Unknown, Uncovered, Mine, Safe };

    int32_t at(int32_t x, int32_t y) const { return (y + 1) * m_stride + x + 1; }
    Spot spotOf(int32_t i) const { return { int16_t(i % m_stride - 1), int16_t(i / m_stride - 1) }; }
    State stateAt(int32_t x, int32_t y) const;
    void leaveUnknown(int32_t i, State to);
    // Mines still to find around an uncovered cell.
    int32_t left(int32_t i) const { return int32_t(m_number[std::size_t(i)]) - m_minesAround[std::size_t(i)]; }
    bool active(int32_t i) const
    {
        return m_state[std::size_t(i)] == State::Uncovered && m_unknownAround[std::size_t(i)] > 0;
    }

    void note(std::vector<Deduction>& out, int32_t cell, bool mine, Rule rule, std::vector<Spot> reasons,
        bool usesMineCount = false);
    void singleRule(std::vector<Deduction>& out);
    void pairRule(std::vector<Deduction>& out);
    void enumerate(std::vector<Deduction>& out);

    struct Stretch;
    void search(Stretch& s, std::size_t next, int32_t mines, int32_t limit);

    int32_t m_columns;
    int32_t m_rows;
    int32_t m_stride;
    int32_t m_mines;
    int32_t m_knownMines = 0;
    int32_t m_unknown = 0;
    std::vector<State> m_state;
    std::vector<int8_t> m_number;
    std::vector<uint8_t> m_unknownAround;
    std::vector<uint8_t> m_minesAround;
    std::vector<uint8_t> m_noted; // cells already in the answer being made
    std::vector<int32_t> m_local; // scratch: a cell's place within its stretch
    std::array<int32_t, 8> m_around {};
    uint64_t m_budget = 150000;
    static constexpr uint64_t kTotalSearchBudget = 200000;
    uint64_t m_stretchBudget = 0; // what the stretch being searched may take
    uint64_t m_steps = 0;
    bool m_complete = true;
};
