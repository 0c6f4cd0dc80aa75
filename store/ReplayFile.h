// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"
#include "store/GameType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// One game of the history as a file of its own (.bhr), to keep or to hand to another player;
// docs/replay-format.md describes its bytes. Little-endian throughout: a header of fixed size,
// the layout, the start cells, the inputs as InputLog encodes them, and a CRC-32 of all before it.
class ReplayFile {
public:
    static constexpr char Magic[8] = { '\x89', 'B', 'H', 'R', '\r', '\n', '\x1a', '\n' };
    static constexpr uint16_t Version = 1;
    static constexpr int HeaderSize = 80;
    static constexpr int ChecksumSize = 4;
    static constexpr uint8_t FlagNoGuess = 0x01;
    static constexpr uint8_t FlagHintUsed = 0x02;
    // The largest board the game makes: 51 × 43 cells (a Custom field of the largest size).
    static constexpr int32_t MaxColumns = CustomMaxWidth + 1;
    static constexpr int32_t MaxRows = CustomMaxHeight + 1;
    static constexpr int64_t MaxInputBytes = 8 * 1024 * 1024;
    static constexpr int64_t MaxFileSize
        = HeaderSize + 2 * int64_t(MaxColumns) * MaxRows + MaxInputBytes + ChecksumSize;

    static QByteArray Encode(const GameRecord& game);
    // Checks every part before any is taken: on refusal `game` is as it was and why says why in
    // plain words. What it accepts encodes back to the very bytes read.
    static bool Decode(QByteArrayView bytes, GameRecord& game, QString& why);

    // Writes the file atomically, and only a game the reader takes back. False with why on failure.
    static bool WriteFile(const QString& path, const GameRecord& game, QString& why);
    static bool ReadFile(const QString& path, GameRecord& game, QString& why);

    // The CRC-32 (as zlib and PNG count it) of the bytes.
    static uint32_t Checksum(QByteArrayView bytes);
};
