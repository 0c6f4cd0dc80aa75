// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzers' seed corpora with the game's own writers, so that each seed starts where
// real files are: saved games as SavedGame encodes them, best-time values as clsHighscore
// stores them, settings texts as clsSettings writes them.  Next to the real ones go the texts
// an editor, a cut download or a hostile hand would leave.
//
//   make_corpus <folder>    writes <folder>/savedgame, <folder>/highscore, <folder>/settings,
//                           <folder>/replay

#include "core/SavedGame.h"
#include "platform/Registry.h"
#include "store/GameType.h"
#include "store/ReplayFile.h"
#include "store/clsHighscore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The corpus root taken from the command line; put builds every output path under it, so main must
// set it before any of the writers run.
QString g_out;

// A literal with every byte it holds, zeros too.
template <size_t N> QByteArray lit(const char (&text)[N]) { return QByteArray(text, qsizetype(N - 1)); }

// Creates the target folder on demand, then writes the seed whole. A file that cannot be opened,
// or a write that comes up short, ends the program with status 1, so no run leaves a partial seed
// behind and still reports success.
void put(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = g_out + u'/' + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that is absent or unreadable gives an empty array. For a best-time list, that means
    // an empty value rather than a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- saved games -------------------------------------------------------------------------

// A board as the game deals it: mines at fixed pseudo-random places, every safe cell's count.
SavedGame dealt(int32_t width, int32_t height, int32_t mines, GameType gameType, uint32_t seed)
{
    SavedGame game;
    game.Width = width;
    game.Height = height;
    game.Mines = mines;
    game.GameType = int32_t(gameType);
    // Width and Height hold the highest index, not the count. For example, dealt(9, 9, …) makes 10
    // columns by 10 rows, which is 100 cells.
    const int32_t columns = width + 1;
    const int32_t rows = height + 1;
    game.Cells.assign(size_t(columns * rows), Cell {});
    uint32_t state = seed;
    // Keeps drawing places until `mines` distinct cells hold a mine, since a repeat is skipped
    // without counting. So mines may not exceed the cell count; crowded's 24 mines on 5×5 cells
    // leave exactly one safe cell.
    for (int32_t placed = 0; placed < mines;) {
        // A fixed linear congruential step, so each seed value always yields the same board and
        // the seed files stay the same from run to run.
        state = state * 1664525u + 1013904223u;
        Cell& cell = game.Cells[(state >> 8) % game.Cells.size()];
        if (cell.Mine == 0) {
            cell.Mine = kSet;
            ++placed;
        }
    }
    // Counts run only after every mine is placed. Each safe cell counts the mines among its up to
    // eight neighbours that lie inside the board; mined cells keep Value 0.
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            Cell& cell = game.Cells[size_t(y * columns + x)];
            if (cell.Mine != 0) continue;
            for (int32_t j = -1; j <= 1; ++j)
                for (int32_t i = -1; i <= 1; ++i) {
                    const int32_t nx = x + i, ny = y + j;
                    if (nx >= 0 && nx < columns && ny >= 0 && ny < rows
                        && game.Cells[size_t(ny * columns + nx)].Mine != 0)
                        ++cell.Value;
                }
        }
    }
    return game;
}

// Plays part of a game: uncovers the safe cells of the first rows, flags a few mines.
SavedGame underway(SavedGame game, int32_t seconds, int16_t flag)
{
    game.Seconds = seconds;
    game.Started = kSet;
    int32_t flags = 0;
    // Touches only the first third of the cells in storage order; for beginner that is 100 / 3 =
    // 33 cells. Every safe cell there is uncovered, and only the first three mines met there get
    // `flag`.
    for (size_t i = 0; i < game.Cells.size() / 3; ++i) {
        Cell& cell = game.Cells[i];
        if (cell.Mine == 0)
            cell.Selected = kSet;
        else if (flags++ < 3)
            cell.Flag = flag;
    }
    return game;
}

SavedGame lost(SavedGame game)
{
    // Uncovers just the first mine in cell order and colours it, leaving the rest of the board as
    // it was passed in.
    game.Seconds = 19;
    for (Cell& cell : game.Cells) {
        if (cell.Mine == 0) continue;
        cell.Selected = kSet;
        cell.FillColor = 0x000000FF;
        break;
    }
    return game;
}

SavedGame won(SavedGame game)
{
    // Every safe cell is uncovered and every mine flagged, at a time of 999 seconds.
    game.Seconds = 999;
    for (Cell& cell : game.Cells)
        (cell.Mine == 0 ? cell.Selected : cell.Flag) = kSet;
    return game;
}

QByteArray withHeaderField(QByteArray bytes, int offset, qint32 value)
{
    // Overwrites four bytes in little-endian order at `offset` of a copy of the bytes. The seeds
    // below use it to plant one header value that Encode would never produce.
    qToLittleEndian<qint32>(value, bytes.data() + offset);
    return bytes;
}

void savedGames()
{
    const SavedGame beginner = dealt(9, 9, 10, GameType::Beginner, 1);
    const SavedGame intermediate = dealt(16, 16, 40, GameType::Intermediate, 2);
    const SavedGame expert = dealt(30, 16, 99, GameType::Expert, 3);
    const SavedGame custom = dealt(12, 7, 20, GameType::Custom, 4);
    // The largest board with 400 mines, then a one-cell board (width and height 0) and a board
    // with a single safe cell. These are the edges of what dealt can produce.
    const SavedGame largest = dealt(SavedGame::MaxWidth, SavedGame::MaxHeight, 400, GameType::Custom, 5);
    const SavedGame single = dealt(0, 0, 0, GameType::Custom, 6);
    const SavedGame crowded = dealt(4, 4, 24, GameType::Custom, 7);

    put("savedgame", "beginner-new.bhg", beginner.Encode());
    put("savedgame", "beginner-underway.bhg", underway(beginner, 42, kSet).Encode());
    put("savedgame", "beginner-lost.bhg", lost(underway(beginner, 7, kSet)).Encode());
    put("savedgame", "intermediate-new.bhg", intermediate.Encode());
    put("savedgame", "intermediate-underway.bhg", underway(intermediate, 120, kSet).Encode());
    put("savedgame", "expert-underway.bhg", underway(expert, 300, kSet).Encode());
    put("savedgame", "expert-won.bhg", won(expert).Encode());
    put("savedgame", "custom-underway.bhg", underway(custom, 5, kSet).Encode());
    put("savedgame", "custom-largest.bhg", underway(largest, 3000, kSet).Encode());
    put("savedgame", "custom-single-cell.bhg", single.Encode());
    put("savedgame", "custom-all-but-one-mined.bhg", crowded.Encode());
    // An editor's flags: 1 where the game writes -1.
    put("savedgame", "beginner-flags-edited.bhg", underway(beginner, 42, 1).Encode());

    // Every cut and planted seed below starts from this one beginner game in progress, so each
    // differs from a valid file in just one way.
    const QByteArray b = underway(beginner, 42, kSet).Encode();
    put("savedgame", "cut-in-header.bhg", b.left(SavedGame::HeaderSize - 1));
    put("savedgame", "header-only.bhg", b.left(SavedGame::HeaderSize));
    // Ends five bytes into a cell, past the header and 50 whole cells.
    put("savedgame", "cut-mid-cell.bhg", b.left(SavedGame::HeaderSize + 50 * SavedGame::CellSize + 5));
    put("savedgame", "one-byte-short.bhg", b.left(b.size() - 1));
    put("savedgame", "trailing-bytes.bhg", b + QByteArray(100, '\x5a'));

    // The trailer of a game without guessing, of a hint, of both; one of a later version with a
    // bit this one does not know; one cut short, one a byte late, and the largest board with one.
    SavedGame noGuess = underway(beginner, 42, kSet);
    noGuess.NoGuess = true;
    put("savedgame", "trailer-no-guess.bhg", noGuess.Encode());
    SavedGame hinted = underway(expert, 300, kSet);
    hinted.NoBestTime = true;
    put("savedgame", "trailer-hint.bhg", hinted.Encode());
    noGuess.NoBestTime = true;
    const QByteArray both = noGuess.Encode();
    put("savedgame", "trailer-both.bhg", both);
    // Drops the trailer's last byte and appends one with higher bits set, followed by extra text.
    put("savedgame", "trailer-later-bits.bhg", both.left(both.size() - 1) + char(0xf3) + "more");
    put("savedgame", "trailer-cut.bhg", both.left(both.size() - 1));
    // A valid game, one stray zero byte, then the trailer, so the trailer starts one byte past
    // where it belongs.
    put("savedgame", "trailer-late.bhg", b + '\0' + both.right(SavedGame::TrailerSize));
    SavedGame largestNoGuess = underway(largest, 3000, kSet);
    largestNoGuess.NoGuess = true;
    put("savedgame", "trailer-largest.bhg", largestNoGuess.Encode());

    // Headers no game writes: sizes past the largest board, mines that do not fit, negatives.
    SavedGame wide = dealt(SavedGame::MaxWidth + 1, 2, 3, GameType::Custom, 8);
    put("savedgame", "width-51.bhg", wide.Encode());
    SavedGame tall = dealt(2, SavedGame::MaxHeight + 1, 3, GameType::Custom, 9);
    put("savedgame", "height-43.bhg", tall.Encode());
    // Header offsets 0, 4, 8, 12 and 16 are the fields these seed names call width, height, mines,
    // type and seconds.
    put("savedgame", "width-huge.bhg", withHeaderField(b, 0, std::numeric_limits<qint32>::max()));
    put("savedgame", "height-huge.bhg", withHeaderField(b, 4, std::numeric_limits<qint32>::max()));
    put("savedgame", "width-minus-one.bhg", withHeaderField(b, 0, -1));
    put("savedgame", "height-minus-two.bhg", withHeaderField(b, 4, -2));
    put("savedgame", "width-lowest.bhg", withHeaderField(b, 0, std::numeric_limits<qint32>::min()));
    // The beginner board has 100 cells, so 100 mines leaves no safe cell at all.
    put("savedgame", "mines-fill-board.bhg", withHeaderField(b, 8, 100));
    put("savedgame", "mines-huge.bhg", withHeaderField(b, 8, std::numeric_limits<qint32>::max()));
    put("savedgame", "mines-negative.bhg", withHeaderField(b, 8, -1));
    put("savedgame", "type-4.bhg", withHeaderField(b, 12, 4));
    put("savedgame", "type-negative.bhg", withHeaderField(b, 12, -1));
    put("savedgame", "seconds-negative.bhg", withHeaderField(b, 16, -1));
    put("savedgame", "seconds-largest.bhg", withHeaderField(b, 16, std::numeric_limits<qint32>::max()));
    // A header and 100 cells' worth of bytes, all set to 0xff.
    QByteArray allOnes(SavedGame::HeaderSize + 100 * SavedGame::CellSize, '\xff');
    put("savedgame", "all-ones.bhg", allOnes);
}

// ---- best-time lists ---------------------------------------------------------------------

// The fuzzer's input: [length of Count] [how stored] [what is done] [Count] [Data].
QByteArray highscoreInput(const QByteArray& count, const QByteArray& data, uint8_t how, uint8_t ops = 0)
{
    // The first byte of the input holds Count's length, so Count can never be longer than 255
    // bytes.
    if (count.size() > 255) std::abort();
    QByteArray in;
    in.append(char(count.size()));
    in.append(char(how));
    // Every step of the fuzzer runs on a seed; its mutations then try the steps apart.
    in.append(char(ops | 0xfe));
    return in + count + data;
}

// Puts n − 1 in the high four bits, so asked(10) is 0x90 and the callers' low bits (1, 2, 4, 8)
// remain free. Only n from 1 to 16 fits.
uint8_t asked(int n) { return uint8_t((n - 1) << 4); }

// Count and Data exactly as they lie in the list's two value files.
struct StoredList {
    QByteArray count;
    QByteArray data;
};

// A list as the game leaves it on disk after the given entries.
StoredList stored(int16_t items, const QList<QPair<QString, int32_t>>& entries)
{
    // A new temporary folder for each list, so no entries leak from one seed into the next. It is
    // removed only when the function returns, after both files have been read.
    QTemporaryDir dir;
    Registry registry(dir.path());
    {
        // The inner scope ends the list's life before the files are read back.
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Seed"), items);
        for (const auto& [name, points] : entries)
            list.NewEntry(name, points);
    }
    // Count and Data are read from their files under the list's key. If a file is missing, that
    // value is empty.
    const QString key = dir.path() + QStringLiteral("/Highscore/Brackenholt.Seed/");
    return { readAll(key + QStringLiteral("Count.REG_SZ")), readAll(key + QStringLiteral("Data.REG_BINARY")) };
}

void highscores()
{
    const QList<QPair<QString, int32_t>> ten {
        { QStringLiteral("Ann"), 57 },
        { QStringLiteral("Bo"), 12 },
        { QStringLiteral("Cecilie Marie Andersen"), 300 },
        { QStringLiteral("Dag"), 57 },
        { QStringLiteral("Eva"), 999 },
        { QStringLiteral("Frode"), 1 },
        { QStringLiteral("Gro"), 45 },
        { QStringLiteral("Hans"), 46 },
        { QStringLiteral("Ida"), 200 },
        { QString::fromUtf16(u"J\u00f8rgen \U0001F600\U0001F600\U0001F600\U0001F600"), 80 },
    };
    const StoredList full = stored(10, ten);
    // Seven entries go into a five-place list, three go into a ten-place list, and none go into
    // another.
    const StoredList five = stored(5, ten.mid(0, 7));
    const StoredList some = stored(10, ten.mid(0, 3));
    const StoredList none = stored(10, {});

    put("highscore", "ten-items", highscoreInput(full.count, full.data, asked(10)));
    put("highscore", "five-items", highscoreInput(five.count, five.data, asked(10)));
    put("highscore", "three-of-ten", highscoreInput(some.count, some.data, asked(10)));
    put("highscore", "ten-empty-places", highscoreInput(none.count, none.data, asked(10)));
    put("highscore", "first-start", highscoreInput({}, {}, asked(10) | 4 | 8));
    put("highscore", "empty-values", highscoreInput({}, {}, asked(10)));
    // lit keeps the literal's inner zero, so Count here is the four bytes 'a', 'b', 'c', 0.
    put("highscore", "count-not-a-number", highscoreInput(lit("abc\0"), full.data, asked(10)));
    put("highscore", "count-blanks", highscoreInput(lit(" 12 \0"), full.data, asked(10), 1));
    put("highscore", "count-exponent", highscoreInput(lit("1e9\0"), full.data, asked(10)));
    put("highscore", "count-negative", highscoreInput(lit("-3\0"), full.data, asked(5), 1));
    put("highscore", "count-past-int16", highscoreInput(lit("32768\0"), full.data, asked(10)));
    put("highscore", "count-half", highscoreInput(lit("7.5\0"), full.data, asked(10), 1));
    put("highscore", "count-no-terminator", highscoreInput(lit("10"), full.data, asked(10)));
    // The two literals join into the bytes '2', 0, '9', '9': text that continues after the
    // terminator.
    put("highscore", "count-text-after-zero",
        highscoreInput(lit("2\0"
                           "99"),
            full.data, asked(10)));
    // Data from the full ten-entry list, doubled, paired with the count stored for five.
    put("highscore", "data-longer-than-list", highscoreInput(five.count, full.data + full.data, asked(5)));
    // 4000 bytes of 'A' behind a count of 125.
    put("highscore", "data-long", highscoreInput(lit("125\0"), QByteArray(4000, '\x41'), asked(10)));
    put("highscore", "data-part-item", highscoreInput(full.count, full.data.left(100), asked(10)));
    put("highscore", "types-swapped", highscoreInput(full.count, full.data, asked(10) | 1 | 2));
    put("highscore", "count-as-binary", highscoreInput(full.count, full.data, asked(3) | 1));
    put("highscore", "no-data", highscoreInput(full.count, {}, asked(10) | 8));
    put("highscore", "clear-to-count", highscoreInput(lit("16\0"), full.data, asked(10), 1));
}

// ---- settings ----------------------------------------------------------------------------

QByteArray settingsTexts(const QByteArray& a, const QByteArray& b, const QByteArray& c)
{
    // Every seed built this way starts with a zero byte, followed by the three texts with a zero
    // byte between each.
    return QByteArray(1, '\0') + a + '\0' + b + '\0' + c;
}

void settings()
{
    // One text for every value; the keys absent; the report made; the number rules on Latin-1.
    put("settings", "one-text", QByteArray(1, '\1') + " 3 ");
    put("settings", "one-text-true", QByteArray(1, '\1') + "tRuE");
    put("settings", "absent", QByteArray(1, '\2'));
    put("settings", "report", QByteArray(1, '\x30') + lit("2147483647\0-2147483648\0 0 "));
    put("settings", "rules-on-latin1", QByteArray(1, '\x0c') + lit("1e9\xa0"));
    put("settings", "typical", settingsTexts("16", "True", "16777215"));
    put("settings", "blanks-around", settingsTexts(" 12 ", " false ", "\t-2147483633\r"));
    put("settings", "trailing-letters", settingsTexts("12abc", "yes", "0x10"));
    put("settings", "stored-background", settingsTexts("-2147483633", "TRUE", "-2147483648"));
    put("settings", "past-int32", settingsTexts("2147483648", "1", "-2147483649"));
    put("settings", "exponent", settingsTexts("1e9", "-1", "1.5"));
    put("settings", "empty", settingsTexts("", "", ""));
    put("settings", "signs", settingsTexts("+7", "-0", "- 5"));
    put("settings", "long-digits", settingsTexts("00000000000000000000000012", "99999999999999999999", "1e-400"));
    put("settings", "comma-list", settingsTexts("1,2", "True,False", "\"quoted\""));
    put("settings", "other-digits",
        settingsTexts("\xd9\xa3", "\xef\xbc\x91\xef\xbc\x92",
            "\xc2\xa0"
            "12"));
    put("settings", "garbage-bytes", settingsTexts("\xff\xfe\x01", "\x80", "\x7f\x1b[0m"));
}

} // namespace

// ---- replays -----------------------------------------------------------------------------

// A game as the recorder keeps it: a dealt board and a player's clicks over it, pressed and
// released a tenth of a second apart, now and then dragged to another cell or off the board.
GameRecord recorded(const SavedGame& board, RecordOutcome outcome, int clicks, uint32_t seed)
{
    GameRecord g;
    g.startedAtMs = 1765650000000 + seed;
    g.gameType = board.GameType;
    // The record stores real column and row counts, one more than the board's highest indexes.
    g.columns = board.Width + 1;
    g.rows = board.Height + 1;
    g.mines = board.Mines;
    g.outcome = outcome;
    // One byte per cell in board storage order: 1 for a mine, 0 for a safe cell.
    for (const Cell& cell : board.Cells)
        g.layout.push_back(cell.Mine != 0 ? 1 : 0);
    uint32_t state = seed;
    uint32_t ms = 400;
    // The same linear congruential step as dealt. The order of the next() calls below fixes every
    // click, so reordering them changes every replay seed.
    const auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int i = 0; i < clicks; ++i) {
        const auto x = int16_t(next(uint32_t(g.columns)));
        const auto y = int16_t(next(uint32_t(g.rows)));
        // The second button is chosen when next(4) is 0, about one click in four; otherwise it is
        // the first.
        const uint8_t button = next(4) == 0 ? 2 : 1;
        // The clock starts at 400 ms and moves 150 to 1049 ms before each press, so the first
        // press comes at 550 ms at the earliest.
        ms += 150 + next(900);
        g.inputs.push_back({ InputKind::Press, button, x, y, ms });
        // About one press in six drags: first to the next column, then to column −1, twenty rows
        // down.
        if (next(6) == 0) {
            ms += 40;
            g.inputs.push_back({ InputKind::Move, button, int16_t(x + 1), y, ms });
            g.inputs.push_back({ InputKind::Move, button, -1, int16_t(y + 20), ms + 30 });
        }
        ms += 100;
        // The release takes the last input's cell, so a dragged click is released off the board.
        g.inputs.push_back({ InputKind::Release, button, g.inputs.back().column, g.inputs.back().row, ms });
        (button == 1 ? g.numbers.leftClicks : g.numbers.rightClicks) += 1;
        if (next(9) == 0) {
            ms += 300;
            g.inputs.push_back({ InputKind::ChordKey, 0, x, y, ms });
            ++g.numbers.chordClicks;
        }
    }
    // Derived rather than measured. For beginner, 100 cells give a bbbv of min(25, 150) = 25. An
    // unwon game solves half of that (12).
    g.numbers.effectiveClicks = g.numbers.clicks() * 3 / 4;
    g.numbers.bbbv = std::min<int32_t>(int32_t(board.Cells.size()) / 4, 150);
    g.numbers.solvedBbbv = outcome == RecordOutcome::Won ? g.numbers.bbbv : g.numbers.bbbv / 2;
    // The time is taken as the last input's time minus 500 ms.
    g.timeMs = ms - 500;
    return g;
}

void replays()
{
    const GameRecord beginner = recorded(dealt(9, 9, 10, GameType::Beginner, 1), RecordOutcome::Won, 12, 1);
    const GameRecord expert = recorded(dealt(30, 16, 99, GameType::Expert, 3), RecordOutcome::Lost, 180, 3);
    GameRecord opened = recorded(dealt(12, 7, 20, GameType::Custom, 4), RecordOutcome::Unfinished, 5, 4);
    opened.hintUsed = true;
    // Marks the first third of cells as open at the start: 2 over a mine, 1 over a safe cell.
    opened.startCells.assign(opened.layout.size(), 0);
    for (size_t i = 0; i < opened.startCells.size() / 3; ++i)
        opened.startCells[i] = opened.layout[i] != 0 ? 2 : 1;
    GameRecord unmade = recorded(
        dealt(SavedGame::MaxWidth, SavedGame::MaxHeight, 400, GameType::Custom, 5), RecordOutcome::Unfinished, 1, 5);
    // The largest board's record with no layout and no numbers except one left click, as if left
    // before any board was made.
    unmade.layout.clear();
    unmade.noGuess = true;
    unmade.numbers = {};
    unmade.numbers.leftClicks = 1;
    unmade.timeMs = 0;
    GameRecord single = recorded(dealt(0, 0, 0, GameType::Custom, 6), RecordOutcome::Won, 1, 6);
    single.numbers.bbbv = single.numbers.solvedBbbv = 1;
    GameRecord farOff = beginner;
    // Extreme 16-bit coordinates and unused button codes. The release carries the largest 32-bit
    // time.
    farOff.inputs.push_back({ InputKind::Move, 7, -32768, 32767, farOff.inputs.back().ms });
    farOff.inputs.push_back({ InputKind::Release, 4, 32767, -32768, 0xFFFFFFFF });

    put("replay", "beginner-won.bhr", ReplayFile::Encode(beginner));
    put("replay", "expert-lost.bhr", ReplayFile::Encode(expert));
    put("replay", "custom-opened-left.bhr", ReplayFile::Encode(opened));
    put("replay", "largest-left-before-its-board.bhr", ReplayFile::Encode(unmade));
    put("replay", "single-cell-won.bhr", ReplayFile::Encode(single));
    put("replay", "pointer-far-off.bhr", ReplayFile::Encode(farOff));

    // What a cut download, an editor or a hostile hand leaves.
    const QByteArray good = ReplayFile::Encode(beginner);
    // left(40) ends the file inside the header; chopped(9) drops the last nine bytes, which lie
    // among the inputs.
    put("replay", "cut-in-header.bhr", good.left(40));
    put("replay", "cut-in-inputs.bhr", good.chopped(9));
    // Offsets 8, 20, 32 and 76 are the fields these seed names call version, checksum, mines and
    // inputs size.
    put("replay", "checksum-wrong.bhr", withHeaderField(good, 20, 1));
    put("replay", "newer-version.bhr", withHeaderField(good, 8, 0x00010002));
    put("replay", "mines-past-cells.bhr", withHeaderField(good, 32, 100));
    put("replay", "inputs-size-huge.bhr", withHeaderField(good, 76, -16));
    // This changes the bytes only where the encoding happens to contain a CR LF pair.
    put("replay", "line-ends-translated.bhr", QByteArray(good).replace("\r\n", "\n"));
    put("replay", "empty.bhr", QByteArray());
}

int main(int argc, char** argv)
{
    // Anything other than exactly one folder argument prints usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    // Each writer fills its own subfolder; a failed write stops the run at once with status 1.
    savedGames();
    highscores();
    settings();
    replays();
    return 0;
}
