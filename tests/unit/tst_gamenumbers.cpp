// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameNumbers.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"

#include <QRandomGenerator>
#include <QTest>

using GameNumbers::Bbbv;
Q_DECLARE_METATYPE(Bbbv)

class TestGameNumbers : public QObject {
    Q_OBJECT
private slots:
    // Boards worked by hand ('*' a mine, '.' covered, 'o' uncovered; see AsciiBoard.h).
    void handWorked_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("bbbv");
        QTest::addColumn<int>("solved");
        QTest::newRow("one number between two mines") << "*.*" << 1 << 0;
        QTest::newRow("numbers only") << "*.*\n..." << 4 << 0;
        QTest::newRow("one opening with its whole border") << "....\n....\n...*" << 1 << 0;
        QTest::newRow("an opening, the last cell a mine") << "oooo\nooo.\noo.*" << 1 << 1;
        // Two empty regions meeting only at a corner ((1, 1) and (2, 2)): the flood does not
        // cross it, so each is an opening of its own.
        QTest::newRow("openings touching at a corner") << "...*\n....\n....\n*..." << 2 << 0;
        QTest::newRow("the upper opening cleared") << "ooo*\nooo.\noo..\n*..." << 2 << 1;
        // An opening at the right, four numbers on no opening's border.
        QTest::newRow("opening and lone numbers") << "*.*..\n....." << 5 << 0;
        QTest::newRow("two lone numbers and the opening solved") << "*o*oo\n.o.oo" << 5 << 3;
        QTest::newRow("a border number alone solves nothing") << "*.*o.\n...o." << 5 << 0;
        QTest::newRow("one empty cell short of the opening") << "*.*.o\n....." << 5 << 0;
        QTest::newRow("no mines: one opening") << "...\n..." << 1 << 0;
        QTest::newRow("mines only") << "**\n**" << 0 << 0;
        QTest::newRow("flags change nothing") << "M.*..\nF...o" << 5 << 0;
    }
    void handWorked()
    {
        QFETCH(QString, picture);
        QFETCH(int, bbbv);
        QFETCH(int, solved);
        TestWorld w;
        LoadBoard(w.board, picture);
        QCOMPARE(GameNumbers::Count(w.board), (Bbbv { bbbv, solved }));
    }

    // On random boards of every density, clicking as 3BV counts (one cell of each opening, then
    // each number still covered) clears the board with the game's own uncover in exactly 3BV
    // clicks, and the solved count follows each click up to the whole.
    void theGamesOwnUncoverClearsInThatManyClicks()
    {
        QRandomGenerator random(20261213);
        for (int round = 0; round < 300; ++round) {
            TestWorld w;
            w.board.Width = random.bounded(1, 14);
            w.board.Height = random.bounded(1, 10);
            w.board.AllocateBoard();
            const int cells = (w.board.Width + 1) * (w.board.Height + 1);
            const int density = random.bounded(0, 40);
            int mines = 0;
            for (int32_t y = 0; y <= w.board.Height; ++y)
                for (int32_t x = 0; x <= w.board.Width; ++x)
                    if (int(random.bounded(100)) < density) w.board.At(x, y).Mine = kSet, ++mines;
            if (mines == cells) continue;
            w.board.Mines = mines;
            w.board.RefreshValues();
            const int32_t bbbv = GameNumbers::Count(w.board).bbbv;
            int clicks = 0;
            for (const bool empties : { true, false })
                for (int32_t y = 0; y <= w.board.Height; ++y)
                    for (int32_t x = 0; x <= w.board.Width; ++x) {
                        const Cell& cell = w.board.At(x, y);
                        if (cell.Mine != 0 || cell.Selected != 0 || (cell.Value == 0) != empties) continue;
                        w.board.ClickCell(x, y);
                        ++clicks;
                        QCOMPARE(GameNumbers::Count(w.board).solved, clicks);
                    }
            QCOMPARE(w.board.CellsNotSelected(), 0);
            QCOMPARE(clicks, bbbv);
        }
    }

    void rates()
    {
        GameRecord game;
        game.outcome = RecordOutcome::Won;
        game.timeMs = 41270;
        game.numbers = { 32, 32, 30, 5, 5, 36 };
        QCOMPARE(QString::number(GameNumbers::BbbvPerSecond(game), 'f', 2), QStringLiteral("0.78"));
        QCOMPARE(GameNumbers::Ioe(game.numbers), 32.0 / 40);
        QCOMPARE(GameNumbers::Correctness(game.numbers), 36.0 / 40);
        QCOMPARE(GameNumbers::Throughput(game.numbers), 32.0 / 36);
        game.outcome = RecordOutcome::Lost;
        QCOMPARE(GameNumbers::BbbvPerSecond(game), 0.0);
        game.outcome = RecordOutcome::Won;
        game.timeMs = 0;
        QCOMPARE(GameNumbers::BbbvPerSecond(game), 0.0);
        const GameNumbersRecord none;
        QCOMPARE(GameNumbers::Ioe(none), 0.0);
        QCOMPARE(GameNumbers::Correctness(none), 0.0);
        QCOMPARE(GameNumbers::Throughput(none), 0.0);
    }
};

QTEST_MAIN(TestGameNumbers)
#include "tst_gamenumbers.moc"
