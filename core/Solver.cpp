// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Solver.h"

#include <algorithm>
#include <bit>

namespace {

// The 7 × 7 cells around a number, one bit each, row by row: enough to hold the covered
// neighbours of the number and of any number within two cells of it.
constexpr int kFrame = 7;

// Bit fy × 7 + fx, so the frame's 49 places fit in one 64-bit word. The centre (3, 3) is bit 24.
constexpr uint64_t frameBit(int fx, int fy) { return uint64_t(1) << (fy * kFrame + fx); }

// The 3 × 3 block around a place of the frame, for places one cell in from its edge.
constexpr std::array<uint64_t, kFrame * kFrame> blocks()
{
    // Places on the frame's outer edge keep 0. Only the inner 5 × 5 places, those within two cells
    // of the centre, get a block.
    std::array<uint64_t, kFrame * kFrame> out {};
    for (int fy = 1; fy < kFrame - 1; ++fy)
        for (int fx = 1; fx < kFrame - 1; ++fx) {
            uint64_t bits = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0) bits |= frameBit(fx + dx, fy + dy);
            out[size_t(fy * kFrame + fx)] = bits;
        }
    return out;
}
constexpr auto kBlocks = blocks();

} // namespace

struct Solver::Stretch {
    std::vector<int32_t> cells; // board places, in the order they are tried
    std::vector<int32_t> numbers; // board places of the numbers that bind them
    // A cell has eight neighbours, so at most eight numbers bind it.
    std::vector<std::array<int16_t, 8>> bindings; // per cell, its numbers' places in `numbers`
    std::vector<uint8_t> bindingCount;
    // need is what left() gives for each number. placed is the mines the partial arrangement gives
    // it, and open is its cells not yet decided by the search.
    std::vector<int32_t> need, placed, open; // per number
    std::vector<uint8_t> mine; // per cell, the arrangement being tried
    std::vector<double> ways; // arrangements found, by their count of mines
    // For each count of mines and each cell, bit 1 means the cell was a mine in some arrangement
    // with that count, and bit 2 means it was safe in some. A value of 3 means both.
    std::vector<std::vector<uint8_t>> seen; // by count of mines, per cell: 1 seen as a mine, 2 seen safe
    bool gaveUp = false;
};

Solver::Solver(int32_t columns, int32_t rows, int32_t mines)
    : m_columns(std::max(columns, 0))
    , m_rows(std::max(rows, 0))
    , m_stride(m_columns + 2)
    , m_mines(mines)
{
    // The grid has a ring of Outside cells around the board (stride columns + 2), so the eight
    // offsets of m_around from any board cell stay inside the arrays with no bounds test. A 9 × 9
    // board takes 11 × 11 = 121 entries.
    const size_t size = size_t(m_stride) * size_t(m_rows + 2);
    m_state.assign(size, State::Outside);
    m_number.assign(size, 0);
    m_unknownAround.assign(size, 0);
    m_minesAround.assign(size, 0);
    m_noted.assign(size, 0);
    m_local.assign(size, -1);
    m_around = { -m_stride - 1, -m_stride, -m_stride + 1, -1, 1, m_stride - 1, m_stride, m_stride + 1 };
    for (int32_t y = 0; y < m_rows; ++y)
        for (int32_t x = 0; x < m_columns; ++x)
            m_state[size_t(at(x, y))] = State::Unknown;
    for (int32_t y = 0; y < m_rows; ++y)
        for (int32_t x = 0; x < m_columns; ++x) {
            uint8_t count = 0;
            for (const int32_t d : m_around)
                count += m_state[size_t(at(x, y) + d)] == State::Unknown;
            m_unknownAround[size_t(at(x, y))] = count;
        }
    m_unknown = m_columns * m_rows;
}

Solver::State Solver::stateAt(int32_t x, int32_t y) const
{
    // Coordinates off the board answer Outside, which lets pairRule's frame reach past the edges.
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return State::Outside;
    return m_state[size_t(at(x, y))];
}

bool Solver::onFrontier(int32_t x, int32_t y) const
{
    if (!isUnknown(x, y)) return false;
    const int32_t i = at(x, y);
    for (const int32_t d : m_around)
        if (m_state[size_t(i + d)] == State::Uncovered) return true;
    return false;
}

void Solver::leaveUnknown(int32_t i, State to)
{
    // Only an Unknown cell leaves, so marking one twice leaves the counts alone. Each neighbour,
    // the padding ring included, loses an unknown and, for a mine, gains a mine.
    if (m_state[size_t(i)] != State::Unknown) return;
    m_state[size_t(i)] = to;
    --m_unknown;
    for (const int32_t d : m_around) {
        --m_unknownAround[size_t(i + d)];
        if (to == State::Mine) ++m_minesAround[size_t(i + d)];
    }
    if (to == State::Mine) ++m_knownMines;
}

void Solver::uncover(int32_t x, int32_t y, int32_t number)
{
    const State s = stateAt(x, y);
    // A cell proved safe may still be uncovered. A cell already uncovered, a mine, or one off the
    // board is ignored.
    if (s != State::Unknown && s != State::Safe) return;
    const int32_t i = at(x, y);
    // A Safe cell has already left Unknown, so its counters are not moved twice.
    if (s == State::Unknown) leaveUnknown(i, State::Uncovered);
    m_state[size_t(i)] = State::Uncovered;
    m_number[size_t(i)] = int8_t(std::clamp(number, 0, 8));
}

void Solver::markMine(int32_t x, int32_t y)
{
    if (isUnknown(x, y)) leaveUnknown(at(x, y), State::Mine);
}

void Solver::markSafe(int32_t x, int32_t y)
{
    if (isUnknown(x, y)) leaveUnknown(at(x, y), State::Safe);
}

void Solver::changeNumber(int32_t x, int32_t y, int32_t number)
{
    if (isUncovered(x, y)) m_number[size_t(at(x, y))] = int8_t(std::clamp(number, 0, 8));
}

void Solver::note(
    std::vector<Deduction>& out, int32_t cell, bool mine, Rule rule, std::vector<Spot> reasons, bool usesMineCount)
{
    // Within one deduce call a cell is reported once, by the first rule and reasons that reach it.
    if (m_noted[size_t(cell)] != 0) return;
    m_noted[size_t(cell)] = 1;
    out.push_back({ spotOf(cell), mine, rule, usesMineCount, std::move(reasons) });
}

std::vector<Solver::Deduction> Solver::deduce()
{
    std::vector<Deduction> out;
    // Only enumerate can clear this, when a stretch runs out of budget.
    m_complete = true;
    if (m_unknown > 0) {
        // The rules run from cheapest up, and a costlier one runs only when the cheaper ones found
        // nothing.
        singleRule(out);
        if (out.empty()) pairRule(out);
        if (out.empty()) enumerate(out);
    }
    // Only reported cells were set in m_noted, so clearing them leaves it all 0 for the next call.
    for (const Deduction& d : out)
        m_noted[size_t(at(d.cell.x, d.cell.y))] = 0;
    return out;
}

void Solver::singleRule(std::vector<Deduction>& out)
{
    for (int32_t y = 0; y < m_rows; ++y) {
        for (int32_t x = 0; x < m_columns; ++x) {
            const int32_t i = at(x, y);
            if (!active(i)) continue;
            const int32_t mines = left(i);
            const bool safe = mines == 0;
            // When left(i) is 0, every unknown neighbour is safe. When it equals the count of
            // unknown neighbours, every one is a mine. Example: left 2 with two unknown neighbours
            // makes both mines.
            if (!safe && mines != m_unknownAround[size_t(i)]) continue;
            for (const int32_t d : m_around)
                if (m_state[size_t(i + d)] == State::Unknown) note(out, i + d, !safe, Rule::Single, { spotOf(i) });
        }
    }
}

void Solver::pairRule(std::vector<Deduction>& out)
{
    for (int32_t ay = 0; ay < m_rows; ++ay) {
        for (int32_t ax = 0; ax < m_columns; ++ax) {
            const int32_t a = at(ax, ay);
            if (!active(a)) continue;
            // The unknown cells of the frame around a, and its partners within two cells.
            uint64_t unknown = 0;
            for (int fy = 0; fy < kFrame; ++fy)
                for (int fx = 0; fx < kFrame; ++fx)
                    if (stateAt(ax + fx - 3, ay + fy - 3) == State::Unknown) unknown |= frameBit(fx, fy);
            const uint64_t cellsA = unknown & kBlocks[size_t(3 * kFrame + 3)];
            const int32_t needA = left(a);
            // b runs over the inner 5 × 5, the numbers at most two cells from a. Farther numbers
            // share no unknown neighbour with a.
            for (int fy = 1; fy < kFrame - 1; ++fy) {
                for (int fx = 1; fx < kFrame - 1; ++fx) {
                    const int32_t bx = ax + fx - 3, by = ay + fy - 3;
                    if ((fx == 3 && fy == 3) || stateAt(bx, by) != State::Uncovered) continue;
                    const int32_t b = at(bx, by);
                    if (!active(b)) continue;
                    const uint64_t cellsB = unknown & kBlocks[size_t(fy * kFrame + fx)];
                    const uint64_t common = cellsA & cellsB;
                    const uint64_t onlyB = cellsB & ~cellsA;
                    if (common == 0 || onlyB == 0) continue;
                    const int32_t commonCount = std::popcount(common);
                    const int32_t onlyACount = std::popcount(cellsA & ~cellsB);
                    const int32_t onlyBCount = std::popcount(onlyB);
                    // a's mines among the shared cells lie between leastInCommon and mostInCommon.
                    // If b needs beyond the most exactly its own cells, all of them are mines. If
                    // the least already meets b's need, they are safe. Example: a needs 1 of {p,
                    // q} and b needs 1 of {p, q, r}, so the least is 1 and r is safe. If b needs
                    // 2, the most is 1 and r is a mine.
                    const int32_t mostInCommon = std::min(needA, commonCount);
                    const int32_t leastInCommon = std::max(0, needA - onlyACount);
                    const int32_t needB = left(b);
                    const bool mines = needB - mostInCommon == onlyBCount;
                    const bool safe = needB - leastInCommon == 0;
                    // Both cannot hold at once: that would make onlyBCount equal leastInCommon −
                    // mostInCommon ≤ 0, and onlyB is not empty.
                    if (!mines && !safe) continue;
                    for (uint64_t bits = onlyB; bits != 0; bits &= bits - 1) {
                        const int bit = std::countr_zero(bits);
                        // bit % 7 and bit / 7 give back the frame place, which is shifted by 3
                        // onto the board.
                        const int32_t cell = at(ax + bit % kFrame - 3, ay + bit / kFrame - 3);
                        note(out, cell, mines, Rule::Pair, { spotOf(a), spotOf(b) });
                    }
                }
            }
        }
    }
}

void Solver::search(Stretch& s, size_t next, int32_t mines, int32_t limit)
{
    // Each call is one step. Past the stretch's budget the search gives up and unwinds without
    // noting more.
    if (++m_steps > m_stretchBudget) {
        s.gaveUp = true;
        return;
    }
    const size_t n = s.cells.size();
    if (next == n) {
        // Noting an arrangement walks the whole stretch: it counts as steps too.
        m_steps += n / 4;
        // Arrangements are tallied by their count of mines, so the count of mines left can later
        // rule some counts out.
        s.ways[size_t(mines)] += 1;
        std::vector<uint8_t>& seen = s.seen[size_t(mines)];
        if (seen.empty()) seen.assign(n, 0);
        for (size_t i = 0; i < n; ++i)
            seen[i] |= s.mine[i] != 0 ? 1 : 2;
        return;
    }
    for (uint8_t value = 0; value <= 1; ++value) {
        // Each cell is tried safe, then as a mine. A mine that would pass `limit` is not tried.
        if (value == 1 && mines + 1 > limit) break;
        bool fits = true;
        const auto& bound = s.bindings[next];
        for (uint8_t k = 0; k < s.bindingCount[next]; ++k) {
            const size_t c = size_t(bound[k]);
            --s.open[c];
            s.placed[c] += value;
            // A number fits while it has no more mines than it needs and enough undecided cells
            // left to reach its need. Example: need 1 with two open cells: setting the first safe
            // leaves 0 placed and 1 open, which fits. Setting the second safe too leaves 0 + 0 <
            // 1, and that branch is pruned.
            fits = fits && s.placed[c] <= s.need[c] && s.placed[c] + s.open[c] >= s.need[c];
        }
        if (fits) {
            s.mine[next] = value;
            search(s, next + 1, mines + value, limit);
        }
        // The undo runs whether or not the value fitted, since the counters were moved either way.
        for (uint8_t k = 0; k < s.bindingCount[next]; ++k) {
            const size_t c = size_t(bound[k]);
            ++s.open[c];
            s.placed[c] -= value;
        }
        if (s.gaveUp) return;
    }
}

void Solver::enumerate(std::vector<Deduction>& out)
{
    // The stretches: unknown cells joined through the numbers they share, found by walking
    // from cell to number to cell, which also orders each stretch so that its numbers close early.
    std::vector<Stretch> stretches;
    std::vector<int32_t> touched;
    for (int32_t y = 0; y < m_rows; ++y) {
        for (int32_t x = 0; x < m_columns; ++x) {
            const int32_t start = at(x, y);
            // Each stretch starts from an active number that no stretch holds yet.
            if (!active(start) || m_local[size_t(start)] >= 0) continue;
            Stretch s;
            std::vector<int32_t> queue { start };
            // m_local doubles as a mark. For a number it first holds 0, meaning queued, then its
            // index in s.numbers. For a cell it holds the cell's index in s.cells. touched lists
            // every entry set, so all return to −1 after the walk.
            m_local[size_t(start)] = 0;
            touched.push_back(start);
            for (size_t q = 0; q < queue.size(); ++q) {
                const int32_t number = queue[q];
                const auto numberIndex = int16_t(s.numbers.size());
                s.numbers.push_back(number);
                m_local[size_t(number)] = numberIndex;
                for (const int32_t d : m_around) {
                    const int32_t cell = number + d;
                    if (m_state[size_t(cell)] != State::Unknown) continue;
                    if (m_local[size_t(cell)] < 0) {
                        m_local[size_t(cell)] = int32_t(s.cells.size());
                        touched.push_back(cell);
                        s.cells.push_back(cell);
                        s.bindings.push_back({});
                        s.bindingCount.push_back(0);
                        for (const int32_t e : m_around) {
                            const int32_t other = cell + e;
                            // A new cell pulls in every active number beside it, and each one
                            // joins the same stretch.
                            if (active(other) && m_local[size_t(other)] < 0) {
                                m_local[size_t(other)] = 0;
                                touched.push_back(other);
                                queue.push_back(other);
                            }
                        }
                    }
                    const size_t local = size_t(m_local[size_t(cell)]);
                    // Each number is dequeued once, so each number–cell binding is added once.
                    s.bindings[local][s.bindingCount[local]++] = numberIndex;
                }
            }
            stretches.push_back(std::move(s));
        }
    }
    for (const int32_t i : touched)
        m_local[size_t(i)] = -1;

    const int32_t minesLeft = m_mines - m_knownMines;
    int32_t frontierCells = 0;
    // The smallest stretches are searched first, each with a budget of its own, so that one
    // stretch with too many arrangements cannot starve the others.
    std::vector<size_t> bySize(stretches.size());
    for (size_t c = 0; c < bySize.size(); ++c)
        bySize[c] = c;
    uint64_t spent = 0;
    // The stable sort keeps board order among stretches of equal size.
    std::stable_sort(bySize.begin(), bySize.end(),
        [&](size_t a, size_t b) { return stretches[a].cells.size() < stretches[b].cells.size(); });
    for (const size_t c : bySize) {
        Stretch& s = stretches[c];
        const size_t n = s.cells.size();
        frontierCells += int32_t(n);
        s.need.clear();
        for (const int32_t number : s.numbers)
            s.need.push_back(left(number));
        s.placed.assign(s.numbers.size(), 0);
        s.open.assign(s.numbers.size(), 0);
        for (size_t i = 0; i < n; ++i)
            for (uint8_t k = 0; k < s.bindingCount[i]; ++k)
                ++s.open[size_t(s.bindings[i][k])];
        s.mine.assign(n, 0);
        s.ways.assign(n + 1, 0);
        s.seen.assign(n + 1, {});
        m_steps = 0;
        // Each stretch gets the lesser of the per-stretch budget and what the whole search has
        // left. Once the total is spent, later stretches get 0 and give up at once.
        m_stretchBudget = std::min(m_budget, kTotalSearchBudget - std::min(spent, kTotalSearchBudget));
        // A negative count of mines left is searched as 0, so only arrangements without mines are
        // counted.
        search(s, 0, 0, std::max(minesLeft, 0));
        // Steps past the budget are not charged, so a give-up costs at most its budget.
        spent += std::min(m_steps, m_stretchBudget);
        if (s.gaveUp) m_complete = false;
    }
    // The unknown cells that belong to no stretch.
    const int32_t interior = m_unknown - frontierCells;

    // Which counts of mines each stretch may hold: those it has arrangements for, narrowed to
    // the ones the other stretches and the interior leave room for.
    const size_t count = stretches.size();
    std::vector<std::vector<uint8_t>> possible(count);
    int32_t leastSum = 0, mostSum = 0;
    for (size_t c = 0; c < count; ++c) {
        const Stretch& s = stretches[c];
        possible[c].assign(s.cells.size() + 1, 0);
        int32_t least = -1, most = 0;
        for (size_t k = 0; k <= s.cells.size(); ++k) {
            // A stretch that gave up may hold any count, since its search ruled none out.
            if (!s.gaveUp && s.ways[k] == 0) continue;
            possible[c][k] = 1;
            if (least < 0) least = int32_t(k);
            most = int32_t(k);
        }
        if (least < 0) return; // what is known contradicts itself: nothing can be said
        leastSum += least;
        mostSum += most;
    }
    // The interior can take at most `interior` mines, so the stretches hold the rest. Example: 10
    // mines left and 4 interior cells mean the stretches hold at least 6.
    const int32_t lowest = minesLeft - interior; // fewest mines the stretches together may hold
    // When every sum from leastSum to mostSum lies between lowest and minesLeft, the count rules
    // nothing out and the narrowing is skipped. Example: 10 left and 20 interior give lowest −10,
    // and sums 2 to 6 all fit.
    const bool countBinds = !(leastSum >= lowest && mostSum <= minesLeft);
    std::vector<std::vector<uint8_t>> allowed = possible;
    // The sums of mines, 0 to minesLeft, that the stretches before c can make (before[c]) and
    // those after it (`from`, built backwards): each table is the one beside it with one stretch
    // added, so the whole costs the frontier's size times the mines left, not that times the
    // number of stretches.
    const size_t reachSize = size_t(std::max(minesLeft, 0)) + 1;
    const auto widen = [&](const std::vector<uint8_t>& reach, const std::vector<uint8_t>& counts) {
        std::vector<uint8_t> next(reachSize, 0);
        for (size_t total = 0; total < reachSize; ++total) {
            if (reach[total] == 0) continue;
            // Sums above minesLeft are dropped, since no arrangement can use more mines than
            // remain.
            for (size_t k = 0; k < counts.size() && total + k < reachSize; ++k)
                if (counts[k] != 0) next[total + k] = 1;
        }
        return next;
    };
    std::vector<std::vector<uint8_t>> before(count + 1);
    before[0].assign(reachSize, 0);
    before[0][0] = 1;
    for (size_t c = 0; c < count; ++c)
        before[c + 1] = widen(before[c], possible[c]);
    if (countBinds) {
        std::vector<uint8_t> from(reachSize, 0);
        from[0] = 1;
        std::vector<int32_t> fromBelow(reachSize + 1, 0); // how many sums of `from` lie below each
        // A count k of stretch c stays allowed when some sum p of the earlier stretches and some
        // sum s of the later ones give lowest ≤ p + k + s ≤ minesLeft. Example: 3 mines left and
        // no interior; stretch 0 may hold 1 or 2, and stretch 1 only 1. Then k = 1 needs s = 2,
        // which stretch 1 cannot make, so stretch 0 must hold 2.
        for (size_t c = count; c-- > 0;) {
            // from holds the sums of the stretches after c here.
            for (size_t t = 0; t < reachSize; ++t)
                fromBelow[t + 1] = fromBelow[t] + from[t];
            const auto anyFromIn = [&](int32_t low, int32_t high) {
                low = std::max(low, 0);
                high = std::min(high, int32_t(reachSize) - 1);
                return low <= high && fromBelow[size_t(high) + 1] - fromBelow[size_t(low)] > 0;
            };
            for (size_t k = 0; k < allowed[c].size(); ++k) {
                if (allowed[c][k] == 0) continue;
                bool fits = false;
                for (size_t p = 0; p < reachSize && !fits; ++p)
                    fits = before[c][p] != 0
                        && anyFromIn(lowest - int32_t(k) - int32_t(p), minesLeft - int32_t(k) - int32_t(p));
                allowed[c][k] = fits ? 1 : 0;
            }
            // Stretch c joins `from` only after its own test, ready for the stretch before it.
            from = widen(from, possible[c]);
        }
    }

    for (size_t c = 0; c < count; ++c) {
        const Stretch& s = stretches[c];
        // A stretch cut short yields no deductions, since its arrangements are not all known.
        if (s.gaveUp) continue;
        std::vector<Spot> reasons;
        for (const int32_t number : s.numbers)
            reasons.push_back(spotOf(number));
        for (size_t i = 0; i < s.cells.size(); ++i) {
            // What the cell is in every arrangement the count allows, and in every arrangement at all.
            uint8_t withCount = 0, without = 0;
            for (size_t k = 0; k < s.seen.size(); ++k) {
                if (s.seen[k].empty()) continue;
                without |= s.seen[k][i];
                if (allowed[c][k] != 0) withCount |= s.seen[k][i];
            }
            // A value of 1 means a mine in every allowed arrangement and 2 means safe in every
            // one. A value of 3 means both were seen and 0 means no allowed arrangement, and
            // neither of those proves anything.
            if (withCount != 1 && withCount != 2) continue;
            // usesMineCount marks cells whose answer needed the count: without it, they were seen
            // both ways.
            note(out, s.cells[i], withCount == 1, Rule::Enumeration, reasons, without != withCount);
        }
    }

    if (interior <= 0) return;
    // The interior holds whatever the stretches leave of the mines.
    bool allSafe = true, allMines = true, any = false;
    const std::vector<uint8_t>& totals = before[count];
    for (size_t total = 0; total < totals.size(); ++total) {
        if (totals[total] == 0) continue;
        // Each reachable total of the stretches leaves `inside` mines for the interior, and a
        // total counts only when that fits between 0 and the interior's size.
        const int32_t inside = minesLeft - int32_t(total);
        if (inside < 0 || inside > interior) continue;
        any = true;
        allSafe = allSafe && inside == 0;
        allMines = allMines && inside == interior;
    }
    // The interior is decided only when every valid total agrees: all leave 0 mines (all safe) or
    // all fill it (all mines).
    if (!any || (!allSafe && !allMines)) return;
    // The totals of a stretch that gave up were assumed, not found, so nothing is said then.
    for (const Stretch& s : stretches)
        if (s.gaveUp) return;
    std::vector<Spot> reasons;
    for (const Stretch& s : stretches)
        for (const int32_t number : s.numbers)
            reasons.push_back(spotOf(number));
    // Interior cells are the unknowns with no uncovered neighbour. They are reported with every
    // stretch's numbers as reasons, or none when there is no stretch, and always as using the mine
    // count.
    for (int32_t y = 0; y < m_rows; ++y)
        for (int32_t x = 0; x < m_columns; ++x)
            if (isUnknown(x, y) && !onFrontier(x, y))
                note(out, at(x, y), allMines && !allSafe, Rule::Enumeration, reasons, true);
}
