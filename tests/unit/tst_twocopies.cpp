// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the game on one folder, each with its settings store and its best-time list,
// writing in turn in every order: each write reads what is on disk and adds its own run's
// changes, so the counts of both add up, the options of both are kept and every best time
// takes its place in the list.
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "store/clsHighscore.h"
#include "store/clsSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kList = QStringLiteral("Brackenholt.Beginner");

// One running copy of the game: what it read at its start, and its changes since.
struct Copy {
    explicit Copy(const QString& folder)
        : store(folder + QStringLiteral("/Brackenholt.conf"))
        , registry(folder + QStringLiteral("/registry/HKEY_CURRENT_USER"), nullptr,
              SettingsStore::LockFileOf(store.filePath()))
        , settings(store)
        , list(registry)
    {
        list.OpenList(kList, 10);
    }
    SettingsStore store;
    Registry registry;
    clsSettings settings;
    clsHighscore list;
};

QStringList names(clsHighscore& list)
{
    QStringList held;
    for (int i = 1; i <= list.ListCount() && list.Points(i) != 0; ++i)
        held << QStringLiteral("%1 %2").arg(list.Navn(i)).arg(list.Points(i));
    return held;
}

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT

private slots:
    void bothRunsChangesSurvive_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("won");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<int>("fontType");
        QTest::addColumn<QStringList>("best");
        // Steps: "A played" counts a game, "A won" a win; "A cell 2" and "A font 1" set options;
        // "A Ann 30" enters a best time, "A clear" resets the list; "A end" is the program's end.
        // Before: 10 games played, 4 won, cell size 1, and a best time of Old in 50 seconds.
        const QStringList old { QStringLiteral("Old 50") };
        QTest::newRow("counts, in turns")
            << QStringList { "A played", "B played", "A played", "B won", "A won" } << 13 << 6 << 1 << 0 << old;
        QTest::newRow("options of both") << QStringList { "A cell 2", "B font 1", "B played", "A end", "B end" } << 11
                                         << 4 << 2 << 1 << old;
        QTest::newRow("the same option, the later wins")
            << QStringList { "A cell 2", "B cell 0", "A played" } << 11 << 4 << 0 << 0 << old;
        QTest::newRow("best times of both, A ends first") << QStringList { "A Ann 30", "B Bob 20", "A won", "B won",
            "A end", "B end" } << 10 << 6 << 1 << 0 << QStringList { "Bob 20", "Ann 30", "Old 50" };
        QTest::newRow("best times of both, B ends first") << QStringList { "B Bob 70", "A Ann 30", "B end",
            "A end" } << 10 << 4 << 1 << 0 << QStringList { "Ann 30", "Old 50", "Bob 70" };
        QTest::newRow("a clearing, then the other's best time")
            << QStringList { "A clear", "B Bob 20", "A end", "B end" } << 10 << 4 << 1 << 0 << QStringList { "Bob 20" };
        QTest::newRow("a best time, then the other's clearing")
            << QStringList { "B Bob 20", "A clear", "B end", "A end" } << 10 << 4 << 1 << 0 << QStringList();
        QTest::newRow("ten places between two") << QStringList { "A Ann 11", "B Bob 12", "A Cid 13", "B Dan 14",
            "A Eve 15", "B Fay 16", "A Gus 17", "B Hal 18", "A Ida 19", "B Jo 60", "A Kay 21" }
                                                << 10 << 4 << 1 << 0
                                                << QStringList { "Ann 11", "Bob 12", "Cid 13", "Dan 14", "Eve 15",
                                                       "Fay 16", "Gus 17", "Hal 18", "Ida 19", "Kay 21" };
    }
    void bothRunsChangesSurvive()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, played);
        QFETCH(int, won);
        QFETCH(int, cellSize);
        QFETCH(int, fontType);
        QFETCH(QStringList, best);

        QTemporaryDir dir;
        {
            Copy before(dir.path());
            before.settings.SetGamesPlayed(10);
            before.settings.SetGamesWon(4);
            before.settings.SetCellSize(1);
            before.list.NewEntry(QStringLiteral("Old"), 50);
        }
        {
            // Both start before either changes anything.
            Copy a(dir.path());
            Copy b(dir.path());
            for (const QString& step : steps) {
                const QStringList word = step.split(u' ');
                Copy& copy = word[0] == u'A' ? a : b;
                clsSettings& s = copy.settings;
                if (word[1] == QStringLiteral("played"))
                    s.SetGamesPlayed(clsSettings::Counted(s.GamesPlayed(), 1));
                else if (word[1] == QStringLiteral("won"))
                    s.SetGamesWon(clsSettings::Counted(s.GamesWon(), 1));
                else if (word[1] == QStringLiteral("cell"))
                    s.SetCellSize(word[2].toInt());
                else if (word[1] == QStringLiteral("font"))
                    s.SetFontType(word[2].toInt());
                else if (word[1] == QStringLiteral("clear"))
                    copy.list.ClearList();
                else if (word[1] == QStringLiteral("end")) {
                    QVERIFY(copy.store.flush());
                    QVERIFY(copy.list.SaveHighscore());
                } else
                    copy.list.NewEntry(word[1], word[2].toInt());
                QVERIFY2(s.LastWriteSucceeded(), qPrintable(step));
            }
        }
        // What a third start finds.
        Copy after(dir.path());
        QCOMPARE(after.settings.GamesPlayed(), played);
        QCOMPARE(after.settings.GamesWon(), won);
        QCOMPARE(after.settings.CellSize(), cellSize);
        QCOMPARE(after.settings.FontType(), fontType);
        QCOMPARE(names(after.list), best);
        QCOMPARE(after.list.ListCount(), 10);
        // Nothing of the writes' own is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({ QStringLiteral("Brackenholt.conf"), QStringLiteral("registry") }));
    }

    // A best time is decided from the list as the other copy left it, not as this one read it at
    // its start: a place the other freed is taken and stored, a place it took is not offered.
    void aBestTimeIsDecidedFromTheListOnDisk_data()
    {
        QTest::addColumn<bool>("reset"); // the other copy resets the full list, else fills the empty one
        QTest::addColumn<int>("place");
        QTest::addColumn<QStringList>("best");
        QTest::newRow("the other copy reset the list") << true << 1 << QStringList { "Ann 30" };
        QStringList bob;
        for (int i = 0; i < 10; ++i)
            bob << QStringLiteral("Bob %1").arg(5 + i);
        QTest::newRow("the other copy filled the list") << false << -1 << bob;
    }
    void aBestTimeIsDecidedFromTheListOnDisk()
    {
        QFETCH(bool, reset);
        QFETCH(int, place);
        QFETCH(QStringList, best);
        QTemporaryDir dir;
        if (reset) {
            Copy before(dir.path());
            for (int i = 0; i < 10; ++i)
                before.list.NewEntry(QStringLiteral("Old"), 10 + i);
        }
        {
            Copy a(dir.path());
            Copy b(dir.path());
            if (reset)
                b.list.ClearList();
            else
                for (int i = 0; i < 10; ++i)
                    b.list.NewEntry(QStringLiteral("Bob"), 5 + i);
            QCOMPARE(a.list.IsHighscore(30), place);
            QCOMPARE(a.list.EnterTime(30), place);
            a.list.NameEntry(QStringLiteral("Ann"));
            QCOMPARE(names(a.list), best);
        }
        Copy after(dir.path());
        QCOMPARE(names(after.list), best);
    }

    // The name given after the prompt goes to the entry this copy made before it, however the
    // other copy changed the list meanwhile; an entry pushed off the list is not put back.
    void theNameGoesToThisCopysEntry_data()
    {
        QTest::addColumn<QStringList>("before"); // the list at the start of both, as "name points"
        QTest::addColumn<int>("points"); // A's best time, entered nameless and named "Ann"
        QTest::addColumn<QStringList>("meanwhile"); // B's entries while A's prompt is open ("-" nameless)
        QTest::addColumn<QStringList>("best");
        QTest::newRow("better and equal times after it")
            << QStringList() << 30 << QStringList { "Bob 20", "Cy 30", "- 30" }
            << QStringList { "Bob 20", "Ann 30", "Cy 30", " 30" };
        QTest::newRow("an older nameless entry of the same time") << QStringList { "- 30",
            "Old 30" } << 30 << QStringList { "- 30" } << QStringList { " 30", "Old 30", "Ann 30", " 30" };
        QStringList nine;
        for (int i = 0; i < 9; ++i)
            nine << QStringLiteral("Old %1").arg(10 + i);
        QTest::newRow("pushed off the list")
            << nine << 90 << QStringList { "Bob 5" } << (QStringList { "Bob 5" } + nine);
    }
    void theNameGoesToThisCopysEntry()
    {
        QFETCH(QStringList, before);
        QFETCH(int, points);
        QFETCH(QStringList, meanwhile);
        QFETCH(QStringList, best);
        QTemporaryDir dir;
        const auto enter = [](clsHighscore& list, const QString& entry) {
            const QStringList word = entry.split(u' ');
            if (word[0] == u'-')
                QVERIFY(list.EnterTime(word[1].toInt()) > 0);
            else
                list.NewEntry(word[0], word[1].toInt());
        };
        {
            Copy earlier(dir.path());
            for (const QString& entry : before)
                enter(earlier.list, entry);
        }
        {
            Copy a(dir.path());
            Copy b(dir.path());
            QVERIFY(a.list.EnterTime(points) > 0);
            for (const QString& entry : meanwhile)
                enter(b.list, entry);
            a.list.NameEntry(QStringLiteral("Ann"));
        }
        Copy after(dir.path());
        QCOMPARE(names(after.list), best);
    }

    // A write sees what the other copy stored before it: the options it did not change come
    // back as the other copy left them.
    void aWriteReadsTheOtherCopysOptions()
    {
        QTemporaryDir dir;
        Copy a(dir.path());
        Copy b(dir.path());
        b.settings.SetCellSize(2);
        QCOMPARE(a.settings.CellSize(), 0); // read at the start
        a.settings.SetFontType(1);
        QCOMPARE(a.settings.CellSize(), 2);
    }
};

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
