// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SavedGame.h"

#include "platform/CheckedFile.h"
#include "store/GameType.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Writes one cell's 14 bytes at offsets 0, 2, 4, 6 and 10. The first three fields are 16-bit and
// the last two 32-bit, all little-endian on any machine.
void putCell(char* out, const Cell& cell)
{
    qToLittleEndian<qint16>(cell.Mine, out);
    qToLittleEndian<qint16>(cell.Selected, out + 2);
    qToLittleEndian<qint16>(cell.Flag, out + 4);
    qToLittleEndian<qint32>(cell.Value, out + 6);
    qToLittleEndian<qint32>(cell.FillColor, out + 10);
}

// Reads back the offsets and widths putCell writes.
Cell getCell(const char* in)
{
    Cell cell;
    cell.Mine = qFromLittleEndian<qint16>(in);
    cell.Selected = qFromLittleEndian<qint16>(in + 2);
    cell.Flag = qFromLittleEndian<qint16>(in + 4);
    cell.Value = qFromLittleEndian<qint32>(in + 6);
    cell.FillColor = qFromLittleEndian<qint32>(in + 10);
    return cell;
}

} // namespace

QByteArray SavedGame::Encode() const
{
    // Sized from Cells, not from Width and Height: 81 cells give 22 + 81 × 14 = 1156 bytes, or
    // 1161 with a trailer.
    QByteArray bytes(HeaderSize + qsizetype(Cells.size()) * CellSize, '\0');
    char* out = bytes.data();
    qToLittleEndian<qint32>(Width, out);
    qToLittleEndian<qint32>(Height, out + 4);
    qToLittleEndian<qint32>(Mines, out + 8);
    qToLittleEndian<qint32>(GameType, out + 12);
    qToLittleEndian<qint32>(Seconds, out + 16);
    // Started fills bytes 20 and 21, the end of the 22-byte header.
    qToLittleEndian<qint16>(Started, out + 20);
    for (size_t i = 0; i < Cells.size(); ++i)
        putCell(out + HeaderSize + i * CellSize, Cells[i]);
    // With neither flag set no trailer is written, so the bytes match those of a file without one.
    const uint8_t flags = (NoGuess ? FlagNoGuess : 0) | (NoBestTime ? FlagNoBestTime : 0);
    if (flags != 0) {
        bytes.append(TrailerMagic, sizeof TrailerMagic);
        bytes.append(char(flags));
    }
    return bytes;
}

bool SavedGame::Decode(const QByteArray& bytes, SavedGame& game, QString& why)
{
    // Every check runs before any cell is read, and `game` is assigned only at the end, so on
    // refusal it keeps what it held.
    if (bytes.size() < HeaderSize) {
        why = QCoreApplication::translate("SavedGame", "The file is too short to be a saved game.");
        return false;
    }
    const char* in = bytes.constData();
    SavedGame read;
    read.Width = qFromLittleEndian<qint32>(in);
    read.Height = qFromLittleEndian<qint32>(in + 4);
    read.Mines = qFromLittleEndian<qint32>(in + 8);
    read.GameType = qFromLittleEndian<qint32>(in + 12);
    read.Seconds = qFromLittleEndian<qint32>(in + 16);
    read.Started = qFromLittleEndian<qint16>(in + 20);

    // Width and Height are last indexes, so a 16 × 16 board stores 15 and 15. Bounding them first
    // keeps the cell count below in range.
    if (read.Width < 0 || read.Width > MaxWidth || read.Height < 0 || read.Height > MaxHeight) {
        why = QCoreApplication::translate("SavedGame", "The board in the file has a size no game can have.");
        return false;
    }
    const qint64 cells = qint64(read.Width + 1) * (read.Height + 1);
    // Mines must leave at least one safe cell: 256 cells allow at most 255.
    if (read.Mines < 0 || read.Mines >= cells) {
        why = QCoreApplication::translate("SavedGame", "The file holds more mines than the board has room for.");
        return false;
    }
    if (!IsGameType(read.GameType)) {
        why = QCoreApplication::translate("SavedGame", "The file names a game type that does not exist.");
        return false;
    }
    if (read.Seconds < 0) {
        why = QCoreApplication::translate("SavedGame", "The file holds a negative playing time.");
        return false;
    }
    // Example: a 16 × 16 board needs at least 22 + 256 × 14 = 3606 bytes.
    if (bytes.size() < HeaderSize + cells * CellSize) {
        why = QCoreApplication::translate("SavedGame", "The file ends before the last cell of its board.");
        return false;
    }
    read.Cells.resize(size_t(cells));
    for (qint64 i = 0; i < cells; ++i)
        read.Cells[size_t(i)] = getCell(in + HeaderSize + i * CellSize);
    const qint64 end = HeaderSize + cells * CellSize;
    // The trailer counts only when all five of its bytes are present and the magic matches.
    // Otherwise the bytes after the last cell are ignored and both flags stay false. Flag bits
    // without a meaning are skipped.
    if (bytes.size() >= end + TrailerSize
        && QByteArrayView(in + end, sizeof TrailerMagic) == QByteArrayView(TrailerMagic, sizeof TrailerMagic)) {
        const auto flags = uint8_t(in[end + sizeof TrailerMagic]);
        read.NoGuess = (flags & FlagNoGuess) != 0;
        read.NoBestTime = (flags & FlagNoBestTime) != 0;
    }
    game = std::move(read);
    return true;
}

bool SavedGame::WriteFile(const QString& path, const SavedGame& game, QString& why)
{
    return CheckedFile::Write(path, game.Encode(), why);
}

bool SavedGame::ReadFile(const QString& path, SavedGame& game, QString& why)
{
    QFile file(path);
    // A directory and a missing path each get their own reason before opening is tried.
    if (!QFileInfo(path).isFile()) {
        why = QFileInfo::exists(path) ? QCoreApplication::translate("SavedGame", "It is not a file.")
                                      : QCoreApplication::translate("SavedGame", "The file does not exist.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    // Reads at most MaxFileSize bytes, so a longer file is cut there and its extra bytes are
    // ignored. A file too short is refused by Decode.
    const QByteArray bytes = file.read(MaxFileSize);
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    return Decode(bytes, game, why);
}
