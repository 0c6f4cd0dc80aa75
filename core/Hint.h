// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class clsBoard;

// One step a player can take by logic alone, from what the board shows: a cell proved safe or
// a mine, or a flag proved wrong, with the numbers that prove it and one sentence saying so.
struct Hint {
    Q_DECLARE_TR_FUNCTIONS(Hint)

public:
    // NoProofInTime: nothing was proved, but some stretch had too many arrangements to try
    // them all, so a proof may still exist.
    enum class Kind { Safe, Mine, WrongFlag, GuessNeeded, NoProofInTime, NoBoardYet, Nothing };
    Kind kind = Kind::Nothing;
    QPoint cell { -1, -1 };
    std::vector<QPoint> reasons; // the uncovered cells whose numbers prove it
    QString sentence;

    // Whether the hint shows the player a cell.
    bool marksCell() const { return kind == Kind::Safe || kind == Kind::Mine || kind == Kind::WrongFlag; }

    // A flag proved wrong comes first; then the first cell proved that the player has not
    // flagged already. The flags themselves prove nothing: only the numbers do. A search
    // budget, when given, replaces the solver's own for each stretch of the frontier.
    static Hint Find(const clsBoard& board, std::optional<uint64_t> searchBudget = {});
};
