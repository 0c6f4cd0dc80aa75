// SPDX-License-Identifier: GPL-3.0-or-later
// What the game tells of a finished game: the spoken sentence and the line under the board, in
// English and German, and the Game summary option that shows the line.
#include "app/Translations.h"
#include "tests/support/WindowFixture.h"
#include "ui/BoardWidget.h"
#include "ui/GameSummary.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <optional>

namespace {

GameRecord finished(RecordOutcome outcome, int64_t ms, int32_t bbbv, int32_t solved, int32_t left, int32_t right,
    int32_t chords, int32_t effective)
{
    GameRecord game;
    game.outcome = outcome;
    game.timeMs = ms;
    game.numbers = { bbbv, solved, left, right, chords, effective };
    return game;
}

// The window's pixels, menu bar and all.
QImage pixels(QWidget& window)
{
    QCoreApplication::processEvents();
    return window.grab().toImage();
}

} // namespace

Q_DECLARE_METATYPE(GameRecord)

class TestSummary : public QObject {
    Q_OBJECT
private slots:
    void textsOfAGame_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<GameRecord>("game");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("line");
        const GameRecord won = finished(RecordOutcome::Won, 41'265, 32, 32, 40, 3, 2, 42);
        const GameRecord lost = finished(RecordOutcome::Lost, 12'500, 32, 14, 18, 2, 0, 15);
        // Won by the first click: no time to measure a rate by, and no clicks to divide by.
        const GameRecord instant = finished(RecordOutcome::Won, 0, 1, 1, 0, 0, 0, 0);
        QTest::newRow("en won") << "en" << won << "Game won in 41.27 seconds, 3BV 32, 0.78 per second"
                                << "Won in 41.27 s · 3BV 32/32 · 0.78 3BV/s · IOE 0.71 · correctness 0.93 · "
                                   "throughput 0.76";
        QTest::newRow("en lost") << "en" << lost << "Game lost after 12.50 seconds, 3BV 32, 14 solved"
                                 << "Lost after 12.50 s · 3BV 14/32 · IOE 0.70 · correctness 0.75 · throughput 0.93";
        QTest::newRow("en instant") << "en" << instant << "Game won in 0.00 seconds, 3BV 1"
                                    << "Won in 0.00 s · 3BV 1/1 · 0.00 3BV/s · IOE 0.00 · correctness 0.00 · "
                                       "throughput 0.00";
        QTest::newRow("de won") << "de" << won << "Spiel gewonnen in 41,27 Sekunden, 3BV 32, 0,78 pro Sekunde"
                                << "Gewonnen in 41,27 s · 3BV 32/32 · 0,78 3BV/s · IOE 0,71 · Korrektheit 0,93 · "
                                   "Durchsatz 0,76";
        QTest::newRow("de lost") << "de" << lost << "Spiel verloren nach 12,50 Sekunden, 3BV 32, 14 gelöst"
                                 << "Verloren nach 12,50 s · 3BV 14/32 · IOE 0,70 · Korrektheit 0,75 · Durchsatz 0,93";
    }
    void textsOfAGame()
    {
        QFETCH(QString, language);
        QFETCH(GameRecord, game);
        QFETCH(QString, spoken);
        QFETCH(QString, line);
        QLocale::setDefault(QLocale(language));
        std::optional<Translations> translations(std::in_place, QLocale(language));
        const QString said = GameSummary::Spoken(game);
        const QString shown = GameSummary::Line(game);
        translations.reset();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(said, spoken);
        QCOMPARE(shown, line);
    }

    // Off, as it starts, the window is as it always was and the store holds no key for it; on,
    // the line shows under the board, empty until a game ends and again when the next begins.
    void theOptionShowsTheLine()
    {
        int64_t t = 0;
        Window win([&t](TestWorld& w) { w.game.Recorder.SetClock([&t] { return t; }); });
        const QImage before = pixels(win.form);
        const QSize size = win.form.size();
        QAction* option = win.form.mnuGameSummary();
        // The last item of Options, after a separator.
        const QList<QAction*> options = win.form.menuBar()->actions().at(1)->menu()->actions();
        QCOMPARE(options.last(), option);
        QVERIFY(options.at(options.size() - 2)->isSeparator());
        QVERIFY(option->isCheckable() && !option->isChecked());
        QVERIFY(!win.w.store.read(QStringLiteral("Global"), QStringLiteral("GameSummary")));
        QVERIFY(win.form.lblSummary()->isHidden());

        option->trigger();
        QCOMPARE(win.w.store.read(QStringLiteral("Global"), QStringLiteral("GameSummary")), QStringLiteral("True"));
        QVERIFY(option->isChecked());
        QLabel* line = win.form.lblSummary();
        QTRY_VERIFY(line->isVisible());
        QTRY_VERIFY(win.form.height() > size.height());
        const QRect board = win.form.picBoard()->geometry();
        QVERIFY(line->geometry().top() >= board.bottom());
        QVERIFY(line->geometry().left() == board.left());
        QVERIFY(line->text().isEmpty());

        // Two openings on either side of the mine: the first click starts the clock, the second wins.
        win.board(QStringLiteral("..*.."));
        const auto clickAt = [&](int x, int64_t ms) {
            t = ms;
            win.press(1, x, 0);
            t = ms + 100;
            win.release(1, x, 0);
        };
        clickAt(0, 1000);
        QVERIFY(line->text().isEmpty());
        clickAt(4, 3000);
        QCOMPARE(win.w.game.Outcome(), GameOutcome::Won);
        QCOMPARE(line->text(),
            QStringLiteral("Won in 2.00 s · 3BV 2/2 · 1.00 3BV/s · IOE 1.00 · correctness 1.00 · throughput 1.00"));
        QVERIFY(line->width() >= line->sizeHint().width());
        win.form.cmdGame()->click();
        QVERIFY(line->text().isEmpty());
        // A loss shows its line as well.
        win.board(QStringLiteral("..*.."));
        clickAt(0, 5000);
        clickAt(2, 6500);
        QCOMPARE(win.w.game.Outcome(), GameOutcome::Lost);
        QCOMPARE(line->text(), GameSummary::Line(*win.w.game.Recorder.Last()));
        QVERIFY(line->text().startsWith(QStringLiteral("Lost after 1.50 s · 3BV 1/2 · ")));

        option->trigger();
        QCOMPARE(win.w.store.read(QStringLiteral("Global"), QStringLiteral("GameSummary")), QStringLiteral("False"));
        QVERIFY(line->isHidden());
        QTRY_COMPARE(win.form.size(), size);
        win.form.mnuNew_Click();
        QCOMPARE(pixels(win.form), before);
    }

    // With the option off a game ends as it always did: nothing shows, nothing is stored.
    void offAGameEndsAsBefore()
    {
        Window win;
        win.board(QStringLiteral("..*.."));
        const QSize size = win.form.size();
        win.click(1, 0, 0);
        win.click(1, 4, 0);
        QCOMPARE(win.w.game.Outcome(), GameOutcome::Won);
        QVERIFY(win.form.lblSummary()->isHidden());
        QCOMPARE(win.form.size(), size);
        QVERIFY(!win.w.store.read(QStringLiteral("Global"), QStringLiteral("GameSummary")));
    }

    // A game played while no game is recorded (a replay on the board) leaves no numbers behind:
    // not its own, and not those of the game before it.
    void anUnrecordedGameShowsNoNumbers()
    {
        Window win([](TestWorld& w) { w.settings.SetGameSummary(-1); });
        win.board(QStringLiteral("..*.."));
        win.click(1, 0, 0);
        win.click(1, 4, 0);
        QVERIFY(!win.form.lblSummary()->text().isEmpty());
        win.w.game.Recorder.SetSuspended(true);
        win.form.mnuNew_Click();
        win.board(QStringLiteral("..*.."));
        win.click(1, 0, 0);
        win.click(1, 4, 0);
        QCOMPARE(win.w.game.Outcome(), GameOutcome::Won);
        QCOMPARE(win.form.lblSummary()->text(), QString());
    }

    // A stored True shows the line from the start.
    void aStoredOptionShowsTheLineAtStart()
    {
        Window win([](TestWorld& w) { w.settings.SetGameSummary(-1); });
        QVERIFY(win.form.mnuGameSummary()->isChecked());
        QTRY_VERIFY(win.form.lblSummary()->isVisible());
    }
};

QTEST_MAIN(TestSummary)
#include "tst_summary.moc"
