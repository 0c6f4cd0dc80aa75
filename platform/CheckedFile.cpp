// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CheckedFile.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

namespace {

// Syncs the open temporary file; a file system that cannot sync (EINVAL) has nothing to lose.
bool synced(int fd, QString& why)
{
    if (fd < 0) return true;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno == EINVAL) return true;
    why = qt_error_string(errno);
    return false;
}

} // namespace

bool CheckedFile::Write(const QString& path, const QByteArray& bytes, QString& why)
{
    QSaveFile file(path);
    // Unbuffered: a failed write is seen at the write, not lost in a flush at commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why = file.errorString();
        return false;
    }
    const auto fail = [&](const QString& reason) {
        why = reason;
        file.cancelWriting();
        return false;
    };
    if (file.write(bytes) != bytes.size() || !file.flush()) return fail(file.errorString());
    if (file.size() != bytes.size())
        return fail(QCoreApplication::translate("CheckedFile", "The file holds %1 of %2 bytes.")
                        .arg(file.size())
                        .arg(bytes.size()));
    QString syncWhy;
    if (!synced(file.handle(), syncWhy)) return fail(syncWhy);
    if (!file.commit()) {
        why = file.errorString();
        return false;
    }
    return true;
}
