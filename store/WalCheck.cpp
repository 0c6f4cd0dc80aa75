// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/WalCheck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <array>
#include <atomic>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The two magic numbers of a log: the low bit says its checksums read words big-endian.
constexpr uint32_t kLogMagic = 0x377f0682;
constexpr int kLogHeaderSize = 32;
constexpr int kFrameHeaderSize = 24;
constexpr int kMarkSize = 16;
// The record of the mark's row begins with its header: 4 bytes long, a 16-byte blob (serial
// type 12 + 2 × 16) and the two integers' serial types.
constexpr uint8_t kMarkRecordHeaderSize = 4;
constexpr uint8_t kMarkBlobType = 12 + 2 * kMarkSize;

uint32_t bigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// SQLite's running checksum of a log, over whole 8-byte steps of bytes.
void addChecksum(std::array<uint32_t, 2>& sums, const char* bytes, qsizetype size, bool bigEndianWords)
{
    const auto word = [&](qsizetype at) {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes + at);
        return bigEndianWords
            ? bigEndian32(bytes + at)
            : (uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | uint32_t(b[0]);
    };
    for (qsizetype at = 0; at + 8 <= size; at += 8) {
        sums[0] += word(at) + sums[1];
        sums[1] += word(at + 4) + sums[0];
    }
}

// The size in bytes of an integer of that record serial type; -1 when it is none.
int integerSize(uint8_t type)
{
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 4: return type;
        case 5: return 6;
        case 6: return 8;
        case 8:
        case 9: return 0;
        default: return -1;
    }
}

int64_t readInteger(const char* bytes, uint8_t type)
{
    if (type == 8) return 0;
    if (type == 9) return 1;
    const int size = integerSize(type);
    int64_t value = int8_t(bytes[0]); // the sign comes from the first byte
    for (int i = 1; i < size; ++i)
        value = int64_t(uint64_t(value) << 8 | uint8_t(bytes[i]));
    return value;
}

// The newest copy of the mark's row in a page image, if the page holds one. A page keeps the
// bytes of rows it has freed, so an older copy may lie beside it; the serial only grows.
void findMark(const QByteArray& page, const QByteArray& mark, WalCheck::Mark& found)
{
    if (mark.isEmpty()) return;
    for (qsizetype at = page.indexOf(mark); at >= 0; at = page.indexOf(mark, at + 1)) {
        if (at < kMarkRecordHeaderSize) continue;
        const char* header = page.constData() + at - kMarkRecordHeaderSize;
        if (uint8_t(header[0]) != kMarkRecordHeaderSize || uint8_t(header[1]) != kMarkBlobType) continue;
        const uint8_t serialType = uint8_t(header[2]);
        const uint8_t previousType = uint8_t(header[3]);
        const int serialSize = integerSize(serialType);
        const int previousSize = integerSize(previousType);
        if (serialSize < 0 || previousSize < 0 || at + kMarkSize + serialSize + previousSize > page.size()) continue;
        const char* body = page.constData() + at + kMarkSize;
        const int64_t serial = readInteger(body, serialType);
        if (!found.mark.isEmpty() && serial <= found.serial) continue;
        found.mark = mark;
        found.serial = serial;
        found.previous = readInteger(body + serialSize, previousType);
    }
}

struct FileId {
    unsigned major = 0;
    unsigned minor = 0;
    uint64_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

WalCheck::Verdict WalCheck::Judge(const QString& file)
{
    const QString log = file + QStringLiteral("-wal");
    // SQLite starts an empty log afresh, and one shorter than its header too.
    if (QFileInfo(log).size() < kLogHeaderSize) return Verdict::NoLog;
    if (InUse(file)) return Verdict::InUse;
    if (QFileInfo(file).size() == 0) return LogMarks(log, {}).empty() ? Verdict::NoLog : Verdict::Orphan;
    const Mark own = FileMark(file);
    // A file without a mark (of an older version, or made by a run whose log was never copied
    // into it) gives nothing to compare with: its log is taken as SQLite takes it.
    if (own.mark.isEmpty()) return Verdict::Belongs;
    const std::vector<Mark> transactions = LogMarks(log, own.mark);
    if (transactions.empty()) return Verdict::NoLog;
    std::vector<const Mark*> marked;
    for (const Mark& transaction : transactions)
        if (!transaction.mark.isEmpty()) marked.push_back(&transaction);
    if (marked.empty()) return Verdict::Foreign;
    for (size_t i = 1; i < marked.size(); ++i)
        if (marked[i]->serial <= marked[i - 1]->serial) return Verdict::Stale;
    if (own.serial >= marked.front()->previous && own.serial < marked.front()->serial) return Verdict::Belongs;
    for (const Mark* transaction : marked)
        if (transaction->serial == own.serial) return Verdict::Belongs;
    return Verdict::Stale;
}

bool WalCheck::InUse(const QString& file)
{
    // The kernel's list of locks, rather than a lock of our own: opening and closing the file
    // here would drop the locks SQLite holds on it in this process. Every connection holds a
    // lock on the index (and the file) for as long as it is open.
    std::set<FileId> ids;
    for (const QString& name : { file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm") }) {
        struct stat info { };
        if (::stat(QFile::encodeName(name).constData(), &info) == 0)
            ids.insert({ ::major(info.st_dev), ::minor(info.st_dev), uint64_t(info.st_ino) });
    }
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text)) return true; // unknown: left alone
    for (const QByteArray& line : locks.readAll().split('\n')) {
        for (const QByteArray& field : line.simplified().split(' ')) {
            const QList<QByteArray> parts = field.split(':');
            if (parts.size() != 3) continue;
            bool ok[3] {};
            const FileId id { parts[0].toUInt(&ok[0], 16), parts[1].toUInt(&ok[1], 16), parts[2].toULongLong(&ok[2]) };
            if (ok[0] && ok[1] && ok[2] && ids.contains(id)) return true;
        }
    }
    return false;
}

WalCheck::Mark WalCheck::FileMark(const QString& file)
{
    Mark own;
    if (!QFileInfo(file).isFile()) return own;
    static std::atomic<int> connections { 0 };
    const QString name = QStringLiteral("Brackenholt.mark.%1").arg(++connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Immutable: the file alone, without its log, and nothing made beside it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)
            + QStringLiteral("?immutable=1"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT mark, serial, previous FROM history_mark")) && query.next()
                && query.value(0).toByteArray().size() == kMarkSize) {
                own.mark = query.value(0).toByteArray();
                own.serial = query.value(1).toLongLong();
                own.previous = query.value(2).toLongLong();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return own;
}

std::vector<WalCheck::Mark> WalCheck::LogMarks(const QString& log, const QByteArray& mark)
{
    std::vector<Mark> transactions;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return transactions;
    const QByteArray header = file.read(kLogHeaderSize);
    if (header.size() < kLogHeaderSize) return transactions;
    const uint32_t magic = bigEndian32(header.constData());
    if ((magic & ~1u) != kLogMagic) return transactions;
    const bool bigEndianWords = magic & 1u;
    const uint32_t pageSize = bigEndian32(header.constData() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return transactions;
    const uint32_t salt[2] { bigEndian32(header.constData() + 16), bigEndian32(header.constData() + 20) };
    std::array<uint32_t, 2> sums { 0, 0 };
    addChecksum(sums, header.constData(), 24, bigEndianWords);
    if (sums[0] != bigEndian32(header.constData() + 24) || sums[1] != bigEndian32(header.constData() + 28))
        return transactions;

    // SQLite reads frames while their salts are the header's and the running checksum holds,
    // and keeps those up to the last that ends a transaction.
    Mark current;
    while (true) {
        const QByteArray frame = file.read(kFrameHeaderSize + pageSize);
        if (frame.size() < qsizetype(kFrameHeaderSize + pageSize)) break;
        const char* head = frame.constData();
        if (bigEndian32(head) == 0 || bigEndian32(head + 8) != salt[0] || bigEndian32(head + 12) != salt[1]) break;
        addChecksum(sums, head, 8, bigEndianWords);
        addChecksum(sums, head + kFrameHeaderSize, pageSize, bigEndianWords);
        if (sums[0] != bigEndian32(head + 16) || sums[1] != bigEndian32(head + 20)) break;
        findMark(frame.mid(kFrameHeaderSize), mark, current);
        if (bigEndian32(head + 4) != 0) {
            transactions.push_back(current);
            current = {};
        }
    }
    return transactions;
}

QString WalCheck::MoveAside(const QString& file, const QString& kind, QString* why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString log = file + QStringLiteral("-wal");
    const QString index = file + QStringLiteral("-shm");
    QString suffix = QStringLiteral(".%1-%2").arg(kind, stamp);
    for (int n = 2; QFileInfo::exists(log + suffix) || QFileInfo::exists(index + suffix); ++n)
        suffix = QStringLiteral(".%1-%2-%3").arg(kind, stamp).arg(n);
    QFile logFile(log);
    if (!logFile.rename(log + suffix)) {
        if (why) *why = logFile.errorString();
        return {};
    }
    if (QFileInfo::exists(index)) QFile::rename(index, index + suffix);
    syncFolder(QFileInfo(file).path());
    return log + suffix;
}
