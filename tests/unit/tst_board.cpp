// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"

#include <QTest>
#include <random>

namespace {

// The flood as first described: one nested call per cell. Used to check the work-list flood.
void referenceFlood(clsBoard& b, int32_t x, int32_t y)
{
    // IsCell is nonzero only for a position on the board (it gives -1 there, as
    // newBoardIsOneClearedCell shows), so a step off any edge ends that branch of the recursion.
    if (!b.IsCell(x, y)) return;
    Cell& c = b.At(x, y);
    // A cell with a count, or one already selected, is marked selected but not spread from; since
    // each visited cell is selected at once, this check is also what keeps the recursion from
    // entering a cell twice.
    if (c.Value != 0 || c.Selected != 0) {
        c.Selected = kSet;
        return;
    }
    // Selecting before the four nested calls makes a neighbour that calls back into this cell stop
    // at the check above; on the random test's largest board the nesting can go as deep as its
    // 2193 cells.
    c.Selected = kSet;
    referenceFlood(b, x + 1, y);
    referenceFlood(b, x - 1, y);
    referenceFlood(b, x, y + 1);
    referenceFlood(b, x, y - 1);
    // Diagonal neighbours are only selected, never spread from, and only when they hold a count;
    // CellValue gives 0 off the board, so a diagonal past an edge is passed over before
    // SetCellSelected is reached.
    for (const auto& [dx, dy] : { std::pair { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 } })
        if (b.CellValue(x + dx, y + dy) != 0) b.SetCellSelected(x + dx, y + dy, kSet);
}

// Any nonzero Mine value counts, not only kSet.
int countMines(const clsBoard& b)
{
    int n = 0;
    for (const Cell& c : b.Cells())
        n += c.Mine != 0;
    return n;
}

} // namespace

class TestBoard : public QObject {
    Q_OBJECT
private slots:
    // Width and Height hold the highest column and row index, not the count, so a fresh board with
    // both at 0 has exactly one cell, at (0, 0); IsCell answers -1 on the board and 0 off it.
    void newBoardIsOneClearedCell()
    {
        TestWorld w;
        QCOMPARE(w.board.Cells().size(), size_t(1));
        QCOMPARE(w.board.IsCell(0, 0), -1);
        QCOMPARE(w.board.IsCell(1, 0), 0);
        QCOMPARE(w.board.IsCell(0, -1), 0);
        QCOMPARE(w.board.CellWidth, 16);
        QCOMPARE(w.board.SelectedCellX, -1);
    }

    void guardedAccessOffTheBoard()
    {
        TestWorld w;
        // The 3-by-3 picture gives Width 2, so x = 3 and Width + 1 lie off the board: reads there
        // give 0 and writes are dropped, leaving CountFlags at 0 and the mine at (0, 0) in place.
        LoadBoard(w.board, QStringLiteral("*..\n...\n..*"));
        QCOMPARE(w.board.CellValue(-1, 3), 0);
        QCOMPARE(w.board.CellMine(w.board.Width + 1, 0), int16_t(0));
        w.board.SetCellFlag(3, 0, kSet);
        w.board.SetCellFlag(-1, -1, kSet);
        QCOMPARE(w.board.CountFlags(), 0);
        QCOMPARE(w.board.CellMine(0, 0), kSet);
    }

    // Sizes are highest indexes, so 9 by 9 is a board of 100 cells: "all but one" puts 99 mines on
    // it, "one column" has 21 cells, and "largest, full" puts 1973 mines on 51 × 43 = 2193 cells.
    void addMinesPlacesExactlyMines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mines");
        QTest::newRow("beginner") << 9 << 9 << 10;
        QTest::newRow("expert") << 30 << 16 << 99;
        QTest::newRow("all but one") << 9 << 9 << 99;
        QTest::newRow("none") << 9 << 9 << 0;
        QTest::newRow("one column") << 0 << 20 << 5;
        QTest::newRow("largest, full") << 50 << 42 << 1973;
    }
    void addMinesPlacesExactlyMines()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, mines);
        TestWorld w;
        // The board is reallocated for each seed so countMines sees only this seed's mines;
        // AddMines gives 0 when all were placed.
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            w.random.pinSeed(seed);
            w.board.Width = width;
            w.board.Height = height;
            w.board.Mines = mines;
            w.board.AllocateBoard();
            QCOMPARE(w.board.AddMines(), 0);
            QCOMPARE(countMines(w.board), mines);
        }
        QVERIFY(w.dialogs.messages.empty());
    }

    void minesAreSpreadOverTheBoard()
    {
        // Every cell of a Beginner board gets a mine at some time in a few hundred games.
        TestWorld w;
        // Width and Height of 9 make 10 × 10 = 100 cells, one counter each, indexed as Cells()
        // lays them out.
        std::vector<int> hits(100, 0);
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            w.random.pinSeed(seed);
            w.board.Width = w.board.Height = 9;
            w.board.Mines = 10;
            w.board.AllocateBoard();
            w.board.AddMines();
            for (size_t i = 0; i < 100; ++i)
                hits[i] += w.board.Cells()[i].Mine != 0;
        }
        QVERIFY(*std::min_element(hits.begin(), hits.end()) > 0);
    }

    // 100 mines on 100 cells is refused, while 99 of 100 passes above: mines must be fewer than
    // cells; the refusal places no mine, returns -1 and shows one error message.
    void tooManyMinesIsRefused()
    {
        TestWorld w;
        w.board.Width = w.board.Height = 9;
        w.board.Mines = 100;
        w.board.AllocateBoard();
        QCOMPARE(w.board.AddMines(), -1);
        QCOMPARE(countMines(w.board), 0);
        QCOMPARE(w.dialogs.messages.size(), size_t(1));
        QCOMPARE(w.dialogs.messages[0].text, QStringLiteral("Too many mines"));
        QCOMPARE(w.dialogs.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(w.dialogs.messages[0].icon, IDialogs::Icon::Error);
    }

    // Negative sizes allocate no cells; one mine is then too many for zero cells, while a count of
    // -2 is accepted with nothing placed.
    void negativeSizesMakeNoCells()
    {
        TestWorld w;
        w.board.Width = -3;
        w.board.Height = -3;
        w.board.Mines = 1;
        w.board.AllocateBoard();
        QCOMPARE(w.board.AddMines(), -1);
        w.board.Mines = -2;
        QCOMPARE(w.board.AddMines(), 0);
        QCOMPARE(w.board.CellsNotSelected(), 0);
    }

    // Reading the result, (1, 1) touches the mines at (0, 0), (2, 0) and (0, 2), hence its 3; mine
    // cells show '*' and keep Value 0, which the loop below checks.
    void countsOfNeighbours()
    {
        TestWorld w;
        LoadBoard(w.board,
            QStringLiteral("*.*.\n"
                           "....\n"
                           "*..*\n"
                           "**.*"));
        w.board.ShowMines(ShowMinesAction::Uncover);
        QCOMPARE(ShowBoard(w.board),
            QStringLiteral("*2*1\n"
                           "2322\n"
                           "*33*\n"
                           "**3*"));
        for (int32_t x = 0; x <= 3; ++x)
            for (int32_t y = 0; y <= 3; ++y)
                if (w.board.CellMine(x, y)) QCOMPARE(w.board.CellValue(x, y), 0);
    }

    // Here 'F' is a flagged covered safe cell, 'o' an uncovered safe cell and 'M' a flagged mine,
    // so CellsNotSelected, which counts covered safe cells only, is 1, and CountFlags is 2.
    void countingQueries()
    {
        TestWorld w;
        LoadBoard(w.board, QStringLiteral("*F\noM"));
        QCOMPARE(w.board.CellsNotSelected(), 1);
        QCOMPARE(w.board.CountFlags(), 2);
        w.board.At(0, 0).Flag = 1; // an edited file's flag of 1 is not a flag to count
        QCOMPARE(w.board.CountFlags(), 2);
        // Uncover opens the covered safe cell too, so no covered safe cell remains.
        w.board.ShowMines(ShowMinesAction::Uncover);
        QCOMPARE(w.board.CellsNotSelected(), 0);
    }

    void clickCell()
    {
        TestWorld w;
        LoadBoard(w.board,
            QStringLiteral("*..\n"
                           "**.\n"
                           "..F"));
        // In ShowBoard's output '#' is a covered cell.
        w.board.ClickCell(2, 2); // flagged: nothing
        w.board.ClickCell(1, 0); // count 3: that cell alone
        QCOMPARE(ShowBoard(w.board), QStringLiteral("#3#\n###\n##F"));
        w.board.ClickCell(1, 0); // uncovered: nothing
        w.board.ClickCell(7, 7); // off the board: nothing
        QCOMPARE(ShowBoard(w.board), QStringLiteral("#3#\n###\n##F"));
        // Clicks that hit no mine tell the host nothing.
        QVERIFY(w.host.log.isEmpty());
    }

    void clickOnAMineLosesTheGame()
    {
        TestWorld w;
        LoadBoard(w.board, QStringLiteral("*..\n...\n.F."));
        // Started of -1 marks a running game; the loss sets it to 0.
        w.game.Started = -1;
        w.host.timeText = QStringLiteral("042");
        w.board.ClickCell(0, 0);
        // Only the clicked mine gets this fill; the whole board is then shown, with the flag on
        // the safe cell (1, 2) still shown.
        QCOMPARE(w.board.At(0, 0).FillColor, 0xFF);
        QCOMPARE(w.host.face, Face::Dead);
        QCOMPARE(w.game.Started, int16_t(0));
        QCOMPARE(ShowBoard(w.board), QStringLiteral("*1.\n11.\n.F."));
    }

    void floodOnTheFiveByFiveExample()
    {
        TestWorld w;
        LoadBoard(w.board,
            QStringLiteral(".....\n"
                           ".....\n"
                           ".....\n"
                           ".....\n"
                           "....."));
        // Mines set straight into cells need RefreshValues before the click, or the counts would
        // still be those LoadBoard made for a board without mines.
        w.board.At(3, 0).Mine = kSet;
        w.board.At(0, 3).Mine = kSet;
        w.board.RefreshValues();
        w.board.ClickCell(0, 0);
        // (2, 2) has count 0 but touches the region only at a corner of (1, 1).
        QCOMPARE(ShowBoard(w.board),
            QStringLiteral("..1##\n"
                           "..1##\n"
                           "11###\n"
                           "#####\n"
                           "#####"));
    }

    void floodUncoversFlaggedCellsAndEveryCellOfAnEmptyBoard()
    {
        TestWorld w;
        LoadBoard(w.board, QStringLiteral("....\n.F..\n...."));
        // The flag does not stop the flood: the click from the far corner opens all 12 cells, and
        // the flagged cell becomes selected while keeping its flag.
        w.board.ClickCell(3, 2);
        QCOMPARE(w.board.CellsNotSelected(), 0);
        QCOMPARE(w.board.CellFlag(1, 1), kSet);
        QCOMPARE(w.board.CellSelected(1, 1), kSet);
    }

    void floodMatchesTheNestedRuleOnRandomBoards()
    {
        TestWorld w;
        // A fixed seed makes every run try the same 400 boards, so a failing round can be replayed
        // by its number.
        std::mt19937 rng(20261212);
        for (int round = 0; round < 400; ++round) {
            const int32_t width = int32_t(rng() % 51);
            const int32_t height = int32_t(rng() % 43);
            // With highest indexes of 0..50 and 0..42 a board has 1 to 2193 cells; for example
            // width 4 and height 2 give 15 cells, up to 3 mines, and no preset cell since 15 / 20
            // is 0.
            const int cells = (width + 1) * (height + 1);
            w.board.Width = width;
            w.board.Height = height;
            w.board.AllocateBoard();
            const int mines = int(rng() % (cells / 6 + 1));
            // Drawn positions may repeat, so fewer distinct mines than drawn can result.
            for (int i = 0; i < mines; ++i)
                w.board.At(int32_t(rng() % (width + 1)), int32_t(rng() % (height + 1))).Mine = kSet;
            w.board.RefreshValues();
            for (int i = 0; i < cells / 20; ++i) // some cells already open or flagged
                w.board.At(int32_t(rng() % (width + 1)), int32_t(rng() % (height + 1))).Selected = kSet;

            // The copy is taken after the counts and preset selections, so both floods start from
            // identical cells.
            clsBoard reference = w.board;
            const int32_t x = int32_t(rng() % (width + 1));
            const int32_t y = int32_t(rng() % (height + 1));
            w.board.FloodFill(x, y);
            referenceFlood(reference, x, y);
            QVERIFY2(w.board.Cells() == reference.Cells(), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // With no mine among 2193 cells, one click in the middle must open every one of them.
    void floodOfTheLargestEmptyBoard()
    {
        TestWorld w;
        w.board.Width = 50;
        w.board.Height = 42;
        w.board.AllocateBoard();
        w.board.ClickCell(25, 21);
        QCOMPARE(w.board.CellsNotSelected(), 0);
    }

    void clickCellsOpensTheBlockOnTheBoard()
    {
        TestWorld w;
        LoadBoard(w.board, QStringLiteral("..*\n..*\n***"));
        // The block starts off the board at (-1, -1); the expected picture has only the top-left
        // 2-by-2 corner opened, with (1, 1) counting 5 mines.
        w.board.ClickCells(-1, -1, 2, 2);
        QCOMPARE(ShowBoard(w.board), QStringLiteral(".2#\n25#\n###"));
    }

    void showMines()
    {
        TestWorld w;
        LoadBoard(w.board, QStringLiteral("*F\n.M"));
        // Flag flags each mine and leaves it covered, as CellSelected(0, 0) shows, while the safe
        // cell (0, 1) is opened with its count of 2.
        w.board.ShowMines(ShowMinesAction::Flag);
        QCOMPARE(ShowBoard(w.board), QStringLiteral("FF\n2F"));
        QCOMPARE(w.board.CellSelected(0, 0), kClear);

        LoadBoard(w.board, QStringLiteral("*F\n.M"));
        // Uncover opens the mines instead; the flagged mine at (1, 1) keeps showing 'F' though it
        // is now selected.
        w.board.ShowMines(ShowMinesAction::Uncover);
        QCOMPARE(ShowBoard(w.board), QStringLiteral("*F\n2F"));
        QCOMPARE(w.board.CellSelected(1, 1), kSet);

        LoadBoard(w.board, QStringLiteral("*F\n.M"));
        // An action outside the enum neither flags nor opens the covered mine, so (0, 0) stays
        // '#', yet the safe cell is still opened.
        w.board.ShowMines(static_cast<ShowMinesAction>(5));
        QCOMPARE(ShowBoard(w.board), QStringLiteral("#F\n2F"));
    }
};

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
