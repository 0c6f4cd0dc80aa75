// SPDX-License-Identifier: GPL-3.0-or-later
// The history of every game: kept whole and read back, the personal bests, a file that cannot be
// used moved aside and a new one started, a full disk and a read-only folder told once while
// play goes on, and two processes writing at once, one of them killed.
#include "store/HistoryStore.h"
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
#include <map>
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
        QCOMPARE(history.database().tables(), QStringList { QStringLiteral("games") });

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

    void personalBestsPerTypeAndMode()
    {
        QTemporaryDir dir;
        HistoryStore history(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(history.open());
        QVERIFY(history.personalBests().empty());
        struct Played {
            int32_t type;
            bool noGuess;
            RecordOutcome outcome;
            int64_t timeMs;
            int32_t bbbv;
        };
        using enum RecordOutcome;
        // ids 1 .. 13 in this order.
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
            history.Record(game);
        }
        const std::vector<PersonalBest> expected {
            { 0, false, 2, 0, 5, 2.5, 6 },
            { 2, false, 2, 80'000, 2, 150 / 90.0, 1 },
            { 2, true, 1, 120'000, 4, 1.0, 4 },
        };
        const auto bests = history.personalBests();
        QCOMPARE(bests.size(), expected.size());
        for (size_t i = 0; i < bests.size(); ++i) {
            QCOMPARE(bests[i].gameType, expected[i].gameType);
            QCOMPARE(bests[i].noGuess, expected[i].noGuess);
            QCOMPARE(bests[i].won, expected[i].won);
            QCOMPARE(bests[i].bestTimeMs, expected[i].bestTimeMs);
            QCOMPARE(bests[i].bestTimeId, expected[i].bestTimeId);
            QCOMPARE(bests[i].bestBbbvPerSecond, expected[i].bestBbbvPerSecond);
            QCOMPARE(bests[i].bestBbbvPerSecondId, expected[i].bestBbbvPerSecondId);
        }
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
            NotCounted notCounted = NotCounted(0);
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
            game.notCounted = uint8_t(p.notCounted);
                { QStringLiteral("CREATE TABLE games (id INTEGER PRIMARY KEY, score)"),
            QCOMPARE(history.load(history.lastId())->notCounted, uint8_t(p.notCounted));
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
        QCOMPARE(readValue(file, QStringLiteral("SELECT group_concat(not_counted) FROM games ORDER BY id")).toString(),
            QStringLiteral("0,1,16"));
        const auto bests = history.personalBests();
        QCOMPARE(bests.size(), size_t(1));
        QCOMPARE(bests[0].bestTimeMs, int64_t(9000));
        QVERIFY(history.movedAsideTo().isEmpty());
    }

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

    // In a read-only folder, with a history or without: told once, the file left as it is.
    void aReadOnlyFolderIsToldOnce_data()
    {
        QTest::addColumn<uint32_t>("games");
        QTest::newRow("no history yet") << 0u;
        QTest::newRow("a history") << 4u;
    }
    void aReadOnlyFolderIsToldOnce()
    {
        QFETCH(uint32_t, games);
        QTemporaryDir dir;
        Tmpfs disk(dir.path(), QStringLiteral("1m"));
        if (!disk.mounted) QSKIP("mounting a tmpfs needs root");
        const QString file = dir.filePath(QStringLiteral("Brackenholt/history.sqlite"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Brackenholt"))));
        if (games > 0) fill(file, games);
        const QStringList files = names(dir.filePath(QStringLiteral("Brackenholt")));
        const QByteArray before = contents(file);
        QVERIFY(disk.remountReadOnly());

        FakeDialogs dialogs;
        HistoryStore history(file);
        history.SetDialogs(&dialogs);
        history.open();
        history.Record(GeneratedGame(100));
        history.Record(GeneratedGame(101));
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QVERIFY2(dialogs.messages[0].text.contains(file), qPrintable(dialogs.messages[0].text));
        QVERIFY(history.movedAsideTo().isEmpty());
        QCOMPARE(names(dir.filePath(QStringLiteral("Brackenholt"))), files);
        QCOMPARE(contents(file), before);
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
