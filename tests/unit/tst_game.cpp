// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextRules.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <limits>

class TestGame : public QObject {
    Q_OBJECT

    static int mines(const clsBoard& b)
    {
        int n = 0;
        for (const Cell& c : b.Cells())
            n += c.Mine != 0;
        return n;
    }

private slots:
    // A best-time list that cannot be read (a folder, a FIFO, an over-long file where a value
    // belongs) is told before the name prompt; nothing is asked and the files stay as they are.
    void anUnreadableListIsToldBeforeTheNamePrompt()
    {
        TestWorld w;
        // Making a folder where the list's Data value belongs leaves a value that cannot be read.
        const QString key = w.registry.rootFolder() + QStringLiteral("/Highscore/Brackenholt.Beginner");
        QVERIFY(QDir().mkpath(key + QStringLiteral("/Data.REG_BINARY")));
        w.settings.SetGameType(GameType::Beginner);
        // The message is expected to give the clock "007" as "7 seconds", so the clock text is
        // read as a number.
        WinWithBestTime(w, QStringLiteral("007"));
        QVERIFY(w.dialogs.prompts.isEmpty());
        QCOMPARE(w.dialogs.messages.size(), size_t(1));
        QVERIFY2(w.dialogs.messages.front().text.contains(key + QStringLiteral("/Data.REG_BINARY")),
            qPrintable(w.dialogs.messages.front().text));
        QVERIFY(w.dialogs.messages.front().text.contains(QStringLiteral("7 seconds")));
        // The folder is still there and no Count value appeared: the failed read leaves the list's
        // files as they were, while the win itself is still counted.
        QVERIFY(QFileInfo(key + QStringLiteral("/Data.REG_BINARY")).isDir());
        QVERIFY(!QFileInfo::exists(key + QStringLiteral("/Count.REG_SZ")));
        QCOMPARE(w.settings.GamesWon(), 1);
    }

    void newGameOfEachType_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mines");
        QTest::addColumn<QSize>("surface");
        QTest::addColumn<double>("fontSize");
        // The surface is cell × (width + 1) + 1 pixels each way, e.g. 16 × 10 + 1 = 161 for
        // Beginner and 24 × 31 + 1 = 745 for Expert with large cells; the font size is (cell / 8 −
        // 2) × 3 + 10, giving 10, 13 and 16 for cells of 16, 24 and 32.
        QTest::newRow("beginner") << 0 << 0 << 9 << 9 << 10 << QSize(161, 161) << 10.0;
        QTest::newRow("intermediate") << 1 << 0 << 16 << 16 << 40 << QSize(273, 273) << 10.0;
        QTest::newRow("expert") << 2 << 0 << 30 << 16 << 99 << QSize(497, 273) << 10.0;
        QTest::newRow("expert, large cells") << 2 << 1 << 30 << 16 << 99 << QSize(745, 409) << 13.0;
        QTest::newRow("expert, extra large") << 2 << 2 << 30 << 16 << 99 << QSize(993, 545) << 16.0;
    }
    void newGameOfEachType()
    {
        QFETCH(int, gameType);
        QFETCH(int, cellSize);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, mines);
        QFETCH(QSize, surface);
        QFETCH(double, fontSize);
        TestWorld w;
        w.settings.SetGameType(gameType);
        w.settings.SetCellSize(cellSize);
        // Cell size settings 0, 1 and 2 stand for 16, 24 and 32 pixels.
        w.board.CellWidth = w.board.CellHeight = 16 + 8 * cellSize; // as the window sets them
        w.host.seconds = 77;
        w.game.NewGame();
        QCOMPARE(w.board.Width, width);
        QCOMPARE(w.board.Height, height);
        QCOMPARE(w.board.Mines, mines);
        QCOMPARE(TestGame::mines(w.board), mines);
        QCOMPARE(QSize(w.surface.Width(), w.surface.Height()), surface);
        QCOMPARE(w.surface.FontSize(), fontSize);
        // NewGame resets face, timer and counters in this order; the mine counter is printed three
        // digits wide, as "010" for Beginner.
        QCOMPARE(w.host.log,
            QStringList({ "ChangePicture 0", "Interval 0", "Seconds 0", "numTime 000",
                QStringLiteral("numMines %1").arg(mines, 3, 10, QChar(u'0')) }));
        // Every cell but the mines starts covered: 10 × 10 − 10 = 90 on Beginner.
        QCOMPARE(w.board.CellsNotSelected(), (width + 1) * (height + 1) - mines);
        // A new game counts at once as played and as unfinished; its end later takes it off the
        // unfinished count.
        QCOMPARE(w.settings.GamesPlayed(), 1);
        QCOMPARE(w.settings.GamesUnfinished(), 1);
        QCOMPARE(w.game.Started, int16_t(-1));
    }

    void customBounds_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mines");
        QTest::addColumn<QList<int>>("stored"); // width, height, mines afterwards
        QTest::addColumn<bool>("starts");
        // By these rows the mine limit is 90 % of (width + 1) × (height + 1), halves going to the
        // even number: 100 cells allow 90, 25 cells 22.5 → 22, 15 cells 13.5 → 14.
        QTest::newRow("limit 90") << 9 << 9 << 95 << QList<int> { 9, 9, 90 } << true;
        QTest::newRow("22.5 goes to 22") << 4 << 4 << 23 << QList<int> { 4, 4, 22 } << true;
        QTest::newRow("13.5 goes to 14") << 4 << 2 << 14 << QList<int> { 4, 2, 14 } << true;
        // Sizes are cut to 50 by 42, 2193 cells, and 5000 mines, under 90 % of 101 × 101, no
        // longer fit, so no game starts.
        QTest::newRow("cut to 50 by 42") << 100 << 100 << 5000 << QList<int> { 50, 42, 5000 } << false;
        // One cell cannot hold one mine, since mines must be fewer than cells, while the same cell
        // with no mine starts a game.
        QTest::newRow("one cell, one mine") << 0 << 0 << 1 << QList<int> { 0, 0, 1 } << false;
        QTest::newRow("one safe cell") << 0 << 0 << 0 << QList<int> { 0, 0, 0 } << true;
        // The limit is worked out from the sizes before the cut and beyond 32 bits: 50001 × 50001
        // × 0.9 exceeds 2000000000, so the mines stay; below, 2147483648 × 1 × 0.9 ≈ 1932735283.2
        // gives 1932735283.
        QTest::newRow("beyond 32 bits") << 50000 << 50000 << 2000000000 << QList<int> { 50, 42, 2000000000 } << false;
        QTest::newRow("beyond 32 bits, limit applies")
            << 2147483647 << 0 << 2147483647 << QList<int> { 50, 0, 1932735283 } << false;
    }
    void customBounds()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, mines);
        QFETCH(QList<int>, stored);
        QFETCH(bool, starts);
        TestWorld w;
        w.settings.SetGameType(GameType::Custom);
        w.settings.SetCustomWidth(width);
        w.settings.SetCustomHeight(height);
        w.settings.SetCustomMines(mines);
        w.game.NewGame();
        QCOMPARE(QList<int>({ w.settings.CustomWidth(), w.settings.CustomHeight(), w.settings.CustomMines() }), stored);
        // Started is nonzero only while a game runs, and each refused start shows exactly one
        // message.
        QCOMPARE(w.game.Started != 0, starts);
        QCOMPARE(w.dialogs.messages.size(), size_t(starts ? 0 : 1));
        if (starts) QCOMPARE(TestGame::mines(w.board), stored[2]);
    }

    void tooManyMinesStartsNoGame()
    {
        TestWorld w;
        // The running game's selected cell and surface picture are kept to show that the refused
        // start touches neither.
        w.game.NewGame(); // a Beginner game runs
        w.host.interval = 1000;
        w.host.log.clear();
        w.board.At(0, 0).Selected = kSet;
        const QImage before = w.surface.Image().copy();
        w.settings.SetGameType(GameType::Custom);
        w.settings.SetCustomWidth(0);
        w.settings.SetCustomHeight(0);
        w.settings.SetCustomMines(1);
        w.game.NewGame();
        QCOMPARE(w.dialogs.messages.back().text, QStringLiteral("Too many mines"));
        QCOMPARE(w.game.Started, int16_t(0));
        // The timer is stopped, and that is the only thing logged.
        QCOMPARE(w.host.interval, 0);
        QCOMPARE(w.host.log, QStringList { "Interval 0" }); // face and counters keep what they showed
        QCOMPARE(w.surface.Image(), before);
        // The refused game is not counted as played.
        QCOMPARE(w.settings.GamesPlayed(), 1);
        // The board is left as the single default cell of a fresh board.
        QCOMPARE(w.board.Cells().size(), size_t(1));
        QCOMPARE(w.board.Cells()[0], Cell {});
    }

    void unknownGameTypeKeepsTheBoardsSize()
    {
        TestWorld w;
        w.settings.SetGameType(GameType::Expert);
        w.game.NewGame();
        // Type 7 is none of the known game types.
        w.settings.SetGameType(7);
        w.game.NewGame();
        QCOMPARE(w.board.Width, 30);
        QCOMPARE(w.board.Mines, 99);
        QCOMPARE(w.settings.GamesPlayed(), 2);
        QCOMPARE(w.settings.GamesUnfinished(), 2); // the dropped game stays unfinished
    }

    void lossIsCounted()
    {
        TestWorld w;
        // Sound of -1 turns the beeps on; with the default no beep sounds, as
        // winWithoutAPlaceAsksNoName shows.
        w.settings.SetSound(-1);
        w.settings.SetGamesUnfinished(1);
        LoadBoard(w.board, QStringLiteral("*..\n...\n..*"));
        w.game.Started = -1;
        w.host.timeText = QStringLiteral("042");
        w.host.minesText = QStringLiteral("002");
        w.host.interval = 1000;
        // Clicking the mine at (2, 2) ends the game and opens the whole board, yet the clock and
        // mine counter keep showing "042" and "002".
        w.board.ClickCell(2, 2);
        QCOMPARE(w.board.CellsNotSelected(), 0);
        QCOMPARE(w.game.Started, int16_t(0));
        QCOMPARE(w.host.interval, 0);
        QCOMPARE(w.host.timeText, QStringLiteral("042"));
        QCOMPARE(w.host.minesText, QStringLiteral("002"));
        // Lost goes to 1, unfinished from 1 to 0, and time played gains the 42 read from the clock
        // text.
        QCOMPARE(w.settings.GamesLost(), 1);
        QCOMPARE(w.settings.GamesUnfinished(), 0);
        QCOMPARE(w.settings.GamesTimePlayed(), 42);
        QCOMPARE(w.dialogs.beeps, std::vector<IDialogs::Beep> { IDialogs::Beep::Error });
    }

    void countersStopAtTheirLimits_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("start");
        QTest::newRow("new game at the top") << "new" << std::numeric_limits<int32_t>::max();
        QTest::newRow("loss at the top") << "loss" << std::numeric_limits<int32_t>::max();
        QTest::newRow("win at the top") << "win" << std::numeric_limits<int32_t>::max();
        QTest::newRow("loss at the bottom") << "loss" << std::numeric_limits<int32_t>::min();
        QTest::newRow("win at the bottom") << "win" << std::numeric_limits<int32_t>::min();
    }
    // From the top, a new game leaves played and unfinished at the maximum, and a loss or win
    // leaves the rising counters there while unfinished drops by one; from the bottom, unfinished
    // stays at the minimum.
    void countersStopAtTheirLimits()
    {
        // An edited store may hold any 32-bit count; the next change must not wrap it around.
        QFETCH(QString, event);
        QFETCH(int, start);
        TestWorld w;
        // The counts are written straight into the store's Statistics section, so clsSettings
        // reads them from there.
        for (const char* key : { "GamesPlayed", "GamesWon", "GamesLost", "GamesUnfinished", "GamesTimePlayed" })
            w.store.write(QStringLiteral("Statistics"), QLatin1String(key), QString::number(start));
        w.host.timeText = QStringLiteral("042");
        if (event == QStringLiteral("new")) {
            w.game.NewGame();
        } else {
            // "*o" is one covered mine and one open cell, so clicking (0, 0) loses and HasWon wins
            // at once.
            LoadBoard(w.board, QStringLiteral("*o"));
            w.game.Started = -1;
            if (event == QStringLiteral("loss"))
                w.board.ClickCell(0, 0);
            else
                w.game.HasWon();
        }
        // Counters that rise stop at the top; the unfinished games, which fall at an end, at the bottom.
        const bool ended = event != QStringLiteral("new");
        QCOMPARE(w.settings.GamesUnfinished(), ended && start > 0 ? start - 1 : start);
        // At the bottom only the unfinished count is checked.
        if (start < 0) return;
        QCOMPARE(w.settings.GamesPlayed(), start);
        QCOMPARE(w.settings.GamesWon(), start);
        QCOMPARE(w.settings.GamesLost(), start);
        QCOMPARE(w.settings.GamesTimePlayed(), start);
    }

    void winWithABestTime_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("points"); // -1: no list consulted
        QTest::newRow("beginner") << 0 << "042" << 42;
        // A clock of "000" scores 1 second, and "1000" past 999 seconds scores 1000; Custom and
        // the unknown type 9 consult no list.
        QTest::newRow("before the first tick") << 0 << "000" << 1;
        QTest::newRow("after 999 seconds") << 1 << "1000" << 1000;
        QTest::newRow("expert") << 2 << "017" << 17;
        QTest::newRow("custom") << 3 << "042" << -1;
        QTest::newRow("unknown type") << 9 << "042" << -1;
    }
    void winWithABestTime()
    {
        QFETCH(int, gameType);
        QFETCH(QString, clock);
        QFETCH(int, points);
        TestWorld w;
        w.settings.SetGameType(gameType);
        w.settings.SetSound(-1);
        // Opening (1, 0) and (0, 1) leaves only the mine covered; HasWon then flags it, hence
        // "F1\n11" and a mine counter of "000".
        LoadBoard(w.board, QStringLiteral("*.\n.o"));
        w.game.Started = -1;
        w.host.timeText = clock;
        // The typed name is stored with its surrounding spaces trimmed.
        w.dialogs.nameToType = QStringLiteral("  Ann  ");
        w.board.ClickCell(1, 0);
        w.board.ClickCell(0, 1);
        w.game.HasWon();
        QCOMPARE(ShowBoard(w.board), QStringLiteral("F1\n11"));
        QCOMPARE(w.host.face, Face::Won);
        QCOMPARE(w.host.minesText, QStringLiteral("000"));
        QCOMPARE(w.game.Started, int16_t(0));
        QCOMPARE(w.host.interval, 0);
        // The lists are indexed by game type 0 to 2.
        clsHighscore* lists[] = { &w.beginner, &w.intermediate, &w.expert };
        if (points > 0) {
            QCOMPARE(w.dialogs.prompts,
                QStringList { "Congratulations! You've got a highscore! \r\nPlease state your name." });
            QCOMPARE(w.dialogs.promptTitles, QStringList { "pBrackenholt" });
            QCOMPARE(lists[gameType]->Points(1), points);
            QCOMPARE(lists[gameType]->Navn(1), QStringLiteral("Ann"));
        } else {
            QVERIFY(w.dialogs.prompts.isEmpty());
            for (clsHighscore* list : lists)
                QCOMPARE(list->Points(1), 0);
        }
        QCOMPARE(w.settings.GamesWon(), 1);
        // No NewGame counted this game as unfinished, so the win takes the count from 0 to -1.
        QCOMPARE(w.settings.GamesUnfinished(), -1);
        // Time played gains the clock as ReadNumber reads it, so "000" adds 0 though it scored 1
        // point.
        QCOMPARE(w.settings.GamesTimePlayed(), int(TextRules::ReadNumber(clock)));
        QCOMPARE(w.dialogs.beeps, std::vector<IDialogs::Beep> { IDialogs::Beep::Information });

        // Started is 0 after the win, so HasWon finds no running game to end.
        w.game.HasWon(); // a second test after the win changes nothing
        QCOMPARE(w.settings.GamesWon(), 1);
    }

    // A loss is counted on disk before the window hears of it: a program killed from then on keeps
    // the statistics agreeing with the history, which kept the game first.
    void aLossIsOnDiskBeforeTheWindowHearsOfIt()
    {
        TestWorld w;
        w.settings.SetGamesUnfinished(1);
        LoadBoard(w.board, QStringLiteral("*..\n...\n..*"));
        w.game.Started = -1;
        w.host.timeText = QStringLiteral("007");
        QString seen;
        // The callback opens its own store on the same file, so it sees what is on disk rather
        // than the values held in memory.
        w.host.onGameOver = [&] {
            SettingsStore store(w.store.filePath());
            clsSettings onDisk(store);
            seen = QStringLiteral("lost %1, unfinished %2, time %3")
                       .arg(onDisk.GamesLost())
                       .arg(onDisk.GamesUnfinished())
                       .arg(onDisk.GamesTimePlayed());
        };
        w.board.ClickCell(0, 0);
        // Unfinished went from 1 to 0 and the 7 seconds come from the clock text "007".
        QCOMPARE(seen, QStringLiteral("lost 1, unfinished 0, time 7"));
    }

    // While the name prompt is open the win is counted and its time is in the list, nameless, as
    // another start would read them: a program killed then keeps both. The name comes at its close.
    void aWinIsOnDiskWhileTheNamePromptIsOpen()
    {
        TestWorld w;
        w.settings.SetGameType(GameType::Beginner);
        w.settings.SetGamesUnfinished(3);
        QStringList seen;
        // Runs when the name prompt opens, reading the statistics and the Beginner list from disk.
        w.dialogs.onInputBox = [&] {
            SettingsStore store(w.store.filePath());
            clsSettings onDisk(store);
            seen << QStringLiteral("won %1, unfinished %2, time %3")
                        .arg(onDisk.GamesWon())
                        .arg(onDisk.GamesUnfinished())
                        .arg(onDisk.GamesTimePlayed());
            const Registry registry(w.registry.rootFolder());
            const QString key = clsHighscore::KeyOf(QStringLiteral("Brackenholt.Beginner"));
            // 10 is the list's length, as in OpenList below.
            const HighscoreList list = HighscoreList::Decode(registry.queryValue(key, QStringLiteral("Count")),
                registry.queryValue(key, QStringLiteral("Data")), 10);
            seen << QStringLiteral("'%1' %2").arg(list.Navn(1)).arg(list.Points(1));
        };
        WinWithBestTime(w, QStringLiteral("042"));
        // At prompt time the win is counted, unfinished down from 3 to 2, and the list holds 42
        // under an empty name.
        QCOMPARE(seen, (QStringList { "won 1, unfinished 2, time 42", "'' 42" }));
        QCOMPARE(w.dialogs.prompts.size(), 1);
        Registry registry(w.registry.rootFolder());
        clsHighscore again(registry);
        again.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        QCOMPARE(again.Navn(1), QStringLiteral("Ann"));
        QCOMPARE(again.Points(1), 42);
        // The name fills the nameless entry instead of adding one, so place 2 stays empty.
        QCOMPARE(again.Points(2), 0);
    }

    void winWithoutAPlaceAsksNoName()
    {
        TestWorld w;
        // Ten entries of 5 seconds fill the ten places; a win in 5 seconds ties them and gets no
        // place, so no name is asked.
        for (int i = 0; i < 10; ++i)
            w.beginner.NewEntry(QStringLiteral("fast"), 5);
        LoadBoard(w.board, QStringLiteral("*o"));
        w.game.Started = -1;
        w.host.timeText = QStringLiteral("005");
        w.game.HasWon();
        QVERIFY(w.dialogs.prompts.isEmpty());
        QCOMPARE(w.settings.GamesWon(), 1);
        QVERIFY(w.dialogs.beeps.empty()); // sound is off
    }

    void noWinWhileASafeCellIsCovered()
    {
        TestWorld w;
        LoadBoard(w.board, QStringLiteral("*o.\n..."));
        w.game.Started = -1;
        // A covered safe cell remains, so HasWon ends nothing: the game keeps running and the host
        // hears nothing.
        w.game.HasWon();
        QCOMPARE(w.game.Started, int16_t(-1));
        QVERIFY(w.host.log.isEmpty());
        QCOMPARE(w.settings.GamesWon(), 0);
    }

    void cancelledNameStillEnters()
    {
        TestWorld w;
        LoadBoard(w.board, QStringLiteral("*o"));
        w.game.Started = -1;
        w.host.timeText = QStringLiteral("003");
        w.game.HasWon();
        // The prompt gives back no name here, and the entry is kept nameless with its 3 points.
        QCOMPARE(w.beginner.Points(1), 3);
        QCOMPARE(w.beginner.Navn(1), QString());
    }

    // The game records how it stands and tells the host of its end at once, before any name is
    // asked: a won Custom game (no best-time list) and a Beginner win with a best time alike.
    void outcomeIsRecordedAndTold_data()
    {
        QTest::addColumn<int>("gameType");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("prompts");
        // In "*.", clicking (1, 0) opens the only safe cell and clicking (0, 0) hits the mine.
        QTest::newRow("Custom win") << 3 << "*." << QPoint(1, 0) << int(GameOutcome::Won) << 0;
        QTest::newRow("best-time win") << 0 << "*." << QPoint(1, 0) << int(GameOutcome::Won) << 1;
        QTest::newRow("loss") << 0 << "*." << QPoint(0, 0) << int(GameOutcome::Lost) << 0;
    }
    void outcomeIsRecordedAndTold()
    {
        QFETCH(int, gameType);
        QFETCH(QString, picture);
        QFETCH(QPoint, click);
        QFETCH(int, outcome);
        QFETCH(int, prompts);
        TestWorld w;
        w.settings.SetGameType(gameType);
        // NewGame first so the outcome reads Running; LoadBoard then swaps in the picture's board.
        w.game.NewGame();
        QCOMPARE(w.game.Outcome(), GameOutcome::Running);
        LoadBoard(w.board, picture);
        w.host.timeText = QStringLiteral("007");
        w.board.ClickCell(click.x(), click.y());
        // After a loss this call adds nothing: the host hears of the end exactly once.
        w.game.HasWon();
        QCOMPARE(w.game.Outcome(), GameOutcome(outcome));
        QCOMPARE(w.host.ended, std::vector<GameOutcome> { GameOutcome(outcome) });
        QCOMPARE(int(w.dialogs.prompts.size()), prompts);

        // Saved after its end and opened again, the game reads as it ended.
        const QString file = w.path(QStringLiteral("ended.bhg"));
        // 7 is saved as the seconds, and OpenBoard hands the saved seconds back through its second
        // argument.
        QVERIFY(w.board.SaveBoard(file, 7));
        // The new game resets the outcome to Running before the file is opened again.
        w.game.NewGame();
        int32_t seconds = 0;
        QVERIFY(w.board.OpenBoard(file, seconds));
        QCOMPARE(w.game.Outcome(), GameOutcome(outcome));
    }

    void numberColors()
    {
        // Colours keep red in the low byte, so 1 → 0xFF0000 is blue and 2 → 0x00FF00 green; counts
        // 0, 7 and 9 give 0.
        const QList<int> expected { 0, 0xFF0000, 0x00FF00, 0x0000FF, 0x7F0000, 0x00007F, 0x007F00, 0, 0x7F7F7F, 0 };
        for (int n = 0; n < expected.size(); ++n)
            QCOMPARE(clsGame::NumberColor(n), expected[n]);
        // A negative count also gives 0.
        QCOMPARE(clsGame::NumberColor(-1), 0);
    }
};

QTEST_MAIN(TestGame)
#include "tst_game.moc"
