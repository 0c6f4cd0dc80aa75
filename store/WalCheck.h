// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Tells whether the write-ahead log lying beside a history belongs to it, before SQLite opens
// the file and merges whatever log it finds.
//
// The history carries its identity in the table `history_mark`: a random 16-byte mark made with
// the file, and a serial that every transaction changing the games raises (the game's own
// transactions also note the serial they began from). Each committed transaction thus writes
// the page of that row to the log. A log belongs to the file when its committed transactions
// carry the file's mark and the file's serial is where the log began or where one of its
// transactions ended: the file is then the log's starting point or a checkpoint of it. A log of
// another history (another mark, or none) or of another point of this one (a backup copied over
// the file while a killed run's log remained) is not merged: SQLite would mix pages of two files.
class WalCheck {
public:
    enum class Verdict {
        NoLog, // no log, or one SQLite ignores (empty, no committed transaction)
        InUse, // a running program has the file open: its log is live and is left alone
        Belongs,
        Foreign, // the log carries another history's mark, or no mark
        Stale, // the log carries the file's mark but does not continue the file
        Orphan, // a log with transactions beside no file, or an empty one: SQLite would delete it
    };

    // The identity read from one committed transaction of a log, or from the file.
    struct Mark {
        QByteArray mark; // 16 bytes; empty when none
        int64_t serial = -1;
        int64_t previous = -1; // the serial the transaction began from
    };

    // Judges the log beside file ("<file>-wal"); the file itself is read without its log.
    static Verdict Judge(const QString& file);
    // True when any process holds a lock on the file, its log or its index.
    static bool InUse(const QString& file);
    // The file's own mark, read without its log; empty when it has none.
    static Mark FileMark(const QString& file);
    // The mark of each committed transaction of a log, in order; a transaction that does not
    // carry mark has an empty one. Nothing when the log is missing or SQLite would ignore it.
    static std::vector<Mark> LogMarks(const QString& log, const QByteArray& mark);
    // Renames the log and its index to "<file>-wal.<kind>-<stamp>" and "<file>-shm.<kind>-<stamp>";
    // the log's new name, or empty when it could not be moved.
    static QString MoveAside(const QString& file, const QString& kind, QString* why);
};
