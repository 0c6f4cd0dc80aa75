// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file as a whole or not at all. Qt's QSaveFile is not used: after a buffered write
// whose flush failed (a full disk), its commit() still reports success and renames an empty file
// over the target; it syncs the file a second time at commit; it writes through a symbolic link
// into the file the link points to; and it leaves the folder unsynced after the rename.
class CheckedFile {
public:
    // Writes bytes to path through a temporary file beside it that is written, measured and
    // synced once, then renamed over path, and the folder synced so that the rename itself
    // survives a power loss. A symbolic link at path is replaced by the file; what it points to
    // is left as it was. A plain file keeps its permissions. On any failure before the rename
    // the old file stays as it was and why holds the system's reason.
    static bool Write(const QString& path, const QByteArray& bytes, QString& why);

    // The name pattern of the temporary files Write makes beside path ("name.XXXXXX"), for
    // clearing those a killed run left behind.
    static bool IsTemporaryOf(const QString& fileName, const QString& path);
};
