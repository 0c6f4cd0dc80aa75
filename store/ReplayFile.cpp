// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ReplayFile.h"

#include "platform/CheckedFile.h"
#include "store/GameType.h"
#include "store/InputLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// Where each header field lies.
enum Offset : int {
    // Bytes 0 to 7 hold Magic; the version field is 16-bit, so it fills bytes 8 and 9 and the
    // outcome byte follows at 10.
    OffVersion = 8,
    OffOutcome = 10,
    OffFlags = 11,
    OffStartedAt = 12,
    OffGameType = 20,
    OffColumns = 24,
    OffRows = 28,
    OffMines = 32,
    OffTime = 36,
    // The six counts take bytes 44 to 67, in the order Encode and Decode both list them.
    OffNumbers = 44, // six 32-bit counts
    OffLayoutSize = 68,
    OffStartCellsSize = 72,
    OffInputsSize = 76,
};
// The inputs size is the last 4-byte field, so it must end exactly at HeaderSize; a new field has
// to move HeaderSize with it.
static_assert(OffInputsSize + 4 == ReplayFile::HeaderSize);

// Each entry is byte n run through eight shift-and-xor steps, built at compile time, so Checksum
// handles one byte per table lookup.
constexpr std::array<uint32_t, 256> crcTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = crcTable();

// The caller keeps offset plus sizeof(T) within the bytes: Encode sizes the header before any put,
// and Decode checks the length before any get.
template <typename T> void put(QByteArray& out, int offset, T value) { qToLittleEndian<T>(value, out.data() + offset); }
template <typename T> T get(QByteArrayView in, qsizetype offset) { return qFromLittleEndian<T>(in.data() + offset); }

QString notAReplay() { return QCoreApplication::translate("ReplayFile", "The file is not a Brackenholt replay."); }
QString damaged() { return QCoreApplication::translate("ReplayFile", "The replay is damaged or incomplete."); }

} // namespace

uint32_t ReplayFile::Checksum(QByteArrayView bytes)
{
    // The register starts at all ones and is inverted at the end, so the bytes "123456789" give
    // 0xCBF43926 and no bytes give 0.
    uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = kCrcTable[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray ReplayFile::Encode(const GameRecord& game)
{
    const QByteArray inputs = EncodeInputs(game.inputs);
    // The header starts zero-filled; every field is then written at its offset, and the sections
    // and checksum are appended after it.
    QByteArray out(HeaderSize, '\0');
    std::copy(std::begin(Magic), std::end(Magic), out.begin());
    put<uint16_t>(out, OffVersion, Version);
    out[OffOutcome] = char(game.outcome);
    out[OffFlags] = char((game.noGuess ? FlagNoGuess : 0) | (game.hintUsed ? FlagHintUsed : 0));
    put<int64_t>(out, OffStartedAt, game.startedAtMs);
    put<int32_t>(out, OffGameType, game.gameType);
    put<int32_t>(out, OffColumns, game.columns);
    put<int32_t>(out, OffRows, game.rows);
    put<int32_t>(out, OffMines, game.mines);
    put<int64_t>(out, OffTime, game.timeMs);
    const GameNumbersRecord& n = game.numbers;
    int offset = OffNumbers;
    for (const int32_t count :
        { n.bbbv, n.solvedBbbv, n.leftClicks, n.rightClicks, n.chordClicks, n.effectiveClicks }) {
        put<int32_t>(out, offset, count);
        offset += 4;
    }
    put<uint32_t>(out, OffLayoutSize, uint32_t(game.layout.size()));
    put<uint32_t>(out, OffStartCellsSize, uint32_t(game.startCells.size()));
    put<uint32_t>(out, OffInputsSize, uint32_t(inputs.size()));
    out.append(reinterpret_cast<const char*>(game.layout.data()), qsizetype(game.layout.size()));
    out.append(reinterpret_cast<const char*>(game.startCells.data()), qsizetype(game.startCells.size()));
    out.append(inputs);
    // The checksum covers the header and all three sections and goes last, where Decode expects
    // it.
    QByteArray sum(ChecksumSize, '\0');
    put<uint32_t>(sum, 0, Checksum(out));
    return out + sum;
}

bool ReplayFile::Decode(QByteArrayView bytes, GameRecord& game, QString& why)
{
    const auto refuse = [&why](const QString& reason) {
        why = reason;
        return false;
    };
    // Magic is checked first, so a file of another kind is called not a replay rather than
    // damaged.
    if (bytes.size() < qsizetype(sizeof Magic)
        || QByteArrayView(bytes.data(), sizeof Magic) != QByteArrayView(Magic, sizeof Magic))
        return refuse(notAReplay());
    // The file must hold at least a header and a checksum, and no more than the largest board with
    // the most inputs allows.
    if (bytes.size() < HeaderSize + ChecksumSize || bytes.size() > MaxFileSize) return refuse(damaged());
    const uint16_t version = get<uint16_t>(bytes, OffVersion);
    // A newer version gets its own reason; any other version than this one, such as 0, counts as
    // damaged.
    if (version > Version)
        return refuse(
            QCoreApplication::translate("ReplayFile", "The replay was written by a newer version of Brackenholt."));
    if (version != Version) return refuse(damaged());

    // Everything is read into a local record, so game is left as it was on any refusal.
    GameRecord read;
    const uint8_t outcome = uint8_t(bytes[OffOutcome]);
    const uint8_t flags = uint8_t(bytes[OffFlags]);
    read.outcome = RecordOutcome(outcome);
    read.noGuess = (flags & FlagNoGuess) != 0;
    read.hintUsed = (flags & FlagHintUsed) != 0;
    read.startedAtMs = get<int64_t>(bytes, OffStartedAt);
    read.gameType = get<int32_t>(bytes, OffGameType);
    read.columns = get<int32_t>(bytes, OffColumns);
    read.rows = get<int32_t>(bytes, OffRows);
    read.mines = get<int32_t>(bytes, OffMines);
    read.timeMs = get<int64_t>(bytes, OffTime);
    GameNumbersRecord& n = read.numbers;
    int offset = OffNumbers;
    for (int32_t* count :
        { &n.bbbv, &n.solvedBbbv, &n.leftClicks, &n.rightClicks, &n.chordClicks, &n.effectiveClicks }) {
        *count = get<int32_t>(bytes, offset);
        offset += 4;
    }
    const uint32_t layoutSize = get<uint32_t>(bytes, OffLayoutSize);
    const uint32_t startCellsSize = get<uint32_t>(bytes, OffStartCellsSize);
    const uint32_t inputsSize = get<uint32_t>(bytes, OffInputsSize);

    // Outcome values above Unfinished, unknown flag bits and negative times are refused; the time
    // must also fit in 32 bits.
    if (outcome > uint8_t(RecordOutcome::Unfinished) || (flags & ~(FlagNoGuess | FlagHintUsed)) != 0
        || !IsGameType(read.gameType) || read.startedAtMs < 0 || read.timeMs < 0
        || read.timeMs > std::numeric_limits<uint32_t>::max())
        return refuse(damaged());
    if (read.columns < 1 || read.columns > MaxColumns || read.rows < 1 || read.rows > MaxRows) return refuse(damaged());
    const int64_t cells = int64_t(read.columns) * read.rows;
    // At least one cell must be free of mines: a 9 × 9 board of 81 cells takes 0 to 80 mines.
    if (read.mines < 0 || read.mines >= cells) return refuse(damaged());
    // A layout for every cell, but for a game left before its board was made; start cells for
    // every cell of an opened game, none for a new one.
    if ((layoutSize != cells && (layoutSize != 0 || read.outcome != RecordOutcome::Unfinished))
        || (startCellsSize != cells && startCellsSize != 0))
        return refuse(damaged());
    // The three 32-bit sizes are summed in 64 bits so they cannot wrap, and the sum must leave
    // exactly four bytes for the checksum. For example, 81 layout bytes, 81 start cells and 40
    // input bytes give an end of 80 + 81 + 81 + 40 = 282, so the file must be 286 bytes. This
    // check is also what lets the sections be read below without further bounds checks.
    const int64_t end = int64_t(HeaderSize) + layoutSize + startCellsSize + inputsSize;
    if (end + ChecksumSize != bytes.size()) return refuse(damaged());

    const char* at = bytes.data() + HeaderSize;
    read.layout.assign(at, at + layoutSize);
    at += layoutSize;
    read.startCells.assign(at, at + startCellsSize);
    at += startCellsSize;
    int64_t mines = 0;
    // Each layout byte is 0 or 1, and when a layout is present its sum must equal the header's
    // mine count.
    for (const uint8_t cell : read.layout) {
        if (cell > 1) return refuse(damaged());
        mines += cell;
    }
    if (layoutSize != 0 && mines != read.mines) return refuse(damaged());
    // Start cells take only the values 0 to 2.
    for (const uint8_t cell : read.startCells)
        if (cell > 2) return refuse(damaged());

    // The inputs are the rest of the bytes up to the checksum; DecodeInputs refuses any list whose
    // encoding is not the only one.
    std::optional<std::vector<InputEvent>> inputs = DecodeInputs(QByteArrayView(at, inputsSize));
    if (!inputs) return refuse(damaged());
    read.inputs = std::move(*inputs);
    uint32_t lastMs = 0;
    for (const InputEvent& e : read.inputs) {
        // A button is exactly one of the three single bits. A Move may carry any of them together,
        // a ChordKey none, and every other kind exactly one.
        const bool button = e.buttons == 1 || e.buttons == 2 || e.buttons == 4;
        const bool fits = e.kind == InputKind::Move ? e.buttons <= 7
            : e.kind == InputKind::ChordKey         ? e.buttons == 0
                                                    : button;
        // Times must never fall; because the decoder adds its deltas modulo 2^32, a wrap shows up
        // as a fall and is refused.
        if (!fits || e.ms < lastMs) return refuse(damaged());
        lastMs = e.ms;
    }

    // The three counts are summed in 64 bits so they cannot overflow; each counted click needs an
    // input event of its own.
    const int64_t clicks = int64_t(n.leftClicks) + n.rightClicks + n.chordClicks;
    if (n.bbbv < 0 || n.bbbv > cells || n.solvedBbbv < 0 || n.solvedBbbv > n.bbbv || n.leftClicks < 0
        || n.rightClicks < 0 || n.chordClicks < 0 || n.effectiveClicks < 0 || n.effectiveClicks > clicks
        || clicks > int64_t(read.inputs.size()))
        return refuse(damaged());

    // The checksum is checked last, over every byte before it, once all the fields are known to be
    // sound.
    if (Checksum(bytes.first(end)) != get<uint32_t>(bytes, end)) return refuse(damaged());
    game = std::move(read);
    why.clear();
    return true;
}

bool ReplayFile::WriteFile(const QString& path, const GameRecord& game, QString& why)
{
    // The encoded bytes go back through Decode before anything is written, so no file is made that
    // ReadFile would refuse; Decode's reason is then replaced by a general one.
    const QByteArray bytes = Encode(game);
    GameRecord check;
    if (!Decode(bytes, check, why)) {
        why = QCoreApplication::translate("ReplayFile", "This game cannot be written as a replay.");
        return false;
    }
    return CheckedFile::Write(path, bytes, why);
}

bool ReplayFile::ReadFile(const QString& path, GameRecord& game, QString& why)
{
    // A missing path and a path that is a folder or some other non-file get different reasons.
    if (!QFileInfo(path).isFile()) {
        why = QFileInfo::exists(path) ? QCoreApplication::translate("SavedGame", "It is not a file.")
                                      : QCoreApplication::translate("SavedGame", "The file does not exist.");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    // One byte more than MaxFileSize is read, so an oversized file arrives longer than the limit
    // and Decode refuses it without the whole file being read.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    return Decode(bytes, game, why);
}
