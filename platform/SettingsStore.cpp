// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include "platform/CheckedFile.h"
#include "platform/StorageNotice.h"
#include "platform/StoreLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

// Whether bytes are all of what QSettings writes for keys keys: one line per key, each ended
// by a line break, the sections' names in brackets. A file cut short by a failed write lacks
// its last line break or a key.
bool wholeIniFile(const QByteArray& bytes, qsizetype keys)
{
    if (bytes.isEmpty()) return keys == 0;
    if (!bytes.endsWith('\n')) return false;
    qsizetype lines = 0;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty() && !line.startsWith('[')) ++lines;
    return lines == keys;
}

// A value as text: a hand-edited value with a comma comes back as a list; it is still text to us.
QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

QHash<QString, QString> valuesOf(const QSettings& settings)
{
    QHash<QString, QString> values;
    for (const QString& key : settings.allKeys())
        values.insert(key, textOf(settings.value(key)));
    return values;
}

} // namespace

SettingsStore::SettingsStore(const QString& filePath, StorageNotice* notice, const QString& lockFile)
    : m_filePath(filePath)
    , m_notice(notice)
    , m_lockFile(lockFile.isEmpty() ? LockFileOf(filePath) : lockFile)
{
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink()) {
        if (!QDir().mkpath(info.absolutePath()))
            m_problem = QCoreApplication::translate("SettingsStore", "The folder \"%1\" cannot be made.")
                            .arg(info.absolutePath());
        return;
    }
    QByteArray bytes;
    m_problem = readFile(bytes);
    if (!m_problem.isEmpty()) return;
    const QSettings settings(filePath, QSettings::IniFormat);
    m_values = valuesOf(settings);
    // A working copy left by a killed run goes now, under the lock; when the lock cannot be had,
    // the next write clears it.
    if (QFileInfo::exists(workFolder())) {
        const StoreLock lock(m_lockFile);
        if (lock.Locked()) clearLeftovers();
    }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::readFile(QByteArray& bytes) const
{
    bytes.clear();
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink()) return QString();
    QFile file(m_filePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("SettingsStore", "The file \"%1\" cannot be read.").arg(m_filePath);
    if (file.size() > MaxFileSize)
        return QCoreApplication::translate(
            "SettingsStore", "The file \"%1\" is larger than %2 bytes: too large for a settings file.")
            .arg(m_filePath)
            .arg(MaxFileSize);
    bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return QCoreApplication::translate("SettingsStore", "The file \"%1\" cannot be read.").arg(m_filePath);
    if (bytes.size() > MaxFileSize)
        return QCoreApplication::translate(
            "SettingsStore", "The file \"%1\" is larger than %2 bytes: too large for a settings file.")
            .arg(m_filePath)
            .arg(MaxFileSize);
    // The game writes plain text only; anything else is a file it must not overwrite.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || bytes.contains('\0'))
        return QCoreApplication::translate("SettingsStore", "The file \"%1\" is not a settings file.").arg(m_filePath);
    return QString();
}

std::optional<QString> SettingsStore::read(const QString& section, const QString& key) const
{
    return readPath(section + u'/' + key);
}

std::optional<QString> SettingsStore::read(QLatin1String section, QLatin1String key) const
{
    const std::string_view sectionText(section.data(), size_t(section.size()));
    const std::string_view keyText(key.data(), size_t(key.size()));
    for (const KeyPath& known : m_paths)
        if (known.key == keyText && known.section == sectionText) return readPath(known.path);
    m_paths.push_back({ std::string(sectionText), std::string(keyText), section + u'/' + key });
    return readPath(m_paths.back().path);
}

std::optional<QString> SettingsStore::readPath(const QString& path) const
{
    const auto value = m_values.constFind(path);
    if (value == m_values.cend()) return std::nullopt;
    return *value;
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& text)
{
    return add(section + u'/' + key, [text](const std::optional<QString>&) { return text; });
}

bool SettingsStore::change(const QString& section, const QString& key, const Change& change)
{
    return add(section + u'/' + key, change);
}

bool SettingsStore::add(const QString& path, const Change& change)
{
    m_values.insert(path, change(readPath(path)));
    m_changes.push_back({ path, change });
    // A file the store could not read is never replaced; it was told at the start.
    if (!m_problem.isEmpty()) return false;
    return flush();
}

bool SettingsStore::flush()
{
    if (m_changes.empty()) return true;
    if (!m_problem.isEmpty()) return false;
    QString why;
    const auto failed = [&] {
        // The file is still the one on disk, whole; the next try starts again from it.
        if (m_notice) m_notice->Failed(m_filePath, why);
        return false;
    };
    const StoreLock lock(m_lockFile);
    if (!lock.Locked()) {
        why = lock.Why();
        return failed();
    }
    clearLeftovers();
    QByteArray onDisk;
    why = readFile(onDisk);
    if (!why.isEmpty()) return failed();
    QByteArray bytes;
    QHash<QString, QString> values;
    const bool merged = merge(onDisk, bytes, values, why);
    QDir(workFolder()).removeRecursively();
    if (!merged || !CheckedFile::Write(m_filePath, bytes, why)) return failed();
    m_values = values;
    m_changes.clear();
    return true;
}

bool SettingsStore::merge(
    const QByteArray& onDisk, QByteArray& bytes, QHash<QString, QString>& values, QString& why) const
{
    const QString folder = workFolder();
    // Only the user may look inside: the copy holds the player's settings.
    if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        why = QCoreApplication::translate("SettingsStore", "The folder \"%1\" cannot be made.").arg(folder);
        return false;
    }
    // A name of its own each time: QSettings keeps what it parsed of a path and may take a copy
    // rewritten within the same second at the same size for the one it read before.
    static int copies = 0;
    const auto newName = [&folder] {
        return folder + QStringLiteral("/Brackenholt-%1-%2.conf").arg(QCoreApplication::applicationPid()).arg(++copies);
    };
    QString copyPath = newName();
    {
        // Checked whole, but not synced: the copy is scratch, and the file itself is synced.
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || copy.write(onDisk) != onDisk.size()
            || copy.size() != onDisk.size()) {
            why = copy.errorString();
            return false;
        }
    }
    auto settings = std::make_unique<QSettings>(copyPath, QSettings::IniFormat);
    // QSettings reads the file at its first use, and only then knows how the reading went.
    const QStringList keys = settings->allKeys();
    if (settings->status() == QSettings::AccessError) {
        // What it read would be less than the file holds.
        why = QCoreApplication::translate("SettingsStore", "The settings could not be read back in the folder \"%1\".")
                  .arg(folder);
        return false;
    }
    if (settings->status() == QSettings::FormatError) {
        // A hand-edited file (a comment, a byte-order mark, a line without '='): QSettings reads
        // it but will not write it. What it read is written afresh; the lines it dropped go.
        QList<QVariant> kept;
        for (const QString& key : keys)
            kept.append(settings->value(key));
        settings.reset();
        copyPath = newName();
        settings = std::make_unique<QSettings>(copyPath, QSettings::IniFormat);
        for (qsizetype i = 0; i < keys.size(); ++i)
            settings->setValue(keys[i], kept[i]);
    }
    for (const Unstored& change : m_changes) {
        const QVariant now = settings->value(change.path);
        settings->setValue(change.path, change.change(now.isValid() ? std::optional(textOf(now)) : std::nullopt));
    }
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        why = settings->status() == QSettings::AccessError
            ? QCoreApplication::translate("SettingsStore", "The settings could not be written in the folder \"%1\".")
                  .arg(folder)
            : QCoreApplication::translate("SettingsStore", "The settings could not be laid out in the file's format.");
        return false;
    }
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly)) {
        why = copy.errorString();
        return false;
    }
    bytes = copy.readAll();
    if (copy.error() != QFileDevice::NoError || !wholeIniFile(bytes, settings->allKeys().size())) {
        why = QCoreApplication::translate(
            "SettingsStore", "The settings could not be written whole in the folder \"%1\".")
                  .arg(folder);
        return false;
    }
    values = valuesOf(*settings);
    return true;
}

QString SettingsStore::workFolder() const
{
    const QFileInfo info(m_filePath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".work");
}

void SettingsStore::clearLeftovers() const
{
    QDir(workFolder()).removeRecursively();
    const QFileInfo info(m_filePath);
    QDir folder(info.absolutePath());
    for (const QString& name : folder.entryList({ info.fileName() + QStringLiteral(".*") }, QDir::Files | QDir::Hidden))
        if (CheckedFile::IsTemporaryOf(name, m_filePath)) folder.remove(name);
}

QString SettingsStore::filePath() const { return m_filePath; }

QString SettingsStore::DefaultConfigFolder()
{
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say: the stored data would land in
    // whatever folder the game was started from.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configHome.isEmpty() && QDir::isRelativePath(configHome))
        return QDir::homePath() + QStringLiteral("/.config/Brackenholt");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brackenholt");
}

QString SettingsStore::DefaultFilePath() { return DefaultConfigFolder() + QStringLiteral("/Brackenholt.conf"); }

QString SettingsStore::LockFileOf(const QString& filePath)
{
    return QFileInfo(filePath).absolutePath() + QStringLiteral("/Brackenholt.lock");
}
