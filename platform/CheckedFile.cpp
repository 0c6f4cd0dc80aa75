// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CheckedFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSuffixLength = 6;

QString systemReason(int error) { return qt_error_string(error); }

// A file system that cannot sync (EINVAL) has nothing to lose.
bool synced(int fd)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL;
}

bool writtenWhole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

QByteArray randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(kSuffixLength, '\0');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return suffix;
}

} // namespace

bool CheckedFile::IsTemporaryOf(const QString& fileName, const QString& path)
{
    const QString name = QFileInfo(path).fileName() + u'.';
    if (fileName.size() != name.size() + kSuffixLength || !fileName.startsWith(name)) return false;
    for (qsizetype i = name.size(); i < fileName.size(); ++i)
        if (!fileName[i].isLetterOrNumber() || fileName[i].unicode() > 127) return false;
    return true;
}

bool CheckedFile::Write(const QString& path, const QByteArray& bytes, QString& why)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());

    // A plain file keeps its permissions; a new file (or one standing in a link's place) takes
    // the usual ones, as the user's mask allows.
    struct stat old { };
    const bool keepMode = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + '.' + randomSuffix();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = systemReason(errno);
        return false;
    }
    const auto fail = [&](int error) {
        why = systemReason(error);
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.constData());
        return false;
    };
    if (keepMode) ::fchmod(fd, old.st_mode & 07777);
    if (!writtenWhole(fd, bytes)) return fail(errno);
    struct stat written { };
    if (::fstat(fd, &written) != 0) return fail(errno);
    if (written.st_size != bytes.size()) {
        why = QCoreApplication::translate("CheckedFile", "The file holds %1 of %2 bytes.")
                  .arg(qint64(written.st_size))
                  .arg(bytes.size());
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    if (!synced(fd)) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR) return fail(errno);
    // rename() replaces a symbolic link itself, never the file it points to.
    if (::rename(temporary.constData(), target.constData()) != 0) return fail(errno);

    // The rename is the folder's change: synced, it survives a power loss. The file is in place
    // whole either way, so a folder that cannot be synced does not turn the write into a failure
    // (and a retry into a second copy of what was stored).
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        synced(dir);
        ::close(dir);
    }
    return true;
}
