// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <QCoreApplication>
#include <QString>

// The texts told of a finished game, in the player's language: the sentence a screen reader
// speaks and the line of numbers under the board.
class GameSummary {
    Q_DECLARE_TR_FUNCTIONS(GameSummary)
public:
    // "Game won in 41.27 seconds, 3BV 32, 0.78 per second"; a lost game tells the part it cleared.
    static QString Spoken(const GameRecord& game);
    // The outcome, the time and every number, on one line.
    static QString Line(const GameRecord& game);
    // A line as wide as any game's can be, to size the place it is shown in.
    static QString WidestLine();

    // The ratios of the numbers; 0 where the divisor is 0.
    static double BbbvPerSecond(const GameRecord& game);
    static double Ioe(const GameNumbersRecord& numbers);
    static double Correctness(const GameNumbersRecord& numbers);
    static double Throughput(const GameNumbersRecord& numbers);

    // Seconds to the hundredth and ratios to two places, as the player's language writes them.
    static QString Seconds(int64_t milliseconds);
    static QString Ratio(double value);
};
