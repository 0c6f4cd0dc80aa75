// SPDX-License-Identifier: GPL-3.0-or-later
// The history as CSV: read back field by field by Python's csv module, numbers with a decimal
// point in a German session, fields quoted as RFC 4180 says, and a file that cannot be written
// told with its reason while the old one stays as it was.
#include "store/HistoryCsv.h"
#include "store/HistoryStore.h"
#include "tests/fault/FaultInjection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

namespace {

// Monday 2026-03-02, 10:00 UTC.
constexpr int64_t kStart = 1'772'445'600'000LL;

// Every record of a CSV file as Python's csv module reads it: its own RFC 4180 reader.
QList<QStringList> readByPython(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import csv, json, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                           "    json.dump(list(csv.reader(f, strict=True)), sys.stdout)\n"),
            path });
    if (!python.waitForFinished() || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

GameRecord game(int64_t startedAtMs, RecordOutcome outcome, int64_t timeMs, uint8_t notCounted)
{
    GameRecord game;
    game.startedAtMs = startedAtMs;
    game.gameType = 0;
    game.columns = 9;
    game.rows = 9;
    game.mines = 10;
    game.outcome = outcome;
    game.timeMs = timeMs;
    game.notCounted = notCounted;
    game.layout.assign(81, 0);
    game.numbers = { 10, outcome == RecordOutcome::Won ? 10 : 4, 12, 3, 1, 8 };
    return game;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHistoryCsv : public QObject {
    Q_OBJECT
private slots:
    // Numbers are written with a point whatever the language the player chose.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void fieldsAreQuotedAsTheRfcSays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Won"
                               << "Won";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "Hint, Odds"
                               << "\"Hint, Odds\"";
        QTest::newRow("quote") << "a \"b\""
                               << "\"a \"\"b\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("only a quote") << "\""
                                      << "\"\"\"\"";
        QTest::newRow("letters beyond ASCII") << "Größe × 3"
                                              << "Größe × 3";
    }
    void fieldsAreQuotedAsTheRfcSays()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(HistoryCsv::field(text), written);
    }

    // Each tricky field, written as one record, comes back from another reader as it was.
    void anotherReaderReadsTheFieldsBack()
    {
        const QStringList texts { "Hint, Odds", "a \"b\"", "a\nb", "a\r\nb", "\"", "", "Größe × 3", " blank " };
        QStringList fields;
        for (const QString& text : texts)
            fields << HistoryCsv::field(text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fields.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((fields.join(u',') + QStringLiteral("\r\n")).toUtf8());
        file.close();
        QCOMPARE(readByPython(path), (QList<QStringList> { texts }));
    }

    // The games a query selects, in its order, field by field.
    void theGamesReadBackFieldByField()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(store.open());
        store.Record(game(kStart, RecordOutcome::Won, 12'345, 0));
        GameRecord expert = game(kStart + 1, RecordOutcome::Lost, 999, uint8_t(NotCounted::Hint));
        expert.gameType = 2;
        expert.columns = 30;
        expert.rows = 16;
        expert.mines = 99;
        expert.noGuess = true;
        expert.layout.assign(480, 0);
        store.Record(expert);
        GameRecord again = game(kStart + 86'400'000, RecordOutcome::Won, 0,
            uint8_t(NotCounted::PlayedAgain) | uint8_t(NotCounted::Imported) | uint8_t(NotCounted::OpenedFromFile));
        again.numbers = {};
        store.Record(again);

        QSqlQuery games(store.database());
        games.setForwardOnly(true);
        QVERIFY(games.exec(QStringLiteral("SELECT * FROM games ORDER BY id DESC")));
        const QString path = dir.filePath(QStringLiteral("games.csv"));
        QString why;
        QVERIFY2(HistoryCsv::write(games, path, &why), qPrintable(why));

        const QByteArray bytes = contents(path);
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), 4);
        QCOMPARE(bytes.count('\n'), 4); // no bare line feed
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);

        const QList<QStringList> rows = readByPython(path);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0],
            QStringList({ "id", "started", "type", "columns", "rows", "mines", "mode", "outcome", "time_s", "3bv",
                "solved_3bv", "left_clicks", "right_clicks", "chord_clicks", "effective_clicks", "3bv_per_s", "ioe",
                "correctness", "throughput", "not_counted" }));
        // Won on a board known before, with no clicks and no time: no ratio to tell.
        QCOMPARE(rows[1],
            QStringList({ "3", "2026-03-03T10:00:00.000Z", "Beginner", "9", "9", "10", "Classic", "Won", "0.000", "0",
                "0", "0", "0", "0", "0", "", "", "", "", "Played again, Imported, Opened from a file" }));
        // Lost: no 3BV/s; IOE 4/16, correctness 8/16, throughput 4/8.
        QCOMPARE(rows[2],
            QStringList({ "2", "2026-03-02T10:00:00.001Z", "Expert", "30", "16", "99", "No guessing", "Lost", "0.999",
                "10", "4", "12", "3", "1", "8", "", "0.2500", "0.5000", "0.5000", "Hint" }));
        // 10 3BV in 12.345 s.
        QCOMPARE(rows[3],
            QStringList({ "1", "2026-03-02T10:00:00.000Z", "Beginner", "9", "9", "10", "Classic", "Won", "12.345", "10",
                "10", "12", "3", "1", "8", "0.8100", "0.6250", "0.5000", "1.2500", "" }));
    }

    // A query that failed, a folder that is not there, a disk that fills: told with the reason,
    // and the file already there stays byte for byte.
    void aFailureIsToldAndTheOldFileStays()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(store.open());
        for (int i = 0; i < 2000; ++i)
            store.Record(game(kStart + i, RecordOutcome::Won, 10'000 + i, 0));
        const QString path = dir.filePath(QStringLiteral("games.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the player's own file\r\n");
        old.close();
        const auto everyGame = [&] {
            QSqlQuery games(store.database());
            games.setForwardOnly(true);
            games.exec(QStringLiteral("SELECT * FROM games ORDER BY id"));
            return games;
        };

        QString why;
        QSqlQuery failed(store.database());
        QVERIFY(!failed.exec(QStringLiteral("SELECT * FROM no_such_table")));
        QVERIFY(!HistoryCsv::write(failed, path, &why));
        QVERIFY2(why.contains(QStringLiteral("no_such_table")), qPrintable(why));

        QSqlQuery games = everyGame();
        why.clear();
        QVERIFY(!HistoryCsv::write(games, dir.filePath(QStringLiteral("missing/games.csv")), &why));
        QVERIFY(!why.isEmpty());

        // The first write of the file's bytes, then the last, fail as a full disk fails them.
        for (const bool onwards : { false, true }) {
            games = everyGame();
            why.clear();
            const QByteArray folder = QFile::encodeName(dir.path());
            if (onwards)
                bh_fault_arm_from(folder.constData(), 3, ENOSPC);
            else
                bh_fault_arm(folder.constData(), 2, ENOSPC);
            const bool written = HistoryCsv::write(games, path, &why);
            const bool fired = bh_fault_fired() != 0;
            bh_fault_arm(nullptr, 0, 0);
            QVERIFY(fired);
            QVERIFY(!written);
            QVERIFY2(why.contains(QStringLiteral("No space left on device")), qPrintable(why));
            QCOMPARE(contents(path), QByteArray("the player's own file\r\n"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("games.csv")),
            QStringList { QStringLiteral("games.csv") });

        games = everyGame();
        QVERIFY2(HistoryCsv::write(games, path, &why), qPrintable(why));
        QCOMPARE(contents(path).count("\r\n"), 2001);

        // A symbolic link where the file goes is replaced by the file; what it points to stays.
        const QString link = dir.filePath(QStringLiteral("linked.csv"));
        QVERIFY(QFile::link(path, link));
        const QByteArray pointedTo = contents(path);
        games = everyGame();
        QVERIFY(games.exec(QStringLiteral("SELECT * FROM games WHERE id = 1")));
        QVERIFY2(HistoryCsv::write(games, link, &why), qPrintable(why));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(contents(link).count("\r\n"), 2);
        QCOMPARE(contents(path), pointedTo);
    }
};

QTEST_MAIN(TestHistoryCsv)
#include "tst_historycsv.moc"
