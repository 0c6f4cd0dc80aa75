// SPDX-License-Identifier: GPL-3.0-or-later
// The History window on a real history database: the table sorted and filtered, the personal
// bests, the charts, the buttons, and the names a screen reader reads.
#include "store/HistoryStore.h"
#include "tests/support/WindowFixture.h"
#include "ui/FiguresLoader.h"
#include "ui/HistoryCharts.h"
#include "ui/HistoryWindow.h"
#include "ui/StatisticsModel.h"

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <tuple>

namespace {

constexpr int64_t kDay = 24LL * 60 * 60 * 1000;
// Monday 2026-03-02, 10:00 UTC.
constexpr int64_t kStart = 1'772'445'600'000LL;

struct Played {
    int64_t day;
    GameType type;
    bool noGuess;
    RecordOutcome outcome;
    int64_t timeMs;
    int32_t bbbv;
};

// Six games over two weeks; ids 1 to 6 in this order.
const std::vector<Played> kGames {
    { 0, GameType::Beginner, false, RecordOutcome::Won, 20'000, 10 }, // 0.50 3BV/s
    { 1, GameType::Beginner, false, RecordOutcome::Lost, 5'000, 12 },
    { 2, GameType::Beginner, false, RecordOutcome::Won, 12'000, 9 }, // 0.75
    { 7, GameType::Expert, false, RecordOutcome::Won, 150'000, 180 }, // 1.20
    { 8, GameType::Beginner, true, RecordOutcome::Won, 8'000, 8 }, // 1.00
    { 9, GameType::Expert, false, RecordOutcome::Unfinished, 30'000, 170 },
};

GameRecord record(const Played& played)
{
    GameRecord game;
    game.startedAtMs = kStart + played.day * kDay;
    game.gameType = int32_t(played.type);
    game.columns = played.type == GameType::Expert ? 30 : 9;
    game.rows = played.type == GameType::Expert ? 16 : 9;
    game.mines = played.type == GameType::Expert ? 99 : 10;
    game.noGuess = played.noGuess;
    game.outcome = played.outcome;
    game.timeMs = played.timeMs;
    game.layout.assign(size_t(game.columns * game.rows), 0);
    for (int i = 0; i < game.mines; ++i)
        game.layout[size_t(i)] = 1;
    game.numbers.bbbv = played.bbbv;
    game.numbers.solvedBbbv = played.outcome == RecordOutcome::Won ? played.bbbv : played.bbbv / 2;
    game.numbers.leftClicks = played.bbbv + 2;
    game.numbers.rightClicks = 3;
    game.numbers.effectiveClicks = played.bbbv;
    return game;
}

struct History {
    QTemporaryDir dir;
    HistoryStore store { dir.path() + QStringLiteral("/history.sqlite") };
    History()
    {
        QVERIFY(store.open());
        for (const Played& played : kGames)
            store.Record(record(played));
    }
};

QList<int64_t> shownIds(const HistoryWindow& window)
{
    QList<int64_t> ids;
    for (int row = 0; row < window.games()->rowCount(); ++row)
        ids << window.games()->gameId(row);
    return ids;
}

QString cell(const QAbstractItemModel* model, int row, int column)
{
    return model->data(model->index(row, column)).toString();
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void everyGameNewestFirst()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QCOMPARE(shownIds(window), (QList<int64_t> { 6, 5, 4, 3, 2, 1 }));
        QCOMPARE(window.selectedGame(), 6);
        const HistoryModel* games = window.games();
        QCOMPARE(cell(games, 2, HistoryModel::Type), QStringLiteral("Expert"));
        QCOMPARE(cell(games, 2, HistoryModel::Board), QStringLiteral("30 × 16, 99 mines"));
        QCOMPARE(cell(games, 2, HistoryModel::Outcome), QStringLiteral("Won"));
        QCOMPARE(cell(games, 2, HistoryModel::Time), QStringLiteral("150.00"));
        QCOMPARE(cell(games, 2, HistoryModel::Bbbv), QStringLiteral("180/180"));
        QCOMPARE(cell(games, 2, HistoryModel::BbbvPerSecond), QStringLiteral("1.20"));
        QCOMPARE(cell(games, 2, HistoryModel::Clicks), QStringLiteral("185"));
        QCOMPARE(cell(games, 1, HistoryModel::Mode), QStringLiteral("No guessing"));
        // A game not won has no rate.
        QCOMPARE(cell(games, 0, HistoryModel::BbbvPerSecond), QString());
        QCOMPARE(cell(games, 0, HistoryModel::Outcome), QStringLiteral("Unfinished"));
    }

    // A click on a column's header sorts by it; a second click turns the order round.
    void theHeadersSort()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView* header = window.gameTable()->horizontalHeader();
        const auto clickHeader = [&](int column) {
            const QPoint at(
                header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        clickHeader(HistoryModel::Time);
        const QList<int64_t> byTime = shownIds(window);
        clickHeader(HistoryModel::Time);
        QList<int64_t> reversed = shownIds(window);
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(reversed, byTime);
        QVERIFY(byTime == (QList<int64_t> { 2, 5, 3, 1, 6, 4 }) || byTime == (QList<int64_t> { 4, 6, 1, 3, 5, 2 }));
        clickHeader(HistoryModel::BbbvPerSecond);
        const QList<int64_t> byRate = shownIds(window);
        QVERIFY(
            byRate.mid(2) == (QList<int64_t> { 1, 3, 5, 4 }) || byRate.mid(0, 4) == (QList<int64_t> { 4, 5, 3, 1 }));
    }

    void theFiltersNarrowEverything_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<int64_t>>("ids");
        QTest::addColumn<QString>("bests"); // type, mode, won, best time, best 3BV/s; rows joined by "|"
        QTest::addColumn<int>("ratePoints");
        // Combo box rows: type (all, Beginner, Intermediate, Expert, Custom), mode (both, classic,
        // no guessing), outcome (every, won, lost, unfinished).
        QTest::newRow("everything") << 0 << 0 << 0 << QList<int64_t> { 6, 5, 4, 3, 2, 1 }
                                    << "Beginner Classic 2 12.00 0.75|Beginner No guessing 1 8.00 1.00|"
                                       "Expert Classic 1 150.00 1.20"
                                    << 4;
        QTest::newRow("beginner") << 1 << 0 << 0 << QList<int64_t> { 5, 3, 2, 1 }
                                  << "Beginner Classic 2 12.00 0.75|Beginner No guessing 1 8.00 1.00" << 3;
        QTest::newRow("classic won") << 0 << 1 << 1 << QList<int64_t> { 4, 3, 1 }
                                     << "Beginner Classic 2 12.00 0.75|Expert Classic 1 150.00 1.20" << 3;
        QTest::newRow("expert unfinished")
            << 3 << 0 << 3 << QList<int64_t> { 6 } << "Expert Classic 1 150.00 1.20" << 1;
        QTest::newRow("nothing") << 2 << 0 << 0 << QList<int64_t> {} << "" << 0;
    }
    void theFiltersNarrowEverything()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(int, outcome);
        QFETCH(QList<int64_t>, ids);
        QFETCH(QString, bests);
        QFETCH(int, ratePoints);
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The type by its keys, as a player chooses it: Alt+T to the box, then arrows.
        QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window.typeFilter());
        for (int i = 0; i < type; ++i)
            QTest::keyClick(window.typeFilter(), Qt::Key_Down);
        window.modeFilter()->setCurrentIndex(mode);
        window.outcomeFilter()->setCurrentIndex(outcome);
        QCOMPARE(window.typeFilter()->currentIndex(), type);
        QCOMPARE(shownIds(window), ids);
        QCOMPARE(window.selectedGame(), ids.isEmpty() ? 0 : ids.first());
        QCOMPARE(window.replayButton()->isEnabled(), !ids.isEmpty());
        QCOMPARE(window.exportButton()->isEnabled(), !ids.isEmpty());

        // The statistics and the charts are read once their page is in sight.
        const auto statistics = [&] {
            QStringList rows;
            const StatisticsModel* best = window.bests();
            for (int row = 0; row < best->rowCount(); ++row) {
                QStringList fields;
                for (int column : { StatisticsModel::Type, StatisticsModel::Mode, StatisticsModel::Won,
                         StatisticsModel::BestTime, StatisticsModel::BestRate })
                    fields << cell(best, row, column);
                rows << fields.join(u' ');
            }
            return rows.join(u'|');
        };
        window.pages()->setCurrentWidget(window.bestsTable());
        QTRY_VERIFY(!window.figuresLoader()->reading());
        QCOMPARE(statistics(), bests);

        window.pages()->setCurrentWidget(window.rateChart()->parentWidget());
        QTRY_VERIFY(!window.figuresLoader()->reading());
        int points = 0;
        for (QAbstractSeries* series : window.rateChart()->chart()->series())
            if (const auto* games = qobject_cast<QScatterSeries*>(series)) points += int(games->count());
        QCOMPARE(points, ratePoints);
    }

    // 3BV/s of each won game at its date, a series and its rolling mean per game type; the win
    // rate of each week over all its games.
    void theCharts()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QSignalSpy drawn(window.charts(), &HistoryCharts::drawn);
        QTest::keyClick(window.pages()->tabBar(), Qt::Key_Right);
        QTest::keyClick(window.pages()->tabBar(), Qt::Key_Right);
        QCOMPARE(window.pages()->currentWidget(), window.rateChart()->parentWidget());
        QVERIFY(window.rateChart()->chart()->series().isEmpty()); // read off the game's thread
        QVERIFY(drawn.wait());
        const QList<QAbstractSeries*> series = window.rateChart()->chart()->series();
        QCOMPARE(series.size(), 4);
        const auto* beginner = qobject_cast<QScatterSeries*>(series[0]);
        const auto* beginnerMean = qobject_cast<QLineSeries*>(series[1]);
        const auto* expert = qobject_cast<QScatterSeries*>(series[2]);
        QVERIFY(beginner && beginnerMean && expert);
        QCOMPARE(beginner->name(), QStringLiteral("Beginner"));
        QCOMPARE(beginnerMean->name(), QStringLiteral("Beginner, mean of 20"));
        QCOMPARE(beginner->points(),
            (QList<QPointF> {
                { double(kStart), 0.5 }, { double(kStart + 2 * kDay), 0.75 }, { double(kStart + 8 * kDay), 1.0 } }));
        QCOMPARE(beginnerMean->points(),
            (QList<QPointF> {
                { double(kStart), 0.5 }, { double(kStart + 2 * kDay), 0.625 }, { double(kStart + 8 * kDay), 0.75 } }));
        QCOMPARE(expert->points(), (QList<QPointF> { { double(kStart + 7 * kDay), 1.2 } }));
        const auto* weeks = static_cast<QLineSeries*>(window.winChart()->chart()->series().value(0));
        QVERIFY(weeks);
        QCOMPARE(weeks->count(), 2);
        QCOMPARE(weeks->at(0).y(), 100.0 * 2 / 3);
        QCOMPARE(weeks->at(1).y(), 100.0 * 2 / 3);
        QVERIFY(weeks->at(0).x() <= double(kStart) && weeks->at(1).x() > double(kStart + 2 * kDay));
    }

    // The buttons name the game chosen; Enter on a row replays it.
    void theButtonsTellTheGameChosen()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.offerGameActions(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy replay(&window, &HistoryWindow::replayRequested);
        QSignalSpy again(&window, &HistoryWindow::playAgainRequested);
        QSignalSpy exported(&window, &HistoryWindow::exportRequested);
        QSignalSpy imported(&window, &HistoryWindow::importRequested);
        window.gameTable()->setFocus();
        QTest::keyClick(window.gameTable(), Qt::Key_Down);
        QCOMPARE(window.selectedGame(), 5);
        QTest::keyClick(window.gameTable(), Qt::Key_Return);
        QCOMPARE(replay.value(0).value(0).toLongLong(), 5);
        // A button's mnemonic presses it the way a click looks, and the click comes when it is let go.
        QTest::keyClick(&window, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(again.size(), 1);
        QCOMPARE(again.value(0).value(0).toLongLong(), 5);
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(exported.size(), 1);
        QCOMPARE(exported.value(0).value(0).toLongLong(), 5);
        QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(imported.size(), 1);
        QVERIFY(window.selectGame(2));
        window.replayButton()->click();
        QCOMPARE(replay.value(1).value(0).toLongLong(), 2);
    }

    // Game › History, after Statistics and before Exit, and its key Ctrl+Y open the window on the
    // game's history; without one the player is told so.
    void theMenuOpensIt()
    {
        History history;
        Window win;
        QAction* item = win.form.mnuHistory();
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        const QList<QAction*> game = win.form.menuBar()->actions().at(0)->menu()->actions();
        const qsizetype at = game.indexOf(item);
        QCOMPARE(game.value(at - 1)->text(), QStringLiteral("Statistics"));
        QVERIFY(game.value(at + 1)->isSeparator());
        QCOMPARE(game.value(at + 2)->text(), QStringLiteral("Exit"));
        QCOMPARE(game.size(), at + 3);
        // The key is the item's alone: no other command of the window answers it.
        for (QAction* other : win.form.findChildren<QAction*>())
            QVERIFY(other == item || other->shortcut() != item->shortcut());
        QVERIFY(QTest::qWaitForWindowActive(&win.form));
        QTest::keyClick(&win.form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(win.w.dialogs.messages.size(), size_t(1));
        QVERIFY(!win.form.historyWindow());

        win.form.SetHistory(&history.store);
        QTest::keyClick(&win.form, Qt::Key_Y, Qt::ControlModifier);
        HistoryWindow* window = win.form.historyWindow();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->games()->rowCount(), int(kGames.size()));
        window->close();
        history.store.Record(record(kGames.front()));
        QTest::keyClick(&win.form, Qt::Key_Y, Qt::ControlModifier);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->games()->rowCount(), int(kGames.size()) + 1);
    }

    // Play this board again, by its key in the History window: a new game of the chosen game's
    // type, size and mode with its mines where they lay, recorded as any other game, with no best
    // time to win on a board whose mines are known.
    void playThisBoardAgain_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("noGuess");
        QTest::newRow("beginner") << QStringLiteral("*.........\n") + QStringLiteral("..........\n").repeated(8)
                + QStringLiteral(".*********")
                                  << int(GameType::Beginner) << false;
        QTest::newRow("custom without guessing")
            << QStringLiteral("......\n......\n.....*\n....**") << int(GameType::Custom) << true;
    }
    void playThisBoardAgain()
    {
        QFETCH(QString, picture);
        QFETCH(int, type);
        QFETCH(bool, noGuess);
        History history;
        // The game as once played: its board from the picture, left after one uncover.
        GameRecord played = record(kGames.front());
        const QStringList rows = picture.split(u'\n');
        played.gameType = type;
        played.columns = int32_t(rows[0].size());
        played.rows = int32_t(rows.size());
        played.noGuess = noGuess;
        played.outcome = RecordOutcome::Unfinished;
        played.layout.clear();
        for (const QString& row : rows)
            for (QChar c : row)
                played.layout.push_back(c == u'*' ? 1 : 0);
        played.mines = int32_t(std::count(played.layout.begin(), played.layout.end(), 1));
        history.store.Record(played);
        const int64_t id = history.store.lastId();

        Window win([&](TestWorld& w) {
            w.game.Recorder.SetHistory(&history.store);
            w.settings.SetGameType(GameType::Expert);
        });
        win.form.SetHistory(&history.store);
        win.form.mnuHistory()->trigger();
        HistoryWindow* window = win.form.historyWindow();
        QVERIFY(window && window->playAgainButton()->isVisible());
        QVERIFY(window->selectGame(id));
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(win.w.board.Mines, played.mines);

        clsBoard& board = win.w.board;
        QCOMPARE((std::pair { board.Width + 1, board.Height + 1 }), (std::pair { played.columns, played.rows }));
        std::vector<uint8_t> mines;
        for (const Cell& cell : board.Cells())
            mines.push_back(cell.Mine != 0 ? 1 : 0);
        QCOMPARE(mines, played.layout);
        QCOMPARE(win.w.settings.GameType(), type);
        QVERIFY(win.form.mnuGameType(type)->isChecked());
        QCOMPARE(win.w.game.NoGuessGame, noGuess);
        QCOMPARE(win.form.TimeText(), QStringLiteral("000"));
        QVERIFY(!win.form.tmrCount().isActive());

        // It plays: every safe cell uncovered wins it, and the win is kept with the same board.
        for (int y = 0; y < played.rows; ++y)
            for (int x = 0; x < played.columns; ++x)
                if (win.w.game.Started != 0 && played.layout[size_t(y * played.columns + x)] == 0
                    && board.CellSelected(x, y) == 0)
                    win.click(1, x, y);
        QCOMPARE(win.w.game.Outcome(), GameOutcome::Won);
        QVERIFY(win.w.dialogs.prompts.isEmpty());
        const std::optional<GameRecord> again = history.store.load(history.store.lastId());
        QVERIFY(again);
        QCOMPARE(again->outcome, RecordOutcome::Won);
        QCOMPARE(again->layout, played.layout);
        QCOMPARE(again->notCounted, uint8_t(NotCounted::PlayedAgain)); // its mines were known
        QCOMPARE((std::tuple { again->gameType, again->columns, again->rows, again->mines, again->noGuess }),
            (std::tuple { type, played.columns, played.rows, played.mines, noGuess }));
    }

    // A game whose mines were never laid has no board to play again: the player is told, and the
    // game in hand goes on.
    void noBoardToPlayAgain()
    {
        History history;
        GameRecord played = record(kGames.front());
        played.layout.clear();
        history.store.Record(played);
        Window win;
        win.form.SetHistory(&history.store);
        win.form.mnuHistory()->trigger();
        HistoryWindow* window = win.form.historyWindow();
        QVERIFY(window->selectGame(history.store.lastId()));
        const std::vector<Cell> before = win.w.board.Cells();
        window->playAgainButton()->click();
        QCOMPARE(win.w.dialogs.messages.size(), size_t(1));
        QCOMPARE(win.w.board.Cells(), before);
        QCOMPARE(win.w.game.Outcome(), GameOutcome::Running);
    }

    // Everything a player can reach with the keys has a name for a screen reader.
    void everythingIsNamed()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.offerGameActions(true);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("History"));
        for (QWidget* widget : { static_cast<QWidget*>(window.gameTable()), static_cast<QWidget*>(window.bestsTable()),
                 static_cast<QWidget*>(window.typeFilter()), static_cast<QWidget*>(window.modeFilter()),
                 static_cast<QWidget*>(window.outcomeFilter()), static_cast<QWidget*>(window.rateChart()),
                 static_cast<QWidget*>(window.winChart()), static_cast<QWidget*>(window.replayButton()),
                 static_cast<QWidget*>(window.playAgainButton()), static_cast<QWidget*>(window.exportButton()),
                 static_cast<QWidget*>(window.importButton()) }) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(face);
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(widget->metaObject()->className()));
            QVERIFY(widget->focusPolicy() & Qt::TabFocus);
        }
        QCOMPARE(window.typeFilter()->accessibleName(), QStringLiteral("Type"));
        QCOMPARE(QAccessible::queryAccessibleInterface(window.rateChart())->text(QAccessible::Name),
            QStringLiteral("3BV/s of won games"));
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
