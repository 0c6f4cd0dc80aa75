// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class StorageNotice;

// The current user's registry, kept as files: one folder per key (a backslash in a key
// path is a folder level) and one file per value, <ValueName>.REG_SZ or .REG_BINARY,
// holding the value's raw bytes. Every operation opens and closes what it needs.
class Registry {
public:
    enum class Type { String, Binary };
    struct Value {
        Type type;
        QByteArray data;
    };

    // rootFolder stands for HKEY_CURRENT_USER; a failed write is told to notice, when given.
    // lockFile is the lock the game's stores share (a file in rootFolder when empty).
    explicit Registry(const QString& rootFolder, StorageNotice* notice = nullptr, const QString& lockFile = QString());

    static QString DefaultRootFolder();

    bool keyExists(const QString& subKey) const;

    // The value's type and bytes, or nothing when the key or the value is missing or unreadable.
    std::optional<Value> queryValue(const QString& subKey, const QString& valueName) const;

    // The same for a write that must not go on from a value it could not read: false, with the
    // system's reason, when the value's file is there but cannot be read whole.
    bool readValue(const QString& subKey, const QString& valueName, std::optional<Value>& value, QString& why) const;

    // True when something stands under the value's name that cannot be read as a value
    // (a folder, a device, a file too large or not readable): stored data the game must not replace.
    bool isUnreadable(const QString& subKey, const QString& valueName) const;
    // Why the value cannot be read, naming its file, or empty when it can (or is missing).
    QString unreadableReason(const QString& subKey, const QString& valueName) const;
    // Whether the value is stored, of either type.
    bool valueExists(const QString& subKey, const QString& valueName) const;

    // Creates the key (and those above it) and replaces the value as a whole; false on failure,
    // when the old value is left as it was.
    bool setValue(const QString& subKey, const QString& valueName, Type type, const QByteArray& data);

    QString rootFolder() const { return m_root; }
    // The lock to hold while a value is read, changed and written back (see StoreLock).
    QString lockFile() const { return m_lockFile; }
    // Tells a failure that happened around the registry's files, as a failed write is told.
    void tellFailure(const QString& file, const QString& why) const;
    // The file a value of the type is kept in.
    QString valueFile(const QString& subKey, const QString& valueName, Type type) const;

    // Whether the key's folder holds temporary files that a write killed before its rename left
    // (<value>.REG_SZ.XXXXXX, <value>.REG_BINARY.XXXXXX), and their removal, under the lock only.
    bool hasLeftovers(const QString& subKey) const;
    void clearLeftovers(const QString& subKey) const;

private:
    QString keyFolder(const QString& subKey) const;
    QStringList leftovers(const QString& subKey) const;

    QString m_root;
    StorageNotice* m_notice;
    QString m_lockFile;
};
