// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/HistoryDeletion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <algorithm>

namespace {

// Ids bound to one statement, well below SQLite's limit of bound values.
constexpr size_t kIdsAStatement = 500;
// How long a write of another copy of the game is waited for, in milliseconds.
constexpr int kBusyTimeoutMs = 5000;

// Runs on a connection already open. It waits for another writer, takes the write lock at once
// with BEGIN IMMEDIATE, deletes in chunks and commits, so a failing chunk rolls back every chunk
// before it.
bool deleteIn(QSqlDatabase& db, const std::vector<int64_t>& ids, QString* why)
{
    QSqlQuery query(db);
    const auto failed = [&](const QSqlError& error) {
        if (why) *why = error.text();
        return false;
    };
    if (!query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs))) return failed(query.lastError());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return failed(query.lastError());
    // For example, 1200 ids run as three statements of 500, 500 and 200 ids.
    for (size_t first = 0; first < ids.size(); first += kIdsAStatement) {
        const size_t count = std::min(kIdsAStatement, ids.size() - first);
        QStringList marks;
        for (size_t i = 0; i < count; ++i)
            marks << QStringLiteral("?");
        QSqlQuery remove(db);
        // One placeholder for each id in this chunk; the ids are bound, never written into the
        // text.
        remove.prepare(QStringLiteral("DELETE FROM games WHERE id IN (") + marks.join(u',') + u')');
        for (size_t i = first; i < first + count; ++i)
            remove.addBindValue(qint64(ids[i]));
        if (!remove.exec()) {
            // The error is kept before ROLLBACK so that the rollback's own outcome cannot replace
            // it.
            const QSqlError error = remove.lastError();
            query.exec(QStringLiteral("ROLLBACK"));
            return failed(error);
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return failed(error);
    }
    return true;
}

} // namespace

bool DeleteHistoryGames(const QSqlDatabase& database, const std::vector<int64_t>& ids, QString* why)
{
    // An empty list succeeds without opening any connection.
    if (ids.empty()) return true;
    // A fresh name for each call, so that calls at the same time never share a connection.
    const QString name = QStringLiteral("bh-delete-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(database, name);
        if (!db.open()) {
            if (why) *why = db.lastError().text();
        } else {
            done = deleteIn(db, ids, why);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}
