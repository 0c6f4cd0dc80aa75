// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes at all as a replay file, as they are and again with their checksum made right (so
// that the fuzzer reaches every check behind it). A refused file must leave the game in hand as
// it was and say why; an accepted one must describe a game on a board the game can have, and
// must be exactly what the writer writes for it.

#include "store/InputLog.h"
#include "store/ReplayFile.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QtEndian>
#include <cstddef>
#include <cstdint>

namespace {

// Stands in for the game that was loaded before: a refusal must not touch any of it.
GameRecord sentinel()
{
    GameRecord game;
    game.startedAtMs = 77;
    game.gameType = 2;
    game.columns = 2;
    game.rows = 1;
    game.mines = 1;
    game.layout = { 1, 0 };
    game.inputs = { { InputKind::Press, 1, 1, 0, 5 } };
    game.numbers.leftClicks = 1;
    return game;
}

void check(const QByteArray& bytes)
{
    static const GameRecord before = sentinel();
    GameRecord game = before;
    QString why;
    if (!ReplayFile::Decode(bytes, game, why)) {
        FUZZ_CHECK(!why.isEmpty());
        FUZZ_CHECK(game == before);
        return;
    }
    FUZZ_CHECK(why.isEmpty());
    FUZZ_CHECK(game.columns >= 1 && game.columns <= ReplayFile::MaxColumns);
    FUZZ_CHECK(game.rows >= 1 && game.rows <= ReplayFile::MaxRows);
    const int64_t cells = int64_t(game.columns) * game.rows;
    FUZZ_CHECK(game.mines >= 0 && game.mines < cells);
    FUZZ_CHECK(game.layout.empty() ? game.outcome == RecordOutcome::Unfinished : int64_t(game.layout.size()) == cells);
    int64_t mines = 0;
    for (const uint8_t cell : game.layout)
        mines += cell;
    FUZZ_CHECK(game.layout.empty() || mines == game.mines);
    FUZZ_CHECK(game.startCells.empty() || int64_t(game.startCells.size()) == cells);
    const GameNumbersRecord& n = game.numbers;
    FUZZ_CHECK(n.bbbv >= 0 && n.bbbv <= cells && n.solvedBbbv >= 0 && n.solvedBbbv <= n.bbbv);
    FUZZ_CHECK(int64_t(n.clicks()) <= int64_t(game.inputs.size()) && n.effectiveClicks <= n.clicks());
    for (size_t i = 1; i < game.inputs.size(); ++i)
        FUZZ_CHECK(game.inputs[i - 1].ms <= game.inputs[i].ms);

    const QByteArray again = ReplayFile::Encode(game);
    FUZZ_CHECK(again == bytes);
    GameRecord reread;
    FUZZ_CHECK(ReplayFile::Decode(again, reread, why));
    FUZZ_CHECK(reread == game);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Raw data over libFuzzer's own buffer: a read one byte past the input is an ASan report.
    check(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (size >= size_t(ReplayFile::HeaderSize + ReplayFile::ChecksumSize) && size <= size_t(ReplayFile::MaxFileSize)) {
        QByteArray fixed(reinterpret_cast<const char*>(data), qsizetype(size));
        const qsizetype end = fixed.size() - ReplayFile::ChecksumSize;
        qToLittleEndian<quint32>(ReplayFile::Checksum(QByteArrayView(fixed).first(end)), fixed.data() + end);
        check(fixed);
    }
    return 0;
}
