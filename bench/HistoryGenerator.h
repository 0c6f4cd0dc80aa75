// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/HistoryStore.h"
#include "tests/support/GeneratedGames.h"

#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

namespace bench {

// Fills file with the generated games 1 .. count (every type, won, lost and unfinished), through
// the game's own store, as years of play would leave it. The games are not synced one by one:
// this makes a history to measure, it does not keep one.
inline bool GenerateHistory(const QString& file, uint32_t count)
{
    HistoryStore history(file);
    if (!history.open()) return false;
    QSqlQuery(history.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    const int64_t before = history.lastId();
    for (uint32_t seed = 1; seed <= count; ++seed)
        history.Record(GeneratedGame(seed, int32_t(seed % 4)));
    return history.lastId() == before + count;
}

// A data folder ($XDG_DATA_HOME) whose Brackenholt/history.sqlite holds 100,000 games, made once
// per run; empty when it could not be made.
inline QString HundredThousandGamesHome()
{
    static QTemporaryDir home;
    static const bool made
        = home.isValid() && GenerateHistory(home.filePath(QStringLiteral("Brackenholt/history.sqlite")), 100'000);
    return made ? home.path() : QString();
}

// A data folder whose history exists and holds no game, as after a first run; empty when it
// could not be made.
inline QString NoGamesHome()
{
    static QTemporaryDir home;
    static const bool made
        = home.isValid() && GenerateHistory(home.filePath(QStringLiteral("Brackenholt/history.sqlite")), 0);
    return made ? home.path() : QString();
}

} // namespace bench
