// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/modGlobal.h"
#include "tests/support/WindowFixture.h"
#include "ui/Number.h"

#include <QTest>
#include <random>

// Thousands of random presses, moves, releases and menu commands on the main window, with
// the game's invariants checked after every step. A few fixed seeds run every time, so a
// failure shows again on the next run; set BH_MONKEY_SEED to explore another one instead.
class TestMonkey : public QObject {
    Q_OBJECT

    std::mt19937_64 m_rng;
    // A value from 0 to n - 1, taken from the test's own generator; n must be positive.
    int pick(int n) { return int(m_rng() % uint64_t(n)); }

    // Counts the cells holding a mine, to be compared with board.Mines.
    static int minesOnBoard(const clsBoard& board)
    {
        int n = 0;
        for (const Cell& c : board.Cells())
            n += c.Mine != 0;
        return n;
    }
    // True once any mine cell is uncovered, which is allowed only after the game has ended.
    static bool uncoveredMine(const clsBoard& board)
    {
        for (const Cell& c : board.Cells())
            if (c.Mine != 0 && c.Selected != 0) return true;
        return false;
    }

private slots:
    void randomPlayKeepsTheInvariants_data()
    {
        QTest::addColumn<quint64>("seed");
        const QByteArray fromEnv = qgetenv("BH_MONKEY_SEED");
        // A non-empty BH_MONKEY_SEED replaces the fixed seeds with one row named after its text.
        // Text that does not parse gives seed 0.
        if (!fromEnv.isEmpty()) {
            QTest::newRow(fromEnv.constData()) << quint64(fromEnv.toULongLong());
            return;
        }
        for (const quint64 seed : { 1ULL, 20261213ULL, 4242424242ULL })
            QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed;
    }
    void randomPlayKeepsTheInvariants()
    {
        QFETCH(quint64, seed);
        m_rng.seed(seed);

        Window win;
        // The world's random source gets the same seed as the action stream.
        win.w.random.pinSeed(seed);
        clsBoard& board = win.w.board;
        clsSettings& settings = win.w.settings;
        int held = 0; // the buttons held, as a sum of 1, 2, 4
        int saved = 0;

        const int steps = 6000;
        for (int i = 0; i < steps; ++i) {
            // 6000 / 12 = 500 steps per round. Round 0 to 11 takes game type round % 4 and size
            // (round / 4) % 3, so each of the 12 pairs starts one new game.
            const int round = i / (steps / 12); // every game type at every cell size in turn
            if (i % (steps / 12) == 0) {
                settings.SetGameType(round % 4);
                win.form.mnuSize_Click((round / 4) % 3);
                win.form.mnuNew_Click();
            }
            // x runs from two cells left of the board to two cells past its last column, plus a
            // random offset inside the cell. For Width 9 with 16-pixel cells, x lies between -32
            // and 191.
            const double x = (pick(board.Width + 5) - 2) * double(board.CellWidth) + pick(board.CellWidth);
            const double y = (pick(board.Height + 5) - 2) * double(board.CellHeight) + pick(board.CellHeight);
            const int action = pick(100);
            // Of every 100 actions, 30 are presses, 30 releases, 35 moves and 5 menu commands.
            if (action < 30) {
                const int16_t button = int16_t(1 << pick(3));
                // A button already held is not pressed again, so held always matches the presses
                // and releases sent so far.
                if (!(held & button)) {
                    held |= button;
                    win.form.picBoard_MouseDown(button, x, y);
                }
            } else if (action < 60) {
                if (held != 0) {
                    int16_t button = int16_t(1 << pick(3));
                    // The loop ends because held is non-zero. It picks at random until it finds a
                    // held button to release.
                    while (!(held & button))
                        button = int16_t(1 << pick(3));
                    held &= ~button;
                    win.form.picBoard_MouseUp(button, x, y);
                }
            } else if (action < 95) {
                win.form.picBoard_MouseMove(int16_t(held), x, y);
            } else {
                switch (pick(9)) {
                    case 0: win.form.mnuNew_Click(); break;
                    case 1: win.form.cmdGame_Click(); break;
                    case 2: {
                        const QString answer = pick(2) ? QStringLiteral("OK") : QStringLiteral("CANCEL");
                        // The answers may be 0, and up to 399 mines can exceed the cells of the
                        // board. Such a board is refused and checked below.
                        const QString w = QString::number(pick(60)), h = QString::number(pick(50)),
                                      m = QString::number(pick(400));
                        win.w.game.SetCustomFieldDialogFactory(
                            [=] { return std::make_unique<AnsweringDialog>(answer, w, h, m); });
                        win.form.mnuGameType_Click(static_cast<GameType>(pick(4)));
                        break;
                    }
                    case 3: win.form.mnuSize_Click(pick(3)); break;
                    case 4: win.form.mnuFont_Click(pick(2)); break;
                    case 5: win.form.mnuSound_Click(); break;
                    case 6: win.form.mnuStatistics_Click(); break;
                    case 7:
                        // Saves cycle through g0 to g2, while opens pick g0 to g3. g3 is never
                        // saved, and early opens may find no file at all.
                        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("g%1").arg(saved++ % 3));
                        win.form.mnuSave_Click();
                        break;
                    case 8:
                        win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("g%1.bhg").arg(pick(4)));
                        win.form.mnuOpen_Click();
                        break;
                }
            }
            const QString where = QStringLiteral("step %1, seed %2").arg(i).arg(seed);

            // A board refused for too many mines keeps its new size and no mine until the next game.
            const bool refused = !win.w.game.Started && int64_t(board.Mines) >= int64_t(board.Cells().size());
            QVERIFY2(minesOnBoard(board) == board.Mines || (refused && minesOnBoard(board) == 0), qPrintable(where));
            QVERIFY2(!uncoveredMine(board) || !win.w.game.Started, qPrintable(where));
            // Every game played is counted as exactly one of won, lost or unfinished.
            QVERIFY2(settings.GamesPlayed() == settings.GamesWon() + settings.GamesLost() + settings.GamesUnfinished(),
                qPrintable(where));
            // The counter is only checked while a game runs: it must read the mines less the
            // flags, padded to three characters.
            if (win.w.game.Started)
                QVERIFY2(
                    win.form.numMines()->Text() == modGlobal::PadNumber(3, int64_t(board.Mines) - board.CountFlags()),
                    qPrintable(where
                        + QStringLiteral(": the counter shows \"%1\" with %2 mines and %3 flags after action %4")
                              .arg(win.form.numMines()->Text())
                              .arg(board.Mines)
                              .arg(board.CountFlags())
                              .arg(action)));
        }
        qInfo("%d steps; %d games played, %d won, %d lost", steps, settings.GamesPlayed(), settings.GamesWon(),
            settings.GamesLost());
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
