// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Hint.h"

#include "core/Solver.h"
#include "core/clsBoard.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

namespace {

// Board positions are 0-based and the player reads them from 1: (0, 4) reads "column 1, row 5".
QString place(QPoint p) { return Hint::tr("column %1, row %2").arg(p.x() + 1).arg(p.y() + 1); }

QPoint pointOf(Solver::Spot s) { return QPoint(s.x, s.y); }

// Whether every mine around a number is flagged on the board.
bool minesFlagged(const clsBoard& board, QPoint number)
{
    for (int32_t y = number.y() - 1; y <= number.y() + 1; ++y)
        for (int32_t x = number.x() - 1; x <= number.x() + 1; ++x)
            if (board.CellMine(x, y) != 0 && board.CellFlag(x, y) == 0) return false;
    return true;
}

// Why the deduction holds, as the second half of the sentence.
QString because(const clsBoard& board, const Solver::Deduction& d)
{
    QStringList places;
    for (const Solver::Spot s : d.reasons)
        places << place(pointOf(s));
    // A Single deduction has one reason: the number whose own neighbours decide the cell.
    if (d.rule == Solver::Rule::Single && !d.reasons.empty()) {
        const QPoint number = pointOf(d.reasons.front());
        const int32_t value = board.CellValue(number.x(), number.y());
        if (d.mine)
            return Hint::tr("the %1 at %2 has no more covered cells around it than mines left to find")
                .arg(value)
                .arg(places.front());
        if (value == 0) return Hint::tr("the empty cell at %1 touches no mine").arg(places.front());
        // The solver marks the mines it proved, so a safe cell can follow from mines the player
        // never flagged. The wording then speaks of all its mines rather than flagged ones.
        if (!minesFlagged(board, number))
            return Hint::tr("the %1 at %2 already touches all its mines").arg(value).arg(places.front());
        // A 1 gets singular wording. A higher number repeats its value, as in "its 3 flagged
        // mines".
        if (value == 1) return Hint::tr("the 1 at %1 already touches its flagged mine").arg(places.front());
        return Hint::tr("the %1 at %2 already touches its %1 flagged mines").arg(value).arg(places.front());
    }
    // A Pair deduction names the two numbers it compared.
    if (d.rule == Solver::Rule::Pair && places.size() == 2)
        return Hint::tr("the numbers at %1 and at %2 prove it").arg(places[0], places[1]);
    // With no reasons, the count of mines alone decided the cell, as for unknown cells that touch
    // no number.
    if (places.isEmpty()) return Hint::tr("the count of mines left proves it");
    const QString list = places.join(QStringLiteral("; "));
    if (d.usesMineCount) return Hint::tr("the numbers at %1 and the count of mines left prove it").arg(list);
    return Hint::tr("the numbers at %1 prove it").arg(list);
}

} // namespace

Hint Hint::Find(const clsBoard& board, std::optional<uint64_t> searchBudget)
{
    Hint hint;
    // No cell can be proved before the mines are made, so no solver is built.
    if (board.MinesPending) {
        hint.kind = Kind::NoBoardYet;
        hint.sentence = tr("Any cell opens: the board is made around the first cell uncovered.");
        return hint;
    }
    // Width and Height hold the last index, so the board is one larger each way, and the loops
    // below run to them inclusive.
    Solver solver(board.Width + 1, board.Height + 1, board.Mines);
    if (searchBudget) solver.setSearchBudget(*searchBudget);
    // Only uncovered safe cells are given, with their numbers. Flags are left out, so they never
    // serve as proof.
    for (int32_t y = 0; y <= board.Height; ++y)
        for (int32_t x = 0; x <= board.Width; ++x)
            if (board.At(x, y).Selected != 0 && board.At(x, y).Mine == 0) solver.uncover(x, y, board.At(x, y).Value);

    std::optional<Solver::Deduction> wrongFlag, step;
    // Each round marks its deductions in the solver, so the next round builds on them. Rounds stop
    // when one finds nothing or a wrong flag turned up, but the round holding the wrong flag is
    // still walked to its end.
    while (!wrongFlag) {
        const auto found = solver.deduce();
        if (found.empty()) break;
        for (const Solver::Deduction& d : found) {
            const bool flagged = board.CellFlag(d.cell.x, d.cell.y) != 0;
            // A cell proved safe under a flag is a wrong flag; the first one found is kept.
            if (!d.mine && flagged && !wrongFlag) wrongFlag = d;
            // A flagged cell proved a mine is skipped, since the player already marked it.
            if (!step && !flagged) step = d;
            if (d.mine)
                solver.markMine(d.cell.x, d.cell.y);
            else
                solver.markSafe(d.cell.x, d.cell.y);
        }
    }
    const std::optional<Solver::Deduction>& shown = wrongFlag ? wrongFlag : step;
    // lastSearchComplete speaks of the final deduce call only, the one that found nothing, so a
    // search cut short in an earlier round does not bring this answer.
    if (!shown && !solver.lastSearchComplete()) {
        hint.kind = Kind::NoProofInTime;
        hint.sentence = tr("No proof found in time: the covered cells beside the numbers have too many "
                           "arrangements to try them all.");
        return hint;
    }
    if (!shown) {
        hint.kind = Kind::GuessNeeded;
        hint.sentence = tr("A guess is needed: no covered cell can be proved safe or a mine.");
        return hint;
    }
    hint.cell = pointOf(shown->cell);
    for (const Solver::Spot s : shown->reasons)
        hint.reasons.push_back(pointOf(s));
    const QString why = because(board, *shown);
    if (wrongFlag) {
        hint.kind = Kind::WrongFlag;
        hint.sentence = tr("The flag at %1 is wrong, the cell is safe: %2").arg(place(hint.cell), why);
    } else if (shown->mine) {
        hint.kind = Kind::Mine;
        hint.sentence = tr("%1 is a mine: %2").arg(place(hint.cell), why);
    } else {
        hint.kind = Kind::Safe;
        hint.sentence = tr("%1 is safe: %2").arg(place(hint.cell), why);
    }
    return hint;
}
