// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file as a whole or not at all. Qt's QSaveFile alone is not enough: after a
// buffered write whose flush failed (a full disk), its commit() still reports success and
// renames an empty file over the target. Here every step is checked before the rename.
class CheckedFile {
public:
    // Writes bytes to path through a temporary file that is flushed, synced and measured
    // before it replaces the old one; on any failure the old file stays as it was and why
    // holds the system's reason.
    static bool Write(const QString& path, const QByteArray& bytes, QString& why);
};
