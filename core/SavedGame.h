// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Cell.h"
#include "store/GameType.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// A saved game as its file holds it: a 22-byte little-endian header, then 14 bytes per
// cell, row by row (x varies fastest), then, only for a game begun without guessing or one
// in which a hint was given, a 5-byte trailer: "BHng" and one byte of flags.
struct SavedGame {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Mines = 0;
    int32_t GameType = 0;
    int32_t Seconds = 0;
    int16_t Started = 0;
    std::vector<Cell> Cells;
    // Kept in the trailer: the game was begun with no guessing on; its win earns no best time
    // (a hint marked a cell, or its board may need a guess).
    bool NoGuess = false;
    bool NoBestTime = false;

    static constexpr int HeaderSize = 22;
    static constexpr int CellSize = 14;
    static constexpr int32_t MaxWidth = CustomMaxWidth;
    static constexpr int32_t MaxHeight = CustomMaxHeight;
    // The trailer after the last cell. Its flag bits without a meaning yet are written 0 and
    // skipped when read, so a later version can give one a meaning that this reader passes
    // over; a change of any other kind takes another magic, and then the trailer is ignored
    // as any other bytes after the last cell are.
    static constexpr char TrailerMagic[4] = { 'B', 'H', 'n', 'g' };
    static constexpr int TrailerSize = 5;
    static constexpr uint8_t FlagNoGuess = 0x01;
    static constexpr uint8_t FlagNoBestTime = 0x02;
    static constexpr uint8_t KnownFlags = FlagNoGuess | FlagNoBestTime;
    // The longest file the game reads: the largest board and the trailer; anything after is ignored.
    static constexpr qint64 MaxFileSize
        = HeaderSize + qint64(CellSize) * (MaxWidth + 1) * (MaxHeight + 1) + TrailerSize;

    // The trailer is written only when a flag is set: any other game's bytes are as ever.
    QByteArray Encode() const;

    // Checks the bytes before taking any of them. On refusal, why says why in plain words.
    // A well-formed trailer gives the flags; without one (older files), both are false.
    static bool Decode(const QByteArray& bytes, SavedGame& game, QString& why);

    // Writes the file atomically: it is whole and new, or left as it was. False with why on failure.
    static bool WriteFile(const QString& path, const SavedGame& game, QString& why);
    static bool ReadFile(const QString& path, SavedGame& game, QString& why);
};
