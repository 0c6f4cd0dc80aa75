// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoardMaker.h"

#include "core/Solver.h"
#include "core/Uncovering.h"
#include "platform/RandomSource.h"

#include <algorithm>

namespace {

using Layout = BoardMaker::Layout;
using Request = BoardMaker::Request;

constexpr uint64_t kSearchBudget = 20000;

bool inBlock(const Request& r, int32_t x, int32_t y) { return std::abs(x - r.x) <= 1 && std::abs(y - r.y) <= 1; }

int32_t blockSize(const Request& r)
{
    int32_t cells = 0;
    for (int32_t y = r.y - 1; y <= r.y + 1; ++y)
        for (int32_t x = r.x - 1; x <= r.x + 1; ++x)
            cells += x >= 0 && y >= 0 && x < r.columns && y < r.rows;
    return cells;
}

bool onBoard(const Request& r)
{
    return r.columns > 0 && r.rows > 0 && r.x >= 0 && r.y >= 0 && r.x < r.columns && r.y < r.rows && r.mines >= 0;
}

// Whether the mines fit outside the first cell's block.
bool fits(const Request& r) { return onBoard(r) && int64_t(r.mines) <= int64_t(r.columns) * r.rows - blockSize(r); }

// A board in play: its mines, every cell's count of neighbouring mines, and what logic knows.
class Play {
public:
    Play(const Request& r, Layout& mines)
        : m_r(r)
        , m_mines(mines)
        , m_counts(mines.size(), 0)
    {
        for (int32_t y = 0; y < r.rows; ++y)
            for (int32_t x = 0; x < r.columns; ++x)
                if (mines[index(x, y)] != 0) addAround(x, y, 1);
    }

    // Logic from the opening alone, as a player starts.
    Solver fresh() const
    {
        Solver solver(m_r.columns, m_r.rows, m_r.mines);
        // A spot whose arrangements take longer than this to count is cheaper to repair.
        solver.setSearchBudget(kSearchBudget);
        open(solver, m_r.x, m_r.y);
        return solver;
    }

    // Acts on every proof until the board is clear (true) or logic is stuck (false).
    bool run(Solver& solver) const
    {
        while (solver.unknownCells() > 0) {
            const auto found = solver.deduce();
            if (found.empty()) return false;
            for (const Solver::Deduction& d : found) {
                if (d.mine)
                    solver.markMine(d.cell.x, d.cell.y);
                else
                    open(solver, d.cell.x, d.cell.y);
            }
        }
        return true;
    }

    // Moves a mine from a is unknown spot beside the numbers to a safe unknown cell away from
    // them, telling the solver of the numbers that changed; false when there is no such pair.
    bool repair(Solver& solver, RandomSource& random)
    {
        std::vector<int32_t> edgeMines, farSafe;
        for (int32_t y = 0; y < m_r.rows; ++y)
            for (int32_t x = 0; x < m_r.columns; ++x) {
                if (!solver.isUnknown(x, y)) continue;
                const bool mine = m_mines[index(x, y)] != 0;
                const bool edge = solver.onFrontier(x, y);
                if (edge && mine) edgeMines.push_back(int32_t(index(x, y)));
                if (!edge && !mine) farSafe.push_back(int32_t(index(x, y)));
            }
        if (edgeMines.empty() || farSafe.empty()) return false;
        const int32_t from = edgeMines[pick(random, edgeMines.size())];
        const int32_t to = farSafe[pick(random, farSafe.size())];
        m_mines[size_t(from)] = 0;
        m_mines[size_t(to)] = 1;
        addAround(from % m_r.columns, from / m_r.columns, -1);
        addAround(to % m_r.columns, to / m_r.columns, 1);
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t x = from % m_r.columns + dx, y = from / m_r.columns + dy;
                if (solver.isUncovered(x, y)) solver.changeNumber(x, y, m_counts[index(x, y)]);
            }
        return true;
    }

    static size_t pick(RandomSource& random, size_t n) { return std::min(n - 1, size_t(random.next() * double(n))); }

private:
    size_t index(int32_t x, int32_t y) const { return size_t(y) * size_t(m_r.columns) + size_t(x); }

    void addAround(int32_t x, int32_t y, int8_t change)
    {
        for (int32_t j = std::max(0, y - 1); j <= std::min(m_r.rows - 1, y + 1); ++j)
            for (int32_t i = std::max(0, x - 1); i <= std::min(m_r.columns - 1, x + 1); ++i)
                if (i != x || j != y) m_counts[index(i, j)] = uint8_t(m_counts[index(i, j)] + change);
    }

    void open(Solver& solver, int32_t x, int32_t y) const { uncoverAsTheBoardDoes(solver, m_counts, x, y); }

    const Request& m_r;
    Layout& m_mines;
    std::vector<uint8_t> m_counts;
};

} // namespace

BoardMaker::BoardMaker(RandomSource& random)
    : m_random(random)
{
}

bool BoardMaker::opens(const Request& request) { return fits(request); }

bool BoardMaker::keepsFirstCell(const Request& request)
{
    return onBoard(request) && int64_t(request.mines) < int64_t(request.columns) * request.rows;
}

BoardMaker::Layout BoardMaker::draw(const Request& r, bool keepBlock)
{
    std::vector<int32_t> free;
    for (int32_t y = 0; y < r.rows; ++y)
        for (int32_t x = 0; x < r.columns; ++x)
            if (keepBlock ? !inBlock(r, x, y) : x != r.x || y != r.y) free.push_back(y * r.columns + x);
    Layout mines(size_t(r.columns) * size_t(r.rows), 0);
    for (int32_t k = 0; k < r.mines; ++k) {
        const size_t j = size_t(k) + Play::pick(m_random, free.size() - size_t(k));
        std::swap(free[size_t(k)], free[j]);
        mines[size_t(free[size_t(k)])] = 1;
    }
    return mines;
}

std::optional<BoardMaker::Layout> BoardMaker::makeOpening(const Request& request)
{
    if (!keepsFirstCell(request)) return std::nullopt;
    m_random.reseedFromClock();
    return draw(request, fits(request));
}

std::optional<BoardMaker::Layout> BoardMaker::make(const Request& request, std::chrono::nanoseconds limit)
{
    if (!fits(request)) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    const auto late = [&] { return std::chrono::steady_clock::now() - start > limit; };
    m_random.reseedFromClock();
    // A board is drawn, played by logic from its opening, and where logic gets stuck a mine
    // beside the numbers moves to a safe cell away from them; play then goes on from where it
    // stood. The numbers logic used may have changed on the way, so a board that got cleared
    // after a repair is played once more from its opening before it is handed out.
    do {
        Layout mines = draw(request, true);
        Play play(request, mines);
        Solver solver = play.fresh();
        bool repaired = false;
        const int32_t mostRepairs = 4 * request.mines + 16;
        for (int32_t repairs = 0; repairs <= mostRepairs && !late(); ++repairs) {
            if (play.run(solver)) {
                if (!repaired) return mines;
                solver = play.fresh();
                repaired = false;
                if (play.run(solver)) return mines;
            }
            if (!play.repair(solver, m_random)) break;
            repaired = true;
        }
    } while (!late());
    return std::nullopt;
}

bool BoardMaker::solvedByLogic(const Request& request, const Layout& mines)
{
    if (!fits(request) || mines.size() != size_t(request.columns) * size_t(request.rows)) return false;
    if (mines[size_t(request.y) * size_t(request.columns) + size_t(request.x)] != 0) return false;
    Layout copy = mines;
    Play play(request, copy);
    Solver solver = play.fresh();
    return play.run(solver);
}
