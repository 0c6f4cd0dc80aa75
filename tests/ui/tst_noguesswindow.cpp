// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WindowFixture.h"
#include "ui/BoardWidget.h"
#include "ui/QtDialogs.h"
#include "ui/frmHighscore.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The actions of the menu at that index of the menu bar. The cases below use 1 for the options
// menu and 2 for the help menu.
QList<QAction*> menuItems(frmMain& form, int menu) { return form.menuBar()->actions()[menu]->menu()->actions(); }

int minesOn(const clsBoard& board)
{
    // Counts the mine cells; it is 0 while the board waits for its first uncover.
    return int(std::count_if(board.Cells().begin(), board.Cells().end(), [](const Cell& c) { return c.Mine != 0; }));
}

// The world of a player who has turned the option on.
void noGuessing(TestWorld& w) { w.settings.SetNoGuess(-1); }

} // namespace

class TestNoGuessWindow : public QObject {
    Q_OBJECT
private slots:
    void theOptionFollowsSoundAndF7TogglesIt()
    {
        Window win;
        const QList<QAction*> options = menuItems(win.form, 1);
        QCOMPARE(options.size(), 8); // the last two: a separator and Game summary
        QCOMPARE(options[3], win.form.mnuSound());
        QVERIFY(options[4]->isSeparator());
        QAction* noGuess = options[5];
        QCOMPARE(noGuess, win.form.mnuNoGuess());
        QCOMPARE(noGuess->text(), QStringLiteral("No guessing"));
        QCOMPARE(noGuess->shortcut(), QKeySequence(Qt::Key_F7));
        QVERIFY(noGuess->isCheckable());
        QVERIFY(!noGuess->isChecked());
        // Nothing is stored until the option is first toggled.
        QVERIFY(!win.w.store.read(QStringLiteral("Global"), QStringLiteral("NoGuess")).has_value());

        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        QTest::keyClick(&win.form, Qt::Key_F7);
        QVERIFY(noGuess->isChecked());
        // F7 toggles the item and stores "True" or "False" as text.
        QCOMPARE(win.w.store.read(QStringLiteral("Global"), QStringLiteral("NoGuess")), QStringLiteral("True"));
        QTest::keyClick(&win.form, Qt::Key_F7);
        QVERIFY(!noGuess->isChecked());
        QCOMPARE(win.w.store.read(QStringLiteral("Global"), QStringLiteral("NoGuess")), QStringLiteral("False"));

        const QList<QAction*> help = menuItems(win.form, 2);
        QCOMPARE(help.size(), 2);
        QCOMPARE(help[1], win.form.mnuHint());
        QCOMPARE(help[1]->text(), QStringLiteral("Hint"));
        QCOMPARE(help[1]->shortcut(), QKeySequence(Qt::Key_H));
    }

    void theStoredOptionIsCheckedAtStart()
    {
        Window win(noGuessing);
        QVERIFY(win.form.mnuNoGuess()->isChecked());
        // With the option stored as on, the window starts with a waiting board that holds no
        // mines.
        QVERIFY(win.w.board.MinesPending);
        QCOMPARE(minesOn(win.w.board), 0);
    }

    void theFirstLeftReleaseMakesTheBoardAndOpensIt()
    {
        Window win(noGuessing);
        BoardWidget* board = win.form.picBoard();
        // A flag first: the board still waits, and a right release makes nothing.
        QTest::mouseClick(board, Qt::RightButton, {}, win.centre(0, 0));
        QVERIFY(win.w.board.MinesPending);
        // The right click's flag stays in place, and the waiting board keeps the clock stopped.
        QVERIFY(!win.form.tmrCount().isActive()); // the clock starts when the board exists
        QTest::mouseClick(board, Qt::LeftButton, {}, win.centre(6, 3));
        QVERIFY(!win.w.board.MinesPending);
        // The first left release places all 10 mines so that (6, 3) has none around it. Its value
        // is 0 and the flood opens on past it to (7, 4).
        QCOMPARE(minesOn(win.w.board), 10);
        QCOMPARE(win.w.board.CellValue(6, 3), 0);
        QVERIFY(win.w.board.CellSelected(7, 4) != 0); // the flood went on
        QVERIFY(win.form.tmrCount().isActive());
        QCOMPARE(win.w.board.CellFlag(0, 0), kSet);
    }

    void spaceOnTheKeyboardCursorMakesItToo()
    {
        Window win(noGuessing);
        BoardWidget* board = win.form.picBoard();
        // The keys act on the board while it has them: in the active window.
        win.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        board->setFocus();
        QTest::keyClick(board, Qt::Key_Right); // shows the cursor on the top-left cell
        // Space uncovers the cursor's cell, which makes the board the same way a left release
        // does.
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(!win.w.board.MinesPending);
        QCOMPARE(win.w.board.CellValue(0, 0), 0);
        QVERIFY(win.w.board.CellSelected(0, 0) != 0);
    }

    // The marks lie over the picture; the surface itself is as it was.
    void theHintMarksACellAndItsNumbersOverTheBoard()
    {
        Window win(noGuessing);
        BoardWidget* board = win.form.picBoard();
        QTest::mouseClick(board, Qt::LeftButton, {}, win.centre(4, 4));
        // The surface is drawn in full and copied, so that after the hint it can be shown
        // unchanged.
        win.w.board.DrawAll(win.form.picBoardSurface());
        const QImage surface = win.form.picBoardSurface().Image().copy();
        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        board->setFocus();
        QTest::keyClick(board, Qt::Key_H); // the H key on the board
        QVERIFY(board->hintShown());
        // The hint sets NoBestTime. A later case shows that such a game earns no place on the
        // lists.
        QVERIFY(win.w.game.NoBestTime);
        const QPoint cell = board->hintCell();
        // The hinted cell is covered, and every cell given as a reason is an uncovered number.
        QCOMPARE(win.w.board.CellSelected(cell.x(), cell.y()), int16_t(0));
        QVERIFY(!board->hintReasons().empty());
        for (const QPoint& number : board->hintReasons())
            QVERIFY(win.w.board.CellSelected(number.x(), number.y()) != 0);
        const QString sentence = board->accessibleDescription();
        QVERIFY2(sentence.contains(QStringLiteral(" is safe: ")) || sentence.contains(QStringLiteral(" is a mine: ")),
            qPrintable(sentence));
        // The description names the cell by 1-based column and row.
        QVERIFY(sentence.startsWith(QStringLiteral("column %1, row %2").arg(cell.x() + 1).arg(cell.y() + 1)));
        QCOMPARE(QAccessible::queryAccessibleInterface(board)->text(QAccessible::Description), sentence);
        QCOMPARE(win.form.picBoardSurface().Image(), surface);
        const QImage shown = board->grab().toImage();
        // One pixel inside the top-left corner of the hinted cell on the grabbed widget: red (220,
        // 0, 0) for a mine, green (0, 160, 0) for a safe cell.
        const QRgb frame = shown.pixel(cell.x() * win.w.board.CellWidth + 1, cell.y() * win.w.board.CellHeight + 1);
        const bool mine = win.w.board.CellMine(cell.x(), cell.y()) != 0;
        QCOMPARE(frame, mine ? qRgb(220, 0, 0) : qRgb(0, 160, 0));

        // Any press on the board takes the marks away.
        QTest::mousePress(board, Qt::RightButton, {}, QPoint(1, 1));
        QVERIFY(!board->hintShown());
        QTest::mouseRelease(board, Qt::RightButton, {}, QPoint(1, 1));
    }

    void theBestPlayersShowTheListsOfTheModeThatIsOn()
    {
        Window win;
        frmHighscore* dialog = win.form.highscoreDialog();
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstData"));
        // An entry in the classic beginner list shows while the option is off.
        win.w.beginner.NewEntry(QStringLiteral("Classic"), 30);
        win.form.mnuHighscore_Click();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Best Players"));
        QVERIFY(list->item(0)->text().endsWith(QStringLiteral("Classic")));
        dialog->hide();

        win.form.mnuNoGuess()->trigger();
        win.form.mnuHighscore_Click();
        // With the option on, the same dialog shows the no-guessing lists under their own title
        // and program name. The classic entry is gone from them.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Best Players: No guessing"));
        QCOMPARE(win.w.beginnerNoGuess.Program(), QStringLiteral("Brackenholt.Beginner.NoGuess"));
        QVERIFY(!list->item(0)->text().contains(QStringLiteral("Classic")));
        win.w.beginnerNoGuess.NewEntry(QStringLiteral("Logic"), 20);
        // The dialog is reused, so it has to reload its list to show the entry added after it
        // opened.
        dialog->RefreshScores();
        QVERIFY(list->item(0)->text().endsWith(QStringLiteral("Logic")));
        dialog->hide();
    }

    void savedBeforeTheFirstUncoverItOpensWithItsMinesToCome()
    {
        Window win(noGuessing);
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("early"));
        // The game is saved while its board still waits for the first uncover.
        win.form.mnuSave_Click();
        win.form.mnuNoGuess()->trigger(); // off: the file still knows its board is to come
        win.form.mnuNew_Click();
        // With the option off, a new game places its 10 mines at once.
        QCOMPARE(minesOn(win.w.board), 10);
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("early.bhg"));
        win.form.mnuOpen_Click();
        // Opening brings the waiting board back even with the option off. The left click on (2, 2)
        // then makes it with that cell at value 0.
        QVERIFY(win.w.board.MinesPending);
        win.click(1, 2, 2);
        QCOMPARE(minesOn(win.w.board), 10);
        QCOMPARE(win.w.board.CellValue(2, 2), 0);
        QVERIFY(win.w.board.CellSelected(2, 2) != 0);
    }

    // Saved underway and opened through the menus with the option turned off, a game begun
    // without guessing still earns its own list's time; after a hint by the H key, none.
    void anOpenedGameKeepsItsModeAndHintThroughTheMenus()
    {
        Window win(noGuessing);
        // The name typed when a win asks for one.
        win.w.dialogs.nameToType = QStringLiteral("Ada");
        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        // The first left click makes the board. The game is then saved mid-play.
        win.click(1, 4, 4);
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("underway"));
        win.form.mnuSave_Click();
        win.form.mnuNoGuess()->trigger(); // off
        // Left-clicks every covered safe cell, up to Height and Width inclusive, and requires the
        // game to end. The safety check runs again for each cell, so cells already opened by a
        // flood are skipped.
        const auto winByMouse = [&win] {
            for (int y = 0; y <= win.w.board.Height; ++y)
                for (int x = 0; x <= win.w.board.Width; ++x)
                    if (win.w.board.CellMine(x, y) == 0 && win.w.board.CellSelected(x, y) == 0) win.click(1, x, y);
            QCOMPARE(win.w.game.Started, kClear);
        };

        win.form.mnuNew_Click();
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("underway.bhg"));
        win.form.mnuOpen_Click();
        winByMouse();
        // Exactly one name prompt shows that the win earned a place.
        QCOMPARE(win.w.dialogs.prompts.size(), 1);
        win.w.beginnerNoGuess.OpenNoGuessList(0); // opened by the win, unless it went elsewhere
        QVERIFY(win.w.beginnerNoGuess.Points(1) > 0);
        // The time goes to the no-guessing list, while the classic list stays empty.
        QCOMPARE(win.w.beginner.Points(1), 0);

        // fileToChoose still names underway.bhg, so the same saved game opens again.
        win.form.mnuOpen_Click();
        BoardWidget* board = win.form.picBoard();
        board->setFocus();
        QTest::keyClick(board, Qt::Key_H);
        QVERIFY(win.w.game.NoBestTime);
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("hinted"));
        win.form.mnuSave_Click();
        win.form.mnuNew_Click();
        // NoBestTime travels with the file. A new game clears it, and opening hinted.bhg sets it
        // again.
        QVERIFY(!win.w.game.NoBestTime);
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("hinted.bhg"));
        win.form.mnuOpen_Click();
        QVERIFY(win.w.game.NoBestTime);
        winByMouse();
        // Still one prompt: the hinted win asks for no name and adds no second time.
        QCOMPARE(win.w.dialogs.prompts.size(), 1);
        QCOMPARE(win.w.beginnerNoGuess.Points(2), 0);
        QCOMPARE(win.w.beginner.Points(1), 0);
    }

    // No board in the time given: the release returns first, then the window asks; the
    // question and the Custom dialog it may open keep the board from every click and key.
    void withoutABoardTheWindowAsksAfterTheRelease_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("closed") << -1;
        QTest::newRow("a board that may need a guess") << 1;
        QTest::newRow("other values") << 2;
    }
    void withoutABoardTheWindowAsksAfterTheRelease()
    {
        QFETCH(int, choice);
        // Width 29 and height 15 give 30 × 16 = 480 cells. 336 mines fill 70.0 % of them, too many
        // for a board found in the time given.
        Window win([](TestWorld& w) {
            w.settings.SetNoGuess(-1);
            w.settings.SetGameType(GameType::Custom);
            w.settings.SetCustomWidth(29);
            w.settings.SetCustomHeight(15);
            w.settings.SetCustomMines(336);
        });
        BoardWidget* board = win.form.picBoard();
        // The answer to the question: -1 for a closed box, otherwise the index of the button, with
        // 1 to play anyway and 2 to choose other values.
        win.w.dialogs.choiceToMake = choice;
        // During the Custom dialog a second click and a Space reach the real widget.
        int questionsDuringDialog = -1;
        bool pendingDuringDialog = false, clockDuringDialog = true;
        // The Custom dialog opens only for "Choose other values". While it is open, its callback
        // tries a click and a Space on the board and records what they changed.
        win.w.game.SetCustomFieldDialogFactory([&] {
            return std::make_unique<WatchedDialog>(
                [&] {
                    QTest::mouseClick(board, Qt::LeftButton, {}, win.centre(5, 5));
                    QTest::keyClick(board, Qt::Key_Right);
                    QTest::keyClick(board, Qt::Key_Space);
                    QCoreApplication::processEvents();
                    questionsDuringDialog = int(win.w.dialogs.choiceTexts.size());
                    // All 480 cells are still covered and the board still waits.
                    pendingDuringDialog = win.w.board.MinesPending && win.w.board.CellsNotSelected() == 30 * 16;
                    clockDuringDialog = win.form.tmrCount().isActive();
                },
                QStringLiteral("OK"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("10"));
        });

        QTest::mouseClick(board, Qt::LeftButton, {}, win.centre(3, 3));
        QVERIFY(win.w.dialogs.choiceTexts.isEmpty()); // not asked inside the release
        // Between the release and the question the board is disabled and the clock stays stopped.
        QVERIFY(!board->isEnabled());
        QVERIFY(!win.form.tmrCount().isActive()); // no board, no clock
        // QTRY_COMPARE runs the event loop until the question arrives, which it does only after
        // the release has returned.
        QTRY_COMPARE(win.w.dialogs.choiceTexts.size(), 1);
        QVERIFY2(win.w.dialogs.choiceTexts[0].contains(
                     QStringLiteral("found in the time given for 336 mines on 30 × 16 cells (70.0 % of the cells)")),
            qPrintable(win.w.dialogs.choiceTexts[0]));
        QCOMPARE(win.w.dialogs.choiceButtons[0],
            QStringList({ QStringLiteral("Try again"), QStringLiteral("Play a board that may need a guess"),
                QStringLiteral("Choose other values") }));
        // The board is enabled again once the answer is handled. The clicks made during the dialog
        // raised no second question.
        QTRY_VERIFY(board->isEnabled());
        QCOMPARE(win.w.dialogs.choiceTexts.size(), 1);

        if (choice == -1) {
            // Closing the box leaves the board waiting and the clock stopped.
            QVERIFY(win.w.board.MinesPending);
            QVERIFY(!win.form.tmrCount().isActive());
        } else if (choice == 1) {
            // The uncover that asked went on, on a board whose first cell's block is free.
            QVERIFY(!win.w.board.MinesPending);
            QCOMPARE(win.w.board.CellValue(3, 3), 0);
            QVERIFY(win.w.board.CellSelected(3, 3) != 0);
            QVERIFY(win.form.tmrCount().isActive());
            QVERIFY(win.w.game.NoBestTime);
        } else {
            QCOMPARE(questionsDuringDialog, 1);
            QVERIFY(pendingDuringDialog);
            QVERIFY(!clockDuringDialog);
            // Width 9 from the dialog gives 10 columns, with the dialog's 10 mines. Custom stays
            // checked.
            QCOMPARE(win.w.board.Width, 9);
            QCOMPARE(win.w.board.Mines, 10);
            QVERIFY(win.w.board.MinesPending); // the new game waits for its own first uncover
            QVERIFY(!win.form.tmrCount().isActive());
            QVERIFY(win.form.mnuGameType(3)->isChecked());
            win.click(1, 3, 3);
            QVERIFY(!win.w.board.MinesPending);
            QCOMPARE(win.w.board.CellValue(3, 3), 0);
            QVERIFY(win.form.tmrCount().isActive());
        }
    }

    // The question as the player sees it: one button per choice, the first the default.
    void theQuestionOffersEachChoiceAsAButton()
    {
        // The real dialogs, whose Choose blocks in a modal message box.
        QtDialogs dialogs;
        QStringList shown;
        QString byDefault;
        QTimer poll;
        // Choose does not return until the box is answered, so a 5 ms poll finds the box once it
        // is shown. The poll stops, records the button texts and the default, then clicks the
        // second button.
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            poll.stop();
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->buttons()[1]->click();
        });
        poll.start(5);
        const QStringList choices { QStringLiteral("Play a board that may need a guess"),
            QStringLiteral("Choose other values") };
        // The result is the index of the clicked button in the choices, and the buttons appear in
        // the same order as the choices.
        QCOMPARE(dialogs.Choose(QStringLiteral("Too dense"), QStringLiteral("No guessing"), choices), 1);
        QCOMPARE(shown, choices);
        QCOMPARE(byDefault, choices[0]);
    }
};

QTEST_MAIN(TestNoGuessWindow)
#include "tst_noguesswindow.moc"
