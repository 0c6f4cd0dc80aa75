// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoardMaker.h"
#include "core/Hint.h"
#include "core/SavedGame.h"
#include "core/Solver.h"
#include "core/Uncovering.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"

#include <QFile>
#include <QTest>
#include <random>

namespace {

int minesOn(const clsBoard& board)
{
    return int(std::count_if(board.Cells().begin(), board.Cells().end(), [](const Cell& c) { return c.Mine != 0; }));
}

BoardMaker::Layout layoutOf(const clsBoard& board)
{
    BoardMaker::Layout mines;
    for (const Cell& c : board.Cells())
        mines.push_back(c.Mine != 0);
    return mines;
}

// Uncovers every safe cell, as a player who has solved the board would.
void clearBoard(TestWorld& w)
{
    for (int32_t y = 0; y <= w.board.Height; ++y)
        for (int32_t x = 0; x <= w.board.Width; ++x)
            if (w.board.CellMine(x, y) == 0) w.board.ClickCell(x, y);
    w.host.timeText = QStringLiteral("012");
    w.game.HasWon();
}

} // namespace

class TestNoGuess : public QObject {
    Q_OBJECT
private slots:
    void theOptionIsStoredAsSoundIs()
    {
        TestWorld w;
        QCOMPARE(w.settings.NoGuess(), int16_t(0));
        w.settings.SetNoGuess(-1);
        QCOMPARE(w.store.read(QStringLiteral("Global"), QStringLiteral("NoGuess")), QStringLiteral("True"));
        QCOMPARE(w.settings.NoGuess(), int16_t(-1));
        w.settings.SetNoGuess(0);
        QCOMPARE(w.store.read(QStringLiteral("Global"), QStringLiteral("NoGuess")), QStringLiteral("False"));
    }

    void theFirstUncoverMakesTheBoard_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("beginner") << 0 << 4 << 4;
        QTest::newRow("intermediate, corner") << 1 << 0 << 0;
        QTest::newRow("expert, edge") << 2 << 29 << 8;
        QTest::newRow("custom") << 3 << 5 << 2;
    }
    void theFirstUncoverMakesTheBoard()
    {
        QFETCH(int, type);
        QFETCH(int, x);
        QFETCH(int, y);
        TestWorld w;
        w.settings.SetNoGuess(-1);
        w.settings.SetCustomWidth(19);
        w.settings.SetCustomHeight(9);
        w.settings.SetCustomMines(40);
        w.settings.SetGameType(type);
        w.game.NewGame();
        QVERIFY(w.board.MinesPending);
        QCOMPARE(minesOn(w.board), 0);
        QCOMPARE(w.game.Started, kSet);
        QCOMPARE(w.host.minesText, QStringLiteral("%1").arg(w.board.Mines, 3, 10, QChar(u'0')));

        QVERIFY(w.game.MakeBoardAt(x, y) == clsGame::BoardMaking::Made);
        QVERIFY(!w.board.MinesPending);
        QCOMPARE(minesOn(w.board), w.board.Mines);
        QCOMPARE(w.board.CellValue(x, y), 0);
        const BoardMaker::Request request { w.board.Width + 1, w.board.Height + 1, w.board.Mines, x, y };
        QVERIFY(BoardMaker::solvedByLogic(request, layoutOf(w.board)));
        w.board.ClickCell(x, y);
        QVERIFY(w.board.CellsNotSelected() < (w.board.Width + 1) * (w.board.Height + 1) - w.board.Mines - 8);
        QVERIFY(w.dialogs.choiceTexts.isEmpty());
    }

    // The board maker plays by the board's own rule of uncovering: random boards, sparse and
    // dense, opened cell by cell in random order through both, uncover the same cells at each step.
    void theMakersUncoverOpensWhatTheBoardOpens()
    {
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            std::mt19937 rng(seed);
            TestWorld w;
            w.board.Width = int32_t(rng() % 12);
            w.board.Height = int32_t(rng() % 12);
            const int32_t columns = w.board.Width + 1, rows = w.board.Height + 1;
            const int32_t cells = columns * rows;
            w.board.Mines = int32_t(rng() % uint32_t(cells / 4 + 1));
            w.board.AllocateBoard();
            BoardMaker::Layout mines(size_t(cells), 0);
            for (int32_t k = 0; k < w.board.Mines;) {
                const size_t i = rng() % uint32_t(cells);
                if (mines[i] == 0) mines[i] = 1, ++k;
            }
            w.board.PlaceMines(mines);
            std::vector<uint8_t> counts;
            for (int32_t y = 0; y < rows; ++y)
                for (int32_t x = 0; x < columns; ++x)
                    counts.push_back(uint8_t(w.board.CellMine(x, y) != 0 ? 0 : w.board.CellValue(x, y)));
            Solver solver(columns, rows, w.board.Mines);
            for (int32_t step = 0; w.board.CellsNotSelected() > 0; ++step) {
                int32_t x = 0, y = 0;
                do {
                    x = int32_t(rng() % uint32_t(columns)), y = int32_t(rng() % uint32_t(rows));
                } while (w.board.CellMine(x, y) != 0 || w.board.CellSelected(x, y) != 0);
                w.board.ClickCell(x, y);
                uncoverAsTheBoardDoes(solver, counts, x, y);
                for (int32_t j = 0; j < rows; ++j)
                    for (int32_t i = 0; i < columns; ++i)
                        QVERIFY2((w.board.CellSelected(i, j) != 0) == solver.isUncovered(i, j),
                            qPrintable(QStringLiteral("seed %1, step %2 at %3,%4: cell %5,%6")
                                           .arg(seed)
                                           .arg(step)
                                           .arg(x)
                                           .arg(y)
                                           .arg(i)
                                           .arg(j)));
            }
        }
    }

    void withTheOptionOffTheMinesComeAtNewGame()
    {
        TestWorld w;
        w.game.NewGame();
        QVERIFY(!w.board.MinesPending);
        QCOMPARE(minesOn(w.board), 10);
        QVERIFY(w.game.MakeBoardAt(0, 0) == clsGame::BoardMaking::Made); // nothing waits: the board stays as it is
        QCOMPARE(minesOn(w.board), 10);
    }

    // Each mode's times go to its own lists, and a hint forfeits the time.
    void bestTimesGoToTheListsOfTheGamesMode()
    {
        TestWorld w;
        w.dialogs.nameToType = QStringLiteral("Ada");
        w.settings.SetNoGuess(-1);
        w.game.NewGame();
        QVERIFY(w.game.MakeBoardAt(4, 4) == clsGame::BoardMaking::Made);
        w.settings.SetNoGuess(0); // turned off during the game: the game keeps its mode
        clearBoard(w);
        QCOMPARE(w.beginnerNoGuess.Program(), QStringLiteral("Brackenholt.Beginner.NoGuess"));
        QCOMPARE(w.beginnerNoGuess.Navn(1), QStringLiteral("Ada"));
        QCOMPARE(w.beginnerNoGuess.Points(1), 12);
        QCOMPARE(w.beginner.Points(1), 0);

        w.game.NewGame(); // classic again
        clearBoard(w);
        QCOMPARE(w.beginner.Navn(1), QStringLiteral("Ada"));
        QCOMPARE(w.beginnerNoGuess.Points(2), 0);

        w.dialogs.prompts.clear();
        w.settings.SetNoGuess(-1);
        w.game.NewGame();
        QVERIFY(w.game.MakeBoardAt(1, 1) == clsGame::BoardMaking::Made);
        w.game.NoBestTime = true;
        const int won = w.settings.GamesWon();
        clearBoard(w);
        QVERIFY(w.dialogs.prompts.isEmpty());
        QCOMPARE(w.settings.GamesWon(), won + 1); // statistics count it all the same
        QCOMPARE(w.beginnerNoGuess.Points(2), 0);
    }

    void aClassicPlayerFindsNoNewListStored()
    {
        TestWorld w;
        w.game.NewGame();
        clearBoard(w);
        w.beginner.SaveHighscore();
        QVERIFY(!QFile::exists(
            w.path(QStringLiteral("registry/HKEY_CURRENT_USER/Highscore/Brackenholt.Beginner.NoGuess"))));
        QVERIFY(QFile::exists(w.path(QStringLiteral("registry/HKEY_CURRENT_USER/Highscore/Brackenholt.Beginner"))));
    }

    // Saved before its first uncover, a game holds no mines: it opens waiting for them.
    void aGameSavedBeforeItsFirstUncoverOpensWaiting()
    {
        TestWorld w;
        w.settings.SetNoGuess(-1);
        w.game.NewGame();
        const QString file = w.path(QStringLiteral("early.bhg"));
        QVERIFY(w.board.SaveBoard(file, 0));
        w.settings.SetNoGuess(0);
        w.game.NewGame();
        QVERIFY(!w.board.MinesPending);
        int32_t seconds = -1;
        QVERIFY(w.board.OpenBoard(file, seconds));
        QVERIFY(w.board.MinesPending);
        QVERIFY(w.game.NoGuessGame); // its time goes to the no-guessing list, the option off or not
        QVERIFY(w.game.MakeBoardAt(8, 8) == clsGame::BoardMaking::Made);
        QCOMPARE(minesOn(w.board), 10);
        QCOMPARE(w.board.CellValue(8, 8), 0);

        // Once uncovered, it is an ordinary game again.
        w.board.ClickCell(8, 8);
        QVERIFY(w.board.SaveBoard(file, 3));
        QVERIFY(w.board.OpenBoard(file, seconds));
        QVERIFY(!w.board.MinesPending);
        QCOMPARE(minesOn(w.board), 10);
    }

    // The file says how its game was begun and whether a hint was given: the game's time goes
    // to its own mode's list, whatever the option says when it is opened, and a hinted game
    // earns none.
    void anOpenedGameKeepsItsModeAndHint_data()
    {
        QTest::addColumn<bool>("savedNoGuess");
        QTest::addColumn<bool>("hinted");
        QTest::addColumn<bool>("optionAtOpen");
        QTest::addColumn<QString>("list");
        QTest::newRow("no guessing, opened with the option off") << true << false << false << "no guessing";
        QTest::newRow("no guessing, opened with the option on") << true << false << true << "no guessing";
        QTest::newRow("classic, opened with the option on") << false << false << true << "classic";
        QTest::newRow("classic, opened with the option off") << false << false << false << "classic";
        QTest::newRow("no guessing after a hint") << true << true << false << "none";
        QTest::newRow("classic after a hint") << false << true << true << "none";
    }
    void anOpenedGameKeepsItsModeAndHint()
    {
        QFETCH(bool, savedNoGuess);
        QFETCH(bool, hinted);
        QFETCH(bool, optionAtOpen);
        QFETCH(QString, list);
        TestWorld w;
        w.dialogs.nameToType = QStringLiteral("Ada");
        w.settings.SetNoGuess(savedNoGuess ? -1 : 0);
        w.game.NewGame();
        // Underway: the mines made (without guessing, by the first uncover) and a cell open.
        QVERIFY(w.game.MakeBoardAt(4, 4) == clsGame::BoardMaking::Made);
        const auto safe
            = std::find_if(w.board.Cells().begin(), w.board.Cells().end(), [](const Cell& c) { return c.Mine == 0; });
        const int32_t first = int32_t(safe - w.board.Cells().begin());
        w.board.ClickCell(savedNoGuess ? 4 : first % 10, savedNoGuess ? 4 : first / 10);
        w.game.NoBestTime = hinted;
        const QString file = w.path(QStringLiteral("underway.bhg"));
        QVERIFY(w.board.SaveBoard(file, 9));
        QCOMPARE(QFile(file).size(), 1422 + (savedNoGuess || hinted ? SavedGame::TrailerSize : 0));

        w.settings.SetNoGuess(optionAtOpen ? -1 : 0);
        w.game.NewGame(); // another game between: its mode and hint are not the file's
        int32_t seconds = 0;
        QVERIFY(w.board.OpenBoard(file, seconds));
        QVERIFY(!w.board.MinesPending);
        QCOMPARE(w.game.NoGuessGame, savedNoGuess);
        QCOMPARE(w.game.NoBestTime, hinted);
        clearBoard(w);
        QCOMPARE(w.dialogs.prompts.size(), list == QStringLiteral("none") ? 0 : 1);
        QCOMPARE(w.beginner.Points(1), list == QStringLiteral("classic") ? 12 : 0);
        w.beginnerNoGuess.OpenNoGuessList(0); // a classic win leaves it unopened
        QCOMPARE(w.beginnerNoGuess.Points(1), list == QStringLiteral("no guessing") ? 12 : 0);
    }

    // A file without the trailer is a classic game (the rows above without a flag), even one
    // with a mine count and no mine placed: only the trailer tells a board still to be made.
    void aFileWithoutTrailerIsClassicEvenWithoutMines()
    {
        TestWorld w;
        w.settings.SetNoGuess(-1);
        w.game.NewGame();
        const QString file = w.path(QStringLiteral("old.bhg"));
        QVERIFY(w.board.SaveBoard(file, 0));
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QCOMPARE(old.size(), 1422 + SavedGame::TrailerSize);
        QVERIFY(old.resize(1422));
        old.close();

        int32_t seconds = -1;
        QVERIFY(w.board.OpenBoard(file, seconds));
        QVERIFY(!w.board.MinesPending);
        QVERIFY(!w.game.NoGuessGame);
        QCOMPARE(w.board.Mines, 10);
        QCOMPARE(minesOn(w.board), 0);
    }

    // The rules ask nothing: they say why no board was made, and a board that may need a
    // guess still keeps the first cell (and its block, where the mines fit outside it) free.
    void withoutABoardTheRulesSayWhyAndTheGuessingBoardKeepsItsPromise_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mines");
        QTest::addColumn<int>("made");
        QTest::addColumn<bool>("blockFree");
        QTest::newRow("too dense for the time") << 29 << 15 << 336 << int(clsGame::BoardMaking::NoBoardInTime) << true;
        QTest::newRow("no room beside the block") << 8 << 8 << 73 << int(clsGame::BoardMaking::NoBoardCanOpen) << false;
    }
    void withoutABoardTheRulesSayWhyAndTheGuessingBoardKeepsItsPromise()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, mines);
        QFETCH(int, made);
        QFETCH(bool, blockFree);
        TestWorld w;
        w.settings.SetNoGuess(-1);
        w.settings.SetGameType(GameType::Custom);
        w.settings.SetCustomWidth(width);
        w.settings.SetCustomHeight(height);
        w.settings.SetCustomMines(mines);
        w.game.NewGame();
        QCOMPARE(w.board.Mines, mines);

        QCOMPARE(int(w.game.MakeBoardAt(3, 3)), made);
        QVERIFY(w.board.MinesPending);
        QVERIFY(w.dialogs.choiceTexts.isEmpty());
        QVERIFY(w.dialogs.messages.empty());

        QVERIFY(w.game.GuessingBoardKeepsFirstCell());
        QVERIFY(w.game.MakeGuessingBoardAt(3, 3));
        QCOMPARE(minesOn(w.board), mines);
        QCOMPARE(w.board.CellMine(3, 3), int16_t(0));
        if (blockFree) QCOMPARE(w.board.CellValue(3, 3), 0);
        // A board that may need a guess is no game without guessing, nor a classic one.
        QVERIFY(!w.game.NoGuessGame);
        QVERIFY(w.game.NoBestTime);
        w.board.ClickCell(3, 3);
        QCOMPARE(w.game.Outcome(), GameOutcome::Running);
    }

    void theHintSaysWhatIsProvedAndWhy()
    {
        TestWorld w;
        // The 1 at column 4, row 2 proves the flagged mine in the corner; the 1 at column 3,
        // row 1 then has its mine.
        LoadBoard(w.board, QStringLiteral("..oM\n..oo\n..oo\n..*."));
        Hint hint = Hint::Find(w.board);
        QCOMPARE(int(hint.kind), int(Hint::Kind::Safe));
        QCOMPARE(hint.sentence,
            QStringLiteral("column 2, row 1 is safe: the 1 at column 3, row 1 already touches its flagged mine"));
        QCOMPARE(hint.reasons, std::vector<QPoint> { QPoint(2, 0) });

        // A flag on a cell proved safe is named first, even where only the count proves it.
        LoadBoard(w.board, QStringLiteral("..oM\nF.oo\n..oo\n..*."));
        hint = Hint::Find(w.board);
        QCOMPARE(int(hint.kind), int(Hint::Kind::WrongFlag));
        QCOMPARE(hint.cell, QPoint(0, 1));
        QVERIFY(hint.sentence.startsWith(QStringLiteral("The flag at column 1, row 2 is wrong")));

        // Unflagged, the mine itself is the hint.
        LoadBoard(w.board, QStringLiteral("oo*\nooo"));
        hint = Hint::Find(w.board);
        QCOMPARE(int(hint.kind), int(Hint::Kind::Mine));
        QCOMPARE(hint.cell, QPoint(2, 0));

        // One mine between two cells and nothing to tell which.
        LoadBoard(w.board, QStringLiteral("*.\noo"));
        hint = Hint::Find(w.board);
        QCOMPARE(int(hint.kind), int(Hint::Kind::GuessNeeded));
        QCOMPARE(hint.sentence, QStringLiteral("A guess is needed: no covered cell can be proved safe or a mine."));
        // The same with no time to try the two arrangements: no proof, and the hint says why.
        hint = Hint::Find(w.board, 1);
        QCOMPARE(int(hint.kind), int(Hint::Kind::NoProofInTime));
        QVERIFY(hint.sentence.startsWith(QStringLiteral("No proof found in time: ")));
    }
};

QTEST_MAIN(TestNoGuess)
#include "tst_noguess.moc"
