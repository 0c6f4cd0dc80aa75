// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

// The lock that every copy of the game running for the same user takes around each write of its
// stored data (settings, statistics, best times): read what is on disk, apply this run's changes,
// write, all while no other copy can. A lock left by a copy that was killed is taken over (the
// process named in it no longer runs).
class StoreLock {
public:
    // Waits a few seconds at most for the lock at lockFile, making its folder when needed.
    explicit StoreLock(const QString& lockFile);
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool Locked() const { return m_locked; }
    // Why the lock could not be had, when it could not.
    QString Why() const { return m_why; }

private:
    QLockFile m_lock;
    bool m_locked = false;
    QString m_why;
};
