// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"

#include "platform/CheckedFile.h"
#include "platform/SettingsStore.h"
#include "platform/StorageNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace {

// The suffix alone tells a value's type, so one value name can have a file of each type in the
// same folder.
const char* suffix(Registry::Type type) { return type == Registry::Type::String ? ".REG_SZ" : ".REG_BINARY"; }

// The largest value the game reads back; a bigger file is not one it wrote.
constexpr qint64 maxValueSize = 16 * 1024 * 1024;

} // namespace

Registry::Registry(const QString& rootFolder, StorageNotice* notice, const QString& lockFile)
    : m_root(rootFolder)
    , m_notice(notice)
    , m_lockFile(lockFile.isEmpty() ? rootFolder + QStringLiteral("/Brackenholt.lock") : lockFile)
{
}

void Registry::tellFailure(const QString& file, const QString& why) const
{
    if (m_notice) m_notice->Failed(file, why);
}

QString Registry::DefaultRootFolder()
{
    return SettingsStore::DefaultConfigFolder() + QStringLiteral("/registry/HKEY_CURRENT_USER");
}

// Empty parts are skipped, so "Game\\\\Scores\\" and "Game\\Scores" both give <root>/Game/Scores,
// and an empty subKey gives the root folder itself.
QString Registry::keyFolder(const QString& subKey) const
{
    QString path = m_root;
    for (const QString& level : subKey.split(u'\\', Qt::SkipEmptyParts))
        path += u'/' + level;
    return path;
}

QString Registry::valueFile(const QString& subKey, const QString& valueName, Type type) const
{
    // For example, subKey "Game\\Scores", value "Best" and Type::String give
    // <root>/Game/Scores/Best.REG_SZ.
    return keyFolder(subKey) + u'/' + valueName + QLatin1String(suffix(type));
}

bool Registry::keyExists(const QString& subKey) const { return QFileInfo(keyFolder(subKey)).isDir(); }

std::optional<Registry::Value> Registry::queryValue(const QString& subKey, const QString& valueName) const
{
    // The string file is tried first, so when both files exist the string value wins; a first file
    // that cannot be opened or is too large gives nothing without looking at the other type.
    for (const Type type : { Type::String, Type::Binary }) {
        QFile file(valueFile(subKey, valueName, type));
        if (!QFileInfo(file.fileName()).isFile()) continue;
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxValueSize) return std::nullopt;
        return Value { type, file.readAll() };
    }
    return std::nullopt;
}

bool Registry::readValue(
    const QString& subKey, const QString& valueName, std::optional<Value>& value, QString& why) const
{
    // Cleared first so that a missing value returns true with no value, which the caller tells
    // apart from a failed read.
    value.reset();
    for (const Type type : { Type::String, Type::Binary }) {
        QFile file(valueFile(subKey, valueName, type));
        if (!QFileInfo(file.fileName()).isFile()) continue;
        if (!file.open(QIODevice::ReadOnly)) {
            why = file.errorString();
            return false;
        }
        // Checked before readAll so that an oversized file is never loaded; the reason comes from
        // unreadableReason so it names the file.
        if (file.size() > maxValueSize) {
            why = unreadableReason(subKey, valueName);
            return false;
        }
        QByteArray data = file.readAll();
        // A read stopped by an error would otherwise be taken for the whole value.
        if (file.error() != QFileDevice::NoError) {
            why = file.errorString();
            return false;
        }
        value = Value { type, std::move(data) };
        return true;
    }
    return true;
}

bool Registry::isUnreadable(const QString& subKey, const QString& valueName) const
{
    return !unreadableReason(subKey, valueName).isEmpty();
}

QString Registry::unreadableReason(const QString& subKey, const QString& valueName) const
{
    for (const Type type : { Type::String, Type::Binary }) {
        const QString path = valueFile(subKey, valueName, type);
        const QFileInfo info(path);
        // A symbolic link whose target is missing does not exist, yet still counts here: it is not
        // a plain file, so it is reported instead of being skipped as absent.
        if (!info.exists() && !info.isSymLink()) continue;
        if (info.isDir()) return QCoreApplication::translate("Registry", "\"%1\" is a folder, not a file.").arg(path);
        if (!info.isFile()) return QCoreApplication::translate("Registry", "\"%1\" is not a plain file.").arg(path);
        if (!info.isReadable())
            return QCoreApplication::translate("Registry", "The file \"%1\" cannot be read.").arg(path);
        if (info.size() > maxValueSize)
            return QCoreApplication::translate("Registry", "The file \"%1\" is too large for a best-time list.")
                .arg(path);
    }
    return QString();
}

bool Registry::valueExists(const QString& subKey, const QString& valueName) const
{
    for (const Type type : { Type::String, Type::Binary })
        if (QFileInfo(valueFile(subKey, valueName, type)).isFile()) return true;
    return false;
}

bool Registry::setValue(const QString& subKey, const QString& valueName, Type type, const QByteArray& data)
{
    const QString path = valueFile(subKey, valueName, type);
    QString why;
    // The key's folders are made first; their failure is described from errno, since QDir gives no
    // reason.
    bool written = QDir().mkpath(keyFolder(subKey));
    if (!written)
        why = qt_error_string(errno);
    else
        written = CheckedFile::Write(path, data, why);
    if (!written) {
        if (m_notice) m_notice->Failed(path, why);
        return false;
    }
    // A value has one type: a file of the other type under the same name goes.
    const Type other = type == Type::String ? Type::Binary : Type::String;
    // This runs only after the new file was written, so a failed write leaves the old value of
    // either type in place.
    QFile::remove(valueFile(subKey, valueName, other));
    return true;
}

QStringList Registry::leftovers(const QString& subKey) const
{
    QStringList found;
    const QDir folder(keyFolder(subKey));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A temporary file is named after the value's file, with a dot and six letters or digits.
        const QString valueFile = name.chopped(std::min<qsizetype>(name.size(), 7));
        const bool ofAValue = valueFile.endsWith(QLatin1String(suffix(Type::String)))
            || valueFile.endsWith(QLatin1String(suffix(Type::Binary)));
        // The suffix test picks out the candidates, and CheckedFile decides whether the name
        // really is a temporary file of that value file.
        if (ofAValue && CheckedFile::IsTemporaryOf(name, valueFile)) found.append(folder.filePath(name));
    }
    return found;
}

bool Registry::hasLeftovers(const QString& subKey) const { return !leftovers(subKey).isEmpty(); }

void Registry::clearLeftovers(const QString& subKey) const
{
    // Each path is removed on its own, and a removal that fails does not stop the others.
    for (const QString& path : leftovers(subKey))
        QFile::remove(path);
}
