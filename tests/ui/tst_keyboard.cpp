// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard play on the board, where the keyboard focus goes, and what a screen reader is told.
#include "tests/support/AsciiBoard.h"
#include "tests/support/BoardKeys.h"
#include "ui/BoardWidget.h"
#include "ui/Number.h"
#include "ui/frmCustom.h"
#include "ui/frmHighscore.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

// Returns the first child action of the form whose text equals the given string exactly, or
// nullptr when none does; the tests trigger the result straight away without checking it.
QAction* action(frmMain& form, const QString& text)
{
    for (QAction* item : form.findChildren<QAction*>())
        if (item->text() == text) return item;
    return nullptr;
}

// The controls of a window that a screen reader lands on, each with the name it speaks.
QStringList unnamedControls(QWidget* window)
{
    // Only buttons, line edits, list widgets and tab bars are checked, and only by the name a
    // screen reader speaks after trimming; any control whose name is blank is reported by its
    // object name, so an empty list means every such control speaks something.
    QStringList unnamed;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control)
            && !qobject_cast<QListWidget*>(control) && !qobject_cast<QTabBar*>(control))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        if (iface->text(QAccessible::Name).trimmed().isEmpty()) unnamed << control->objectName();
        // Tabs have no widget of their own, so each unnamed tab is reported as its bar's object
        // name plus its index; for example, an unnamed second tab of a bar called "bar" shows up
        // as "bar/1".
        for (int i = 0; i < iface->childCount(); ++i) // the tabs of a tab bar
            if (iface->child(i)->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << control->objectName() + QStringLiteral("/%1").arg(i);
    }
    return unnamed;
}

// Reads the board the way a screen reader does, through its accessible table: one line per row,
// top to bottom, with the cell names in each row joined by commas. A 4 by 3 board gives three
// lines of four names each.
QString cellNames(BoardWidget* board)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board);
    QStringList rows;
    for (int row = 0; row < table->tableInterface()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->tableInterface()->columnCount(); ++column)
            cells << table->tableInterface()->cellAt(row, column)->text(QAccessible::Name);
        rows << cells.join(u',');
    }
    return rows.join(u'\n');
}

} // namespace

// Each slot builds a fresh window; the BoardKeys helper lays out the board from the ASCII picture
// and sends keys to the board widget.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // The hidden cursor appears on the first arrow at the top-left cell without moving; after
    // that, End and Home jump to the last and first column, and PageDown and PageUp jump to the
    // last and first row. Each press that would leave the 4 by 3 board keeps the cursor where it
    // is. A QPoint holds (column, row).
    void cursorShowsOnTheFirstArrowAndStopsAtTheEdges()
    {
        BoardKeys win;
        win.board("*...\n....\n....");
        QVERIFY(!win.picBoard()->cursorShown());
        const QList<QPair<Qt::Key, QPoint>> steps { { Qt::Key_Down, { 0, 0 } }, { Qt::Key_Right, { 1, 0 } },
            { Qt::Key_End, { 3, 0 } }, { Qt::Key_Right, { 3, 0 } }, { Qt::Key_PageDown, { 3, 2 } },
            { Qt::Key_Down, { 3, 2 } }, { Qt::Key_Left, { 2, 2 } }, { Qt::Key_Home, { 0, 2 } },
            { Qt::Key_Left, { 0, 2 } }, { Qt::Key_Up, { 0, 1 } }, { Qt::Key_PageUp, { 0, 0 } },
            { Qt::Key_Up, { 0, 0 } } };
        for (const auto& [key, cell] : steps) {
            win.key(key);
            QVERIFY(win.picBoard()->cursorShown());
            QCOMPARE(win.picBoard()->cursorCell(), cell);
        }
        // The cursor outlives the game's end, so the player can read the board.
        win.cursorTo(0, 0);
        // The cursor sits on the mine at (0, 0), so Space loses the game, and Started drops to 0.
        win.key(Qt::Key_Space);
        QCOMPARE(win.w.game.Started, int16_t(0));
        QVERIFY(win.picBoard()->cursorShown());
        // New game and Open hide it again.
        action(win.form, QStringLiteral("New"))->trigger();
        QVERIFY(!win.picBoard()->cursorShown());
        win.key(Qt::Key_Right);
        QVERIFY(win.picBoard()->cursorShown());
        // The game is saved under "game" and opened as "game.bhg", so the test relies on the save
        // storing the file with that extension added.
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("game"));
        win.form.mnuSave_Click();
        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("game.bhg"));
        action(win.form, QStringLiteral("Open"))->trigger();
        QVERIFY(!win.picBoard()->cursorShown());
    }

    // The column holds an index into the size menu, not a pixel size; the row names give the size
    // each index selects.
    void cursorIsDrawnOverTheBoardNeverIntoIt_data()
    {
        QTest::addColumn<int>("cellSize");
        QTest::newRow("16 px") << 0;
        QTest::newRow("24 px") << 1;
        QTest::newRow("32 px") << 2;
    }
    // The cursor must be painted only on the widget, over the finished picture: the backing image
    // stays untouched, and the grid lines around the cell stay untouched.
    void cursorIsDrawnOverTheBoardNeverIntoIt()
    {
        QFETCH(int, cellSize);
        BoardKeys win;
        // The ratio is read once and used to map logical pixels to the device pixels of the
        // grabbed images, so the same checks hold when the child process runs at scale 2.
        const qreal dpr = win.picBoard()->devicePixelRatioF();
        win.form.mnuSize(cellSize)->trigger();
        // A covered, a flagged, an uncovered and a red cell.
        win.board("F.*.\n....\no..*");
        // Marking (3, 2) as selected and filling it with the wrong-cell colour gives the red cell
        // without losing a game.
        win.w.board.At(3, 2).Selected = kSet;
        win.w.board.At(3, 2).FillColor = win.w.settings.WrongCell();
        win.w.board.DrawAll(win.form.picBoardSurface());
        // The copy and the grab are taken before any cursor is shown, so each later image is
        // compared against a picture with no cursor in it.
        const QImage surface = win.form.picBoardSurface().Image().copy();
        const QImage without = win.picBoard()->grab().toImage();
        const int cell = win.w.board.CellWidth;
        for (const QPoint at : { QPoint(1, 0), QPoint(0, 0), QPoint(0, 2), QPoint(3, 2) }) {
            win.cursorTo(at.x(), at.y());
            QCOMPARE(win.form.picBoardSurface().Image(), surface);
            // The widget differs from the picture only inside the cursor's cell, where its
            // two rings show black and white.
            QImage with = win.picBoard()->grab().toImage();
            QCOMPARE(with.size(), without.size());
            const auto device = [dpr](int logical) { return qRound(logical * dpr); };
            // The cell's inside starts one logical pixel past its grid line and is cell - 1 wide.
            // For a 16 px cell in column 1 at ratio 1, that is x 17 to 31 and y 1 to 15; at ratio
            // 2, the same cell is x 34 to 63.
            const QRect inside(
                device(at.x() * cell + 1), device(at.y() * cell + 1), device(cell - 1), device(cell - 1));
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (!inside.contains(x, y) && with.pixel(x, y) != without.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2 outside the cursor's cell").arg(x).arg(y)));
            const int middle = inside.center().y();
            for (int ring = 0; ring < device(1); ++ring) {
                // On the cell's middle row, the black ring lies 2 logical pixels into the cell and
                // the white ring lies 3 pixels in, each device(1) pixels thick; for a 16 px cell
                // in column 1 at ratio 1, that is x 18 black and x 19 white.
                QCOMPARE(with.pixel(device(at.x() * cell + 2) + ring, middle), qRgb(0, 0, 0));
                QCOMPARE(with.pixel(device(at.x() * cell + 3) + ring, middle), qRgb(255, 255, 255));
            }
        }
    }

    // The density of the screen is fixed at start: the same test again in a child process.
    void cursorAtDoubleDensity()
    {
        // The child process sees QT_SCALE_FACTOR=2 and skips here, so it never starts a further
        // child.
        if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2")) QSKIP("runs in the parent only");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // The only argument names a single test function, so the child runs just that test, with
        // all three of its data rows.
        child.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("cursorIsDrawnOverTheBoardNeverIntoIt") });
        // The wait gives up after 60 seconds; exit code 0 means every row in the child passed.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
    }

    // Return is the main-keyboard key and Enter is the keypad key, so each gets its own row.
    void spaceAndEnterAreTheLeftButton_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Space") << Qt::Key_Space;
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter") << Qt::Key_Enter;
    }
    void spaceAndEnterAreTheLeftButton()
    {
        QFETCH(Qt::Key, key);
        BoardKeys win;
        win.board("*....\n.....\n....*");
        win.cursorTo(1, 0);
        QTest::keyPress(win.picBoard(), key);
        // Only the press has been sent, so the cell under the cursor is held as pressed but still
        // covered.
        QCOMPARE(win.form.CurrentFace(), Face::Scared); // scared while the key is held
        QCOMPARE(QPoint(win.w.board.SelectedCellX, win.w.board.SelectedCellY), QPoint(1, 0));
        // Repeats of a held key change nothing.
        QKeyEvent repeat(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(win.picBoard(), &repeat);
        QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(win.picBoard(), &again);
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("#####\n#####\n#####"));
        QVERIFY(!win.form.tmrCount().isActive());
        QTest::keyRelease(win.picBoard(), key);
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        // An X of -1 means no cell is held any longer.
        QCOMPARE(win.w.board.SelectedCellX, -1);
        QVERIFY(win.form.tmrCount().isActive());
        // (1, 0) touches the mine at (0, 0), so it shows 1 and nothing cascades.
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("#1###\n#####\n#####"));
        // Held down, the key drags the pressed cell with the cursor; released, it uncovers there.
        win.cursorTo(4, 0);
        QTest::keyPress(win.picBoard(), key);
        // The Down arrow moves the cursor while the action key is still down, so the held cell
        // follows it from (4, 0) to (4, 1).
        win.key(Qt::Key_Down);
        QCOMPARE(QPoint(win.w.board.SelectedCellX, win.w.board.SelectedCellY), QPoint(4, 1));
        QTest::keyRelease(win.picBoard(), key);
        // (4, 1) touches the mine at (4, 2), so it opens as a 1.
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("#1###\n####1\n#####"));
    }

    void fFlagsAndDOpensAFlaggedBlock()
    {
        BoardKeys win;
        win.board("*...\n....\n..*.");
        win.cursorTo(0, 0);
        win.key(Qt::Key_F);
        QCOMPARE(win.w.board.CellFlag(0, 0), kSet);
        // The counter shows mines minus flags: 2 mines and 1 flag give "001".
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("001"));
        QVERIFY(win.form.tmrCount().isActive()); // as after a right click
        win.cursorTo(1, 1);
        win.key(Qt::Key_D); // the mine (2, 2) has no flag: nothing opens, the cell stays covered
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("F###\n####\n####"));
        win.cursorTo(2, 2);
        // The counter reading "000" shows that three presses of F leave the cell flagged.
        win.keys({ Qt::Key_F, Qt::Key_F, Qt::Key_F });
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral("000"));
        win.cursorTo(1, 1);
        win.key(Qt::Key_D);
        // With both neighbouring mines flagged, D on (1, 1) opens the block around it, and the
        // blank cells cascade; (3, 2) stays covered because no opened blank cell touches it.
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("F1..\n1211\n.1F#"));
        QCOMPARE(win.w.game.Started, int16_t(-1));
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        win.cursorTo(2, 1);
        // (2, 1) is already open and its mine (2, 2) is flagged, so D opens its covered neighbour
        // (3, 2).
        win.key(Qt::Key_D); // opens the last safe cell and wins at once
        QCOMPARE(win.w.game.Started, int16_t(0));
        QCOMPARE(win.form.CurrentFace(), Face::Won);
    }

    // With no cursor shown, keys have no cell to act on. Once the game is lost, no key changes the
    // board, the face, the counter or the picture.
    void keysDoNothingWithoutCursorOrGame()
    {
        BoardKeys win;
        win.board("*...\n....\n..*.");
        for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_F, Qt::Key_D })
            win.key(key);
        QCOMPARE(ShowBoard(win.w.board), QStringLiteral("####\n####\n####"));
        QVERIFY(!win.form.tmrCount().isActive());
        QCOMPARE(win.form.CurrentFace(), Face::Smile);

        const QString mines = win.form.numMines()->Text();
        win.cursorTo(0, 0);
        win.key(Qt::Key_Space); // lost
        const QString lost = ShowBoard(win.w.board);
        const QImage picture = win.form.picBoardSurface().Image().copy();
        // Right is in the list to check that moving the cursor after a loss still leaves the
        // backing picture equal to the copy taken before.
        for (Qt::Key key : { Qt::Key_Right, Qt::Key_Space, Qt::Key_Return, Qt::Key_F, Qt::Key_D }) {
            win.key(key);
            QCOMPARE(ShowBoard(win.w.board), lost);
            QCOMPARE(win.form.CurrentFace(), Face::Dead);
            QCOMPARE(win.form.numMines()->Text(), mines);
        }
        QCOMPARE(win.form.picBoardSurface().Image(), picture);
        QVERIFY(!win.form.tmrCount().isActive());
    }

    void boardHasTheFocus()
    {
        BoardKeys win;
        QCOMPARE(QApplication::focusWidget(), win.picBoard());
        const int played = win.w.settings.GamesPlayed();
        // At start the cursor is hidden, so Space neither uncovers a cell nor counts a game.
        win.key(Qt::Key_Space); // at start a Space starts no game
        QCOMPARE(win.w.settings.GamesPlayed(), played);

        // The face button, reached by Tab, takes Space and Enter; then the board has the keys.
        for (Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter }) {
            // The cursor is shown first so the test can check that starting a new game hides it
            // again.
            win.cursorTo(2, 2);
            QTest::keyClick(&win.form, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), win.form.cmdGame());
            const int before = win.w.settings.GamesPlayed();
            QTest::keyClick(win.form.cmdGame(), key);
            // Pressing the face button starts a new game, which counts as one more game played,
            // and hands the focus back to the board.
            QCOMPARE(win.w.settings.GamesPlayed(), before + 1);
            QCOMPARE(QApplication::focusWidget(), win.picBoard());
            QVERIFY(!win.picBoard()->cursorShown());
            // The cursor was hidden by the new game, so this key finds no cell: no game is
            // counted, no cell opens and the timer stays stopped.
            win.key(key); // the same key again reaches the board, which has no cell to act on yet
            QCOMPARE(win.w.settings.GamesPlayed(), before + 1);
            // The covered-cell count stays at its fresh-board value, derived from the board's
            // Width, Height and Mines, so no cell was opened.
            QCOMPARE(
                win.w.board.CellsNotSelected(), (win.w.board.Width + 1) * (win.w.board.Height + 1) - win.w.board.Mines);
            QVERIFY(!win.form.tmrCount().isActive());
        }
        // A mouse click on the face button also leaves the keyboard focus with the board.
        QTest::mouseClick(win.form.cmdGame(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), win.picBoard());

        // New, Open, a game type change: each leaves the keys with the board.
        const auto fromTheFaceButton = [&win] {
            win.form.cmdGame()->setFocus();
            QCOMPARE(QApplication::focusWidget(), win.form.cmdGame());
        };
        fromTheFaceButton();
        action(win.form, QStringLiteral("New"))->trigger();
        QCOMPARE(QApplication::focusWidget(), win.picBoard());
        fromTheFaceButton();
        action(win.form, QStringLiteral("Open"))->trigger(); // cancelled
        QCOMPARE(QApplication::focusWidget(), win.picBoard());
        fromTheFaceButton();
        // Switching to the game type at menu index 1 rebuilds the board and must also give the
        // focus back to it.
        win.form.mnuGameType(1)->trigger();
        QCOMPARE(QApplication::focusWidget(), win.picBoard());

        // A dialog closes: back in the main window, the board has the keys.
        fromTheFaceButton();
        action(win.form, QStringLiteral("Best times"))->trigger();
        // The dialog is activated explicitly and waited for, so the Escape key reaches it rather
        // than the main window.
        QApplication::setActiveWindow(win.form.highscoreDialog());
        QVERIFY(QTest::qWaitForWindowActive(win.form.highscoreDialog()));
        QTest::keyClick(win.form.highscoreDialog(), Qt::Key_Escape);
        // The dialog is hidden and the main window activated by hand, so the check below depends
        // only on where the main window puts its focus.
        win.form.highscoreDialog()->hide();
        QApplication::setActiveWindow(&win.form);
        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        QCOMPARE(QApplication::focusWidget(), win.picBoard());
    }

    void screenReaderReadsTheBoard()
    {
        BoardKeys win;
        // An M on the ASCII board is read out as "flagged".
        win.board("*...\n....\n.M*.");
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(win.picBoard());
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->tableInterface()->columnCount(), 4);
        QCOMPARE(table->tableInterface()->rowCount(), 3);
        // There is one child per cell, 4 times 3 = 12.
        QCOMPARE(table->childCount(), 12);
        QCOMPARE(cellNames(win.picBoard()),
            QStringLiteral("covered,covered,covered,covered\n"
                           "covered,covered,covered,covered\n"
                           "covered,flagged,covered,covered"));

        // The cursor's cell is the focused one. (The events that tell a reader so need a live
        // accessibility bridge, which the offscreen platform lacks: the journeys hear them.)
        win.cursorTo(3, 0);
        // cellAt takes (row, column), so the cursor at column 3, row 0 is cellAt(0, 3).
        QCOMPARE(table->focusChild(), table->tableInterface()->cellAt(0, 3));
        QVERIFY(table->tableInterface()->cellAt(0, 3)->state().focused);
        QVERIFY(!table->tableInterface()->cellAt(0, 2)->state().focused);
        QCOMPARE(table->tableInterface()->cellAt(0, 3)->tableCellInterface()->columnIndex(), 3);

        win.key(Qt::Key_Space);
        QCOMPARE(cellNames(win.picBoard()),
            QStringLiteral("covered,1,empty,empty\n"
                           "covered,3,2,1\n"
                           "covered,flagged,covered,covered"));
        win.cursorTo(2, 0);
        // (2, 0) was opened by the Space above, so F leaves it as it is.
        win.key(Qt::Key_F); // no flag on an uncovered cell
        win.cursorTo(0, 1);
        // (0, 1) holds no mine, so after the loss its flag is read as "wrong flag".
        win.key(Qt::Key_F);
        win.cursorTo(0, 0);
        win.key(Qt::Key_Space);
        // After the loss, the mine that was hit reads "exploded mine", the unflagged mine at (2,
        // 2) reads "mine", the flagged mine keeps "flagged", and the last covered cells are
        // revealed as 1. QTRY polls because the names may update only after later events.
        QTRY_COMPARE(cellNames(win.picBoard()),
            QStringLiteral("exploded mine,1,empty,empty\n"
                           "wrong flag,3,2,1\n"
                           "1,flagged,mine,1"));
    }

    void everyControlOfTheDialogsHasAName()
    {
        Window win;
        frmCustom custom;
        QCOMPARE(unnamedControls(&custom), QStringList());
        const auto name
            = [](QWidget* box) { return QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name); };
        // Each size box must speak the name of its field, so a reader knows which number it is
        // editing.
        QCOMPARE(name(custom.findChild<QLineEdit*>(QStringLiteral("txtWidth"))), QStringLiteral("Width"));
        QCOMPARE(name(custom.findChild<QLineEdit*>(QStringLiteral("txtHeight"))), QStringLiteral("Height"));
        QCOMPARE(name(custom.findChild<QLineEdit*>(QStringLiteral("txtMines"))), QStringLiteral("Mines"));

        // The best-times list is named after its current tab, which opens on Beginner.
        win.form.mnuHighscore_Click();
        QCOMPARE(unnamedControls(win.form.highscoreDialog()), QStringList());
        QCOMPARE(name(win.form.highscoreDialog()->findChild<QListWidget*>()), QStringLiteral("Beginner"));

        // The message boxes and the name prompt are Qt's own, named by their texts.
        QMessageBox box(QMessageBox::Information, QStringLiteral("About"), QStringLiteral("text"), QMessageBox::Ok);
        QCOMPARE(unnamedControls(&box), QStringList());
        QInputDialog prompt;
        prompt.setLabelText(QStringLiteral("Your name:"));
        prompt.show();
        QCOMPARE(unnamedControls(&prompt), QStringList());
    }

    void screenReaderReadsTheFaceAndTheCounters()
    {
        BoardKeys win;
        win.board("*..\n...");
        // The counter text is set by hand, and the value interface must parse it as 1.
        win.form.SetMinesText(QStringLiteral("001"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(win.form.cmdGame());
        QAccessibleInterface* mines = QAccessible::queryAccessibleInterface(win.form.numMines());
        QAccessibleInterface* time = QAccessible::queryAccessibleInterface(win.form.numTime());
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("New game"));
        QTRY_COMPARE(face->text(QAccessible::Description), QStringLiteral("Ready"));
        QCOMPARE(mines->text(QAccessible::Name), QStringLiteral("Mines left"));
        QCOMPARE(time->text(QAccessible::Name), QStringLiteral("Time"));
        QCOMPARE(mines->valueInterface()->currentValue().toInt(), 1);
        QCOMPARE(time->valueInterface()->currentValue().toInt(), 0);

        win.cursorTo(2, 1);
        win.key(Qt::Key_Space);
        QTRY_COMPARE(face->text(QAccessible::Description), QStringLiteral("Game running"));
        win.cursorTo(0, 1);
        // Flagging the safe cell (0, 1) and then the mine at (0, 0) gives two flags for one mine.
        // The display pads the result to " -1", while the value and its text read -1 without the
        // padding.
        win.keys({ Qt::Key_F, Qt::Key_Up, Qt::Key_F });
        QCOMPARE(win.form.numMines()->Text(), QStringLiteral(" -1"));
        QCOMPARE(mines->valueInterface()->currentValue().toInt(), -1);
        QCOMPARE(mines->text(QAccessible::Value), QStringLiteral("-1"));
        // A four-digit time must still read as the whole number 1000.
        win.form.SetTimeText(QStringLiteral("1000"));
        QCOMPARE(time->valueInterface()->currentValue().toInt(), 1000);
        win.cursorTo(0, 0);
        win.key(Qt::Key_F); // unflag the mine
        // The mine at (0, 0) is no longer flagged, so Space uncovers it and loses the game.
        win.key(Qt::Key_Space);
        QTRY_COMPARE(face->text(QAccessible::Description), QStringLiteral("Game lost"));

        win.form.cmdGame()->click();
        QTRY_COMPARE(face->text(QAccessible::Description), QStringLiteral("Ready"));
        // On a two-cell board with one mine, uncovering (1, 0) opens the only safe cell and wins
        // at once.
        win.board("*.");
        win.cursorTo(1, 0);
        win.key(Qt::Key_Space);
        QTRY_COMPARE(face->text(QAccessible::Description), QStringLiteral("Game won"));
    }
};

// The generated main function runs every slot in order, or just the slots named on the command
// line, which is how cursorAtDoubleDensity starts its child.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
