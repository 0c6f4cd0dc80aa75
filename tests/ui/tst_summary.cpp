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
        QTest::newRow("en lost") << "en" << lost << "Game lost after 12.50 seconds, 3BV 14 of 32"
                                 << "Lost after 12.50 s · 3BV 14/32 · IOE 0.70 · correctness 0.75 · throughput 0.93";
        QTest::newRow("en instant") << "en" << instant << "Game won in 0.00 seconds, 3BV 1"
                                    << "Won in 0.00 s · 3BV 1/1 · 0.00 3BV/s · IOE 0.00 · correctness 0.00 · "
                                       "throughput 0.00";
        QTest::newRow("de won") << "de" << won << "Spiel gewonnen in 41,27 Sekunden, 3BV 32, 0,78 pro Sekunde"
                                << "Gewonnen in 41,27 s · 3BV 32/32 · 0,78 3BV/s · IOE 0,71 · Korrektheit 0,93 · "
                                   "Durchsatz 0,76";
        QTest::newRow("de lost") << "de" << lost << "Spiel verloren nach 12,50 Sekunden, 3BV 14 von 32"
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
        Window win;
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

        const GameRecord won = finished(RecordOutcome::Won, 9'990, 5, 5, 5, 0, 0, 5);
        win.form.ShowGameResult(won);
        QCOMPARE(line->text(), GameSummary::Line(won));
        QVERIFY(line->width() >= line->sizeHint().width());
        win.form.mnuNew_Click();
        QVERIFY(line->text().isEmpty());

        option->trigger();
        QCOMPARE(win.w.store.read(QStringLiteral("Global"), QStringLiteral("GameSummary")), QStringLiteral("False"));
        QVERIFY(line->isHidden());
        QTRY_COMPARE(win.form.size(), size);
        QCOMPARE(pixels(win.form), before);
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
