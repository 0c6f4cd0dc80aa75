// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <vector>

// Removes the games with those ids from the history in one transaction: every one or none.
// Works on a connection of its own to the database's file, so that a table still being read on
// the given one does not stand in the way; another copy of the game writing at the same time is
// waited for. False with the database's reason in why when nothing was removed.
bool DeleteHistoryGames(const QSqlDatabase& database, const std::vector<int64_t>& ids, QString* why);
