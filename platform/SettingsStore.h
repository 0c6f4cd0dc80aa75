#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

// The per-user settings store: section and key in, text out. One live file-backed
// store per process; each write is on disk before it returns.
class SettingsStore {
public:
    // filePath is the INI file; the game's own is DefaultFilePath().
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The text stored under section/key, or nothing when the key is absent.
    std::optional<QString> read(const QString& section, const QString& key) const;

    // Stores the text; false when the store could not be written.
    bool write(const QString& section, const QString& key, const QString& text);

    QString filePath() const;

    // The folder that holds the game's stored data (settings, registry, dialogs' state).
    static QString DefaultConfigFolder();
    static QString DefaultFilePath();

private:
    std::unique_ptr<QSettings> m_settings;
};
