// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Cell.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// A saved game as its file holds it: a 22-byte little-endian header, then 14 bytes per
// cell, row by row (x varies fastest).
struct SavedGame {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Mines = 0;
    int32_t GameType = 0;
    int32_t Seconds = 0;
    int16_t Started = 0;
    std::vector<Cell> Cells;

    static constexpr int HeaderSize = 22;
    static constexpr int CellSize = 14;
    static constexpr int32_t MaxWidth = 50;
    static constexpr int32_t MaxHeight = 42;
    // The longest file the game reads: the largest board; anything after its last cell is ignored.
    static constexpr qint64 MaxFileSize = HeaderSize + qint64(CellSize) * (MaxWidth + 1) * (MaxHeight + 1);

    QByteArray Encode() const;

    // Checks the bytes before taking any of them. On refusal, why says why in plain words.
    static bool Decode(const QByteArray& bytes, SavedGame& game, QString& why);

    // Writes the file atomically: it is whole and new, or left as it was. False with why on failure.
    static bool WriteFile(const QString& path, const SavedGame& game, QString& why);
    static bool ReadFile(const QString& path, SavedGame& game, QString& why);
};
