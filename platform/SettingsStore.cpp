#include "SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>

SettingsStore::SettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

std::optional<QString> SettingsStore::read(const QString& section, const QString& key) const
{
    const QVariant value = m_settings->value(section + u'/' + key);
    if (!value.isValid()) return std::nullopt;
    // A hand-edited value with a comma comes back as a list; it is still text to us.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& text)
{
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
