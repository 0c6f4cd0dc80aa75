// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GameSummary.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace {

// A whole of zero or less gives 0 rather than a division by zero, e.g. a game with no clicks.
double ratio(double part, double whole) { return whole > 0 ? part / whole : 0.0; }

} // namespace

double GameSummary::BbbvPerSecond(const GameRecord& game)
{
    if (game.outcome != RecordOutcome::Won) return 0.0;
    // Lost games have no rate; e.g. 3BV 30 won in 12 500 ms gives 30 / 12.5 = 2.4.
    return ratio(game.numbers.bbbv, double(game.timeMs) / 1000.0);
}

double GameSummary::Ioe(const GameNumbersRecord& numbers) { return ratio(numbers.solvedBbbv, numbers.clicks()); }
double GameSummary::Correctness(const GameNumbersRecord& numbers)
{
    return ratio(numbers.effectiveClicks, numbers.clicks());
}
double GameSummary::Throughput(const GameNumbersRecord& numbers)
{
    return ratio(numbers.solvedBbbv, numbers.effectiveClicks);
}

QString GameSummary::Seconds(int64_t milliseconds)
{
    // Whole hundredths first, so 41.265 s is told as 41.27 whatever the double makes of it.
    const int64_t hundredths = (std::max<int64_t>(milliseconds, 0) + 5) / 10;
    // The decimal mark is the user's locale's, so the text may read 41,27.
    return QLocale().toString(double(hundredths) / 100.0, 'f', 2);
}

QString GameSummary::Ratio(double value) { return QLocale().toString(value, 'f', 2); }

QString GameSummary::Spoken(const GameRecord& game)
{
    const GameNumbersRecord& n = game.numbers;
    if (game.outcome == RecordOutcome::Won) {
        // A board won by its first click has taken no time to tell a rate by.
        if (game.timeMs < 5) return tr("Game won in %1 seconds, 3BV %2").arg(Seconds(game.timeMs)).arg(n.bbbv);
        return tr("Game won in %1 seconds, 3BV %2, %3 per second")
            .arg(Seconds(game.timeMs))
            .arg(n.bbbv)
            .arg(Ratio(BbbvPerSecond(game)));
    }
    // A lost game tells how much of its 3BV was solved in place of a rate.
    return tr("Game lost after %1 seconds, 3BV %2, %3 solved").arg(Seconds(game.timeMs)).arg(n.bbbv).arg(n.solvedBbbv);
}

QString GameSummary::Line(const GameRecord& game)
{
    const GameNumbersRecord& n = game.numbers;
    const bool won = game.outcome == RecordOutcome::Won;
    QStringList parts { (won ? tr("Won in %1 s") : tr("Lost after %1 s")).arg(Seconds(game.timeMs)),
        tr("3BV %1/%2").arg(n.solvedBbbv).arg(n.bbbv) };
    // Only a won game has a 3BV/s part, so won and lost lines differ by one part.
    if (won) parts << tr("%1 3BV/s").arg(Ratio(BbbvPerSecond(game)));
    parts << tr("IOE %1").arg(Ratio(Ioe(n))) << tr("correctness %1").arg(Ratio(Correctness(n)))
          << tr("throughput %1").arg(Ratio(Throughput(n)));
    return parts.join(QStringLiteral(" · "));
}

QString GameSummary::WidestLine()
{
    GameRecord widest;
    widest.outcome = RecordOutcome::Won;
    // 9 999 990 ms reads 9999.99 s, and a won game gives the line every one of its parts.
    widest.timeMs = 9'999'990;
    widest.numbers.bbbv = widest.numbers.solvedBbbv = 9999;
    widest.numbers.leftClicks = widest.numbers.effectiveClicks = 1000;
    QString line = Line(widest);
    // The widest digit of the font is not known here: eights stand for every digit.
    for (QChar& c : line)
        if (c.isDigit()) c = u'8';
    return line;
}
