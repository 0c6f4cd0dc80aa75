// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoardMaker.h"
#include "core/Solver.h"
#include "platform/RandomSource.h"

#include <QTest>
#include <bit>
#include <random>

namespace {

// A board as a picture, one text line per row: '*' a covered mine, '.' a covered safe cell,
// 'M' a mine the solver knows, 'o' an uncovered safe cell (its number worked out).
struct Picture {
    int32_t columns = 0, rows = 0, mines = 0;
    std::vector<uint8_t> mine;
    QStringList lines;

    explicit Picture(const QString& text)
    {
        lines = text.trimmed().split(u'\n');
        for (QString& line : lines)
            line = line.trimmed();
        rows = int32_t(lines.size());
        columns = int32_t(lines[0].size());
        for (const QString& line : lines)
            for (const QChar c : line) {
                mine.push_back(c == u'*' || c == u'M');
                mines += mine.back();
            }
    }
    int32_t count(int32_t x, int32_t y) const
    {
        int32_t n = 0;
        for (int32_t j = y - 1; j <= y + 1; ++j)
            for (int32_t i = x - 1; i <= x + 1; ++i)
                if (i >= 0 && j >= 0 && i < columns && j < rows && (i != x || j != y))
                    n += mine[size_t(j * columns + i)];
        return n;
    }
    Solver solver() const
    {
        Solver s(columns, rows, mines);
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x) {
                if (lines[y][x] == u'o') s.uncover(x, y, count(x, y));
                if (lines[y][x] == u'M') s.markMine(x, y);
            }
        return s;
    }
};

QString spots(const std::vector<Solver::Spot>& list)
{
    QStringList out;
    for (const Solver::Spot& s : list)
        out << QStringLiteral("%1,%2").arg(s.x).arg(s.y);
    return out.join(u' ');
}

// Every mine layout of the unknown cells that fits the numbers, the known mines and the total,
// tried one by one: for each unknown cell, 1 if some layout has a mine there, 2 if some has none.
std::vector<uint8_t> bruteForce(const Solver& s, const std::vector<int32_t>& numbers, int32_t mines)
{
    const int32_t columns = s.columns(), rows = s.rows();
    std::vector<int32_t> unknown;
    int32_t known = 0;
    for (int32_t i = 0; i < columns * rows; ++i) {
        if (s.isUnknown(i % columns, i / columns)) unknown.push_back(i);
        known += s.isKnownMine(i % columns, i / columns);
    }
    std::vector<uint8_t> seen(size_t(columns * rows), 0);
    std::vector<uint8_t> layout(size_t(columns * rows), 0);
    for (uint32_t bits = 0; bits < (uint32_t(1) << unknown.size()); ++bits) {
        if (std::popcount(bits) + known != mines) continue;
        for (int32_t i = 0; i < columns * rows; ++i)
            layout[size_t(i)] = s.isKnownMine(i % columns, i / columns);
        for (size_t k = 0; k < unknown.size(); ++k)
            layout[size_t(unknown[k])] = (bits >> k) & 1;
        bool fits = true;
        for (int32_t i = 0; i < columns * rows && fits; ++i) {
            const int32_t x = i % columns, y = i / columns;
            if (!s.isUncovered(x, y)) continue;
            int32_t n = 0;
            for (int32_t j = y - 1; j <= y + 1; ++j)
                for (int32_t k = x - 1; k <= x + 1; ++k)
                    if (k >= 0 && j >= 0 && k < columns && j < rows && (k != x || j != y))
                        n += layout[size_t(j * columns + k)];
            fits = n == numbers[size_t(i)];
        }
        if (!fits) continue;
        for (const int32_t i : unknown)
            seen[size_t(i)] |= layout[size_t(i)] ? 1 : 2;
    }
    return seen;
}

} // namespace

class TestSolver : public QObject {
    Q_OBJECT
private slots:
    void provesWithTheCheapestRuleAndNamesItsNumbers_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("safe"); // the cells proved safe, in the order found
        QTest::addColumn<QString>("mines");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("reasons"); // of the first cell proved
        // The 1 at (2,1) touches its known mine at (3,0): the rest of its block is safe.
        QTest::newRow("single, mine found") << "...M\n..o.\n....\n...."
                                            << "1,0 2,0 1,1 3,1 1,2 2,2 3,2"
                                            << "" << int(Solver::Rule::Single) << "2,1";
        // A 1 with a single covered neighbour: that neighbour is its mine.
        QTest::newRow("single, all covered are mines") << "ooo\noo*"
                                                       << ""
                                                       << "2,1" << int(Solver::Rule::Single) << "1,0";
        // The 1-1 along a wall: the 1 at (0,1) holds its mine in (0,0)/(1,0), so the rest of
        // the other 1's cells are safe.
        QTest::newRow("pair") << "*..\noo."
                              << "2,0 2,1"
                              << "" << int(Solver::Rule::Pair) << "0,1 1,1";
        // Two cells, one mine between them, and nothing else tells which: only the count would.
        QTest::newRow("nothing") << "*.\noo"
                                 << ""
                                 << "" << int(Solver::Rule::Single) << "";
    }
    void provesWithTheCheapestRuleAndNamesItsNumbers()
    {
        QFETCH(QString, board);
        QFETCH(QString, safe);
        QFETCH(QString, mines);
        QFETCH(int, rule);
        QFETCH(QString, reasons);
        Solver s = Picture(board).solver();
        const auto found = s.deduce();
        std::vector<Solver::Spot> safeCells, mineCells;
        for (const auto& d : found) {
            (d.mine ? mineCells : safeCells).push_back(d.cell);
            QCOMPARE(int(d.rule), rule);
        }
        QCOMPARE(spots(safeCells), safe);
        QCOMPARE(spots(mineCells), mines);
        if (!found.empty()) QCOMPARE(spots(found.front().reasons), reasons);
    }

    void theMineCountSettlesWhatTheNumbersLeaveOpen()
    {
        // The numbers leave one mine between (0,0) and (1,0) either way; with 4 mines in all,
        // 3 of them known, the cell walled in by them at (3,1) must be safe: only the count says so.
        Solver s = Picture("*.MM\nooM.").solver();
        const auto found = s.deduce();
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(spots({ found[0].cell }), QStringLiteral("3,1"));
        QVERIFY(!found[0].mine);
        QCOMPARE(int(found[0].rule), int(Solver::Rule::Enumeration));
        QVERIFY(found[0].usesMineCount);
    }

    // Each stretch of the frontier has a search budget of its own: the 23 cells left of the
    // known mines have more arrangements than the budget allows, and the small stretch right of
    // them, found after it, still yields its proof. The search says it was cut short.
    void aStretchTooLargeForItsBudgetStarvesNoOther()
    {
        const QString board = QStringLiteral("...o.***oMo.***\n"
                                             "***.*oo*.M***.*\n"
                                             ".*o.**..*M.**oo\n"
                                             ".**.oo.o.M...o.");
        // With 200 steps the large stretch gives up; with 3,200 it is searched to its end and
        // proves nothing more.
        for (const uint64_t budget : { 200, 3200 }) {
            Solver s = Picture(board).solver();
            s.setSearchBudget(budget);
            const auto found = s.deduce();
            QCOMPARE(s.lastSearchComplete(), budget > 200);
            QCOMPARE(found.size(), size_t(2));
            QCOMPARE(spots({ found[0].cell, found[1].cell }), QStringLiteral("12,1 14,3"));
            QVERIFY(found[0].mine);
            QVERIFY(!found[1].mine);
            QCOMPARE(int(found[0].rule), int(Solver::Rule::Enumeration));
        }
    }

    // Random small boards, random knowledge: whatever the solver proves holds in every layout
    // that fits, and when it proves nothing, no unknown cell is the same in every layout.
    void agreesWithBruteForce()
    {
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            std::mt19937 rng(seed);
            const int32_t columns = 3 + int32_t(rng() % 4), rows = 2 + int32_t(rng() % 4);
            const int32_t cells = columns * rows;
            const int32_t mines = 1 + int32_t(rng() % uint32_t(cells / 3 + 1));
            std::vector<uint8_t> mine(size_t(cells), 0);
            for (int32_t k = 0; k < mines;) {
                const size_t i = rng() % uint32_t(cells);
                if (mine[i] == 0) mine[i] = 1, ++k;
            }
            std::vector<int32_t> numbers(size_t(cells), 0);
            for (int32_t i = 0; i < cells; ++i)
                for (int32_t j = 0; j < cells; ++j)
                    if (i != j && std::abs(i % columns - j % columns) <= 1 && std::abs(i / columns - j / columns) <= 1)
                        numbers[size_t(i)] += mine[size_t(j)];
            Solver s(columns, rows, mines);
            for (int32_t i = 0; i < cells; ++i) {
                if (mine[size_t(i)] == 0 && rng() % 3 == 0) s.uncover(i % columns, i / columns, numbers[size_t(i)]);
                if (mine[size_t(i)] != 0 && rng() % 6 == 0) s.markMine(i % columns, i / columns);
            }
            for (;;) {
                const auto seen = bruteForce(s, numbers, mines);
                const auto found = s.deduce();
                if (found.empty()) {
                    for (int32_t i = 0; i < cells; ++i)
                        if (s.isUnknown(i % columns, i / columns) && s.lastSearchComplete())
                            QVERIFY2(seen[size_t(i)] == 3,
                                qPrintable(QStringLiteral("seed %1: cell %2 is certain").arg(seed).arg(i)));
                    break;
                }
                for (const auto& d : found) {
                    const size_t i = size_t(d.cell.y * columns + d.cell.x);
                    QVERIFY2(seen[i] == (d.mine ? 1 : 2),
                        qPrintable(QStringLiteral("seed %1: cell %2 not certain").arg(seed).arg(i)));
                    QVERIFY(!d.reasons.empty() || d.usesMineCount);
                    if (d.mine)
                        s.markMine(d.cell.x, d.cell.y);
                    else if (rng() % 2 == 0)
                        s.uncover(d.cell.x, d.cell.y, numbers[i]);
                    else
                        s.markSafe(d.cell.x, d.cell.y);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
