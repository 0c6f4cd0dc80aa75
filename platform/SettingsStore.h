// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSettings;
class StorageNotice;

// The per-user settings store: section and key in, text out. One live file-backed
// store per process; each write is on disk before it returns, or told as failed.
//
// QSettings writes its file through QSaveFile without checking the flush, so on a full disk
// it can replace the file with an empty one and report success. Here QSettings only reads
// the file; writes go to a working copy in a private temporary folder, whose bytes (QSettings'
// own layout, checked whole) then replace the file through CheckedFile. The copy is made for
// each write from the file's bytes, as read at the start or last written, and the run's writes,
// and removed after it: a program ended by a signal leaves none behind. The file is read once,
// at the start: a read that fails later cannot turn into a poorer file.
class SettingsStore {
public:
    // filePath is the INI file; the game's own is DefaultFilePath(). A failed write is told to
    // notice, when given. The working copy's folder is made in copyBase (DefaultCopyBase() when
    // empty).
    explicit SettingsStore(
        const QString& filePath, StorageNotice* notice = nullptr, const QString& copyBase = QString());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The text stored under section/key, or nothing when the key is absent.
    std::optional<QString> read(const QString& section, const QString& key) const;
    // The same for names spelt in the program, as the settings are: the board reads two colours
    // for every cell it draws, so the key's path is made once and kept.
    std::optional<QString> read(QLatin1String section, QLatin1String key) const;

    // Stores the text; false when the store could not be written. The text is kept in memory
    // either way, and a failed write is tried again at the next write and at flush().
    bool write(const QString& section, const QString& key, const QString& text);

    // Writes what earlier writes could not store; true when the file holds every write.
    bool flush();
    bool Pending() const { return m_pending; }

    QString filePath() const;

    // Why the store cannot keep what is written (a file it could not read, a folder it could
    // not make), or empty. Such a store serves what it could read and keeps writes in memory
    // only, so a file it did not understand is never replaced by a poorer copy.
    QString Problem() const { return m_problem; }

    // The folder that holds the game's stored data (settings, registry, dialogs' state).
    static QString DefaultConfigFolder();
    static QString DefaultFilePath();
    // Where working copies go: a memory file system where the system has one (the user's runtime
    // folder, else /dev/shm), so the copy's own syncs cost nothing; else the temporary folder.
    static QString DefaultCopyBase();

private:
    void checkFile(const QString& filePath);
    std::optional<QString> readPath(const QString& path) const;
    // QSettings' bytes for the file with every text written in the run, made in a working copy.
    bool writeCopy(QByteArray& bytes, QString& why) const;

    struct KeyPath {
        std::string section;
        std::string key;
        QString path;
    };

    QString m_filePath;
    StorageNotice* m_notice;
    QString m_copyBase;
    // Reads the file as it was at the start; it is never written through.
    std::unique_ptr<QSettings> m_settings;
    // The file's bytes as read at the start or last written.
    QByteArray m_fileBytes;
    QString m_problem;
    // Every text written in this run: served before the file's, and written into every copy.
    QHash<QString, QString> m_written;
    bool m_pending = false;
    mutable std::vector<KeyPath> m_paths;
};
