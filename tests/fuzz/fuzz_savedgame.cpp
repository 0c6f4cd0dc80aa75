// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes at all as a saved-game file.  A refused file must leave the game as it was; an
// accepted one must describe a board the game can have and must be exactly what the encoder
// writes for it, up to the board's last cell, and then the trailer of the flags it holds: none
// when it holds none, else the magic and the flags its own trailer gives, bits without a
// meaning left out.

#include "core/SavedGame.h"
#include "store/GameType.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

namespace {

// Stands in for the game that was loaded before: a refusal must not touch any of it.
SavedGame sentinel()
{
    SavedGame game;
    game.Width = 2;
    game.Height = 1;
    game.Mines = 1;
    game.GameType = int32_t(GameType::Custom);
    game.Seconds = 77;
    game.Started = -1;
    game.Cells.assign(6, Cell {});
    game.Cells[4].Mine = -1;
    game.Cells[5].FillColor = 0x1234;
    game.NoGuess = true;
    return game;
}

bool same(const SavedGame& a, const SavedGame& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.Mines == b.Mines && a.GameType == b.GameType
        && a.Seconds == b.Seconds && a.Started == b.Started && a.Cells == b.Cells && a.NoGuess == b.NoGuess
        && a.NoBestTime == b.NoBestTime;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Raw data over libFuzzer's own buffer: a read one byte past the input is an ASan report.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static const SavedGame before = sentinel();
    SavedGame game = before;
    QString why;
    if (!SavedGame::Decode(bytes, game, why)) {
        FUZZ_CHECK(!why.isEmpty());
        FUZZ_CHECK(same(game, before));
        return 0;
    }
    FUZZ_CHECK(why.isEmpty());
    FUZZ_CHECK(game.Width >= 0 && game.Width <= SavedGame::MaxWidth);
    FUZZ_CHECK(game.Height >= 0 && game.Height <= SavedGame::MaxHeight);
    const qint64 cells = qint64(game.Width + 1) * (game.Height + 1);
    FUZZ_CHECK(game.Mines >= 0 && game.Mines < cells);
    FUZZ_CHECK(game.GameType >= 0 && game.GameType <= 3);
    FUZZ_CHECK(game.Seconds >= 0);
    FUZZ_CHECK(qint64(game.Cells.size()) == cells);

    const qint64 used = SavedGame::HeaderSize + cells * SavedGame::CellSize;
    FUZZ_CHECK(bytes.size() >= used);
    // The flags are those of a trailer right after the last cell, and only of one.
    const QByteArray magic(SavedGame::TrailerMagic, sizeof SavedGame::TrailerMagic);
    const bool trailer = bytes.size() >= used + SavedGame::TrailerSize && bytes.sliced(used, magic.size()) == magic;
    const uint8_t flags = trailer ? uint8_t(bytes[used + magic.size()]) & SavedGame::KnownFlags : 0;
    FUZZ_CHECK(game.NoGuess == ((flags & SavedGame::FlagNoGuess) != 0));
    FUZZ_CHECK(game.NoBestTime == ((flags & SavedGame::FlagNoBestTime) != 0));
    FUZZ_CHECK(used + SavedGame::TrailerSize <= SavedGame::MaxFileSize);
    const QByteArray again = game.Encode();
    FUZZ_CHECK(again == bytes.first(used) + (flags != 0 ? magic + char(flags) : QByteArray()));

    // What was written reads back as the same game.
    SavedGame reread;
    FUZZ_CHECK(SavedGame::Decode(again, reread, why));
    FUZZ_CHECK(same(reread, game));
    return 0;
}
