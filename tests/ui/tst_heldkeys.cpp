// SPDX-License-Identifier: GPL-3.0-or-later
// The keys on the board where the player's attention goes elsewhere: a held key whose release
// never comes, the cursor ring without the focus, what a cell and a key tell a screen reader.
#include "tests/support/AsciiBoard.h"
#include "tests/support/BoardKeys.h"
#include "ui/Announcer.h"
#include "ui/BoardWidget.h"
#include "ui/Number.h"
#include "ui/frmHighscore.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

QAction* action(frmMain& form, const QString& text)
{
    for (QAction* item : form.findChildren<QAction*>())
        if (item->text() == text) return item;
    return nullptr;
}

} // namespace

class TestHeldKeys : public QObject {
    Q_OBJECT
private slots:
    void aForgottenHeldKeyUndoesItsPress_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("F2") << "F2";
        QTest::newRow("Best times") << "Best times";
        QTest::newRow("another window") << "window";
    }
    void aForgottenHeldKeyUndoesItsPress()
    {
        QFETCH(QString, how);
        BoardKeys win;
        const QString picture = QStringLiteral("....\n....\n...*");
        win.board(picture);
        win.cursorTo(1, 1);
        QTest::keyPress(win.picBoard(), Qt::Key_Space);
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
        QCOMPARE(QPoint(win.w.board.SelectedCellX, win.w.board.SelectedCellY), QPoint(1, 1));

        QWidget other;
        if (how == QLatin1String("Tab")) {
            QTest::keyClick(win.picBoard(), Qt::Key_Tab);
        } else if (how == QLatin1String("F2")) {
            action(win.form, QStringLiteral("New"))->trigger();
        } else if (how == QLatin1String("Best times")) {
            action(win.form, QStringLiteral("Best times"))->trigger();
        } else {
            other.show();
            QApplication::setActiveWindow(&other);
        }
        // No pressed cell, the smile while the game runs.
        QTRY_VERIFY(!win.picBoard()->hasFocus() || how == QLatin1String("F2"));
        QCOMPARE(QPoint(win.w.board.SelectedCellX, win.w.board.SelectedCellY), QPoint(-1, -1));
        QCOMPARE(win.w.game.Started, kSet);
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        // The release that never came arrives now: it uncovers nothing.
        QTest::keyRelease(win.picBoard(), Qt::Key_Space);
        // The chord is disarmed: a right press alone on a block without mines opens nothing.
        win.board(picture);
        const int32_t covered = win.w.board.CellsNotSelected();
        win.press(2, 1, 1);
        QCOMPARE(win.w.board.CellsNotSelected(), covered);
    }

    // The same through the game's window, as the window system delivers keys: to the window's
    // focus, whether or not the window is still the active one. With a screen reader the keys come
    // late, each after the reader has seen it, so a press and repeats of the held key may still
    // be on their way to the game's window when the focus has gone to a dialog or another window;
    // with Tab the rest of them reach the face button. None of them may press a cell.
    void aHeldKeyLetGoElsewhereUncoversNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("how");
        for (const int key : { int(Qt::Key_Space), int(Qt::Key_Return) }) {
            const char* name = key == Qt::Key_Space ? "Space" : "Enter";
            QTest::addRow("%s, Tab", name) << key << "Tab";
            QTest::addRow("%s, Best times", name) << key << "Best times";
            QTest::addRow("%s, another window", name) << key << "window";
        }
    }
    void aHeldKeyLetGoElsewhereUncoversNothing()
    {
        QFETCH(int, key);
        QFETCH(QString, how);
        BoardKeys win;
        const QString picture = QStringLiteral("....\n....\n...*");
        win.board(picture);
        win.cursorTo(1, 1);
        QWindow* window = win.form.windowHandle();
        const auto send = [&](QEvent::Type type, bool repeat) {
            QTest::simulateEvent(window, type == QEvent::KeyPress, key, Qt::NoModifier,
                key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"), repeat);
        };
        const auto held = [&] {
            send(QEvent::KeyPress, false);
            for (int i = 0; i < 3; ++i) {
                send(QEvent::KeyRelease, true);
                send(QEvent::KeyPress, true);
            }
        };
        held();
        QCOMPARE(win.form.CurrentFace(), Face::Scared);
        const int32_t covered = win.w.board.CellsNotSelected();

        QWidget other;
        if (how == QLatin1String("Tab")) {
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), win.form.cmdGame());
        } else if (how == QLatin1String("Best times")) {
            action(win.form, QStringLiteral("Best times"))->trigger();
            QApplication::setActiveWindow(win.form.highscoreDialog());
            QVERIFY(QTest::qWaitForWindowActive(win.form.highscoreDialog()));
        } else {
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QVERIFY(!win.picBoard()->hasFocus());
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        // The keys still on their way: at Tab a repeat, else the whole held key once more.
        if (how == QLatin1String("Tab"))
            send(QEvent::KeyPress, true);
        else
            held();
        send(QEvent::KeyRelease, false);
        QCoreApplication::processEvents();
        if (how == QLatin1String("Best times")) win.form.highscoreDialog()->hide();
        // The smile, no cell sunken, nothing uncovered, and no new game from the face button.
        QCOMPARE(win.form.CurrentFace(), Face::Smile);
        QCOMPARE(QPoint(win.w.board.SelectedCellX, win.w.board.SelectedCellY), QPoint(-1, -1));
        QCOMPARE(win.w.board.CellsNotSelected(), covered);
        QCOMPARE(win.w.game.Started, kSet);
        // Back on the board, the chord is disarmed: a right press alone opens nothing.
        QApplication::setActiveWindow(&win.form);
        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        win.press(2, 1, 1);
        QCOMPARE(win.w.board.CellsNotSelected(), covered);
    }

    // A key held down: the desktop repeats it, marked as a repeat, or as X sends it, a release
    // and a press of the same moment that Qt does not always mark. Only a move repeats.
    void aHeldKeyActsOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("marked");
        for (const bool marked : { true, false }) {
            const char* how = marked ? "marked" : "X pairs";
            QTest::addRow("F, %s", how) << int(Qt::Key_F) << marked;
            QTest::addRow("Space, %s", how) << int(Qt::Key_Space) << marked;
            QTest::addRow("D, %s", how) << int(Qt::Key_D) << marked;
            QTest::addRow("Right, %s", how) << int(Qt::Key_Right) << marked;
        }
    }
    void aHeldKeyActsOnce()
    {
        QFETCH(int, key);
        QFETCH(bool, marked);
        BoardKeys win;
        win.board("........\n........\n.......*");
        win.cursorTo(0, 1);
        BoardWidget* board = win.picBoard();
        QSignalSpy downs(board, &BoardWidget::mouseDown);
        QSignalSpy ups(board, &BoardWidget::mouseUp);
        QSignalSpy chords(board, &BoardWidget::chordKey);
        const auto send = [&](QEvent::Type type, bool repeat, quint64 time) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
            event.setTimestamp(time);
            QApplication::sendEvent(board, &event);
        };
        send(QEvent::KeyPress, false, 1000);
        for (quint64 time = 1500; time < 1700; time += 33) {
            send(QEvent::KeyRelease, marked, time);
            send(QEvent::KeyPress, marked, time);
        }
        // Still held: no release is on its way (each repeat called off the wait for one), and a
        // held Space shows its cell pressed and has uncovered nothing.
        QCoreApplication::processEvents();
        const QList<QTimer*> waits = board->findChildren<QTimer*>();
        QVERIFY(std::none_of(waits.begin(), waits.end(), [](const QTimer* wait) { return wait->isActive(); }));
        if (key == Qt::Key_Space) {
            QCOMPARE(QPoint(win.w.board.SelectedCellX, win.w.board.SelectedCellY), QPoint(0, 1));
            QCOMPARE(ups.count(), 0);
        }
        send(QEvent::KeyRelease, false, 2000);
        if (key == Qt::Key_Right) {
            QCOMPARE(board->cursorCell(), QPoint(7, 1));
            QCOMPARE(downs.count(), 0);
        } else if (key == Qt::Key_D) {
            QCOMPARE(chords.count(), 1);
        } else if (key == Qt::Key_F) {
            QCOMPARE(downs.count(), 1);
            QCOMPARE(win.w.board.At(0, 1).Flag, kSet);
        } else {
            QTRY_COMPARE(ups.count(), 1);
            QCOMPARE(downs.count(), 1);
            QVERIFY(win.w.board.At(0, 1).Selected != 0);
        }
    }

    void theCursorRingShowsOnlyWhileTheBoardHasTheKeys()
    {
        BoardKeys win;
        win.board("....\n....");
        win.cursorTo(1, 0);
        const int cell = win.w.board.CellWidth;
        const qreal dpr = win.picBoard()->devicePixelRatioF();
        const auto ringShown = [&] {
            const QImage image = win.picBoard()->grab().toImage();
            return image.pixel(qRound((cell + 2) * dpr), qRound(cell / 2.0 * dpr)) == qRgb(0, 0, 0);
        };
        QVERIFY(win.picBoard()->hasFocus());
        QVERIFY(ringShown());
        win.form.cmdGame()->setFocus();
        QVERIFY(!ringShown());
        win.picBoard()->setFocus();
        QVERIFY(ringShown());
    }

    // Only an edited file gives an uncovered safe cell a count below zero: it reads as drawn.
    void countsBelowZeroAreNamedByTheirNumber()
    {
        BoardKeys win;
        win.board("o.\n.*");
        for (int32_t value = -5; value <= -1; ++value) {
            win.w.board.At(0, 0).Value = value;
            QCOMPARE(win.picBoard()->cellName(0, 0), QString::number(value));
            QCOMPARE(win.picBoard()->cellSentence(0, 0), QStringLiteral("%1, column 1, row 1").arg(value));
        }
    }

    // A reader's review keys read a counter's text: it is the counter's number, as is its value,
    // laid over the counter on the screen.
    void theCountersNumbersAreTheirText()
    {
        BoardKeys win;
        win.board("*..\n...");
        win.cursorTo(1, 0);
        win.key(Qt::Key_F);
        QAccessibleInterface* mines = QAccessible::queryAccessibleInterface(win.form.numMines());
        QAccessibleInterface* time = QAccessible::queryAccessibleInterface(win.form.numTime());
        QVERIFY(mines->textInterface() && time->textInterface());
        QCOMPARE(mines->textInterface()->text(0, -1), QStringLiteral("0"));
        win.form.SetTimeText(QStringLiteral("041"));
        QCOMPARE(time->textInterface()->text(0, time->textInterface()->characterCount()), QStringLiteral("41"));
        QCOMPARE(mines->text(QAccessible::Name), QStringLiteral("Mines left"));
        // Orca's flat review reads only text it finds on the screen: the digits lie side by side
        // over the counter, the last one at its right edge.
        const QRect counter = time->rect();
        const QRect first = time->textInterface()->characterRect(0);
        const QRect second = time->textInterface()->characterRect(1);
        QVERIFY(!first.isEmpty() && counter.contains(first) && counter.contains(second));
        QCOMPARE(second.left(), first.right() + 1);
        QCOMPARE(second.right(), counter.right());
        QCOMPARE(time->textInterface()->characterRect(2), QRect());
        // A cell's text is what Orca speaks on the cursor: its name with what the last move changed.
        QAccessibleInterface* cell
            = QAccessible::queryAccessibleInterface(win.picBoard())->tableInterface()->cellAt(0, 1);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("flagged"));
        QCOMPARE(cell->textInterface()->text(0, -1), QStringLiteral("flagged, column 2"));
    }

    void nothingIsAnnouncedWithoutAScreenReader()
    {
        BoardKeys win;
        QVERIFY(!QAccessible::isActive());
        win.board("...\n...\n..*");
        win.cursorTo(1, 1);
        for (Qt::Key key : { Qt::Key_F, Qt::Key_F, Qt::Key_D, Qt::Key_C, Qt::Key_Space })
            win.key(key);
        action(win.form, QStringLiteral("New"))->trigger();
        QVERIFY(win.form.findChildren<AnnouncerVoice*>().isEmpty());
    }
};

QTEST_MAIN(TestHeldKeys)
#include "tst_heldkeys.moc"
