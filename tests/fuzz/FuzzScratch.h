// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

// Where a fuzzer keeps the files it writes for each input.  The game's writers sync every file
// to disk, which costs milliseconds on a real disk and nothing in memory, so a memory-backed
// folder makes the fuzzers tens of times faster.  BH_FUZZ_SCRATCH names the folder to use (the
// runner gives one it removes afterwards: a crash ends the process before its own cleanup).
inline QString fuzzScratchFolder()
{
    const QString given = qEnvironmentVariable("BH_FUZZ_SCRATCH");
    if (!given.isEmpty()) return given + QStringLiteral("/brackenholt-fuzz-XXXXXX");
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable()) return shm.filePath() + QStringLiteral("/brackenholt-fuzz-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/brackenholt-fuzz-XXXXXX");
}
