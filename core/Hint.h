// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QString>
#include <vector>

class clsBoard;

// One step a player can take by logic alone, from what the board shows: a cell proved safe or
// a mine, or a flag proved wrong, with the numbers that prove it and one sentence saying so.
struct Hint {
    Q_DECLARE_TR_FUNCTIONS(Hint)

public:
    enum class Kind { Safe, Mine, WrongFlag, GuessNeeded, NoBoardYet, Nothing };
    Kind kind = Kind::Nothing;
    QPoint cell { -1, -1 };
    std::vector<QPoint> reasons; // the uncovered cells whose numbers prove it
    QString sentence;

    // Whether the hint shows the player a cell.
    bool marksCell() const { return kind == Kind::Safe || kind == Kind::Mine || kind == Kind::WrongFlag; }

    // A flag proved wrong comes first; then the first cell proved that the player has not
    // flagged already. The flags themselves prove nothing: only the numbers do.
    static Hint Find(const clsBoard& board);
};
