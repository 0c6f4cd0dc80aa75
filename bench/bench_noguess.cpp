// SPDX-License-Identifier: GPL-3.0-or-later
// Boards without guessing: how long the first uncover waits for its board, how long the solver
// takes over a whole Expert game, how often boards can be made at each density, and how evenly
// the mines fall. Each goal is printed with "met" or "NOT met"; the goals are absolute times,
// as the player waits them.
#include "core/BoardMaker.h"
#include "core/Solver.h"
#include "core/Uncovering.h"
#include "platform/RandomSource.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Request = BoardMaker::Request;

// Elapsed steady-clock time since start, in milliseconds, as a double.
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// A first cell anywhere on the board, as players click, fixed by the seed.
Request withFirstCell(Request r, uint64_t seed)
{
    // The seed times a fixed multiplier, modulo the board's size, picks the first cell; seed 2 on
    // Expert gives x = 15838 % 30 = 28 and y = 209458 % 16 = 2.
    r.x = int32_t(seed * 7919 % uint64_t(r.columns));
    r.y = int32_t(seed * 104729 % uint64_t(r.rows));
    return r;
}

// Prints the figure against its limit and returns whether it was met, so callers can fold the
// results into one flag.
bool goal(const char* what, double value, double limit)
{
    const bool met = value <= limit;
    std::printf("  %-52s %8.3f ms  (goal <= %g ms)  %s\n", what, value, limit, met ? "met" : "NOT met");
    return met;
}

// One time per seed, failed makes included, and the number of seeds whose board could not be made.
struct Making {
    std::vector<double> times;
    int failures = 0;
};

// Time enough for any board asked for here that can be made at all.
constexpr std::chrono::seconds kAmple { 30 };

// One RandomSource and one maker serve every seed; the seed is pinned before each make, so the
// same call gives the same boards each run.
Making timeMaking(const Request& shape, int seeds, std::chrono::nanoseconds limit = kAmple)
{
    RandomSource random;
    BoardMaker maker(random);
    Making out;
    for (int seed = 1; seed <= seeds; ++seed) {
        random.pinSeed(uint64_t(seed));
        const Request r = withFirstCell(shape, uint64_t(seed));
        const auto start = Clock::now();
        const bool made = maker.make(r, limit).has_value();
        out.times.push_back(millisecondsSince(start));
        // A failed make adds one; its time, usually the whole limit, stays in the times.
        out.failures += !made;
    }
    return out;
}

} // namespace

int main()
{
    bool all = true;
    std::printf("Making the board at the first uncover (no guessing)\n");
    struct Level {
        const char* name;
        Request shape;
        int seeds;
        // A median of 0 means no median goal; the p99 goal is always checked.
        double median; // goal, 0 for none
        double p99;
    };
    const Level levels[] = {
        { "Beginner 9 x 9, 10 mines", { 9, 9, 10, 0, 0 }, 1000, 0, 5 },
        { "Intermediate 16 x 16, 40 mines", { 16, 16, 40, 0, 0 }, 1000, 0, 5 },
        { "Expert 30 x 16, 99 mines", { 30, 16, 99, 0, 0 }, 1000, 10, 50 },
        { "Largest Custom 51 x 43, 439 mines (20 %)", { 51, 43, 439, 0, 0 }, 300, 0, 250 },
    };
    for (const Level& level : levels) {
        const Making m = timeMaking(level.shape, level.seeds);
        std::printf(" %s over %d seeds: median %.3f ms, p99 %.3f ms, max %.3f ms\n", level.name, level.seeds,
            percentile(m.times, 0.5), percentile(m.times, 0.99), percentile(m.times, 1.0));
        // goal is called before the && so that every goal is printed even after one has failed.
        if (level.median > 0) all = goal("median", percentile(m.times, 0.5), level.median) && all;
        all = goal("99th percentile", percentile(m.times, 0.99), level.p99) && all;
        // The same 250 ms ceiling holds for every level, whatever its own p99 goal.
        all = goal("longest wait (the player's quarter second)", percentile(m.times, 1.0), 250) && all;
    }

    std::printf("\nThe solver over a whole Expert game, from the opening to the last cell\n");
    {
        RandomSource random;
        BoardMaker maker(random);
        std::vector<double> times;
        for (int seed = 1; seed <= 1000; ++seed) {
            random.pinSeed(uint64_t(seed));
            const Request r = withFirstCell({ 30, 16, 99, 0, 0 }, uint64_t(seed));
            // The board is made outside the timed span; only solvedByLogic is timed.
            const auto mines = maker.make(r, kAmple);
            const auto start = Clock::now();
            // A board that could not be made counts as a game not solved.
            const bool solved = mines && BoardMaker::solvedByLogic(r, *mines);
            times.push_back(millisecondsSince(start));
            all = all && solved;
        }
        std::printf(
            " over 1000 boards: median %.3f ms, p99 %.3f ms\n", percentile(times, 0.5), percentile(times, 0.99));
        all = goal("median", percentile(times, 0.5), 2) && all;
    }

    std::printf("\nThe solver on the largest board's hardest states: 51 x 43, 25 %% mines, 150 cells opened at\n"
                " random, then played by logic with a random open wherever it is stuck; each deduce timed that\n"
                " goes as far as trying the arrangements of the frontier's stretches\n");
    {
        std::vector<double> times;
        // A quarter of the cells, rounded down: 51 * 43 / 4 = 548 mines.
        const int32_t columns = 51, rows = 43, mines = columns * rows / 4;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            // Each board has its own generator seeded from the loop, so the thirty boards and
            // their random opens repeat from run to run.
            std::mt19937 rng(seed);
            std::vector<uint8_t> mine(size_t(columns * rows), 0);
            // Draws until 548 distinct cells hold a mine; a draw that hits a mined cell is simply
            // redrawn.
            for (int32_t k = 0; k < mines;) {
                const size_t i = rng() % uint32_t(columns * rows);
                if (mine[i] == 0) mine[i] = 1, ++k;
            }
            std::vector<uint8_t> counts(mine.size(), 0);
            // The 3 x 3 sum includes the cell itself, which changes only the counts of mined
            // cells.
            for (int32_t y = 0; y < rows; ++y)
                for (int32_t x = 0; x < columns; ++x)
                    for (int32_t j = std::max(0, y - 1); j <= std::min(rows - 1, y + 1); ++j)
                        for (int32_t i = std::max(0, x - 1); i <= std::min(columns - 1, x + 1); ++i)
                            counts[size_t(y * columns + x)] += mine[size_t(j * columns + i)];
            Solver solver(columns, rows, mines);
            // Opens a random safe cell that is still unknown, as a guess that happens to be safe;
            // after 100000 draws without one it opens nothing.
            const auto openAtRandom = [&] {
                for (int tries = 0; tries < 100000; ++tries) {
                    const int32_t i = int32_t(rng() % uint32_t(columns * rows));
                    if (mine[size_t(i)] == 0 && solver.isUnknown(i % columns, i / columns)) {
                        uncoverAsTheBoardDoes(solver, counts, i % columns, i / columns);
                        return;
                    }
                }
            };
            for (int k = 0; k < 150; ++k)
                openAtRandom();
            // At most 400 rounds, ending early once no cell is unknown.
            for (int round = 0; round < 400 && solver.unknownCells() > 0; ++round) {
                const auto start = Clock::now();
                const auto found = solver.deduce();
                const double took = millisecondsSince(start);
                // Only the deduces that found nothing, or whose first finding came from
                // Enumeration, are kept: the states where the solver had to try arrangements.
                if (found.empty() || found.front().rule == Solver::Rule::Enumeration) times.push_back(took);
                // Stuck, so the game goes on with a random safe cell taken from the true mine
                // layout.
                if (found.empty()) openAtRandom();
                for (const Solver::Deduction& d : found) {
                    if (d.mine)
                        solver.markMine(d.cell.x, d.cell.y);
                    else
                        uncoverAsTheBoardDoes(solver, counts, d.cell.x, d.cell.y);
                }
            }
        }
        std::printf(" over %zu deduces: median %.3f ms, p99 %.3f ms, max %.3f ms\n", times.size(),
            percentile(times, 0.5), percentile(times, 0.99), percentile(times, 1.0));
        all = goal("deduce, 99th percentile", percentile(times, 0.99), 5) && all;
    }

    // The game gives the maker 200 ms at the first uncover (clsGame); these are the figures
    // the player meets, on the Expert size and on the largest Custom field.
    for (const auto& [columns, rows] : { std::pair { 30, 16 }, std::pair { 51, 43 } }) {
        std::printf("\nSuccess by density, %d x %d cells, 40 first cells each, 200 ms allowed\n", columns, rows);
        double firstFailing = -1;
        for (int percent = 10; percent <= 60; percent += 5) {
            // The mine count is rounded down: 30 x 16 at 10 % gives 48 mines, 51 x 43 at 60 %
            // gives 1315.
            const int mines = columns * rows * percent / 100;
            const Making m = timeMaking({ columns, rows, mines, 0, 0 }, 40, std::chrono::milliseconds(200));
            // With 3 of 40 boards not made in 200 ms this gives 92.5 %.
            const double rate = 100.0 * double(40 - m.failures) / 40.0;
            std::printf("  %2d %% (%4d mines): %5.1f %% made, median %.2f ms\n", percent, mines, rate,
                percentile(m.times, 0.5));
            if (m.failures > 0 && firstFailing < 0) firstFailing = percent;
        }
        if (firstFailing > 0)
            std::printf(" generation starts to fail within the limit at about %.0f %% mines\n", firstFailing);
    }

    std::printf("\nWhere the mines fall: 10,000 Expert boards, first cell at column 15, row 9\n");
    {
        RandomSource random;
        BoardMaker maker(random);
        // Zero-based first cell (14, 8), which is column 15, row 9 as printed above.
        const Request r { 30, 16, 99, 14, 8 };
        std::vector<int> hits(30 * 16, 0);
        for (int seed = 1; seed <= 10000; ++seed) {
            random.pinSeed(uint64_t(seed));
            if (const auto mines = maker.make(r, kAmple))
                for (size_t i = 0; i < mines->size(); ++i)
                    hits[i] += (*mines)[i];
        }
        double edge = 0, inner = 0;
        // least starts at 10000, the most boards any cell could be mined in.
        int edgeCells = 0, innerCells = 0, never = 0, least = 10000, most = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 30; ++x) {
                // The nine cells around the first cell are left out of every figure, which is why
                // the uniform rate spreads 99 mines over 480 - 9 = 471 cells, about 21.0 %.
                if (std::abs(x - 14) <= 1 && std::abs(y - 8) <= 1) continue;
                const int h = hits[size_t(y * 30 + x)];
                never += h == 0;
                least = std::min(least, h);
                most = std::max(most, h);
                const bool onEdge = x == 0 || y == 0 || x == 29 || y == 15;
                (onEdge ? edge : inner) += h / 100.0;
                (onEdge ? edgeCells : innerCells) += 1;
            }
        std::printf("  edge cells %.1f %% mined, interior cells %.1f %% (uniform would be %.1f %%)\n", edge / edgeCells,
            inner / innerCells, 100.0 * 99 / (480 - 9));
        std::printf(
            "  per cell: least %.1f %%, most %.1f %%; cells never mined: %d\n", least / 100.0, most / 100.0, never);
        all = all && never == 0;
    }
    std::printf("\nNo guessing: %s\n", all ? "every goal met" : "some goal NOT met");
    // The exit status is 1 when any goal was missed, 0 when all were met.
    return all ? 0 : 1;
}
