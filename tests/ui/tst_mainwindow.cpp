// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SavedGame.h"
#include "store/clsOpenSave.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WindowFixture.h"
#include "ui/BoardWidget.h"
#include "ui/Number.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QProperty>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

// One second of the game's clock, delivered as the event loop delivers it when the second is up.
void tick(QTimer& timer)
{
    // The event goes straight to the timer, so its timeout handlers run before this returns and no
    // test waits a real second. A stopped timer fails the check first, because a stopped clock
    // must not count.
    QVERIFY(timer.isActive());
    // The event must carry the timer's own id, because a QTimer ignores timer events with any
    // other id.
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
}

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsWithABeginnerGame()
    {
        Window win;
        // The fresh board is ten cells each way at 16 pixels, plus one pixel for the closing line:
        // 10 × 16 + 1 = 161.
        QCOMPARE(win.form.picBoard()->size(), QSize(161, 161));
        // The counter starts at the ten mines of the beginner board. The clock shows "000" and
        // stays stopped until the first release.
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("010"));
        QCOMPARE(win.form.numTime()->Text(), QStringLiteral("000"));
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        QVERIFY(!win.form.tmrCount().isActive());
        QVERIFY(win.form.mnuGameType(0)->isChecked());
        QVERIFY(!win.form.mnuGameType(1)->isChecked());
        QVERIFY(win.form.mnuSize(0)->isChecked());
        QVERIFY(win.form.mnuFont(0)->isChecked());
        QCOMPARE(win.form.picMenu()->width(), 161);
        // The client area adds 16 pixels across and 58 down to the 161-pixel board, giving 177 ×
        // 219. These are the same sums the cell-size rows check as 10 × cell + 17 and 10 × cell +
        // 59.
        QCOMPARE(win.form.centralWidget()->size(), QSize(177, 219));
    }

    void countersFollowTheClockFont_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("width");
        // The two clock fonts draw counters of different widths, 44 and 47 pixels, so the layout
        // has to place both counters from the width each font gives.
        QTest::newRow("red") << 0 << 44;
        QTest::newRow("green") << 1 << 47;
    }
    void countersFollowTheClockFont()
    {
        QFETCH(int, font);
        QFETCH(int, width);
        Window win;
        // Picking a font stores it in the settings and moves the check mark to that item alone. It
        // also hands the font to both counters.
        win.form.mnuFont_Click(font);
        QCOMPARE(win.w.settings.FontType(), font);
        QVERIFY(win.form.mnuFont(font)->isChecked());
        QVERIFY(!win.form.mnuFont(1 - font)->isChecked());
        QCOMPARE(win.form.numMines()->LetterType(), font);
        QCOMPARE(win.form.numTime()->LetterType(), font);
        QCOMPARE(win.form.numMines()->width(), width);
        QCOMPARE(win.form.numTime()->width(), width);
        QCOMPARE(win.form.numMines()->x(), 4);
        // The mines counter keeps x = 4, while the clock's right edge stays 8 pixels inside
        // picMenu's width, whichever font is drawn.
        QCOMPARE(win.form.numTime()->geometry().right() + 1, win.form.picMenu()->width() - 8);
    }

    void leftPressAndRelease()
    {
        Window win;
        win.board("*....\n.....\n....*");
        // press, release and click take the button, then the cell's x and y. Button 1 is the left,
        // 2 the right and 4 the middle, as the flag and chord cases below show.
        win.press(1, 1, 0);
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
        QCOMPARE(win.w.board.SelectedCellX, 1);
        QCOMPARE(win.w.board.SelectedCellY, 0);
        // A left press only marks cell (1, 0) as pressed and shows the scared face. The clock
        // waits for the release.
        QVERIFY(!win.form.tmrCount().isActive());
        win.release(1, 1, 0);
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        QCOMPARE(win.w.board.SelectedCellX, -1);
        QVERIFY(win.form.tmrCount().isActive());
        QCOMPARE(win.form.tmrCount().interval(), 1000);
        // The release uncovers (1, 0). It touches the mine at (0, 0), so it shows 1 and floods
        // nothing. Started becomes -1, the value of a running game, and the clock ticks every 1000
        // ms.
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("#1###\n#####\n#####"));
        QCOMPARE(win.w.game.Started, int16_t(-1));
    }

    void realMouseEventsReachTheBoard()
    {
        Window win;
        win.board("*..\n...\n...");
        // Real Qt mouse events go through the widget's pixel-to-cell mapping. With 16-pixel cells,
        // (40, 40) lies in cell (2, 2) and (24, 8) lies in cell (1, 0).
        QTest::mousePress(win.form.picBoard(), Qt::RightButton, {}, QPoint(40, 40));
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
        QTest::mouseRelease(win.form.picBoard(), Qt::RightButton, {}, QPoint(40, 40));
        QCOMPARE(win.w.board.CellFlag(2, 2), kSet);
        // One mine and one flag leave the counter at "000".
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("000"));
        QTest::mouseClick(win.form.picBoard(), Qt::LeftButton, {}, QPoint(24, 8));
        QCOMPARE(win.w.board.CellSelected(1, 0), kSet);
    }

    void flagsAndTheMinesCounter()
    {
        Window win;
        win.board("*...\n....");
        // These right clicks flag (1, 1) and then (2, 1), which puts two flags on a board with one
        // mine.
        win.click(2, 1, 1);
        win.click(2, 2, 1);
        // The counter goes below zero but stays three characters wide: a space, then "-1".
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral(" -1"));
        win.click(4, 2, 1); // the middle button flags as the right does
        QCOMPARE(win.w.board.CellFlag(2, 1), kClear);
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("000"));
        win.click(1, 1, 1); // a flagged cell does not open
        QCOMPARE(win.w.board.CellSelected(1, 1), kClear);
        win.click(1, 1, 0);
        win.click(2, 1, 0); // an uncovered cell takes no flag
        QCOMPARE(win.w.board.CountFlags(), 1);
        win.click(2, 9, 9); // off the board: nothing toggles, the counter is rewritten
        QCOMPARE(win.w.board.CountFlags(), 1);
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("000"));
    }

    void chordWithASecondButton()
    {
        Window win;
        win.board("*...\n....\n..*.");
        // Mines lie at (0, 0) and (2, 2) on this 4 × 3 board. The right click flags only the first
        // of them.
        win.click(2, 0, 0);
        win.press(1, 1, 1);
        QCOMPARE(win.w.board.CellsNotSelected(), 10); // the block still holds the unflagged mine (2, 2)
        win.click(2, 2, 2);
        win.press(1, 1, 1);
        win.press(2, 1, 1); // left held, right pressed: every mine of the block is flagged
        // The opened block floods from its empty cell (2, 0).
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("F1..\n1211\n.1F#"));
        win.release(2, 1, 1);
        // The right release lands on the uncovered (1, 1), so it toggles nothing.
        QCOMPARE(win.w.board.CellFlag(1, 1), kClear); // an uncovered cell takes no flag
        win.release(1, 1, 1);
        QCOMPARE(win.w.game.Started, int16_t(-1)); // safe cells remain
    }

    void movesOpenBlocksWhileArmed()
    {
        Window win;
        // Column 3 holds a mine in every row and splits the 7 × 3 board. Each block opened below
        // lies wholly on one side of it.
        win.board("...*...\n...*...\n...*...");
        win.press(1, 1, 1);
        win.move(1, 1, 1); // any move, even within the cell, opens a block without unflagged mines
        // The block around (1, 1) spans columns 0 to 2 and holds no mine, so it opens and floods
        // from its empty cells. The flood stops at the numbers next to column 3.
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("..2####\n..3####\n..2####"));
        win.move(3, 5, 1); // both buttons held: neither opens nor moves the pressed cell
        QCOMPARE(win.w.board.CellSelected(5, 1), kClear);
        QCOMPARE(win.w.board.SelectedCellX, 1);
        win.move(2, 5, 1); // the right alone opens but does not move the pressed cell
        // The block around (5, 1) opens the same way on the right side. Column 3 stays covered
        // throughout, since every cell in it is a mine.
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("..2#2..\n..3#3..\n..2#2.."));
        QCOMPARE(win.w.board.SelectedCellX, 1);
        win.move(1, 2, 0); // the left moves the pressed cell
        QCOMPARE(win.w.board.SelectedCellX, 2);
    }

    void middleReleaseKeepsTheChordArmed()
    {
        Window win;
        win.board("....\n....\n...*");
        // The middle click on (3, 2) flags the board's only mine.
        win.click(4, 3, 2);
        win.press(1, 2, 1); // armed since the middle press: this press opens the block at once
        // The block around (2, 1) reaches (3, 2), whose mine is flagged, so the block opens at
        // once. (3, 1) is one of its cells. The face stays scared while the left button is held.
        QCOMPARE(win.w.board.CellSelected(3, 1), kSet);
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
    }

    void chordOpeningTheLastCellWinsOnTheNextLeftRelease()
    {
        Window win;
        win.board("*..\n...");
        win.click(2, 0, 0);
        // The only mine (0, 0) is flagged, and the left and right presses on (1, 0) chord its
        // whole block. On this 3 × 2 board that block covers every safe cell.
        win.press(1, 1, 0);
        win.press(2, 1, 0);
        QCOMPARE(win.w.board.CellsNotSelected(), 0);
        QCOMPARE(win.w.game.Started, int16_t(-1));
        win.release(2, 1, 0);
        QCOMPARE(win.w.game.Started, int16_t(-1)); // no win test on the right release
        win.release(1, 7, 7); // the left release off the board still tests for the win
        QCOMPARE(win.w.game.Started, int16_t(0));
        // The win shows the won face and stops the clock. The counter reads "000" because the
        // single flag sits on the single mine.
        QCOMPARE(win.form.CurrentFace(), Face::Won);
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("000"));
        QVERIFY(!win.form.tmrCount().isActive());
    }

    void nothingHappensAfterTheEnd()
    {
        Window win;
        win.board("*.\n..");
        // Uncovering the mine at (0, 0) ends the game at once, showing the dead face and stopping
        // the clock.
        win.click(1, 0, 0); // a loss
        QCOMPARE(win.form.CurrentFace(), Face::Dead);
        QVERIFY(!win.form.tmrCount().isActive());
        // After the loss, a press neither marks a cell nor changes the face, and a right release
        // places no flag.
        win.press(1, 1, 1);
        win.release(2, 1, 1);
        QCOMPARE(win.form.CurrentFace(), Face::Dead);
        QCOMPARE(win.w.board.SelectedCellX, -1);
        QCOMPARE(win.w.board.CellFlag(1, 1), kClear);
        QVERIFY(!win.form.tmrCount().isActive());
    }

    void clockCountsEverySecondWhilePlayerClicks()
    {
        // Every release sets the running interval again; that must not restart the timer, or a
        // player clicking more often than once a second would hold the clock back for good.
        Window win;
        // Nine rows of ten empty cells and a last row whose only mine is (9, 9). The right clicks
        // on (9, 0) only toggle a flag there, so the game keeps running through every round.
        win.board(QString(QStringLiteral("..........\n")).repeated(9) + QStringLiteral(".........*"));
        win.click(2, 9, 0);
        QTimer& timer = win.form.tmrCount();
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 1000);
        const int id = timer.timerId();
        // A restart stops and starts the timer, and each of the two tells the active property;
        // its id alone could come back the same from the dispatcher's free list.
        int stopsAndStarts = 0;
        // The notifier counts each change of the timer's active property from here on. Holding it
        // in watch keeps it registered for the whole loop.
        const QPropertyNotifier watch = timer.bindableActive().addNotifier([&] { ++stopsAndStarts; });
        for (int second = 1; second <= 3; ++second) {
            for (int click = 0; click < 3; ++click)
                win.click(2, 9, 0);
            // Three releases per round, nine in all, must neither stop and restart the timer nor
            // give it a new id.
            QCOMPARE(stopsAndStarts, 0);
            QCOMPARE(timer.timerId(), id);
            tick(timer);
            // Each tick adds exactly one second, so the third round shows "003".
            QCOMPARE(win.form.Seconds(), second);
            QCOMPARE(win.form.numTime()->Text(), QStringLiteral("00%1").arg(second));
        }
    }

    void clockShowsFourDigitsAfter999()
    {
        Window win;
        // The seconds are set before the first click. The release that starts the clock adds
        // nothing, so it still reads 999 and the next tick reaches 1000.
        win.form.SetSeconds(999);
        win.click(2, 0, 0);
        QCOMPARE(win.form.Seconds(), 999);
        tick(win.form.tmrCount());
        // Past 999 the clock widens to four digits rather than wrapping to "000".
        QCOMPARE(win.form.numTime()->Text(), QStringLiteral("1000"));
    }

    void newGameCommandsAndTheFaceButton()
    {
        Window win;
        win.click(2, 0, 0);
        win.form.cmdGame()->click();
        // The window's first game and the one the face button starts make 2 games played. The new
        // game also stops the clock and clears the flag placed by the right click.
        QCOMPARE(win.w.settings.GamesPlayed(), 2);
        QVERIFY(!win.form.tmrCount().isActive());
        QCOMPARE(win.w.board.CountFlags(), 0);
        // The face button hands the focus back to the board, so keys reach it next.
        QCOMPARE(win.form.focusWidget(), win.form.picBoard());
        win.form.mnuGameType_Click(GameType::Expert);
        QCOMPARE(win.w.settings.GameType(), 2);
        QVERIFY(win.form.mnuGameType(2)->isChecked() && !win.form.mnuGameType(0)->isChecked());
        // The expert board is 31 × 16 + 1 by 17 × 16 + 1 pixels, that is 497 × 273.
        QCOMPARE(win.form.picBoard()->size(), QSize(497, 273));
        win.form.mnuGameType_Click(GameType::Expert); // the checked type again starts a new game
        // Each of the two Expert clicks starts a game, so the count goes from 2 to 4.
        QCOMPARE(win.w.settings.GamesPlayed(), 4);
        win.form.ChangePicture(static_cast<Face>(4));
        // After a face passed as 4, the form reports the smile.
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
    }

    void customGameTypeWaitsForTheDialog()
    {
        Window win;
        win.click(2, 0, 0);
        win.w.game.SetCustomFieldDialogFactory(
            [] { return std::make_unique<AnsweringDialog>(QStringLiteral("CANCEL"), "1", "1", "1"); });
        // With Cancel, Beginner stays checked and stored. The running game keeps its flag on (0,
        // 0) and its clock.
        win.form.mnuGameType_Click(GameType::Custom);
        QVERIFY(win.form.mnuGameType(0)->isChecked() && !win.form.mnuGameType(3)->isChecked());
        QCOMPARE(win.w.settings.GameType(), 0);
        QCOMPARE(win.w.board.CellFlag(0, 0), kSet); // the running game goes on
        QVERIFY(win.form.tmrCount().isActive());

        win.w.game.SetCustomFieldDialogFactory(
            [] { return std::make_unique<AnsweringDialog>(QStringLiteral("OK"), "20", "12", "30"); });
        win.form.mnuGameType_Click(GameType::Custom);
        QCOMPARE(win.w.settings.GameType(), 3);
        QVERIFY(win.form.mnuGameType(3)->isChecked());
        // Width 20 and height 12 give 21 by 13 cells, so the entered values are one less than the
        // columns and rows. The 30 mines show as "030".
        QCOMPARE(win.form.picBoard()->size(), QSize(21 * 16 + 1, 13 * 16 + 1));
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("030"));
    }

    void cellSizeKeepsTheGame_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("font");
        QTest::newRow("large") << 1 << 24 << 13;
        QTest::newRow("extra large") << 2 << 32 << 16;
        QTest::newRow("normal") << 0 << 16 << 10;
    }
    void cellSizeKeepsTheGame()
    {
        QFETCH(int, size);
        QFETCH(int, cell);
        QFETCH(int, font);
        Window win;
        // 2 - size switches to another size first: 2 for normal, 0 for extra large, and the same 1
        // for large. So the change under test always starts from a running game with a flag on (1,
        // 1).
        win.form.mnuSize_Click(2 - size);
        win.click(2, 1, 1);
        // The cells are copied before the switch. They must compare equal afterwards, because a
        // size change redraws the game and never restarts it.
        const std::vector<Cell> cells = win.w.board.Cells();
        win.form.mnuSize_Click(size);
        QCOMPARE(win.w.board.CellWidth, cell);
        QCOMPARE(win.form.picBoard()->size(), QSize(10 * cell + 1, 10 * cell + 1));
        QCOMPARE(win.form.picBoardSurface().FontSize(), double(font));
        // For 24-pixel cells the client area is 10 × 24 + 17 by 10 × 24 + 59, that is 257 × 299.
        QCOMPARE(win.form.centralWidget()->size(), QSize(10 * cell + 17, 10 * cell + 59));
        QVERIFY(win.w.board.Cells() == cells);
        QVERIFY(win.form.tmrCount().isActive());
        QVERIFY(win.form.mnuSize(size)->isChecked());
        QCOMPARE(win.w.settings.CellSize(), size);
        // Pixel (cell + 1, cell + 1) lies just inside the top-left corner of cell (1, 1). Finding
        // the flagged cell's white edge there shows the surface was drawn again at the new size.
        QCOMPARE(win.form.picBoardSurface().Image().pixel(cell + 1, cell + 1), 0xFFFFFFFF); // the flag's raised edge
    }

    void soundCommandStoresTheComplement()
    {
        Window win;
        win.form.mnuSound_Click();
        // Sound starts at 0, and each click stores its bitwise complement: 0 becomes -1, which
        // checks the item, and -1 becomes 0 again.
        QCOMPARE(win.w.settings.Sound(), int16_t(-1));
        QVERIFY(win.form.mnuSound()->isChecked());
        win.form.mnuSound_Click();
        QCOMPARE(win.w.settings.Sound(), int16_t(0));
        QVERIFY(!win.form.mnuSound()->isChecked());
    }

    void statisticsAndAbout()
    {
        Window win;
        win.form.mnuStatistics_Click();
        QCOMPARE(win.w.dialogs.messages.back().title, QStringLiteral("Statistics"));
        // The statistics box shows the settings' own report, with no icon.
        QCOMPARE(win.w.dialogs.messages.back().text, win.w.settings.StatisticsReport());
        QCOMPARE(win.w.dialogs.messages.back().icon, IDialogs::Icon::None);
        win.form.mnuAbout_Click();
        QCOMPARE(win.w.dialogs.messages.back().title, QStringLiteral("About"));
        QVERIFY(win.w.dialogs.messages.back().text.startsWith(QStringLiteral("This game was made by ")));
    }

    void saveAndOpen()
    {
        Window win;
        win.board("*...\n....\n..*.");
        win.click(2, 0, 0);
        // After the flag on (0, 0), the left click on (3, 0) floods the empty top-right corner.
        // The clock is then set to 41 seconds so the file must carry it.
        win.click(1, 3, 0);
        win.form.SetSeconds(41);
        const std::vector<Cell> cells = win.w.board.Cells();
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("game"));
        // The chosen name "game" gets the ".bhg" extension on save. The caption tells the save
        // dialog from the open dialog.
        win.form.mnuSave_Click();
        QCOMPARE(win.w.dialogs.fileCaptions.back(), QStringLiteral("Save game"));
        QVERIFY(QFile::exists(win.w.path(QStringLiteral("game.bhg"))));
        QVERIFY(win.form.tmrCount().isActive()); // saving leaves the game running

        // A new game between saving and opening means that equal cells can only come from the
        // file.
        win.form.mnuNew_Click();
        const int played = win.w.settings.GamesPlayed();
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("game.bhg"));
        win.form.mnuOpen_Click();
        QCOMPARE(win.w.dialogs.fileCaptions.back(), QStringLiteral("Open game ..."));
        QVERIFY(win.w.board.Cells() == cells);
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("F1..\n#211\n####"));
        QCOMPARE(win.form.Seconds(), 41);
        QCOMPARE(win.form.numTime()->Text(), QStringLiteral("041"));
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("001")); // two mines, one flag
        QCOMPARE(win.w.game.Started, int16_t(-1));
        QVERIFY(win.form.tmrCount().isActive()); // the clock runs again at once
        // Opening a running game counts one more game played and one more unfinished. No game here
        // was won or lost, so both counts equal played + 1.
        QCOMPARE(win.w.settings.GamesPlayed(), played + 1);
        QCOMPARE(win.w.settings.GamesUnfinished(), played + 1);
    }

    void anEndedGameOpensEnded()
    {
        Window win;
        win.board("*.\n..");
        win.click(1, 0, 0); // lost
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("lost"));
        win.form.mnuSave_Click();
        win.form.mnuNew_Click();
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("lost.bhg"));
        win.form.mnuOpen_Click();
        // A lost game opens as no game at all: Started is 0, the clock is stopped and the face is
        // the plain smile rather than the dead one.
        QCOMPARE(win.w.game.Started, int16_t(0));
        QVERIFY(!win.form.tmrCount().isActive());
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        win.click(1, 1, 1); // no game runs: the lost board can never be won
        QCOMPARE(win.w.settings.GamesWon(), 0);
        QCOMPARE(win.w.game.Started, int16_t(0));
        // Nor is it a game begun: it could never leave the unfinished games again.
        QCOMPARE(win.w.settings.GamesPlayed(), 2);
        // The window's first game was lost and only the New one is unfinished. Opening the lost
        // file added to neither count.
        QCOMPARE(win.w.settings.GamesUnfinished(), 1);
    }

    void refusedOrCancelledOpenChangesNothing()
    {
        Window win;
        win.click(2, 0, 0);
        const std::vector<Cell> cells = win.w.board.Cells();
        QFile bad(win.w.path(QStringLiteral("bad.bhg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Thirty bytes of one repeated value, a file the open refuses.
        bad.write(QByteArray(30, '\x7f'));
        bad.close();
        // An empty name stands for a cancelled dialog. After either choice, the board, the clock
        // and the games played stay as they were.
        for (const QString& choice : { QString(), bad.fileName() }) {
            win.w.dialogs.fileToChoose = choice;
            win.form.mnuOpen_Click();
            QVERIFY(win.w.board.Cells() == cells);
            QVERIFY(win.form.tmrCount().isActive());
            QCOMPARE(win.w.settings.GamesPlayed(), 1);
        }
        // Only the refused file shows a message; the cancel shows none.
        QCOMPARE(win.w.dialogs.messages.size(), size_t(1));
        QCOMPARE(win.w.dialogs.messages[0].title, QStringLiteral("Error"));
    }

    void aPathTooLongForTheDialogIsAnError_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("open") << false;
    }
    void aPathTooLongForTheDialogIsAnError()
    {
        QFETCH(bool, save);
        Window win;
        win.click(2, 0, 0);
        const auto command = [&](const QString& chosen) {
            win.w.dialogs.fileToChoose = chosen;
            save ? win.form.mnuSave_Click() : win.form.mnuOpen_Click();
        };
        // The longest path the dialog holds is 254 characters: base.bhg.
        const QString folder = win.w.path(QString());
        // The folder is padded with 'a' to 250 characters, so with ".bhg" the name is 254
        // characters, the most the dialog holds.
        const QString base = folder + QString(250 - folder.size(), u'a');
        win.w.dialogs.fileToChoose = base;
        // Saving under base adds the extension, which creates the 254-character file used below.
        win.form.mnuSave_Click();
        const QString longest = base + QStringLiteral(".bhg");
        QCOMPARE(longest.size(), 254);
        QVERIFY(QFile::exists(longest));

        // One character past the limit: 255.
        const QString tooLong = longest + u'x';
        command(tooLong);
        // The refusal shows exactly one error. It quotes the path and names the limit, and neither
        // saves, opens nor stops the game.
        QCOMPARE(win.w.dialogs.messages.size(), size_t(1));
        const FakeDialogs::Message& box = win.w.dialogs.messages[0];
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.icon, IDialogs::Icon::Error);
        QVERIFY2(
            box.text.contains(u'"' + tooLong + u'"') && box.text.contains(QStringLiteral("254")), qPrintable(box.text));
        QVERIFY(!QFile::exists(tooLong + QStringLiteral(".bhg")));
        QVERIFY(win.form.tmrCount().isActive()); // the game goes on as after a cancelled dialog
        QCOMPARE(win.w.settings.GamesPlayed(), 1);

        // At exactly 254 characters the command goes through with no new message. Saving appends
        // ".bhg" once more, while opening reads the file and counts a second game played.
        command(longest);
        QCOMPARE(win.w.dialogs.messages.size(), size_t(1));
        QVERIFY(QFile::exists(save ? longest + QStringLiteral(".bhg") : longest));
        QCOMPARE(win.w.settings.GamesPlayed(), save ? 1 : 2);
    }

    void openingStopsTheCountersAtTheirLimit()
    {
        Window win;
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("running"));
        win.form.mnuSave_Click();
        // Both counters sit at the largest int32_t before the open, which would add one to each.
        // They stay at the top rather than wrapping.
        const int32_t top = std::numeric_limits<int32_t>::max();
        win.w.settings.SetGamesPlayed(top);
        win.w.settings.SetGamesUnfinished(top);
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("running.bhg"));
        win.form.mnuOpen_Click();
        QCOMPARE(win.w.game.Started, int16_t(-1));
        QCOMPARE(win.w.settings.GamesPlayed(), top);
        QCOMPARE(win.w.settings.GamesUnfinished(), top);
    }

    void customCheckMarksFollowTheAnswer_data()
    {
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<int>("previous");
        // The rows cover both ways of choosing Custom, the menu item and Ctrl+C, each starting
        // from Beginner and from Custom already checked.
        QTest::newRow("menu item after Beginner") << false << 0;
        QTest::newRow("Ctrl+C after Beginner") << true << 0;
        QTest::newRow("menu item after Custom") << false << 3;
        QTest::newRow("Ctrl+C after Custom") << true << 3;
    }
    void customCheckMarksFollowTheAnswer()
    {
        QFETCH(bool, shortcut);
        QFETCH(int, previous);
        Window win;
        // Ctrl+C reaches its shortcut only in the active window.
        win.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        // The indices of the checked game-type items among 0 to 3. Exactly one is expected at
        // every point.
        const auto checked = [&] {
            QList<int> marked;
            for (int i = 0; i < 4; ++i)
                if (win.form.mnuGameType(i)->isChecked()) marked << i;
            return marked;
        };
        QList<int> whileOpen;
        int shown = 0;
        // Each dialog made by the factory answers with the given button and 12, 8 and 10. Its
        // callback counts the showings and records the check marks while the dialog is open.
        const auto answering = [&](const char* answer) {
            win.w.game.SetCustomFieldDialogFactory([&, answer] {
                return std::make_unique<WatchedDialog>(
                    [&] {
                        ++shown;
                        whileOpen = checked();
                    },
                    QLatin1String(answer), QStringLiteral("12"), QStringLiteral("8"), QStringLiteral("10"));
            });
        };
        const auto chooseCustom = [&] {
            if (shortcut)
                QTest::keyClick(&win.form, Qt::Key_C, Qt::ControlModifier);
            else
                win.form.mnuGameType(3)->trigger();
        };
        if (previous == 3) {
            // Starting from Custom takes a first dialog answered OK. That showing also counts, so
            // shown reaches 2 below.
            answering("OK");
            win.form.mnuGameType(3)->trigger();
        }
        QCOMPARE(checked(), QList<int> { previous });
        const int played = win.w.settings.GamesPlayed();

        answering("CANCEL");
        chooseCustom();
        QCOMPARE(shown, previous == 3 ? 2 : 1);
        // While the dialog is open, the previous type keeps its check mark. Custom is checked only
        // once OK has been answered.
        QCOMPARE(whileOpen, QList<int> { previous });
        QCOMPARE(checked(), QList<int> { previous });
        QCOMPARE(win.w.settings.GameType(), previous);
        QCOMPARE(win.w.settings.GamesPlayed(), played);

        answering("OK");
        chooseCustom();
        QCOMPARE(whileOpen, QList<int> { previous });
        QCOMPARE(checked(), QList<int> { 3 });
        QCOMPARE(win.w.settings.GameType(), 3);
        QCOMPARE(win.w.settings.GamesPlayed(), played + 1);
    }

    void narrowCustomBoardKeepsEveryMenuInSight()
    {
        Window win;
        const QSize beginner = win.form.centralWidget()->size();
        win.w.game.SetCustomFieldDialogFactory(
            [] { return std::make_unique<AnsweringDialog>(QStringLiteral("OK"), "0", "3", "0"); });
        win.form.mnuGameType(3)->trigger();
        QCOMPARE(win.form.picBoard()->geometry(), QRect(8, 50, 17, 65));
        QCOMPARE(win.form.picMenu()->geometry(), QRect(8, 8, 17, 36));
        QMenuBar* bar = win.form.menuBar();
        QCOMPARE(bar->actions().size(), 3);
        win.form.layout()->activate(); // the window takes its new size now, not at the next event
        QCoreApplication::processEvents();
        QVERIFY(std::all_of(bar->actions().cbegin(), bar->actions().cend(),
            [bar](QAction* menu) { return bar->rect().contains(bar->actionGeometry(menu)); }));
        // Qt's menu bar shows its extension button when actions do not fit. Having none, or a
        // hidden one, means every menu is in sight.
        const auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(!more || !more->isVisible());
        // The client area grows to the width the menu bar asks for, past the narrow board.
        QVERIFY(win.form.centralWidget()->width() >= bar->sizeHint().width());

        win.form.mnuGameType(0)->trigger(); // a board wide enough sizes the window as before
        // Going back to Beginner restores the original size exactly, so the width forced by the
        // menu bar does not stay.
        QCOMPARE(win.form.centralWidget()->size(), beginner);
    }

    void editedCellSizeIsDrawnAsNormal_data()
    {
        QTest::addColumn<QString>("stored");
        // Stored cell sizes outside 0 to 2, including both ends of the int range.
        for (const char* text : { "3", "100", "3000", "-5", "2147483647", "-2147483648" })
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void editedCellSizeIsDrawnAsNormal()
    {
        QFETCH(QString, stored);
        // The callback writes the stored text into the world the window is built from.
        Window win([&](TestWorld& w) { w.store.write(QStringLiteral("Global"), QStringLiteral("CellSize"), stored); });
        QCOMPARE(win.w.board.CellWidth, 16);
        QCOMPARE(win.w.board.CellHeight, 16);
        QCOMPARE(win.form.picBoard()->size(), QSize(161, 161));
        // Each such value draws 16-pixel cells at font size 10, as size 0 does. A new game keeps
        // drawing them that way.
        QCOMPARE(win.form.picBoardSurface().FontSize(), 10.0);
        win.form.mnuNew_Click();
        QCOMPARE(win.form.picBoardSurface().FontSize(), 10.0);
        // No size item is checked, since none matches the stored value.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!win.form.mnuSize(i)->isChecked());
        // The stored text is left as written.
        QCOMPARE(win.w.store.read(QStringLiteral("Global"), QStringLiteral("CellSize")), stored);

        win.form.mnuSize(1)->trigger(); // until the player picks a size
        QCOMPARE(win.w.board.CellWidth, 24);
        // Picking a size replaces the stored text with "1".
        QCOMPARE(win.w.store.read(QStringLiteral("Global"), QStringLiteral("CellSize")), QStringLiteral("1"));
    }

    void noStoredValueMakesAHugeGame_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        const QStringList extremes { QStringLiteral("2147483647"), QStringLiteral("-2147483648"), QStringLiteral("-2"),
            QStringLiteral("100") };
        // Six keys by four values make 24 rows, each holding one extreme stored value.
        for (const char* key : { "CellSize", "CustomWidth", "CustomHeight", "CustomMines", "FontType", "GameType" })
            for (const QString& text : extremes)
                QTest::addRow("%s=%s", key, qPrintable(text)) << QString::fromLatin1(key) << text;
    }
    void noStoredValueMakesAHugeGame()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        Window win([&](TestWorld& w) {
            // A 50 × 42 custom game is set up first, so every key is tried against a large board.
            w.settings.SetGameType(3);
            w.settings.SetCustomWidth(50);
            w.settings.SetCustomHeight(42);
            w.store.write(QStringLiteral("Global"), key, stored);
        });
        // A new game and a font click make the window apply each stored value before it is
        // measured.
        win.form.mnuNew_Click();
        win.form.mnuFont_Click(0);
        QCoreApplication::processEvents();
        QVERIFY2(win.form.width() <= 4096 && win.form.height() <= 4096,
            qPrintable(QStringLiteral("%1 x %2").arg(win.form.width()).arg(win.form.height())));
        // The budget is 150 MiB, that is 150 × 2^20 bytes. The surface image and the cell array
        // must each stay under half of it, 75 MiB.
        const qint64 budget = 150LL << 20;
        QVERIFY(win.form.picBoardSurface().Image().sizeInBytes() < budget / 2);
        QVERIFY(qint64(win.w.board.Cells().size() * sizeof(Cell)) < budget / 2);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
