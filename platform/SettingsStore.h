// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class StorageNotice;

// The per-user settings store: section and key in, text out. Each write is on disk before it
// returns, or told as failed.
//
// Several copies of the game may run for one user, so no copy ever writes back what it read at
// the start. Each write takes the lock the game's stores share (StoreLock), reads the file as it
// is on disk at that moment, applies the changes of this run not yet stored (a text set, or a
// counter's change, applied to the text on disk), and replaces the file.
//
// QSettings writes its file through QSaveFile without checking the flush, so on a full disk it
// can replace the file with an empty one and report success. Here QSettings only reads and lays
// out the text: the new text is made in a working copy in a private folder inside the settings'
// own folder, read back and checked whole, and then replaces the file through CheckedFile. The
// copy is removed after each write; one left by a killed run goes at the next start or write.
class SettingsStore {
public:
    // The text a change makes of the text stored under its key (nothing when the key is absent).
    using Change = std::function<QString(const std::optional<QString>&)>;

    // filePath is the INI file; the game's own is DefaultFilePath(). A failed write is told to
    // notice, when given. The lock is lockFile (LockFileOf(filePath) when empty).
    explicit SettingsStore(
        const QString& filePath, StorageNotice* notice = nullptr, const QString& lockFile = QString());
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The text stored under section/key, or nothing when the key is absent: the file as read at
    // the start or at the last write, with this run's changes.
    std::optional<QString> read(const QString& section, const QString& key) const;
    // The same for names spelt in the program, as the settings are: the board reads two colours
    // for every cell it draws, so the key's path is made once and kept.
    std::optional<QString> read(QLatin1String section, QLatin1String key) const;

    // Stores the text; false when the store could not be written. The text is kept in memory
    // either way, and a failed write is tried again at the next write and at flush().
    bool write(const QString& section, const QString& key, const QString& text);
    // Stores what change makes of the text on disk when the write happens, so that a counter
    // counted by two copies of the game at once keeps both copies' counts.
    bool change(const QString& section, const QString& key, const Change& change);

    // Writes what earlier writes could not store; true when the file holds every write.
    bool flush();
    bool Pending() const { return !m_changes.empty(); }

    QString filePath() const;

    // Why the store cannot keep what is written (a file it could not read, a folder it could
    // not make), or empty. Such a store serves what it could read and keeps writes in memory
    // only, so a file it did not understand is never replaced by a poorer copy.
    QString Problem() const { return m_problem; }

    // A settings file larger than this is not one the game wrote; it is left as it is.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // The folder that holds the game's stored data (settings, registry, dialogs' state).
    static QString DefaultConfigFolder();
    static QString DefaultFilePath();
    // The lock the stores of the game's folder share.
    static QString LockFileOf(const QString& filePath);
    static QString DefaultLockFile() { return LockFileOf(DefaultFilePath()); }

private:
    struct Unstored {
        QString path;
        Change change;
    };
    struct KeyPath {
        std::string section;
        std::string key;
        QString path;
    };

    bool add(const QString& path, const Change& change);
    std::optional<QString> readPath(const QString& path) const;
    // The file's bytes on disk, or why they are not a settings file the store may replace.
    QString readFile(QByteArray& bytes) const;
    // The new bytes: the file's bytes with every pending change, laid out by QSettings in the
    // working copy; values gets every key's text.
    bool merge(const QByteArray& onDisk, QByteArray& bytes, QHash<QString, QString>& values, QString& why) const;
    QString workFolder() const;
    // Removes working copies and temporary files that a killed run left; under the lock only.
    void clearLeftovers() const;

    QString m_filePath;
    StorageNotice* m_notice;
    QString m_lockFile;
    // The file as read at the start or last written, with the changes not yet stored applied.
    QHash<QString, QString> m_values;
    std::vector<Unstored> m_changes;
    QString m_problem;
    mutable std::vector<KeyPath> m_paths;
};
