// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StoreLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace {

// A write holds the lock for milliseconds; another copy waits this long before it gives up
// and keeps its changes for the next write.
constexpr int kWaitMs = 3000;
// A lock older than this whose holder still runs is taken over too: its holder is stuck.
constexpr int kStaleMs = 30000;

} // namespace

StoreLock::StoreLock(const QString& lockFile)
    : m_lock(lockFile)
{
    m_lock.setStaleLockTime(kStaleMs);
    errno = 0;
    if (!QDir().mkpath(QFileInfo(lockFile).absolutePath())) {
        m_why = qt_error_string(errno);
        return;
    }
    errno = 0;
    m_locked = m_lock.tryLock(kWaitMs);
    if (m_locked) return;
    const int error = errno;
    if (m_lock.error() == QLockFile::LockFailedError)
        m_why = QCoreApplication::translate("StoreLock", "Another copy of Brackenholt holds the lock \"%1\".")
                    .arg(lockFile);
    else
        m_why = error != 0 ? qt_error_string(error)
                           : QCoreApplication::translate("StoreLock", "The lock \"%1\" cannot be made.").arg(lockFile);
}
