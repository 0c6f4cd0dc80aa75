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
#include <QPushButton>
#include <QTest>
#include <memory>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsWithABeginnerGame()
    {
        Window win;
        QCOMPARE(win.form.picBoard()->size(), QSize(161, 161));
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("010"));
        QCOMPARE(win.form.numTime()->Text(), QStringLiteral("000"));
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        QVERIFY(!win.form.tmrCount().isActive());
        QVERIFY(win.form.mnuGameType(0)->isChecked());
        QVERIFY(!win.form.mnuGameType(1)->isChecked());
        QVERIFY(win.form.mnuSize(0)->isChecked());
        QVERIFY(win.form.mnuFont(0)->isChecked());
        QCOMPARE(win.form.picMenu()->width(), 161);
        QCOMPARE(win.form.centralWidget()->size(), QSize(177, 219));
    }

    void countersFollowTheClockFont_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("width");
        QTest::newRow("red") << 0 << 44;
        QTest::newRow("green") << 1 << 47;
    }
    void countersFollowTheClockFont()
    {
        QFETCH(int, font);
        QFETCH(int, width);
        Window win;
        win.form.mnuFont_Click(font);
        QCOMPARE(win.w.settings.FontType(), font);
        QVERIFY(win.form.mnuFont(font)->isChecked());
        QVERIFY(!win.form.mnuFont(1 - font)->isChecked());
        QCOMPARE(win.form.numMines()->LetterType(), font);
        QCOMPARE(win.form.numTime()->LetterType(), font);
        QCOMPARE(win.form.numMines()->width(), width);
        QCOMPARE(win.form.numTime()->width(), width);
        QCOMPARE(win.form.numMines()->x(), 4);
        QCOMPARE(win.form.numTime()->geometry().right() + 1, win.form.picMenu()->width() - 8);
    }

    void leftPressAndRelease()
    {
        Window win;
        win.board("*....\n.....\n....*");
        win.press(1, 1, 0);
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
        QCOMPARE(win.w.board.SelectedCellX, 1);
        QCOMPARE(win.w.board.SelectedCellY, 0);
        QVERIFY(!win.form.tmrCount().isActive());
        win.release(1, 1, 0);
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        QCOMPARE(win.w.board.SelectedCellX, -1);
        QVERIFY(win.form.tmrCount().isActive());
        QCOMPARE(win.form.tmrCount().interval(), 1000);
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("#1###\n#####\n#####"));
        QCOMPARE(win.w.game.Started, int16_t(-1));
    }

    void realMouseEventsReachTheBoard()
    {
        Window win;
        win.board("*..\n...\n...");
        QTest::mousePress(win.form.picBoard(), Qt::RightButton, {}, QPoint(40, 40));
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
        QTest::mouseRelease(win.form.picBoard(), Qt::RightButton, {}, QPoint(40, 40));
        QCOMPARE(win.w.board.CellFlag(2, 2), kSet);
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("000"));
        QTest::mouseClick(win.form.picBoard(), Qt::LeftButton, {}, QPoint(24, 8));
        QCOMPARE(win.w.board.CellSelected(1, 0), kSet);
    }

    void flagsAndTheMinesCounter()
    {
        Window win;
        win.board("*...\n....");
        win.click(2, 1, 1);
        win.click(2, 2, 1);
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
        win.click(2, 0, 0);
        win.press(1, 1, 1);
        QCOMPARE(win.w.board.CellsNotSelected(), 10); // the block still holds the unflagged mine (2, 2)
        win.click(2, 2, 2);
        win.press(1, 1, 1);
        win.press(2, 1, 1); // left held, right pressed: every mine of the block is flagged
        // The opened block floods from its empty cell (2, 0).
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("F1..\n1211\n.1F#"));
        win.release(2, 1, 1);
        QCOMPARE(win.w.board.CellFlag(1, 1), kClear); // an uncovered cell takes no flag
        win.release(1, 1, 1);
        QCOMPARE(win.w.game.Started, int16_t(-1)); // safe cells remain
    }

    void movesOpenBlocksWhileArmed()
    {
        Window win;
        win.board("...*...\n...*...\n...*...");
        win.press(1, 1, 1);
        win.move(1, 1, 1); // any move, even within the cell, opens a block without unflagged mines
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("..2####\n..3####\n..2####"));
        win.move(3, 5, 1); // both buttons held: neither opens nor moves the pressed cell
        QCOMPARE(win.w.board.CellSelected(5, 1), kClear);
        QCOMPARE(win.w.board.SelectedCellX, 1);
        win.move(2, 5, 1); // the right alone opens but does not move the pressed cell
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("..2#2..\n..3#3..\n..2#2.."));
        QCOMPARE(win.w.board.SelectedCellX, 1);
        win.move(1, 2, 0); // the left moves the pressed cell
        QCOMPARE(win.w.board.SelectedCellX, 2);
    }

    void middleReleaseKeepsTheChordArmed()
    {
        Window win;
        win.board("....\n....\n...*");
        win.click(4, 3, 2);
        win.press(1, 2, 1); // armed since the middle press: this press opens the block at once
        QCOMPARE(win.w.board.CellSelected(3, 1), kSet);
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
    }

    void chordOpeningTheLastCellWinsOnTheNextLeftRelease()
    {
        Window win;
        win.board("*..\n...");
        win.click(2, 0, 0);
        win.press(1, 1, 0);
        win.press(2, 1, 0);
        QCOMPARE(win.w.board.CellsNotSelected(), 0);
        QCOMPARE(win.w.game.Started, int16_t(-1));
        win.release(2, 1, 0);
        QCOMPARE(win.w.game.Started, int16_t(-1)); // no win test on the right release
        win.release(1, 7, 7); // the left release off the board still tests for the win
        QCOMPARE(win.w.game.Started, int16_t(0));
        QCOMPARE(win.form.CurrentFace(), Face::Won);
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("000"));
        QVERIFY(!win.form.tmrCount().isActive());
    }

    void nothingHappensAfterTheEnd()
    {
        Window win;
        win.board("*.\n..");
        win.click(1, 0, 0); // a loss
        QCOMPARE(win.form.CurrentFace(), Face::Dead);
        QVERIFY(!win.form.tmrCount().isActive());
        win.press(1, 1, 1);
        win.release(2, 1, 1);
        QCOMPARE(win.form.CurrentFace(), Face::Dead);
        QCOMPARE(win.w.board.SelectedCellX, -1);
        QCOMPARE(win.w.board.CellFlag(1, 1), kClear);
        QVERIFY(!win.form.tmrCount().isActive());
    }

    void clockCountsEverySecondWhilePlayerClicks()
    {
        // Every release sets the running interval again; that must not hold the clock back.
        Window win;
        win.board(QString(QStringLiteral("..........\n")).repeated(9) + QStringLiteral(".........*"));
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 3500) {
            win.click(2, 9, 0);
            QTest::qWait(300);
        }
        QVERIFY2(win.form.Seconds() >= 3, qPrintable(QString::number(win.form.Seconds())));
        QCOMPARE(win.form.numTime()->Text(), QStringLiteral("%1").arg(win.form.Seconds(), 3, 10, QChar(u'0')));
    }

    void clockShowsFourDigitsAfter999()
    {
        Window win;
        win.form.SetSeconds(999);
        win.click(2, 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(win.form.numTime()->Text(), QStringLiteral("1000"), 2500);
    }

    void newGameCommandsAndTheFaceButton()
    {
        Window win;
        win.click(2, 0, 0);
        win.form.cmdGame()->click();
        QCOMPARE(win.w.settings.GamesPlayed(), 2);
        QVERIFY(!win.form.tmrCount().isActive());
        QCOMPARE(win.w.board.CountFlags(), 0);
        QCOMPARE(win.form.focusWidget(), win.form.picBoard());
        win.form.mnuGameType_Click(GameType::Expert);
        QCOMPARE(win.w.settings.GameType(), 2);
        QVERIFY(win.form.mnuGameType(2)->isChecked() && !win.form.mnuGameType(0)->isChecked());
        QCOMPARE(win.form.picBoard()->size(), QSize(497, 273));
        win.form.mnuGameType_Click(GameType::Expert); // the checked type again starts a new game
        QCOMPARE(win.w.settings.GamesPlayed(), 4);
        win.form.ChangePicture(static_cast<Face>(4));
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
    }

    void customGameTypeWaitsForTheDialog()
    {
        Window win;
        win.click(2, 0, 0);
        win.w.game.SetCustomFieldDialogFactory(
            [] { return std::make_unique<AnsweringDialog>(QStringLiteral("CANCEL"), "1", "1", "1"); });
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
        QCOMPARE(win.form.picBoard()->size(), QSize(21 * 16 + 1, 13 * 16 + 1));
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("030"));
    }

    void cellSizeKeepsTheGame_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cell");
        QTest::newRow("large") << 1 << 24;
        QTest::newRow("extra large") << 2 << 32;
        QTest::newRow("normal") << 0 << 16;
    }
    void cellSizeKeepsTheGame()
    {
        QFETCH(int, size);
        QFETCH(int, cell);
        Window win;
        win.form.mnuSize_Click(2 - size);
        win.click(2, 1, 1);
        const std::vector<Cell> cells = win.w.board.Cells();
        win.form.mnuSize_Click(size);
        QCOMPARE(win.w.board.CellWidth, cell);
        QCOMPARE(win.form.picBoard()->size(), QSize(10 * cell + 1, 10 * cell + 1));
        QCOMPARE(win.form.picBoardSurface().FontSize(), double(size * 3 + 10));
        QCOMPARE(win.form.centralWidget()->size(), QSize(10 * cell + 17, 10 * cell + 59));
        QVERIFY(win.w.board.Cells() == cells);
        QVERIFY(win.form.tmrCount().isActive());
        QVERIFY(win.form.mnuSize(size)->isChecked());
        QCOMPARE(win.w.settings.CellSize(), size);
        QCOMPARE(win.form.picBoardSurface().Image().pixel(cell + 1, cell + 1), 0xFFFFFFFF); // the flag's raised edge
    }

    void soundCommandStoresTheComplement()
    {
        Window win;
        win.form.mnuSound_Click();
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
        win.click(1, 3, 0);
        win.form.SetSeconds(41);
        const std::vector<Cell> cells = win.w.board.Cells();
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("game"));
        win.form.mnuSave_Click();
        QCOMPARE(win.w.dialogs.fileCaptions.back(), QStringLiteral("Save game"));
        QVERIFY(QFile::exists(win.w.path(QStringLiteral("game.bhg"))));
        QVERIFY(win.form.tmrCount().isActive()); // saving leaves the game running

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
        QCOMPARE(win.w.game.Started, int16_t(0));
        QVERIFY(!win.form.tmrCount().isActive());
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        win.click(1, 1, 1); // no game runs: the lost board can never be won
        QCOMPARE(win.w.settings.GamesWon(), 0);
        QCOMPARE(win.w.game.Started, int16_t(0));
        QCOMPARE(win.w.settings.GamesPlayed(), 3);
    }

    void refusedOrCancelledOpenChangesNothing()
    {
        Window win;
        win.click(2, 0, 0);
        const std::vector<Cell> cells = win.w.board.Cells();
        QFile bad(win.w.path(QStringLiteral("bad.bhg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(30, '\x7f'));
        bad.close();
        for (const QString& choice : { QString(), bad.fileName() }) {
            win.w.dialogs.fileToChoose = choice;
            win.form.mnuOpen_Click();
            QVERIFY(win.w.board.Cells() == cells);
            QVERIFY(win.form.tmrCount().isActive());
            QCOMPARE(win.w.settings.GamesPlayed(), 1);
        }
        QCOMPARE(win.w.dialogs.messages.size(), size_t(1));
        QCOMPARE(win.w.dialogs.messages[0].title, QStringLiteral("Error"));
    }

    void tooLongAPathCountsAsACancelledDialog()
    {
        Window win;
        win.w.dialogs.fileToChoose = QStringLiteral("/tmp/") + QString(260, u'a');
        win.form.mnuSave_Click();
        QVERIFY(win.w.dialogs.messages.empty());
        QVERIFY(!QFile::exists(win.w.dialogs.fileToChoose + QStringLiteral(".bhg")));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
