// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // The same for names spelt in the program, as the settings are: the board reads two colours
    // for every cell it draws, so the key's path is made once and kept.
    std::optional<QString> read(QLatin1String section, QLatin1String key) const;

    // Stores the text; false when the store could not be written.
    bool write(const QString& section, const QString& key, const QString& text);

    QString filePath() const;

    // Why the store cannot keep what is written (a file it could not read, a folder it could
    // not make), or empty. Such a store serves what it could read and keeps writes in memory
    // only, so a file it did not understand is never replaced by a poorer copy.
    QString Problem() const { return m_problem; }

    // The folder that holds the game's stored data (settings, registry, dialogs' state).
    static QString DefaultConfigFolder();
    static QString DefaultFilePath();

private:
    void checkFile(const QString& filePath);
    std::optional<QString> readPath(const QString& path) const;

    struct KeyPath {
        std::string section;
        std::string key;
        QString path;
    };

    std::unique_ptr<QSettings> m_settings;
    QString m_problem;
    QHash<QString, QString> m_unsaved;
    mutable std::vector<KeyPath> m_paths;
};
