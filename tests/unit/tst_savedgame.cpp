// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SavedGame.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

namespace {

// An unreadable or missing file gives an empty array, so it compares like an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY returns only from this helper; the failure is recorded, but the calling test
// runs on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The 22-byte saved-game header: width, height, mines, game type and seconds as little-endian
// 32-bit fields, then the 16-bit started value at byte 20. Width and height are one less than the
// column and row counts: a 2 × 2 board is written as 1 and 1.
QByteArray header(int32_t width, int32_t height, int32_t mines, int32_t type, int32_t seconds, int16_t started)
{
    QByteArray h(22, '\0');
    qToLittleEndian<qint32>(width, h.data());
    qToLittleEndian<qint32>(height, h.data() + 4);
    qToLittleEndian<qint32>(mines, h.data() + 8);
    qToLittleEndian<qint32>(type, h.data() + 12);
    qToLittleEndian<qint32>(seconds, h.data() + 16);
    qToLittleEndian<qint16>(started, h.data() + 20);
    return h;
}

} // namespace

class TestSavedGame : public QObject {
    Q_OBJECT
private slots:
    // Each size is 22 header bytes plus 14 per cell over (Width + 1) × (Height + 1) cells:
    // beginner 22 + 100 × 14 = 1422, intermediate 22 + 289 × 14 = 4068, expert 22 + 527 × 14 =
    // 7400.
    void fileSizesOfTheFixedTypes_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<int>("bytes");
        QTest::newRow("beginner") << 0 << 1422;
        QTest::newRow("intermediate") << 1 << 4068;
        QTest::newRow("expert") << 2 << 7400;
    }
    void fileSizesOfTheFixedTypes()
    {
        QFETCH(int, gameType);
        QFETCH(int, bytes);
        TestWorld w;
        w.settings.SetGameType(gameType);
        w.game.NewGame();
        QVERIFY(w.board.SaveBoard(w.path(QStringLiteral("game.bhg")), 12));
        QCOMPARE(readAll(w.path(QStringLiteral("game.bhg"))).size(), bytes);
    }

    // Save over a symbolic link (one planted in a shared folder, say): the saved game takes the
    // link's place, and the file the link points to stays as it was. A plain file the player
    // chose is replaced as before, keeping its permissions.
    void saveReplacesALinkNotItsTarget()
    {
        TestWorld w;
        const QString target = w.path(QStringLiteral("precious.txt"));
        const QString link = w.path(QStringLiteral("link.bhg"));
        writeAll(target, "the player's own file");
        QVERIFY(QFile::link(target, link));
        LoadBoard(w.board, QStringLiteral("*.\n.."));
        QVERIFY(w.board.SaveBoard(link, 12));
        QCOMPARE(readAll(target), QByteArray("the player's own file"));
        // The link's path now holds a regular file with the same bytes as a fresh save of the same
        // board.
        QVERIFY(!QFileInfo(link).isSymLink());
        const QString fresh = w.path(QStringLiteral("fresh.bhg"));
        QVERIFY(w.board.SaveBoard(fresh, 12));
        QCOMPARE(readAll(link), readAll(fresh));

        const QString plain = w.path(QStringLiteral("plain.bhg"));
        writeAll(plain, "old");
        // Owner-only permissions must survive the replacement; the mask below also checks that
        // group and other read stay off.
        QVERIFY(QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(w.board.SaveBoard(plain, 12));
        QCOMPARE(readAll(plain), readAll(link));
        QCOMPARE(
            QFile::permissions(plain) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
            QFile::ReadOwner | QFile::WriteOwner);
    }

    void byteLayout()
    {
        TestWorld w;
        w.settings.SetGameType(GameType::Custom);
        LoadBoard(w.board, QStringLiteral("*o\nF."));
        // FillColor 0x000000FF is stored little-endian, so it shows as ff000000 in the first
        // cell's last field.
        w.board.At(0, 0).FillColor = 0x000000FF;
        w.game.Started = -1;
        QVERIFY(w.board.SaveBoard(w.path(QStringLiteral("g.bhg")), 300));
        // Each cell takes 14 bytes: three 16-bit fields where ffff (-1) marks the state, then a
        // 32-bit count and a 32-bit fill colour; Started -1 shows as ffff at bytes 20 and 21.
        const QByteArray expected = header(1, 1, 1, 3, 300, -1)
            + QByteArray::fromHex("ffff 0000 0000 00000000 ff000000" // (0,0): the mine, filled red
                                  "0000 ffff 0000 01000000 00000000" // (1,0): uncovered, count 1
                                  "0000 0000 ffff 01000000 00000000" // (0,1): flagged
                                  "0000 0000 0000 01000000 00000000"); // (1,1)
        QCOMPARE(readAll(w.path(QStringLiteral("g.bhg"))), expected);
    }

    // The file is opened into a world set to Custom, so size, mines, cells and game type 1 must
    // all come from the file, with Started at -1 and no message raised.
    void roundTrip()
    {
        TestWorld w;
        w.settings.SetGameType(GameType::Intermediate);
        w.game.NewGame();
        w.board.ClickCell(3, 3);
        w.board.SetCellFlag(0, 0, kSet);
        const std::vector<Cell> cells = w.board.Cells();
        QVERIFY(w.board.SaveBoard(w.path(QStringLiteral("r.bhg")), 61));

        TestWorld other;
        other.settings.SetGameType(GameType::Custom);
        int32_t seconds = 0;
        QVERIFY(other.board.OpenBoard(w.path(QStringLiteral("r.bhg")), seconds));
        QCOMPARE(seconds, 61);
        QCOMPARE(other.board.Width, 16);
        QCOMPARE(other.board.Height, 16);
        QCOMPARE(other.board.Mines, 40);
        QVERIFY(other.board.Cells() == cells);
        QCOMPARE(other.settings.GameType(), 1);
        QCOMPARE(other.game.Started, int16_t(-1));
        QVERIFY(other.dialogs.messages.empty());
    }

    // The mode and the hint go after the last cell, and only when one of them is set: a
    // classic game without a hint keeps the bytes of byteLayout above.
    void trailerBytes_data()
    {
        QTest::addColumn<bool>("noGuess");
        QTest::addColumn<bool>("noBestTime");
        QTest::addColumn<QByteArray>("trailer");
        QTest::newRow("classic, no hint") << false << false << QByteArray();
        QTest::newRow("no guessing") << true << false << QByteArray("BHng\x01", 5);
        QTest::newRow("classic, hint") << false << true << QByteArray("BHng\x02", 5);
        QTest::newRow("no guessing, hint") << true << true << QByteArray("BHng\x03", 5);
    }
    // The trailer is the letters BHng and one flag byte, 1 for no guessing and 2 for the hint, 3
    // for both.
    void trailerBytes()
    {
        QFETCH(bool, noGuess);
        QFETCH(bool, noBestTime);
        QFETCH(QByteArray, trailer);
        TestWorld w;
        w.settings.SetGameType(GameType::Custom);
        LoadBoard(w.board, QStringLiteral("*o"));
        w.game.Started = -1;
        w.game.NoGuessGame = noGuess;
        w.game.NoBestTime = noBestTime;
        const QString path = w.path(QStringLiteral("t.bhg"));
        QVERIFY(w.board.SaveBoard(path, 7));
        // Width 1 and height 0 stand for a board of one row and two cells, matching "*o".
        const QByteArray expected = header(1, 0, 1, 3, 7, -1)
            + QByteArray::fromHex("ffff 0000 0000 00000000 00000000"
                                  "0000 ffff 0000 01000000 00000000")
            + trailer;
        QCOMPARE(readAll(path), expected);

        // Both flags are flipped before opening, so the compares show the values came from the
        // file.
        w.game.NoGuessGame = !noGuess;
        w.game.NoBestTime = !noBestTime;
        int32_t seconds = 0;
        QVERIFY(w.board.OpenBoard(path, seconds));
        QCOMPARE(w.game.NoGuessGame, noGuess);
        QCOMPARE(w.game.NoBestTime, noBestTime);
    }

    // Only "BHng" right after the last cell is a trailer, and only its known bits count;
    // whatever else follows the cells is ignored, as it always was.
    void trailerAsRead_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("noGuess");
        QTest::addColumn<bool>("noBestTime");
        QTest::newRow("none") << QByteArray() << false << false;
        QTest::newRow("no guessing") << QByteArray("BHng\x01", 5) << true << false;
        QTest::newRow("both, then more bytes") << QByteArray("BHng\x03more", 9) << true << true;
        // 0xfe has bit value 2 set and bit value 1 clear, so only the hint flag is read and the
        // higher bits are dropped.
        QTest::newRow("flags of a later version") << QByteArray("BHng\xfe", 5) << false << true;
        QTest::newRow("flags byte missing") << QByteArray("BHng") << false << false;
        QTest::newRow("other magic") << QByteArray("BHnG\x03", 5) << false << false;
        QTest::newRow("one byte late") << QByteArray("\0BHng\x03", 6) << false << false;
        QTest::newRow("foreign bytes") << QByteArray("trailing bytes are ignored") << false << false;
    }
    void trailerAsRead()
    {
        QFETCH(QByteArray, after);
        QFETCH(bool, noGuess);
        QFETCH(bool, noBestTime);
        // Width 1 and height 0 give two cells of 14 zero bytes; "after" follows right behind the
        // last cell.
        const QByteArray cells = header(1, 0, 0, 0, 4, -1) + QByteArray(2 * 14, '\0');
        SavedGame game;
        QString why;
        QVERIFY(SavedGame::Decode(cells + after, game, why));
        QCOMPARE(game.NoGuess, noGuess);
        QCOMPARE(game.NoBestTime, noBestTime);
        QCOMPARE(game.Seconds, 4);
        // Written again, the game holds its flags in the trailer as this version writes it.
        const QByteArray again = game.Encode();
        QCOMPARE(again.first(cells.size()), cells);
        QCOMPARE(again.size(), cells.size() + (noGuess || noBestTime ? SavedGame::TrailerSize : 0));
    }

    // The largest board with its trailer is still read whole.
    void theLargestBoardKeepsItsTrailer()
    {
        TestWorld w;
        SavedGame game;
        game.Width = SavedGame::MaxWidth;
        game.Height = SavedGame::MaxHeight;
        game.GameType = 3;
        game.Started = -1;
        // Cells run to (Width + 1) × (Height + 1); the last one gets Selected -1 so that it is not
        // an all-zero cell.
        game.Cells.assign(size_t((game.Width + 1) * (game.Height + 1)), Cell {});
        game.Cells.back().Selected = -1;
        game.NoGuess = true;
        game.NoBestTime = true;
        const QString path = w.path(QStringLiteral("largest.bhg"));
        writeAll(path, game.Encode());
        // The encoded largest board with its trailer is exactly MaxFileSize bytes, so the read
        // limit leaves room for the trailer.
        QCOMPARE(readAll(path).size(), SavedGame::MaxFileSize);
        SavedGame read;
        QString why;
        QVERIFY(SavedGame::ReadFile(path, read, why));
        QVERIFY(read.NoGuess);
        QVERIFY(read.NoBestTime);
    }

    void customFileLeavesTheCustomSettingsAlone()
    {
        TestWorld w;
        // Width 2 and height 0 mean three cells of 14 bytes after the 22-byte header.
        QByteArray file = header(2, 0, 1, 3, 5, 0) + QByteArray(3 * 14, '\0');
        // Bytes 22 and 23 are the first cell's first 16-bit field; 0xFFFF is -1, a mine.
        file[22] = file[23] = char(0xFF); // a mine at (0, 0)
        // Byte 26 is the first cell's third 16-bit field, the flag, set to 1 rather than -1.
        file[22 + 4] = 1; // an edited flag of 1 is still read
        writeAll(w.path(QStringLiteral("c.bhg")), file + QByteArray("trailing bytes are ignored"));
        int32_t seconds = -1;
        QVERIFY(w.board.OpenBoard(w.path(QStringLiteral("c.bhg")), seconds));
        // The game type comes from the file, but the stored custom width keeps its default 16
        // rather than the file's three columns.
        QCOMPARE(w.settings.GameType(), 3);
        QCOMPARE(w.settings.CustomWidth(), 16);
        QCOMPARE(w.board.CellMine(0, 0), int16_t(-1));
        QCOMPARE(w.board.CellFlag(0, 0), int16_t(1));
        QCOMPARE(w.game.Started, int16_t(0));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        const QByteArray oneCell(14, '\0');
        QTest::newRow("empty") << QByteArray() << "too short";
        QTest::newRow("short header") << header(0, 0, 0, 0, 0, 0).left(21) << "too short";
        // Width 1 and height 1 need four cells; only three follow the header.
        QTest::newRow("cells missing") << header(1, 1, 0, 0, 0, -1) + oneCell + oneCell + oneCell << "ends before";
        // Width 51 means 52 columns, one more than the largest board; height 43 below means 44
        // rows.
        QTest::newRow("too wide") << header(51, 0, 0, 0, 0, -1) + QByteArray(52 * 14, '\0') << "size";
        QTest::newRow("too high") << header(0, 43, 0, 0, 0, -1) + QByteArray(44 * 14, '\0') << "size";
        QTest::newRow("negative width") << header(-1, 0, 0, 0, 0, -1) << "size";
        // (0x7FFFFFFF + 1) squared cells lies far beyond 32 bits, so a cell count taken from these
        // fields would overflow.
        QTest::newRow("huge size") << header(0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0, -1) << "size";
        // Width 0 and height 0 leave one cell, and one mine would fill it.
        QTest::newRow("mines fill the board") << header(0, 0, 1, 0, 0, -1) + oneCell << "mines";
        QTest::newRow("negative mines") << header(0, 0, -1, 0, 0, -1) + oneCell << "mines";
        QTest::newRow("unknown game type") << header(0, 0, 0, 4, 0, -1) + oneCell << "game type";
        QTest::newRow("negative time") << header(0, 0, 0, 0, -5, -1) + oneCell << "negative";
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        TestWorld w;
        w.game.NewGame();
        // The click puts the board in a state unlike a fresh one, so a reset during the failed
        // open would show in the compares below.
        w.board.ClickCell(0, 0);
        const std::vector<Cell> before = w.board.Cells();
        const QByteArray settingsBefore = readAll(w.store.filePath());
        const QString path = w.path(QStringLiteral("bad.bhg"));
        writeAll(path, bytes);
        int32_t seconds = 9;
        QVERIFY(!w.board.OpenBoard(path, seconds));
        QCOMPARE(seconds, 9);
        QCOMPARE(w.board.Width, 9);
        QVERIFY(w.board.Cells() == before);
        QCOMPARE(w.game.Started, int16_t(-1));
        QCOMPARE(readAll(w.store.filePath()), settingsBefore);
        QCOMPARE(w.dialogs.messages.size(), size_t(1));
        QCOMPARE(w.dialogs.messages[0].title, QStringLiteral("Error"));
        QVERIFY(w.dialogs.messages[0].text.contains(path));
        // The one message must name both the path and the reason row's word, such as "size" or
        // "mines".
        QVERIFY2(w.dialogs.messages[0].text.contains(why), qPrintable(w.dialogs.messages[0].text));
    }

    void missingFileAndFolderAreRefused()
    {
        TestWorld w;
        int32_t seconds = 0;
        QVERIFY(!w.board.OpenBoard(w.path(QStringLiteral("none.bhg")), seconds));
        QVERIFY(w.dialogs.messages.back().text.contains(QStringLiteral("does not exist")));
        // A folder given as the path is refused as well and adds a second message.
        QVERIFY(!w.board.OpenBoard(w.dir.path(), seconds));
        QCOMPARE(w.dialogs.messages.size(), size_t(2));
    }

    void failedSaveIsToldAndKeepsTheOldFile()
    {
        TestWorld w;
        w.game.NewGame();
        const QString blocked = w.path(QStringLiteral("file"));
        writeAll(blocked, "not a folder");
        // A regular file stands where the folder of the path should be, so the save fails and the
        // blocking file keeps its bytes.
        QVERIFY(!w.board.SaveBoard(blocked + QStringLiteral("/game.bhg"), 0));
        QCOMPARE(w.dialogs.messages.back().title, QStringLiteral("Error"));
        QVERIFY(w.dialogs.messages.back().text.contains(blocked));
        QCOMPARE(readAll(blocked), QByteArray("not a folder"));
    }

    void savingReplacesTheWholeFile()
    {
        TestWorld w;
        const QString path = w.path(QStringLiteral("old.bhg"));
        writeAll(path, QByteArray(5000, 'x'));
        w.game.NewGame();
        // The old 5000 bytes are replaced by exactly the 1422 of a beginner board, so no stale
        // tail remains.
        QVERIFY(w.board.SaveBoard(path, 0));
        QCOMPARE(readAll(path).size(), 1422);
    }
};

QTEST_MAIN(TestSavedGame)
#include "tst_savedgame.moc"
