// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include "platform/CheckedFile.h"
#include "platform/StorageNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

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

} // namespace

SettingsStore::SettingsStore(const QString& filePath, StorageNotice* notice, const QString& copyBase)
    : m_filePath(filePath)
    , m_notice(notice)
    , m_copyBase(copyBase.isEmpty() ? DefaultCopyBase() : copyBase)
    , m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    checkFile(filePath);
}

void SettingsStore::checkFile(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            m_problem = QCoreApplication::translate("SettingsStore", "The folder \"%1\" cannot be made.")
                            .arg(info.absolutePath());
        return;
    }
    QFile file(filePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        m_problem = QCoreApplication::translate("SettingsStore", "The file \"%1\" cannot be read.").arg(filePath);
        return;
    }
    // The game writes plain text only; anything else is a file it must not overwrite.
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (file.error() != QFileDevice::NoError)
        m_problem = QCoreApplication::translate("SettingsStore", "The file \"%1\" cannot be read.").arg(filePath);
    else if (utf8.hasError() || bytes.contains('\0'))
        m_problem
            = QCoreApplication::translate("SettingsStore", "The file \"%1\" is not a settings file.").arg(filePath);
    else
        m_fileBytes = bytes;
}

SettingsStore::~SettingsStore() = default;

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
    // m_settings reads the file, which may not hold the texts written in this run yet.
    if (!m_written.isEmpty()) {
        const auto written = m_written.constFind(path);
        if (written != m_written.cend()) return *written;
    }
    const QVariant value = m_settings->value(path);
    if (!value.isValid()) return std::nullopt;
    // A hand-edited value with a comma comes back as a list; it is still text to us.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& text)
{
    const QString path = section + u'/' + key;
    m_written.insert(path, text);
    // A file the store could not read is never replaced; it was told at the start.
    if (!m_problem.isEmpty()) return false;
    m_pending = true;
    return flush();
}

bool SettingsStore::flush()
{
    if (!m_pending) return true;
    if (!m_problem.isEmpty()) return false;
    QString why;
    QByteArray bytes;
    if (!writeCopy(bytes, why) || !CheckedFile::Write(m_filePath, bytes, why)) {
        // The file is still the old one, whole; the next try starts again from it.
        if (m_notice) m_notice->Failed(m_filePath, why);
        return false;
    }
    m_fileBytes = bytes;
    m_pending = false;
    return true;
}

bool SettingsStore::writeCopy(QByteArray& bytes, QString& why) const
{
    const QTemporaryDir folder(m_copyBase + QStringLiteral("/brackenholt-XXXXXX"));
    if (!folder.isValid()) {
        why = folder.errorString();
        return false;
    }
    const QString copyPath = folder.filePath(QStringLiteral("Brackenholt.conf"));
    {
        // Checked whole, but not synced: the copy is scratch, and the file itself is synced.
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || copy.write(m_fileBytes) != m_fileBytes.size()
            || copy.size() != m_fileBytes.size()) {
            why = copy.errorString();
            return false;
        }
    }
    QSettings settings(copyPath, QSettings::IniFormat);
    for (auto written = m_written.cbegin(); written != m_written.cend(); ++written)
        settings.setValue(written.key(), written.value());
    settings.sync();
    QFile copy(copyPath);
    if (settings.status() == QSettings::NoError && copy.open(QIODevice::ReadOnly)) {
        bytes = copy.readAll();
        if (copy.error() == QFileDevice::NoError && wholeIniFile(bytes, settings.allKeys().size())) return true;
    }
    why = QCoreApplication::translate("SettingsStore", "The working copy \"%1\" could not be written whole.")
              .arg(copyPath);
    return false;
}

QString SettingsStore::filePath() const { return m_filePath; }

QString SettingsStore::DefaultConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brackenholt");
}

QString SettingsStore::DefaultFilePath() { return DefaultConfigFolder() + QStringLiteral("/Brackenholt.conf"); }

QString SettingsStore::DefaultCopyBase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    for (const QString& folder : { runtime, QStringLiteral("/dev/shm") }) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable()) return folder;
    }
    return QDir::tempPath();
}
