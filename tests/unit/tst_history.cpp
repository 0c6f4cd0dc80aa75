// SPDX-License-Identifier: GPL-3.0-or-later
// The history of every game: kept whole and read back, the personal bests, a file that cannot be
// used moved aside and a new one started, damage found soon after start and the games that can
// be read carried over, a log that is not the file's own never merged, a backup and its restore,
// a full disk told once while play goes on, a read-only folder read, and two processes writing
// at once, one of them killed.
#include "store/HistoryFigures.h"
#include "store/HistoryStore.h"
#include "store/InputLog.h"
#include "store/WalCheck.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/GeneratedGames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <map>
#include <numeric>
#include <unistd.h>

namespace {

// One value of a query on its own connection, as another program reads the file.
QVariant readValue(const QString& file, const QString& statement)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next()) value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return value;
}

// Runs statements on a new file of its own, as another program makes one.
void makeDatabase(const QString& file, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString& file, qint64 from, qint64 to)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(from));
    QByteArray noise(to - from, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(0x5a ^ (i * 37));
    QVERIFY(f.write(noise) == noise.size());
}

// A history of count generated games, closed again.
void fill(const QString& file, uint32_t count)
{
    HistoryStore history(file);
    QVERIFY(history.open());
    for (uint32_t seed = 1; seed <= count; ++seed)
        history.Record(GeneratedGame(seed, int32_t(seed % 4)));
    QCOMPARE(history.lastId(), int64_t(count));
}

// The files of a folder, by name.
QStringList names(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// A small tmpfs at folder, unmounted by the guard; empty when mounting is not possible here.
struct Tmpfs {
    QString folder;
    bool mounted = false;
    Tmpfs(const QString& folder, const QString& size)
        : folder(folder)
    {
        if (geteuid() != 0) return;
        mounted = QProcess::execute(QStringLiteral("mount"),
                      { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=%1,mode=0700").arg(size), QStringLiteral("tmpfs"), folder })
            == 0;
    }
    bool remountReadOnly()
    {
        return QProcess::execute(
                   QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("remount,ro"), folder })
            == 0;
    }
    ~Tmpfs()
    {
        if (mounted) QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), folder });
    }
};

// Fills the file system of folder up to the last byte.
void fillDisk(const QString& folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, '\0');
    while (filler.write(block) == block.size()) { }
    const QByteArray byte(1, '\0');
    while (filler.write(byte) == 1) { }
}

// The writer program keeping games FIRST .. FIRST + COUNT - 1.
std::unique_ptr<QProcess> startWriter(const QString& file, uint32_t first, uint32_t count)
{
    auto writer = std::make_unique<QProcess>();
    writer->setProgram(QStringLiteral(BH_HISTORY_WRITER));
    writer->setArguments({ file, QString::number(first), QString::number(count) });
    writer->setProcessChannelMode(QProcess::SeparateChannels);
    writer->start();
    return writer;
}

// A writer process killed once it has kept count games, leaving its log as a killed run does;
// midway runs when it has kept half of them.
// Runs the writer on file from game first, midway() once it told of half of count games, and
// kills it once it told of count; the number of games it told of in all (it keeps writing while
// it is read, and may have kept one more it had no time to tell of).
uint32_t killWriterAfter(const QString& file, uint32_t first, uint32_t count, const std::function<void()>& midway = {})
{
    auto writer = startWriter(file, first, 1'000'000);
    uint32_t seen = 0;
    for (const uint32_t until : { count / 2, count }) {
        while (seen < until && writer->waitForReadyRead(30'000))
            while (writer->canReadLine() && seen < until)
                if (writer->readLine().startsWith("stored ")) ++seen;
        if (midway && until < count) midway();
    }
    if (seen < count) {
        qWarning("%s", writer->readAllStandardError().constData());
        return seen;
    }
    ::kill(pid_t(writer->processId()), SIGKILL);
    if (!writer->waitForFinished(30'000)) return seen;
    while (writer->canReadLine())
        if (writer->readLine().startsWith("stored ")) ++seen;
    return seen;
}

// Copies a file, replacing what is there.
void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
}

// Every game of the file, each loaded whole and checked against the generated game of its seed;
// the seeds, in the order of their ids.
std::vector<uint32_t> seedsOf(HistoryStore& history)
{
    std::vector<uint32_t> seeds;
    QSqlQuery ids(history.database());
    if (!ids.exec(QStringLiteral("SELECT id FROM games ORDER BY id"))) return seeds;
    while (ids.next()) {
        const auto game = history.load(ids.value(0).toLongLong());
        if (!game) return {};
        const uint32_t seed = uint32_t((game->startedAtMs - GeneratedGame(0).startedAtMs) / 97'000);
        if (!(*game == GeneratedGame(seed, int32_t(seed % 4)))) return {};
        seeds.push_back(seed);
    }
    return seeds;
}

std::vector<uint32_t> range(uint32_t first, uint32_t count)
{
    std::vector<uint32_t> seeds(count);
    std::iota(seeds.begin(), seeds.end(), first);
    return seeds;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    // The folder is made private, the file is marked as the game's history at the schema's
    // version, writes ahead to a log, and gives back every game as it was kept.
    void keepsEveryGameWhole()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/data/Brackenholt/history.sqlite");
        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        QCOMPARE(history.state(), HistoryStore::State::Closed);
        QVERIFY(history.open());
        QCOMPARE(history.state(), HistoryStore::State::Open);
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(QFileInfo(file).path()).permissions() & everyone,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        GameRecord opened = GeneratedGame(7, 0);
        opened.startCells.assign(size_t(opened.columns * opened.rows), 0);
        opened.startCells[4] = 1;
        opened.startCells.back() = 2;
        GameRecord notYetMade = GeneratedGame(8, 2); // left before a board without guessing was made
        notYetMade.layout.clear();
        notYetMade.outcome = RecordOutcome::Unfinished;
        GameRecord noInput = GeneratedGame(9, 3);
        noInput.inputs.clear();
        const std::vector<GameRecord> games { GeneratedGame(1, 2), GeneratedGame(2, 1), opened, notYetMade, noInput };
        for (const GameRecord& game : games) {
            const int64_t before = history.lastId();
            history.Record(game);
            QCOMPARE(history.lastId(), before + 1);
        }
        for (size_t i = 0; i < games.size(); ++i) {
            const auto loaded = history.load(int64_t(i) + 1);
            QVERIFY2(loaded, qPrintable(QString::number(i)));
            QVERIFY2(*loaded == games[i], qPrintable(QString::number(i)));
        }
        QVERIFY(!history.load(0));
        QVERIFY(!history.load(99));
        QVERIFY(dialogs.messages.empty());

        // As another program (the History window's model, sqlite3) sees the file.
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // Set before the log: a file in the log's mode keeps the page size it was made with.
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA page_size")).toInt(), HistoryStore::PageSize);
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA user_version")).toInt(), HistoryStore::SchemaVersion);
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA application_id")).toInt(), HistoryStore::ApplicationId);
        QCOMPARE(
            readValue(file, QStringLiteral("SELECT outcome FROM games WHERE id = 2")).toInt(), int(games[1].outcome));
        QCOMPARE(readValue(file, QStringLiteral("SELECT bbbv FROM games WHERE id = 1")).toInt(), games[0].numbers.bbbv);
        QCOMPARE(
            history.database().tables(), (QStringList { QStringLiteral("games"), QStringLiteral("history_mark") }));

        // Reopened, the next game follows the last.
        HistoryStore again(file);
        QVERIFY(again.open());
        QVERIFY(again.load(3) == games[2]);
        again.Record(games[0]);
        QCOMPARE(again.lastId(), int64_t(games.size()) + 1);
    }

    // A row changed outside the game is not handed to a replay.
    void aDamagedRowIsNotLoaded_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("outcome") << QStringLiteral("outcome = 7");
        QTest::newRow("size") << QStringLiteral("columns = 0");
        QTest::newRow("huge board") << QStringLiteral("columns = 1000, rows = 1000");
        QTest::newRow("layout cut") << QStringLiteral("layout = substr(layout, 2)");
        QTest::newRow("mines") << QStringLiteral("mines = mines + 1");
        QTest::newRow("start cells") << QStringLiteral("start_cells = x'0102'");
        QTest::newRow("start cell") << QStringLiteral("start_cells = zeroblob(479) || x'03'");
        QTest::newRow("inputs") << QStringLiteral("inputs = x'ffffffffffffffffffffff'");
        QTest::newRow("text for a number") << QStringLiteral("layout = 'layout'");
    }
    void aDamagedRowIsNotLoaded()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        HistoryStore history(file);
        QVERIFY(history.open());
        history.Record(GeneratedGame(1, 2));
        QVERIFY(history.load(1));
        QSqlQuery query(history.database());
        QVERIFY(query.exec(QStringLiteral("UPDATE games SET %1 WHERE id = 1").arg(change)));
        QVERIFY(!history.load(1));
    }

    // Personal bests are the History window's figures: a best comes only from a game won from its
    // start on a board the player did not know and without help.
    void personalBestsPerTypeAndMode()
    {
        QTemporaryDir dir;
        HistoryStore history(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(history.open());
        QVERIFY(HistoryFigures(history.database(), {}).perType().empty());
        struct Played {
            int32_t type;
            bool noGuess;
            RecordOutcome outcome;
            int64_t timeMs;
            int32_t bbbv;
            NotCounted notCounted = NotCounted(0);
        };
        using enum RecordOutcome;
        const Played played[] = {
            { 2, false, Won, 90'000, 150 }, // 1.67 per second
            { 2, false, Won, 80'000, 100 }, // the best time, 1.25 per second
            { 2, false, Lost, 10'000, 150 }, // lost: no best
            { 2, true, Won, 120'000, 120 },
            { 0, false, Won, 0, 5 }, // a one-click win: no rate
            { 0, false, Won, 4'000, 10 }, // 2.5 per second
            { 0, false, Unfinished, 1'000, 30 },
            { 1, false, Lost, 5'000, 30 }, // nothing won
            // Faster, but not played from the start on a board the player did not know.
            { 0, false, Won, 1'550, 10, NotCounted::Hint },
            { 2, false, Won, 30'240, 150, NotCounted::PlayedAgain },
            { 2, true, Won, 60'000, 150, NotCounted::OpenedFromFile },
            { 1, false, Won, 20'000, 60, NotCounted::Odds },
            { 1, false, Won, 20'000, 60, NotCounted::Imported },
        };
        for (const Played& p : played) {
            GameRecord game = GeneratedGame(1, p.type);
            game.noGuess = p.noGuess;
            game.outcome = p.outcome;
            game.timeMs = p.timeMs;
            game.numbers.bbbv = p.bbbv;
            game.notCounted = uint8_t(p.notCounted);
            history.Record(game);
            QCOMPARE(history.load(history.lastId())->notCounted, uint8_t(p.notCounted));
        }
        struct Best {
            int32_t type;
            bool noGuess;
            std::optional<int64_t> timeMs;
            std::optional<double> bbbvPerSecond;
        };
        const Best expected[] = {
            { 0, false, 0, 2.5 },
            { 1, false, {}, {} },
            { 2, false, 80'000, 150 / 90.0 },
            { 2, true, 120'000, 1.0 },
        };
        const std::vector<TypeFigures> figures = HistoryFigures(history.database(), {}).perType();
        QCOMPARE(figures.size(), std::size(expected));
        for (size_t i = 0; i < figures.size(); ++i) {
            QCOMPARE((std::pair { figures[i].gameType, figures[i].noGuess }),
                (std::pair { expected[i].type, expected[i].noGuess }));
            QCOMPARE(figures[i].bestTimeMs, expected[i].timeMs);
            QCOMPARE(figures[i].bestBbbvPerSecond.has_value(), expected[i].bbbvPerSecond.has_value());
            if (expected[i].bbbvPerSecond) QCOMPARE(*figures[i].bestBbbvPerSecond, *expected[i].bbbvPerSecond);
        }
    }

    // A file of the first version keeps its games; of them, those won after a hint or opened from
    // a file count in no personal best from then on.
    void anOlderFileIsBroughtUpToDate()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        makeDatabase(file,
            { QStringLiteral("CREATE TABLE games (id INTEGER PRIMARY KEY, started_at INTEGER NOT NULL, "
                             "game_type INTEGER NOT NULL, columns INTEGER NOT NULL, rows INTEGER NOT NULL, "
                             "mines INTEGER NOT NULL, no_guess INTEGER NOT NULL, hint_used INTEGER NOT NULL, "
                             "outcome INTEGER NOT NULL, time_ms INTEGER NOT NULL, bbbv INTEGER NOT NULL, "
                             "solved_bbbv INTEGER NOT NULL, left_clicks INTEGER NOT NULL, right_clicks INTEGER "
                             "NOT NULL, chord_clicks INTEGER NOT NULL, effective_clicks INTEGER NOT NULL, layout "
                             "BLOB, start_cells BLOB, inputs BLOB)"),
                // Won plainly, won after a hint, won from an opened file.
                QStringLiteral("INSERT INTO games VALUES (1, 0, 0, 9, 9, 10, 0, 0, 0, 9000, 5, 5, 5, 0, 0, 5, "
                               "NULL, NULL, x'')"),
                QStringLiteral("INSERT INTO games VALUES (2, 0, 0, 9, 9, 10, 0, 1, 0, 2000, 5, 5, 5, 0, 0, 5, "
                               "NULL, NULL, x'')"),
                QStringLiteral("INSERT INTO games VALUES (3, 0, 0, 9, 9, 10, 0, 0, 0, 3000, 5, 5, 5, 0, 0, 5, "
                               "NULL, zeroblob(81), x'')"),
                QStringLiteral("PRAGMA application_id = %1").arg(HistoryStore::ApplicationId),
                QStringLiteral("PRAGMA user_version = 1") });
        HistoryStore history(file);
        QVERIFY(history.open());
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA user_version")).toInt(), HistoryStore::SchemaVersion);
        QCOMPARE(
            readValue(file,
                QStringLiteral("SELECT group_concat(not_counted) FROM (SELECT not_counted FROM games ORDER BY id)"))
                .toString(),
            QStringLiteral("0,1,16"));
        const std::vector<TypeFigures> figures = HistoryFigures(history.database(), {}).perType();
        QCOMPARE(figures.size(), size_t(1));
        QCOMPARE(figures[0].bestTimeMs, std::optional<int64_t>(9000));
        QVERIFY(history.movedAsideTo().isEmpty());
    }

    // Told once, naming both files; the file is kept byte for byte under its new name with its
    // log; a new history is started and keeps the game.
    void aFileThatCannotBeUsedIsMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("made"); // how the file is made
        QTest::addColumn<bool>("atOpen"); // found at the start, or only when a game is written
        QTest::newRow("a text file") << QStringLiteral("foreign") << QStringLiteral("text") << true;
        QTest::newRow("another program's database") << QStringLiteral("foreign") << QStringLiteral("other") << true;
        QTest::newRow("our mark, another table") << QStringLiteral("corrupt") << QStringLiteral("table") << true;
        QTest::newRow("its first page damaged") << QStringLiteral("corrupt") << QStringLiteral("first page") << true;
        QTest::newRow("its games damaged") << QStringLiteral("corrupt") << QStringLiteral("games") << false;
    }
    void aFileThatCannotBeUsedIsMovedAside()
    {
        QFETCH(QString, kind);
        QFETCH(QString, made);
        QFETCH(bool, atOpen);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        if (made == QStringLiteral("text")) {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Shopping: bread, milk, 12 eggs\n");
        } else if (made == QStringLiteral("other")) {
            makeDatabase(file,
                { QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("CREATE TABLE notes (id, text)"),
                    QStringLiteral("INSERT INTO notes VALUES (1, 'keep me')") });
        } else if (made == QStringLiteral("table")) {
            makeDatabase(file,
                { QStringLiteral("CREATE TABLE games (id INTEGER PRIMARY KEY, score)"),
                    QStringLiteral("PRAGMA application_id = %1").arg(HistoryStore::ApplicationId),
                    QStringLiteral("PRAGMA user_version = 1") });
        } else {
            fill(file, 200);
            const qint64 size = QFileInfo(file).size();
            const qint64 page = HistoryStore::PageSize;
            QVERIFY(size > 10 * page);
            if (made == QStringLiteral("first page"))
                overwrite(file, 100, page);
            else
                overwrite(file, page, size);
        }
        const QByteArray before = contents(file);
        QVERIFY(!before.isEmpty());

        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        QCOMPARE(history.open(), true);
        QCOMPARE(history.movedAsideTo().isEmpty(), !atOpen);
        const GameRecord game = GeneratedGame(1234, 1);
        history.Record(game);
        history.Record(game);

        const QString aside = history.movedAsideTo();
        QVERIFY2(
            QFileInfo(aside).fileName().startsWith(QStringLiteral("history.sqlite.%1-").arg(kind)), qPrintable(aside));
        QCOMPARE(contents(aside), before);
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QVERIFY2(dialogs.messages[0].text.contains(file), qPrintable(dialogs.messages[0].text));
        QVERIFY2(dialogs.messages[0].text.contains(aside), qPrintable(dialogs.messages[0].text));
        QCOMPARE(dialogs.messages[0].icon, IDialogs::Icon::Error);
        QCOMPARE(history.state(), HistoryStore::State::Open);
        QCOMPARE(history.lastId(), int64_t(2));
        QVERIFY(history.load(1) == game);
        if (made == QStringLiteral("other")) // its own log went with it
            QCOMPARE(readValue(aside, QStringLiteral("SELECT text FROM notes")).toString(), QStringLiteral("keep me"));
    }

    // A history of a newer version is neither changed nor moved; the games of this run are not kept.
    void aNewerVersionsFileIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        fill(file, 3);
        makeDatabase(file,
            { QStringLiteral("ALTER TABLE games ADD COLUMN rating INTEGER"),
                QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::SchemaVersion + 1) });
        const QStringList files = names(dir.path());
        const QByteArray before = contents(file);

        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        QVERIFY(!history.open());
        QCOMPARE(history.state(), HistoryStore::State::NewerVersion);
        history.Record(GeneratedGame(1));
        history.Record(GeneratedGame(2));
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("newer version")));
        QCOMPARE(names(dir.path()), files);
        QCOMPARE(contents(file), before);
    }

    // Problems found before the window is up are told once it is.
    void aProblemWaitsForTheDialogs()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a database");
        text.close();
        HistoryStore history(file);
        QVERIFY(history.open());
        FakeDialogs dialogs;
        history.SetDialogs(&dialogs);
        QCOMPARE(dialogs.messages.size(), size_t(1));
        history.SetDialogs(&dialogs);
        QCOMPARE(dialogs.messages.size(), size_t(1));
    }

    // Two copies of the game keep their games in one file at the same time: none is lost.
    void twoProcessesWriteAtOnce()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Brackenholt/history.sqlite"));
        constexpr uint32_t count = 150;
        auto a = startWriter(file, 1, count);
        auto b = startWriter(file, 1001, count);
        for (QProcess* writer : { a.get(), b.get() }) {
            QVERIFY(writer->waitForFinished(120'000));
            QVERIFY2(writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0,
                writer->readAllStandardError().constData());
        }
        HistoryStore history(file);
        QVERIFY(history.open());
        std::map<uint32_t, int> seen;
        QSqlQuery ids(history.database());
        QVERIFY(ids.exec(QStringLiteral("SELECT id FROM games ORDER BY id")));
        while (ids.next()) {
            const auto game = history.load(ids.value(0).toLongLong());
            QVERIFY(game);
            const uint32_t seed = uint32_t((game->startedAtMs - GeneratedGame(0).startedAtMs) / 97'000);
            QVERIFY(*game == GeneratedGame(seed, int32_t(seed % 4)));
            ++seen[seed];
        }
        QCOMPARE(seen.size(), size_t(2 * count));
        for (const auto& [seed, times] : seen)
            QVERIFY2(times == 1 && (seed - 1) % 1000 < count, qPrintable(QString::number(seed)));
    }

    // A copy of the game killed while it writes leaves every game it had kept, each whole.
    void aKilledWriterLeavesItWhole()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        uint32_t reported = 0;
        uint32_t first = 1;
        for (const uint32_t killAfter : { 3u, 40u, 17u }) {
            auto writer = startWriter(file, first, 1'000'000);
            uint32_t seen = 0;
            while (seen < killAfter && writer->waitForReadyRead(30'000))
                while (writer->canReadLine())
                    if (writer->readLine().startsWith("stored ")) ++seen;
            QVERIFY2(seen >= killAfter, writer->readAllStandardError().constData());
            ::kill(pid_t(writer->processId()), SIGKILL);
            QVERIFY(writer->waitForFinished(30'000));
            while (writer->canReadLine())
                if (writer->readLine().startsWith("stored ")) ++seen;
            reported += seen;
            first += 100'000;
        }
        QVERIFY(QFileInfo::exists(file + QStringLiteral("-wal")));

        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        QVERIFY(history.open());
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QSqlQuery ids(history.database());
        QVERIFY(ids.exec(QStringLiteral("SELECT id FROM games")));
        uint32_t rows = 0;
        while (ids.next()) {
            const auto game = history.load(ids.value(0).toLongLong());
            QVERIFY(game);
            const uint32_t seed = uint32_t((game->startedAtMs - GeneratedGame(0).startedAtMs) / 97'000);
            QVERIFY(*game == GeneratedGame(seed, int32_t(seed % 4)));
            ++rows;
        }
        // Every game reported kept is there; at most the one being written when killed is more.
        QVERIFY2(rows >= reported && rows <= reported + 3, qPrintable(QStringLiteral("%1 %2").arg(rows).arg(reported)));
        QVERIFY(dialogs.messages.empty());
    }

    // On a real full disk: told once, never a damaged file, and when space is back the next game
    // is kept beside every game kept before.
    void aFullDiskIsToldOnce()
    {
        QTemporaryDir dir;
        Tmpfs disk(dir.path(), QStringLiteral("512k"));
        if (!disk.mounted) QSKIP("mounting a tmpfs needs root");
        const QString file = dir.filePath(QStringLiteral("Brackenholt/history.sqlite"));
        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        QVERIFY(history.open());
        std::vector<uint32_t> kept;
        const auto play = [&](uint32_t seed) {
            const int64_t before = history.lastId();
            history.Record(GeneratedGame(seed, 2));
            if (history.lastId() != before) kept.push_back(seed);
        };
        play(1);
        fillDisk(dir.path());
        uint32_t seed = 2;
        for (; seed < 200 && dialogs.messages.empty(); ++seed)
            play(seed);
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QVERIFY2(dialogs.messages[0].text.contains(file), qPrintable(dialogs.messages[0].text));
        for (const uint32_t more = seed + 5; seed < more; ++seed)
            play(seed);
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QCOMPARE(history.state(), HistoryStore::State::Open);

        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("filler"))));
        const size_t before = kept.size();
        play(seed);
        QCOMPARE(kept.size(), before + 1);
        QCOMPARE(dialogs.messages.size(), size_t(1));

        HistoryStore reader(file);
        QVERIFY(reader.open());
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(readValue(file, QStringLiteral("SELECT count(*) FROM games")).toInt(), int(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i)
            QVERIFY(reader.load(int64_t(i) + 1) == GeneratedGame(kept[i], 2));
    }

    // In a read-only folder, with a history or without: told once, the file left as it is; a
    // history there is read whole, with the log of a killed run, and the games of this run are
    // not kept.
    void aReadOnlyFolderIsToldOnce_data()
    {
        QTest::addColumn<uint32_t>("games");
        QTest::addColumn<uint32_t>("logged"); // more games in a killed run's log
        QTest::newRow("no history yet") << 0u << 0u;
        QTest::newRow("a history") << 4u << 0u;
        QTest::newRow("a history and its log") << 4u << 3u;
    }
    void aReadOnlyFolderIsToldOnce()
    {
        QFETCH(uint32_t, games);
        QFETCH(uint32_t, logged);
        QTemporaryDir dir;
        Tmpfs disk(dir.path(), QStringLiteral("1m"));
        if (!disk.mounted) QSKIP("mounting a tmpfs needs root");
        const QString file = dir.filePath(QStringLiteral("Brackenholt/history.sqlite"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Brackenholt"))));
        if (games > 0) fill(file, games);
        if (logged > 0) killWriterAfter(file, 1001, logged);
        const QStringList files = names(dir.filePath(QStringLiteral("Brackenholt")));
        const QByteArray before = contents(file);
        QVERIFY(disk.remountReadOnly());

        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        QCOMPARE(history.open(), games > 0);
        QCOMPARE(history.readOnly(), games > 0);
        history.Record(GeneratedGame(100));
        history.Record(GeneratedGame(101));
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QVERIFY2(dialogs.messages[0].text.contains(file), qPrintable(dialogs.messages[0].text));
        QVERIFY(history.movedAsideTo().isEmpty());
        QCOMPARE(names(dir.filePath(QStringLiteral("Brackenholt"))), files);
        QCOMPARE(contents(file), before);
        if (games == 0) return;
        QCOMPARE(history.state(), HistoryStore::State::ReadOnly);
        std::vector<uint32_t> expected = range(1, games);
        const auto more = range(1001, logged);
        expected.insert(expected.end(), more.begin(), more.end());
        const std::vector<uint32_t> seeds = seedsOf(history);
        QVERIFY(seeds.size() >= expected.size() && std::equal(expected.begin(), expected.end(), seeds.begin()));
        bool checked = false;
        history.checkInBackground([&checked] { checked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(checked, 30'000);
        QCOMPARE(dialogs.messages.size(), size_t(1));
    }

    // Found by the check soon after start, not by a view that shows nothing: told once, the
    // damaged file kept aside byte for byte, and every game that can still be read carried over.
    void damageIsFoundByTheCheck_data()
    {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("an index page") << QStringLiteral("index");
        QTest::newRow("a page of games") << QStringLiteral("games");
    }
    void damageIsFoundByTheCheck()
    {
        QFETCH(QString, damaged);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        constexpr uint32_t count = 200;
        fill(file, count);
        qint64 page = 0;
        if (damaged == QStringLiteral("index")) {
            page = readValue(file, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'games_started_at'"))
                       .toLongLong()
                - 1;
        } else {
            const QByteArray inputs = EncodeInputs(GeneratedGame(100, 0).inputs);
            page = contents(file).indexOf(inputs) / HistoryStore::PageSize;
        }
        QVERIFY(page > 0);
        overwrite(file, page * HistoryStore::PageSize, (page + 1) * HistoryStore::PageSize);
        const QByteArray before = contents(file);

        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        QVERIFY(history.open());
        QVERIFY(history.movedAsideTo().isEmpty());
        bool checked = false;
        history.checkInBackground([&checked] { checked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(checked, 30'000);

        const QString aside = history.movedAsideTo();
        QVERIFY2(QFileInfo(aside).fileName().startsWith(QStringLiteral("history.sqlite.corrupt-")), qPrintable(aside));
        QCOMPARE(contents(aside), before);
        QCOMPARE(history.state(), HistoryStore::State::Open);
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const std::vector<uint32_t> seeds = seedsOf(history);
        if (damaged == QStringLiteral("index")) {
            QCOMPARE(seeds, range(1, count));
        } else {
            // The games of that one page are lost; every other is carried, under its own id.
            QVERIFY2(seeds.size() > count / 2 && seeds.size() < count, qPrintable(QString::number(seeds.size())));
            QVERIFY(std::find(seeds.begin(), seeds.end(), 100u) == seeds.end());
            QVERIFY(std::find(seeds.begin(), seeds.end(), count) != seeds.end());
            QVERIFY(history.load(count) == GeneratedGame(count, int32_t(count % 4)));
        }
        QCOMPARE(dialogs.messages.size(), size_t(1));
        const QString told = dialogs.messages[0].text;
        QVERIFY2(told.contains(file) && told.contains(aside), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral(" %1 games").arg(seeds.size())), qPrintable(told));

        // The next game follows the last carried over.
        history.Record(GeneratedGame(5000, 0));
        QCOMPARE(history.lastId(), int64_t(count + 1));
        QCOMPARE(dialogs.messages.size(), size_t(1));
    }

    // A log left beside a history by a killed run is merged only when it continues that very
    // file; another history's log, or one left beside a copy from before it began, is kept aside
    // and told, and the file's own games are all there.
    void aLogIsMergedOnlyIntoItsOwnFile_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("kind"); // how it is kept aside, or empty when merged
        QTest::newRow("its own") << QStringLiteral("own") << QString();
        QTest::newRow("its own, partly copied into the file") << QStringLiteral("checkpointed") << QString();
        QTest::newRow("stale: beside an older copy") << QStringLiteral("stale") << QStringLiteral("stale");
        QTest::newRow("stale: beside a later copy") << QStringLiteral("later") << QStringLiteral("stale");
        QTest::newRow("foreign: beside a backup taken during the run")
            << QStringLiteral("backup") << QStringLiteral("foreign");
        QTest::newRow("foreign: another history's") << QStringLiteral("foreign") << QStringLiteral("foreign");
        QTest::newRow("orphan: beside no history") << QStringLiteral("orphan") << QStringLiteral("orphan");
    }
    void aLogIsMergedOnlyIntoItsOwnFile()
    {
        QFETCH(QString, log);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString played = dir.filePath(QStringLiteral("played/history.sqlite"));
        const QString copy = dir.filePath(QStringLiteral("copy/history.sqlite"));
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        // The copy: 30 games; the log: 20 more, from the point the log began.
        std::vector<uint32_t> expected = range(1, 30);
        if (log == QStringLiteral("own")) {
            fill(played, 30);
            copyFile(played, copy);
            const auto more = range(1001, killWriterAfter(played, 1001, 20));
            expected.insert(expected.end(), more.begin(), more.end());
        } else if (log == QStringLiteral("checkpointed")) {
            // The file and its log as a run killed after its log was partly copied into the
            // file leaves them: the file is at a point within the log.
            fill(played, 30);
            const uint32_t kept = killWriterAfter(played, 1001, 20,
                [&played] { QVERIFY(readValue(played, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")).isValid()); });
            copyFile(played, copy);
            const auto more = range(1001, kept);
            expected.insert(expected.end(), more.begin(), more.end());
        } else if (log == QStringLiteral("stale")) {
            fill(played, 30);
            copyFile(played, copy);
            HistoryStore(played).Record(GeneratedGame(31, 3)); // the log begins after this game
            killWriterAfter(played, 1001, 20);
        } else if (log == QStringLiteral("backup")) {
            // A backup is laid out anew: its pages are not the history's, even where it holds
            // the same games as a point of the run's log.
            fill(played, 30);
            killWriterAfter(played, 1001, 20, [&played, &copy] {
                HistoryStore history(played);
                QString why;
                QVERIFY2(history.backUpTo(copy, &why), qPrintable(why));
            });
            HistoryStore backup(copy);
            QVERIFY(backup.open());
            expected = seedsOf(backup);
            QVERIFY(expected.size() >= 40);
        } else if (log == QStringLiteral("later")) {
            fill(played, 30);
            killWriterAfter(played, 1001, 20);
        } else {
            if (log == QStringLiteral("foreign"))
                fill(copy, 30);
            else
                expected.clear();
            fill(played, 5);
            killWriterAfter(played, 2001, 20);
        }
        const QByteArray logBytes = contents(played + QStringLiteral("-wal"));
        QVERIFY(logBytes.size() > 20 * HistoryStore::PageSize);
        copyFile(played + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
        copyFile(played + QStringLiteral("-shm"), copy + QStringLiteral("-shm"));
        if (log == QStringLiteral("later")) {
            // The killed run's log is taken into the file at its next start, and more games are
            // played; that later file is copied beside the old log.
            {
                HistoryStore later(played);
                for (uint32_t seed = 31; seed <= 35; ++seed)
                    later.Record(GeneratedGame(seed, int32_t(seed % 4)));
                expected = seedsOf(later);
            }
            QVERIFY(expected.size() >= 55);
            copyFile(played, copy);
        }

        FakeDialogs dialogs;
        HistoryStore history(copy);
        history.SetDialogs(&dialogs);
        QVERIFY(history.open());
        bool checked = false;
        history.checkInBackground([&checked] { checked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(checked, 30'000);
        // The writer may have kept one game more after the last it told of.
        const std::vector<uint32_t> seeds = seedsOf(history);
        QVERIFY2(seeds.size() >= expected.size() && seeds.size() <= expected.size() + 1
                && std::equal(expected.begin(), expected.end(), seeds.begin()),
            qPrintable(QString::number(seeds.size())));
        if (!kind.isEmpty()) QCOMPARE(seeds.size(), expected.size());
        QCOMPARE(readValue(copy, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(history.movedAsideTo().isEmpty());
        const QStringList kept = QDir(QFileInfo(copy).path()).entryList({ QStringLiteral("history.sqlite-wal.*") });
        if (kind.isEmpty()) {
            QVERIFY(dialogs.messages.empty());
            QVERIFY(kept.isEmpty());
            return;
        }
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept[0].startsWith(QStringLiteral("history.sqlite-wal.%1-").arg(kind)), qPrintable(kept[0]));
        const QString aside = dir.filePath(QStringLiteral("copy/") + kept[0]);
        QCOMPARE(contents(aside), logBytes);
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QVERIFY2(dialogs.messages[0].text.contains(copy) && dialogs.messages[0].text.contains(aside),
            qPrintable(dialogs.messages[0].text));
    }

    // The log of a copy of the game running right now is never moved, whatever it holds.
    void aLogInUseIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        fill(file, 3);
        QVERIFY(!WalCheck::InUse(file));
        auto writer = startWriter(file, 1001, 1'000'000);
        QVERIFY(writer->waitForReadyRead(30'000));
        QVERIFY(WalCheck::InUse(file));
        {
            FakeDialogs dialogs;
            HistoryStore history(file);
            history.SetDialogs(&dialogs);
            QVERIFY(history.open());
            history.Record(GeneratedGame(7, 3));
            QVERIFY(history.lastId() > 3);
            QCOMPARE(writer->state(), QProcess::Running);
            QVERIFY(dialogs.messages.empty());
            QCOMPARE(QDir(dir.path()).entryList({ QStringLiteral("history.sqlite-wal.*") }), QStringList());
        }
        ::kill(pid_t(writer->processId()), SIGKILL);
        QVERIFY(writer->waitForFinished(30'000));
        QVERIFY(QFileInfo::exists(file + QStringLiteral("-wal")));
        QVERIFY(!WalCheck::InUse(file));
    }

    // A relative XDG_DATA_HOME is no place: the history stays in the home folder.
    void aRelativeDataHomeIsIgnored()
    {
        const QByteArray was = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&was] { qputenv("XDG_DATA_HOME", was); });
        qputenv("XDG_DATA_HOME", "relative/data");
        QCOMPARE(HistoryStore::DefaultFilePath(),
            QDir::homePath() + QStringLiteral("/.local/share/Brackenholt/history.sqlite"));
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        QCOMPARE(HistoryStore::DefaultFilePath(), dir.path() + QStringLiteral("/Brackenholt/history.sqlite"));
    }

    // A backup is a sound history of its own, even taken while another copy of the game writes;
    // a restore replaces every game at once, as another copy of the game sees it.
    void aBackupIsRestored()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Brackenholt/history.sqlite"));
        const QString backup = dir.filePath(QStringLiteral("backups/my games.history"));
        QVERIFY(QDir().mkpath(QFileInfo(backup).path()));
        fill(file, 20);
        {
            QFile old(backup); // replaced by the backup
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older backup");
        }

        auto writer = startWriter(file, 1001, 1'000'000);
        QVERIFY(writer->waitForReadyRead(30'000));
        HistoryStore history(file);
        QVERIFY(history.open());
        QString why;
        QVERIFY2(history.backUpTo(backup, &why), qPrintable(why));
        ::kill(pid_t(writer->processId()), SIGKILL);
        QVERIFY(writer->waitForFinished(30'000));
        QCOMPARE(readValue(backup, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(QDir(QFileInfo(backup).path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QFileInfo(backup).fileName() });
        std::vector<uint32_t> backedUp;
        {
            HistoryStore copy(backup);
            QVERIFY(copy.open());
            backedUp = seedsOf(copy);
        }
        QVERIFY(backedUp.size() >= 20);
        QCOMPARE(std::vector<uint32_t>(backedUp.begin(), backedUp.begin() + 20), range(1, 20));

        history.Record(GeneratedGame(3000, 0));
        HistoryStore other(file); // another copy of the game, open throughout
        QVERIFY(other.open());
        QVERIFY2(history.restoreFrom(backup, &why), qPrintable(why));
        QCOMPARE(seedsOf(history), backedUp);
        QCOMPARE(seedsOf(other), backedUp);
        QCOMPARE(readValue(file, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(names(QFileInfo(file).path()).filter(QStringLiteral("restore")), QStringList());
        other.Record(GeneratedGame(3001, 1));
        QCOMPARE(seedsOf(history).back(), 3001u);

        // Never backed up over itself.
        const std::vector<uint32_t> now = seedsOf(history);
        QVERIFY(!history.backUpTo(file, &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(seedsOf(history), now);
    }

    // A log that is not the backup's own, lying beside it, is not read into what is restored.
    void aBackupIsReadWithoutAStrayLog()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        const QString backup = dir.filePath(QStringLiteral("backup.sqlite"));
        const QString other = dir.filePath(QStringLiteral("other/history.sqlite"));
        fill(file, 8);
        {
            HistoryStore history(file);
            QString why;
            QVERIFY2(history.backUpTo(backup, &why), qPrintable(why));
        }
        fill(other, 3);
        killWriterAfter(other, 2001, 10);
        copyFile(other + QStringLiteral("-wal"), backup + QStringLiteral("-wal"));
        const QByteArray before = contents(backup);

        HistoryStore history(file);
        history.Record(GeneratedGame(9, 1));
        QString why;
        QVERIFY2(history.restoreFrom(backup, &why), qPrintable(why));
        QCOMPARE(seedsOf(history), range(1, 8));
        QCOMPARE(contents(backup), before);
    }

    // What is not a sound history this version reads is refused, and the history is left as it was.
    void aRestoreRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("why");
        QTest::newRow("a text file") << QStringLiteral("text") << QStringLiteral("not a Brackenholt");
        QTest::newRow("another program's database") << QStringLiteral("other") << QStringLiteral("not a Brackenholt");
        QTest::newRow("a newer version") << QStringLiteral("newer") << QStringLiteral("newer version");
        QTest::newRow("damaged") << QStringLiteral("damaged") << QStringLiteral("damaged");
        QTest::newRow("no file") << QStringLiteral("none") << QString();
    }
    void aRestoreRefusesWhatItCannotUse()
    {
        QFETCH(QString, made);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        const QString backup = dir.filePath(QStringLiteral("backup.history"));
        if (made == QStringLiteral("text")) {
            QFile text(backup);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Shopping: bread, milk, 12 eggs\n");
        } else if (made == QStringLiteral("other")) {
            makeDatabase(backup, { QStringLiteral("CREATE TABLE games (id INTEGER PRIMARY KEY, score)") });
        } else if (made == QStringLiteral("newer")) {
            fill(backup, 3);
            makeDatabase(backup, { QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::SchemaVersion + 1) });
        } else if (made == QStringLiteral("damaged")) {
            fill(backup, 200);
            overwrite(backup, 3 * HistoryStore::PageSize, 4 * HistoryStore::PageSize);
        }
        fill(file, 4);
        const QByteArray backupBefore = contents(backup);
        HistoryStore history(file);
        QVERIFY(history.open());
        QString reason;
        QVERIFY(!history.restoreFrom(backup, &reason));
        QVERIFY2(!reason.isEmpty() && reason.contains(why), qPrintable(reason));
        QCOMPARE(seedsOf(history), range(1, 4));
        QCOMPARE(contents(backup), backupBefore);
        QCOMPARE(names(dir.path()).filter(QStringLiteral("restore")), QStringList());
    }

    // A backup made before this version is brought up to date as it is restored.
    void anOlderBackupIsRestored()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.sqlite"));
        const QString backup = dir.filePath(QStringLiteral("backup.history"));
        fill(backup, 6);
        makeDatabase(backup,
            { QStringLiteral("DROP TRIGGER games_deleted"), QStringLiteral("DROP TABLE history_mark"),
                QStringLiteral("DROP INDEX games_type_outcome_time"),
                QStringLiteral("ALTER TABLE games DROP COLUMN not_counted"),
                QStringLiteral(
                    "CREATE INDEX games_type_outcome_time ON games (game_type, outcome, time_ms, no_guess, bbbv)"),
                QStringLiteral("PRAGMA user_version = 1") });
        fill(file, 2);
        HistoryStore history(file);
        QVERIFY(history.open());
        QString why;
        QVERIFY2(history.restoreFrom(backup, &why), qPrintable(why));
        QCOMPARE(readValue(file, QStringLiteral("SELECT count(*) FROM games")).toInt(), 6);
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            auto game = history.load(seed);
            QVERIFY(game);
            GameRecord generated = GeneratedGame(seed, int32_t(seed % 4));
            // Known once brought up to date: a hint made the game count in no best.
            QCOMPARE(game->notCounted != 0, generated.hintUsed);
            game->notCounted = generated.notCounted;
            QVERIFY(*game == generated);
        }
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
