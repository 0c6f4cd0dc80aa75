// SPDX-License-Identifier: GPL-3.0-or-later
// Boards without guessing: how long the first uncover waits for its board, how long the solver
// takes over a whole Expert game, how often boards can be made at each density, and how evenly
// the mines fall. Each goal is printed with "met" or "NOT met"; the goals are absolute times,
// as the player waits them.
#include "core/BoardMaker.h"
#include "core/Solver.h"
#include "platform/RandomSource.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Request = BoardMaker::Request;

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
    r.x = int32_t(seed * 7919 % uint64_t(r.columns));
    r.y = int32_t(seed * 104729 % uint64_t(r.rows));
    return r;
}

bool goal(const char* what, double value, double limit)
{
    const bool met = value <= limit;
    std::printf("  %-52s %8.3f ms  (goal <= %g ms)  %s\n", what, value, limit, met ? "met" : "NOT met");
    return met;
}

struct Making {
    std::vector<double> times;
    int failures = 0;
};

Making timeMaking(const Request& shape, int seeds, std::chrono::nanoseconds limit = std::chrono::nanoseconds::max())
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
        if (level.median > 0) all = goal("median", percentile(m.times, 0.5), level.median) && all;
        all = goal("99th percentile", percentile(m.times, 0.99), level.p99) && all;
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
            const auto mines = maker.make(r);
            const auto start = Clock::now();
            const bool solved = mines && BoardMaker::solvedByLogic(r, *mines);
            times.push_back(millisecondsSince(start));
            all = all && solved;
        }
        std::printf(
            " over 1000 boards: median %.3f ms, p99 %.3f ms\n", percentile(times, 0.5), percentile(times, 0.99));
        all = goal("median", percentile(times, 0.5), 2) && all;
    }

    std::printf("\nSuccess by density, 30 x 16 cells, 40 first cells each, 250 ms allowed\n");
    {
        double firstFailing = -1;
        for (int percent = 10; percent <= 60; percent += 5) {
            const int mines = 30 * 16 * percent / 100;
            const Making m = timeMaking({ 30, 16, mines, 0, 0 }, 40, std::chrono::milliseconds(250));
            const double rate = 100.0 * double(40 - m.failures) / 40.0;
            std::printf("  %2d %% (%3d mines): %5.1f %% made, median %.2f ms\n", percent, mines, rate,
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
        const Request r { 30, 16, 99, 14, 8 };
        std::vector<int> hits(30 * 16, 0);
        for (int seed = 1; seed <= 10000; ++seed) {
            random.pinSeed(uint64_t(seed));
            if (const auto mines = maker.make(r))
                for (size_t i = 0; i < mines->size(); ++i)
                    hits[i] += (*mines)[i];
        }
        double edge = 0, inner = 0;
        int edgeCells = 0, innerCells = 0, never = 0, least = 10000, most = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 30; ++x) {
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
    return all ? 0 : 1;
}
