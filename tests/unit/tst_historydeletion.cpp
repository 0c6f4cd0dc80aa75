// SPDX-License-Identifier: GPL-3.0-or-later
// Games deleted from the history: every one asked for in one transaction, or none, however many
// statements the ids take; the games not asked for stay.
#include "store/HistoryDeletion.h"
#include "store/HistoryStore.h"
#include "tests/support/GeneratedGames.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

namespace {

int64_t countOf(const QSqlDatabase& db, const QString& where = QString())
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM games") + where, db);
    return query.next() ? query.value(0).toLongLong() : -1;
}

} // namespace

class TestHistoryDeletion : public QObject {
    Q_OBJECT
private slots:
    void everyOneOrNone()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(store.open());
        constexpr int64_t games = 1200;
        for (uint32_t seed = 1; seed <= games; ++seed)
            store.Record(GeneratedGame(seed, 0));
        QSqlDatabase db = store.database();
        std::vector<int64_t> ids(1100);
        std::iota(ids.begin(), ids.end(), 50); // 50 .. 1149: three statements' worth
        const QStringList connections = QSqlDatabase::connectionNames();

        // The last game of the last statement refused: the earlier statements' are kept too.
        QSqlQuery trigger(db);
        QVERIFY(trigger.exec(QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON games WHEN old.id = 1149 "
                                            "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        QString why;
        QVERIFY(!DeleteHistoryGames(db, ids, &why));
        QVERIFY2(why.contains(QStringLiteral("kept")), qPrintable(why));
        QCOMPARE(countOf(db), games);

        QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER kept")));
        QVERIFY2(DeleteHistoryGames(db, ids, &why), qPrintable(why));
        QCOMPARE(countOf(db), games - 1100);
        QCOMPARE(countOf(db, QStringLiteral(" WHERE id < 50 OR id > 1149")), games - 1100);
        QVERIFY(DeleteHistoryGames(db, {}, &why));
        QCOMPARE(QSqlDatabase::connectionNames(), connections); // its own connection is gone
    }
};

QTEST_MAIN(TestHistoryDeletion)
#include "tst_historydeletion.moc"
