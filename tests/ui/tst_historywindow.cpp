// SPDX-License-Identifier: GPL-3.0-or-later
// The History window on a real history database: the table sorted and filtered, the personal
// bests, the charts, the buttons, and the names a screen reader reads.
#include "platform/SettingsStore.h"
#include "store/HistoryStore.h"
#include "store/clsSettings.h"
#include "tests/support/ReaderSwitch.h"
#include "tests/support/WindowFixture.h"
#include "ui/Announcer.h"
#include "ui/FiguresLoader.h"
#include "ui/HistoryCharts.h"
#include "ui/HistoryWindow.h"
#include "ui/QtDialogs.h"
#include "ui/StatisticsModel.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// What a screen reader is told while one listens: every event, and the sentences announced.
struct Listening {
    struct Event {
        QAccessible::Event type;
        QObject* object;
        int child;
        QString name; // of the object or child it names, when it has one
    };
    static inline std::vector<Event> events;
    Listening()
    {
        events.clear();
        setReaderListening(true);
        QAccessible::installUpdateHandler(&listen);
    }
    ~Listening()
    {
        QAccessible::installUpdateHandler(nullptr);
        setReaderListening(false);
    }
    static void listen(QAccessibleEvent* event)
    {
        QAccessibleInterface* face = event->accessibleInterface();
        const QString name = face ? face->text(QAccessible::Name) : QString();
        events.push_back({ event->type(), event->object(), event->child(), name });
    }
    // The sentences announced since the last take.
    static QStringList said()
    {
        QStringList sentences;
        for (const Event& event : events)
            if (event.type == QAccessible::ObjectShow && qobject_cast<AnnouncerVoice*>(event.object))
                sentences << event.name;
        return sentences;
    }
    // The rows the table said took the focus, by their names.
    static QStringList focused(const QTableView* table)
    {
        QStringList rows;
        for (const Event& event : events)
            if (event.type == QAccessible::Focus && event.object == table && event.child >= 0) rows << event.name;
        return rows;
    }
    static void clear() { events.clear(); }
};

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

namespace {

// The History window of a copy of the game that another copy writes to, or whose table is
// renamed under it: what a second connection to the file does.
void onSecondConnection(const QString& file, const QString& statement)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("second"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("PRAGMA busy_timeout = 5000")), qPrintable(query.lastError().text()));
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("second"));
}

// The ids of the file's games, read by another connection.
QSet<int64_t> idsInFile(const QString& file)
{
    QSet<int64_t> ids;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT id FROM games"), db);
            while (query.next())
                ids << query.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return ids;
}

// The player's answers to the window's questions, and what it told.
struct Answers {
    QStringList asked;
    QStringList told;
    bool yes = true;
    QString file;
    void answer(HistoryWindow& window)
    {
        window.setPrompts({ [this](const QString& question) {
                               asked << question;
                               return yes;
                           },
            [this](const QString& text) { told << text; }, [this] { return file; } });
    }
};

// A point in the middle of a row's cell, to click.
QPoint rowPoint(const QTableView* table, int row, int column = HistoryModel::Date)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

// The local time zone for the length of a test: fourteen hours ahead of UTC, so that a local day
// starts at 10:00 UTC of the day before.
struct LocalZone {
    QByteArray before = qgetenv("TZ");
    explicit LocalZone(const char* zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", before);
        tzset();
    }
};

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

        // Their figures in words, read aloud by I on a chart.
        QCOMPARE(window.charts()->rateText(),
            QStringLiteral("3BV/s of won games: Beginner: 0.50, 0.75, 1.00, the latest mean 0.75; Expert: 1.20, the "
                           "latest mean 1.20"));
        QCOMPARE(window.charts()->winText(),
            QStringLiteral("Win rate by week: 2 Mar 2026 67 percent, 9 Mar 2026 67 percent"));
        QSignalSpy read(window.charts(), &HistoryCharts::readAloud);
        QTest::keyClick(window.winChart(), Qt::Key_I);
        QCOMPARE(read.value(0).value(0).toString(), window.charts()->winText());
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

    // Why a game counts in no personal best, in its own column, and the records filter that lets
    // such games in or out; throughput beside the other numbers.
    void fairRecords_data()
    {
        QTest::addColumn<int>("records"); // every game, counted in bests, not counted
        QTest::addColumn<QList<int64_t>>("ids");
        QTest::newRow("every game") << 0 << QList<int64_t> { 8, 7, 6, 5, 4, 3, 2, 1 };
        QTest::newRow("counted") << 1 << QList<int64_t> { 6, 5, 4, 3, 2, 1 };
        QTest::newRow("not counted") << 2 << QList<int64_t> { 8, 7 };
    }
    void fairRecords()
    {
        QFETCH(int, records);
        QFETCH(QList<int64_t>, ids);
        History history;
        GameRecord hinted = record(kGames[0]);
        hinted.startedAtMs += 10 * kDay;
        hinted.notCounted = uint8_t(NotCounted::Hint);
        history.store.Record(hinted);
        hinted.notCounted = uint8_t(NotCounted::PlayedAgain) | uint8_t(NotCounted::Odds);
        history.store.Record(hinted);
        HistoryWindow window(history.store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window.recordsFilter());
        QCOMPARE(window.recordsFilter()->accessibleName(), QStringLiteral("Records"));
        for (int i = 0; i < records; ++i)
            QTest::keyClick(window.recordsFilter(), Qt::Key_Down);
        QCOMPARE(shownIds(window), ids);
        QCOMPARE(window.countLine()->text(), QStringLiteral("%1 games").arg(ids.size()));

        const HistoryModel* games = window.games();
        const auto row = [&](int64_t id) { return int(shownIds(window).indexOf(id)); };
        QCOMPARE(games->headerData(HistoryModel::NotCounted, Qt::Horizontal).toString(), QStringLiteral("Not counted"));
        QCOMPARE(games->headerData(HistoryModel::Throughput, Qt::Horizontal).toString(), QStringLiteral("Throughput"));
        if (ids.contains(8)) {
            QCOMPARE(cell(games, row(8), HistoryModel::NotCounted), QStringLiteral("Odds, Played again"));
            QCOMPARE(cell(games, row(7), HistoryModel::NotCounted), QStringLiteral("Hint"));
        }
        if (ids.contains(2)) {
            QCOMPARE(cell(games, row(4), HistoryModel::NotCounted), QString());
            QCOMPARE(cell(games, row(4), HistoryModel::Throughput), QStringLiteral("1.00")); // 180 of 180
            QCOMPARE(cell(games, row(2), HistoryModel::Throughput), QStringLiteral("0.50")); // 6 of 12
        }
    }

    // From and Until bound the games by the player's own days, the whole of each: here a day
    // begins at 10:00 UTC of the day before.
    void theDatesAreThePlayersDays_data()
    {
        QTest::addColumn<QDate>("from"); // none when invalid
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QList<int64_t>>("ids");
        // Games 1 to 4: the last moment of 3 March's eve, the first of 3 March, its last, the
        // first of 4 March, each in local time.
        const QDate third(2026, 3, 3);
        QTest::newRow("every day") << QDate() << QDate() << QList<int64_t> { 4, 3, 2, 1 };
        QTest::newRow("from") << third << QDate() << QList<int64_t> { 4, 3, 2 };
        QTest::newRow("until") << QDate() << third << QList<int64_t> { 3, 2, 1 };
        QTest::newRow("one day") << third << third << QList<int64_t> { 3, 2 };
        QTest::newRow("the day after") << third.addDays(1) << third.addDays(1) << QList<int64_t> { 4 };
        QTest::newRow("turned round") << third.addDays(1) << third << QList<int64_t> {};
    }
    void theDatesAreThePlayersDays()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, until);
        QFETCH(QList<int64_t>, ids);
        const LocalZone zone("<+14>-14");
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(store.open());
        for (const int64_t at : { kStart - 1, kStart, kStart + kDay - 1, kStart + kDay }) {
            GameRecord game = record(kGames[0]);
            game.startedAtMs = at;
            store.Record(game);
        }
        HistoryWindow window(store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.fromDate()->isEnabled() && !window.untilDate()->isEnabled());
        QVERIFY(window.fromDate()->calendarPopup());
        QCOMPARE(window.untilDate()->accessibleName(), QStringLiteral("Until"));
        const auto choose = [&](QCheckBox* on, QDateEdit* date, const QDate& day) {
            if (!day.isValid()) return;
            const QList<int64_t> before = shownIds(window);
            date->setDate(day);
            QCOMPARE(shownIds(window), before); // the date of a box not ticked bounds nothing
            QTest::mouseClick(on, Qt::LeftButton);
            QVERIFY(date->isEnabled());
        };
        choose(window.fromOn(), window.fromDate(), from);
        choose(window.untilOn(), window.untilDate(), until);
        QCOMPARE(shownIds(window), ids);
        // Unticked, a bound lets every game through again.
        for (QCheckBox* on : { window.fromOn(), window.untilOn() })
            if (on->isChecked()) QTest::mouseClick(on, Qt::LeftButton);
        QCOMPARE(shownIds(window), (QList<int64_t> { 4, 3, 2, 1 }));
    }

    // The games chosen, deleted by the Delete key once the player says yes, in one transaction,
    // while another copy of the game keeps writing games to the same file: those chosen are gone
    // from the file and the window, the other copy's are all there.
    void deletingChosenGames()
    {
        History history;
        const QString file = history.store.filePath();
        HistoryWindow window(history.store.database());
        Answers answers;
        answers.answer(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView* table = window.gameTable();
        // Rows of games 5 and 3: a click, then a click with Ctrl held.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(table, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(table, 3));
        QVERIFY(window.deleteAction()->isEnabled());
        QCOMPARE(window.deleteAction()->shortcut(), QKeySequence(QKeySequence::Delete));

        answers.yes = false;
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(answers.asked.size(), 1);
        QCOMPARE(
            answers.asked[0], QStringLiteral("Delete these 2 games from the history? They cannot be brought back."));
        QCOMPARE(idsInFile(file).size(), 6);

        QProcess writer;
        writer.start(QStringLiteral(BH_HISTORY_WRITER), { file, QStringLiteral("1"), QStringLiteral("400") });
        QVERIFY(writer.waitForReadyRead(30'000)); // its first game is kept
        answers.yes = true;
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(answers.asked.size(), 2);
        QVERIFY2(answers.told.isEmpty(), qPrintable(answers.told.join(u'\n')));
        QVERIFY(!shownIds(window).contains(5) && !shownIds(window).contains(3));
        QVERIFY(writer.waitForFinished(120'000));
        QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0,
            writer.readAllStandardError().constData());

        const QSet<int64_t> kept = idsInFile(file);
        QCOMPARE(kept.size(), 4 + 400);
        for (const int64_t id : { 6, 4, 2, 1 })
            QVERIFY(kept.contains(id));
        QVERIFY(!kept.contains(5) && !kept.contains(3));
        window.refresh();
        QCOMPARE(window.countLine()->text(), QStringLiteral("404 games"));
    }

    // History › Export as CSV writes the games shown, in the order shown; a file that cannot be
    // written is told with its reason.
    void exportingTheGamesShown()
    {
        History history;
        HistoryWindow window(history.store.database());
        Answers answers;
        answers.answer(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.historyMenu()->title(), QStringLiteral("&History"));
        QVERIFY(window.historyMenu()->actions().contains(window.exportCsvAction()));
        QVERIFY(window.historyMenu()->actions().contains(window.deleteAction()));
        window.outcomeFilter()->setCurrentIndex(1); // won
        QHeaderView* header = window.gameTable()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(HistoryModel::Time) + 5, header->height() / 2));
        const QList<int64_t> shown = shownIds(window);
        QCOMPARE(shown.size(), 4);

        // A name without a suffix gets .csv.
        answers.file = history.dir.filePath(QStringLiteral("games"));
        window.exportCsvAction()->trigger();
        answers.file += QStringLiteral(".csv");
        QVERIFY2(answers.told.isEmpty(), qPrintable(answers.told.join(u'\n')));
        QFile csv(answers.file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines.size(), shown.size() + 2); // the header, the games and the empty end
        QVERIFY(lines[0].startsWith("id,started,type,"));
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(lines[i + 1].left(lines[i + 1].indexOf(',')).toLongLong(), shown[i]);

        answers.file = history.dir.filePath(QStringLiteral("missing/games.csv"));
        window.exportCsvAction()->trigger();
        QCOMPARE(answers.told.size(), 1);
        QVERIFY2(answers.told[0].contains(answers.file), qPrintable(answers.told[0]));
    }

    // A query that fails is told in the window with the database's words; the table never passes
    // for an empty history.
    void aFailedQueryIsTold()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.errorLine()->isHidden());
        QCOMPARE(window.countLine()->text(), QStringLiteral("6 games"));
        onSecondConnection(history.store.filePath(), QStringLiteral("ALTER TABLE games RENAME TO gone"));
        window.refresh();
        QVERIFY(window.errorLine()->isVisible());
        QVERIFY2(window.errorLine()->text().contains(QStringLiteral("no such table: games")),
            qPrintable(window.errorLine()->text()));
        QCOMPARE(window.errorLine()->accessibleName(), QStringLiteral("Error"));
        QCOMPARE(window.countLine()->text(), QStringLiteral("The games could not be read."));

        onSecondConnection(history.store.filePath(), QStringLiteral("ALTER TABLE gone RENAME TO games"));
        window.refresh();
        QVERIFY(window.errorLine()->isHidden());
        QCOMPARE(window.countLine()->text(), QStringLiteral("6 games"));
        window.showQueryError(QStringLiteral("disk I/O error"));
        QVERIFY(window.errorLine()->text().contains(QStringLiteral("disk I/O error")));
        QVERIFY(window.errorLine()->isVisible());
    }

    // Every column in sight at first; at the least size every button, filter and tab whole; the
    // size and the sort kept once the player changes them, and the settings untouched otherwise.
    void theWindowFitsAndRemembers()
    {
        History history;
        QTemporaryDir config;
        const QString ini = config.filePath(QStringLiteral("Brackenholt.conf"));
        const QByteArray stored = "[Global]\nGameType=2\n";
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stored);
        }
        SettingsStore store(ini);
        clsSettings settings(store);
        const auto iniBytes = [&] {
            QFile file(ini);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        auto window = std::make_unique<HistoryWindow>(history.store.database());
        window->offerGameActions(true);
        window->setSettings(&settings);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTableView* table = window->gameTable();
        QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
        QVERIFY(window->width() <= window->screen()->availableSize().width());
        // The statistics too, once read.
        window->pages()->setCurrentWidget(window->bestsTable());
        QTRY_VERIFY(!window->figuresLoader()->reading());
        QVERIFY(window->bests()->rowCount() > 0);
        QTRY_COMPARE(window->bestsTable()->horizontalScrollBar()->maximum(), 0);
        window->pages()->setCurrentWidget(window->gameTable()->parentWidget());
        window->close();
        QCOMPARE(iniBytes(), stored); // opened and closed, nothing changed

        window->show();
        window->resize(1, 1);
        QTRY_COMPARE(window->size(), window->minimumSize());
        const QRect inside = window->rect();
        for (QWidget* part : window->findChildren<QWidget*>()) {
            if (!part->isVisible() || part->window() != window.get()) continue;
            if (!qobject_cast<QAbstractButton*>(part) && !qobject_cast<QComboBox*>(part)
                && !qobject_cast<QDateEdit*>(part) && !qobject_cast<QTabBar*>(part) && !qobject_cast<QMenuBar*>(part))
                continue;
            if (qobject_cast<QTabBar*>(part->parentWidget())) continue; // a tab bar's own scroll buttons
            const QRect at(part->mapTo(window.get(), QPoint()), part->size());
            QVERIFY2(inside.contains(at), qPrintable(part->objectName() + part->metaObject()->className()));
            QVERIFY2(part->width() >= part->sizeHint().width() && part->height() >= part->sizeHint().height(),
                qPrintable(
                    QStringLiteral("%1 %2").arg(part->metaObject()->className(), part->property("text").toString())));
        }

        // Kept once the player stops dragging, while the window is open.
        window->resize(1000, 700);
        QTRY_COMPARE(settings.HistorySize(), std::optional<QSize>(QSize(1000, 700)));
        QHeaderView* header = table->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(HistoryModel::Time) + 5, header->height() / 2));
        const Qt::SortOrder order = header->sortIndicatorOrder();
        const QList<int64_t> sorted = shownIds(*window);
        window->close();
        QVERIFY(iniBytes().contains("[History]"));
        QCOMPARE(settings.HistorySize(), QSize(1000, 700));

        // The next run reads them back.
        SettingsStore again(ini);
        clsSettings next(again);
        window = std::make_unique<HistoryWindow>(history.store.database());
        window->setSettings(&next);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->size(), QSize(1000, 700));
        QCOMPARE(window->gameTable()->horizontalHeader()->sortIndicatorSection(), int(HistoryModel::Time));
        QCOMPARE(window->gameTable()->horizontalHeader()->sortIndicatorOrder(), order);
        QCOMPARE(shownIds(*window), sorted);
    }

    // Each Alt key of the window reaches one thing: a filter, a tab, a button or the menu.
    void eachAltKeyIsOne()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.offerGameActions(true);
        QStringList texts;
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy()) texts << label->text();
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
            texts << button->text();
        for (int tab = 0; tab < window.pages()->count(); ++tab)
            texts << window.pages()->tabText(tab);
        QMap<QChar, QStringList> keys;
        for (const QString& text : texts) {
            const qsizetype at = text.indexOf(u'&');
            if (at >= 0 && at + 1 < text.size()) keys[text[at + 1].toLower()] << text;
        }
        for (auto key = keys.cbegin(); key != keys.cend(); ++key)
            QVERIFY2(key.value().size() == 1, qPrintable(key.value().join(QStringLiteral(" / "))));
        QVERIFY(keys.size() >= 15);
    }

    // One game chosen is named by its date; a delete the database refuses is told with its
    // reason, and every game stays.
    void aDeleteThatFailsIsTold()
    {
        History history;
        onSecondConnection(history.store.filePath(),
            QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON games WHEN old.id = 4 "
                           "BEGIN SELECT RAISE(ABORT, 'kept by a trigger'); END"));
        HistoryWindow window(history.store.database());
        Answers answers;
        answers.answer(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView* table = window.gameTable();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowPoint(table, 2)); // game 4
        window.deleteAction()->trigger();
        QCOMPARE(answers.asked.value(0),
            QStringLiteral("Delete the game of %1 from the history? It cannot be brought back.")
                .arg(cell(window.games(), 2, HistoryModel::Date)));
        QCOMPARE(answers.told.size(), 1);
        QVERIFY2(answers.told[0].contains(QStringLiteral("kept by a trigger")), qPrintable(answers.told[0]));
        QCOMPARE(shownIds(window), (QList<int64_t> { 6, 5, 4, 3, 2, 1 }));
        QCOMPARE(idsInFile(history.store.filePath()).size(), 6);
    }

    // Each row is heard as one sentence that names its fields, with why it counts in no best.
    void aRowIsOneSentence_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("noGuess");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("notCounted");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("lost after a hint")
            << 0 << false << int(RecordOutcome::Lost) << int(NotCounted::Hint)
            << "Beginner, lost, 5.00 seconds, 3BV 6 of 12, not counted: Hint, 22 Mar 2026 10:00:00";
        QTest::newRow("won without guessing") << 0 << true << int(RecordOutcome::Won) << 0
                                              << "Beginner, won, 5.00 seconds, 3BV 12, 2.40 per second, no "
                                                 "guessing, 22 Mar 2026 10:00:00";
        QTest::newRow("custom, imported from a file")
            << 3 << false << int(RecordOutcome::Unfinished)
            << (int(NotCounted::Imported) | int(NotCounted::OpenedFromFile) | int(NotCounted::PlayedAgain))
            << "Custom, 9 × 9, 10 mines, unfinished, 5.00 seconds, 3BV 6 of 12, not counted: Played again, "
               "Imported, Opened from a file, 22 Mar 2026 10:00:00";
        QTest::newRow("odds shown") << 2 << false << int(RecordOutcome::Won) << int(NotCounted::Odds)
                                    << "Expert, won, 5.00 seconds, 3BV 12, 2.40 per second, not counted: Odds, 22 "
                                       "Mar 2026 10:00:00";
    }
    void aRowIsOneSentence()
    {
        QFETCH(int, type);
        QFETCH(bool, noGuess);
        QFETCH(int, outcome);
        QFETCH(int, notCounted);
        QFETCH(QString, sentence);
        LocalZone utc("UTC0");
        History history;
        GameRecord game = record({ 20, GameType(type), noGuess, RecordOutcome(outcome), 5'000, 12 });
        game.notCounted = uint8_t(notCounted);
        history.store.Record(game);
        HistoryWindow window(history.store.database());
        window.show();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window.gameTable());
        QCOMPARE(table->role(), QAccessible::List);
        QCOMPARE(table->childCount(), 7);
        QAccessibleInterface* row = table->child(0);
        QVERIFY(row);
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(row->text(QAccessible::Name), sentence);
        QCOMPARE(table->indexOfChild(row), 0);
    }

    // The table by ear: the first Down tells the first game, the next ones move; a column moved to
    // is told with its name, I tells the whole game, and against an end the game is told again.
    void theTableByEar()
    {
        LocalZone utc("UTC0");
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Listening listening;
        QTableView* table = window.gameTable();
        table->setFocus();
        Listening::clear();
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(window.selectedGame(), 6);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(window.selectedGame(), 5);
        QCOMPARE(Listening::focused(table),
            (QStringList { "Expert, unfinished, 30.00 seconds, 3BV 85 of 170, 11 Mar 2026 10:00:00",
                "Beginner, won, 8.00 seconds, 3BV 8, 1.00 per second, no guessing, 10 Mar 2026 10:00:00" }));
        QVERIFY(Listening::said().isEmpty());

        QTest::keyClick(table, Qt::Key_Right);
        QTest::keyClick(table, Qt::Key_I);
        QCOMPARE(Listening::said(),
            (QStringList { "Type: Beginner",
                "Game 5 of 10 Mar 2026 10:00:00. Beginner, 9 × 9, 10 mines, No guessing. Won after 8.00 seconds. 3BV "
                "8, 8 solved, 1.00 per second. 13 clicks: 10 left, 3 right, 0 chords, 8 effective. IOE 0.62, "
                "correctness 0.62, throughput 1.00. Counted in personal bests" }));
        QCOMPARE(window.selectedGame(), 5);

        // One game left: Down and Up stay on it and tell it.
        window.outcomeFilter()->setFocus();
        window.outcomeFilter()->setCurrentIndex(3); // unfinished
        table->setFocus();
        Listening::clear();
        for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up })
            QTest::keyClick(table, key);
        const QString unfinished
            = QStringLiteral("Expert, unfinished, 30.00 seconds, 3BV 85 of 170, 11 Mar 2026 10:00:00");
        QCOMPARE(Listening::focused(table), QStringList { unfinished });
        QCOMPARE(Listening::said(), (QStringList { unfinished, unfinished }));
        QCOMPARE(window.selectedGame(), 6);
    }

    // A filter says its name and its choice: its accessible text is the choice, and a key that
    // changes it is told; the table it narrows says nothing while the focus stays on the filter.
    void aFilterSaysItsChoice()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Listening listening;
        QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
        QComboBox* outcome = window.outcomeFilter();
        QCOMPARE(QApplication::focusWidget(), outcome);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(outcome);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Outcome"));
        QCOMPARE(box->textInterface()->text(0, -1), QStringLiteral("Every outcome"));
        Listening::clear();
        QTest::keyClick(outcome, Qt::Key_Down);
        QTest::keyClick(outcome, Qt::Key_Down);
        QCOMPARE(box->text(QAccessible::Value), QStringLiteral("Lost"));
        QCOMPARE(box->textInterface()->text(0, -1), QStringLiteral("Lost"));
        QCOMPARE(Listening::said(), (QStringList { "Outcome: Won", "Outcome: Lost" }));
        QCOMPARE(shownIds(window), QList<int64_t> { 2 });
        QVERIFY(Listening::focused(window.gameTable()).isEmpty());
    }

    // A History window behind the game's window sends a screen reader nothing when it reads the
    // games again (a game ended, F2, a replay's end): what it shows changes all the same.
    void nothingFromBehind()
    {
        History history;
        HistoryWindow window(history.store.database());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.gameTable()->setFocus();
        QTest::keyClick(window.gameTable(), Qt::Key_Down); // on the second game
        QWidget game;
        game.show();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        Listening listening;
        history.store.Record(record({ 12, GameType::Expert, false, RecordOutcome::Lost, 9'000, 100 }));
        window.refresh();
        QCOMPARE(shownIds(window).value(0), 7);
        QCOMPARE(window.countLine()->text(), QStringLiteral("7 games"));
        QStringList sent;
        for (const Listening::Event& event : Listening::events) {
            // A change of the model is no news to the desktop's bridge (Qt 6.4 passes it on to none).
            if (event.type == QAccessible::TableModelChanged) continue;
            auto* widget = qobject_cast<QWidget*>(event.object);
            if (widget && widget->window() == &window)
                sent << QStringLiteral("%1 %2 %3 %4")
                            .arg(widget->metaObject()->className())
                            .arg(int(event.type), 0, 16)
                            .arg(event.child)
                            .arg(event.name);
        }
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join(u'\n')));
        // Active again, the count is read as it shows.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QAccessible::queryAccessibleInterface(window.countLine())->text(QAccessible::Name),
            QStringLiteral("7 games"));
    }

    // Where an exported list of games went is told.
    void theExportSaysWhere()
    {
        History history;
        HistoryWindow window(history.store.database());
        Answers answers;
        answers.answer(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Listening listening;
        answers.file = history.dir.filePath(QStringLiteral("games.csv"));
        window.exportCsvAction()->trigger();
        QCOMPARE(Listening::said(), QStringList { "Saved to " + QDir::toNativeSeparators(answers.file) });
    }

    // Qt's own file dialog read aloud: the file name offered selected whole with its extension,
    // the name field and the list naming their folder.
    void theFileDialogIsHeard()
    {
        QTemporaryDir folder;
        QtDialogs dialogs;
        Listening listening;
        QString selected, fieldName, listName;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QTRY_VERIFY(field->hasSelectedText());
            selected = field->selectedText();
            fieldName = field->accessibleName();
            listName = dialog->findChild<QListView*>(QStringLiteral("listView"))->accessibleName();
            dialog->reject();
        });
        const QString suggested = folder.filePath(QStringLiteral("Brackenholt game 2026-12-14 01-01.bhr"));
        QCOMPARE(dialogs.SaveFileNameAs(QStringLiteral("Export game"), QStringLiteral("Brackenholt replay"),
                     QStringLiteral("*.bhr"), suggested),
            QString());
        QCOMPARE(selected, QStringLiteral("Brackenholt game 2026-12-14 01-01.bhr"));
        QCOMPARE(fieldName, QStringLiteral("File name, in the folder ") + QDir::toNativeSeparators(folder.path()));
        QCOMPARE(listName, QStringLiteral("Files in ") + QDir::toNativeSeparators(folder.path()));
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
