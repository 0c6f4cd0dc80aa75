// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

SettingsStore::SettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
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
    if (utf8.hasError() || bytes.contains('\0'))
        m_problem
            = QCoreApplication::translate("SettingsStore", "The file \"%1\" is not a settings file.").arg(filePath);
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
    if (!m_problem.isEmpty()) {
        const auto unsaved = m_unsaved.constFind(path);
        if (unsaved != m_unsaved.cend()) return *unsaved;
    }
    const QVariant value = m_settings->value(path);
    if (!value.isValid()) return std::nullopt;
    // A hand-edited value with a comma comes back as a list; it is still text to us.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& text)
{
    if (!m_problem.isEmpty()) {
        m_unsaved.insert(section + u'/' + key, text);
        return false;
    }
    m_settings->setValue(section + u'/' + key, text);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString SettingsStore::filePath() const { return m_settings->fileName(); }

QString SettingsStore::DefaultConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brackenholt");
}

QString SettingsStore::DefaultFilePath() { return DefaultConfigFolder() + QStringLiteral("/Brackenholt.conf"); }
