// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"
#include "store/clsHighscore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Tests clsHighscore against a Registry rooted in a temporary folder, where a key is a folder and
// each value is a file named by the value's name and type. The tests plant and read those files
// directly to check the exact bytes the list reads and writes.
class TestHighscore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each test builds its own Registry on this path, so every value it writes lands in files
    // under the temporary folder.
    QString root() const { return m_dir.path() + QStringLiteral("/registry/HKEY_CURRENT_USER"); }
    QString keyFolder() const { return root() + QStringLiteral("/Highscore/Brackenholt.Beginner"); }
    // Returns a marker when the value can't be opened, so a missing file never compares equal to
    // expected empty or zero bytes.
    QByteArray file(const QString& name) const
    {
        QFile f(keyFolder() + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Creates the key folder first, because values are planted before any list has opened and
    // written it; a failed open ends only this helper, after recording the failure.
    void store(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(keyFolder());
        QFile f(keyFolder() + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Passes only when the call throws a HighscoreError carrying the given code; a call that
    // returns normally fails the test, and any other exception type is not caught here.
    static void expectError(int code, const std::function<void()>& call)
    {
        try {
            call();
            QFAIL("no error raised");
        } catch (const HighscoreError& e) {
            QCOMPARE(e.Code(), code);
        }
    }

private slots:
    // Runs after every test function and data row, so each starts with no stored list; the
    // temporary folder itself lives until the test object goes.
    void cleanup() { QDir(m_dir.path() + QStringLiteral("/registry")).removeRecursively(); }

    // The inner scope matters: values are written only when the list object is destroyed, which is
    // why the folder is still absent inside it and the files are present after it.
    void firstStartWritesTenEmptyItemsWhenReleased()
    {
        Registry registry(root());
        {
            clsHighscore list(registry);
            list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
            QCOMPARE(list.ListCount(), 10);
            QCOMPARE(list.Program(), QStringLiteral("Brackenholt.Beginner"));
            // An empty item's name reads back as 14 NUL characters, the fixed name width in UTF-16
            // units.
            QCOMPARE(list.Navn(1), QString(14, QChar(0)));
            QVERIFY(!QFile::exists(keyFolder())); // nothing is written before the list is released
        }
        QCOMPARE(file(QStringLiteral("Count.REG_SZ")), QByteArray("10\0", 3));
        // Ten items of 32 bytes each, all zero.
        QCOMPARE(file(QStringLiteral("Data.REG_BINARY")), QByteArray(320, '\0'));
    }

    void entriesAreStoredInTheirByteLayout()
    {
        Registry registry(root());
        {
            clsHighscore list(registry);
            list.OpenList(QStringLiteral("Brackenholt.Beginner"), 2);
            list.NewEntry(QStringLiteral("Ann"), 57);
        }
        // Two 32-byte items: the name takes bytes 0 to 27 as 14 UTF-16 units, low byte first and
        // padded with spaces, and the points start at byte 28, low byte first.
        QByteArray expected(64, '\0');
        const char16_t name[14]
            = { u'A', u'n', u'n', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' ' };
        // Only the low byte of each unit is set because every character here is ASCII.
        for (int i = 0; i < 14; ++i)
            expected[2 * i] = char(name[i]);
        expected[28] = 57;
        QCOMPARE(file(QStringLiteral("Data.REG_BINARY")), expected);
        QCOMPARE(file(QStringLiteral("Count.REG_SZ")), QByteArray("2\0", 2));

        clsHighscore again(registry);
        again.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        // The first object has been destroyed and has saved, so this one reads the stored count of
        // 2 instead of the 10 it asks for, and gets the name back without its padding.
        QCOMPARE(again.ListCount(), 2); // a stored count wins over the number asked
        QCOMPARE(again.Navn(1), QStringLiteral("Ann"));
        QCOMPARE(again.Points(1), 57);
        QCOMPARE(again.Points(2), 0);
    }

    // Only the text up to the first NUL is read, and its leading number is taken: zero, negative
    // or no number fall back to the count asked for, 2.5 rounds half to even to 2, and 1e9 is
    // capped at 32767.
    void storedCount_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<int>("items");
        QTest::newRow("five") << QByteArray("5\0", 2) << 5;
        QTest::newRow("zero") << QByteArray("0\0", 2) << 10;
        QTest::newRow("negative") << QByteArray("-4\0", 3) << 10;
        QTest::newRow("no number") << QByteArray("abc\0", 4) << 10;
        QTest::newRow("leading number") << QByteArray("12abc\0", 6) << 12;
        QTest::newRow("half to even") << QByteArray("2.5\0", 4) << 2;
        QTest::newRow("no terminating NUL") << QByteArray("7") << 7;
        QTest::newRow("text after the NUL") << QByteArray("3\0"
                                                          "99",
            4) << 3;
        QTest::newRow("far too many") << QByteArray("1e9\0", 4) << 32767;
    }
    void storedCount()
    {
        QFETCH(QByteArray, count);
        QFETCH(int, items);
        store(QStringLiteral("Count.REG_SZ"), count);
        Registry registry(root());
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        QCOMPARE(list.ListCount(), items);
    }

    void countOfTheWrongTypeIsIgnored()
    {
        // A Count value of the wrong type is not read, so the count asked for applies.
        store(QStringLiteral("Count.REG_BINARY"), QByteArray("5\0", 2));
        Registry registry(root());
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        QCOMPARE(list.ListCount(), 10);
    }

    void anUnreadableValueIsLeftAsItIs()
    {
        // A folder standing where the Data value's file should be makes that value unreadable.
        QDir().mkpath(keyFolder() + QStringLiteral("/Data.REG_BINARY"));
        store(QStringLiteral("Count.REG_SZ"), QByteArray("10\0", 3));
        Registry registry(root());
        {
            clsHighscore list(registry);
            list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
            QCOMPARE(list.ListCount(), 10);
            QCOMPARE(list.Points(1), 0);
            list.NewEntry(QStringLiteral("Ann"), 3);
        }
        // After release the unreadable value is not overwritten: the folder is still there and the
        // count file keeps its bytes.
        QVERIFY(QFileInfo(keyFolder() + QStringLiteral("/Data.REG_BINARY")).isDir());
        QCOMPARE(file(QStringLiteral("Count.REG_SZ")), QByteArray("10\0", 3));
    }

    // A list that could not be read at the start and was repaired since takes the next best time:
    // a time offered a place is never left unstored.
    void aListRepairedWhileRunningTakesTheNextTime()
    {
        QDir().mkpath(keyFolder() + QStringLiteral("/Data.REG_BINARY"));
        Registry registry(root());
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        QVERIFY(!list.UnreadableReason().isEmpty());
        // Removing the folder repairs the value while the list is still open.
        QVERIFY(QDir(keyFolder()).rmdir(QStringLiteral("Data.REG_BINARY")));
        QCOMPARE(list.EnterTime(8), 1);
        // The list is still alive when the files are read below, so naming the entry must already
        // have written both values.
        list.NameEntry(QStringLiteral("Ann"));
        QCOMPARE(file(QStringLiteral("Count.REG_SZ")), QByteArray("10\0", 3));
        QCOMPARE(file(QStringLiteral("Data.REG_BINARY")).mid(0, 6), QByteArray("A\0n\0n\0", 6));
        QCOMPARE(file(QStringLiteral("Data.REG_BINARY")).at(28), char(8));
    }

    // The stored count of 3 asks for 96 bytes; the value holds 540, of which bytes 40 onward are
    // the padding 'x', so item 3's points at bytes 92 to 95 read as four 'x' bytes.
    void shortAndLongData()
    {
        // 40 bytes: one whole item and the first 8 bytes (4 name units) of the next.
        QByteArray data(40, '\0');
        // Item 1's first name unit and its points; item 2's first name unit sits at byte 32.
        data[0] = 'Z';
        data[28] = 9;
        data[32] = 'Q';
        store(QStringLiteral("Count.REG_SZ"), QByteArray("3\0", 2));
        store(QStringLiteral("Data.REG_BINARY"), data + QByteArray(500, 'x'));
        Registry registry(root());
        {
            clsHighscore list(registry);
            list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
            QCOMPARE(list.ListCount(), 3);
            QCOMPARE(list.Points(1), 9);
            QVERIFY(list.Navn(1).startsWith(u'Z'));
            QCOMPARE(list.Points(3), int32_t(0x78787878)); // "xxxx" of the longer value, cut at the list's end
        }
        // Bytes beyond the three items are dropped when the list is saved.
        QCOMPARE(file(QStringLiteral("Data.REG_BINARY")).size(), 96); // written back at its own length

        // With only 40 bytes stored, item 2 keeps its first name units and everything past byte 39
        // reads as zero.
        store(QStringLiteral("Data.REG_BINARY"), data);
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        QVERIFY(list.Navn(2).startsWith(u'Q'));
        QCOMPARE(list.Points(2), 0);
        QCOMPARE(list.Points(3), 0);
    }

    // The stored count of 20000 is kept although the stored data holds only two items.
    void aLongStoredListKeepsEveryPlace()
    {
        // Only the places in use cost memory; the rest are empty and are written back as zeros.
        QByteArray data(64, '\0');
        // Item 1 has 5 points and item 2 has 9; every later place is empty.
        data[28] = 5;
        data[32 + 28] = 9;
        store(QStringLiteral("Count.REG_SZ"), QByteArray("20000\0", 6));
        store(QStringLiteral("Data.REG_BINARY"), data);
        {
            Registry registry(root());
            clsHighscore list(registry);
            list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
            QCOMPARE(list.ListCount(), 20000);
            QCOMPARE(list.Points(2), 9);
            QCOMPARE(list.Points(20000), 0);
            // A place with zero points counts as free, so 100, worse than both stored times, still
            // gets place 3, the first empty one.
            QCOMPARE(list.IsHighscore(100), 3);
            // Seven ranks between 5 and 9, so it takes place 2 and the 9 moves down to place 3.
            list.NewEntry(QStringLiteral("Cy"), 7);
            QCOMPARE(list.Points(2), 7);
            QCOMPARE(list.Points(3), 9);
            QCOMPARE(list.Navn(2), QStringLiteral("Cy"));
            QCOMPARE(list.Points(4), 0);
        }
        const QByteArray saved = file(QStringLiteral("Data.REG_BINARY"));
        QCOMPARE(saved.size(), 20000 * 32);
        QCOMPARE(saved.at(32 + 28), char(7));
        QCOMPARE(saved.at(64 + 28), char(9));
        // Every byte after the first three items is zero, covering all 19997 empty places.
        QCOMPARE(saved.mid(96).count('\0'), saved.size() - 96);
    }

    // Lower points rank higher, as with times.
    void ordering()
    {
        Registry registry(root());
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        QCOMPARE(list.IsHighscore(57), 1);
        for (int points : { 45, 30, 45 })
            list.NewEntry(QString::number(points), points);
        // After 45, 30 and 45 the list reads 30, 45, 45, so another 45 is offered place 4, after
        // both equal entries, while 44 goes to place 2, right after the 30.
        QCOMPARE(list.IsHighscore(45), 4); // equal points go after the earlier entries
        QCOMPARE(list.IsHighscore(44), 2);
        list.NewEntry(QStringLiteral("late"), 45);
        QCOMPARE(list.Navn(4), QStringLiteral("late"));
        for (int i = 0; i < 6; ++i)
            list.NewEntry(QStringLiteral("fill"), 100 + i);
        QCOMPARE(list.Points(10), 105);
        // The list is now 30, 45, 45, 45, 100 to 105; a time equal to the last one does not
        // displace it, so there is no place.
        QCOMPARE(list.IsHighscore(105), -1);
        list.NewEntry(QStringLiteral("none"), 105);
        QCOMPARE(list.Points(10), 105);
        QCOMPARE(list.IsHighscore(104), 10);
        // 104 goes after the stored 104 at place 10 and pushes 105 off the end.
        list.NewEntry(QStringLiteral("last"), 104);
        QCOMPARE(list.Navn(10), QStringLiteral("last"));
        QCOMPARE(list.Points(9), 104);
    }

    // Names are cut to 14 UTF-16 units and trimmed of blanks at both ends.
    void names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("twenty characters") << "ABCDEFGHIJKLMNOPQRST"
                                           << "ABCDEFGHIJKLMN";
        QTest::newRow("blanks around") << "  Bo  "
                                       << "Bo";
        QTest::newRow("empty") << ""
                               << "";
        // Twelve units plus a surrogate pair fill exactly 14 and are kept; with thirteen units the
        // pair would be split at the limit, so it is dropped whole.
        QTest::newRow("pair ends at the last unit") << (QString(12, u'a') + QString::fromUtf8("\U0001F600"))
                                                    << (QString(12, u'a') + QString::fromUtf8("\U0001F600"));
        QTest::newRow("pair cut at the end")
            << (QString(13, u'a') + QString::fromUtf8("\U0001F600")) << QString(13, u'a');
        QTest::newRow("pair inside") << (QString::fromUtf8("\U0001F600") + u'b') << QString::fromUtf8("\U0001F600b");
        // Units that a byte-order check would take for a mark: they are the name's own.
        QTest::newRow("FEFF first") << (QChar(0xFEFF) + QStringLiteral("Bo")) << (QChar(0xFEFF) + QStringLiteral("Bo"));
        QTest::newRow("FFFE first") << (QChar(0xFFFE) + QStringLiteral("Bo")) << (QChar(0xFFFE) + QStringLiteral("Bo"));
    }
    void names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Registry registry(root());
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        list.NewEntry(typed, 10);
        // cleanup has emptied the registry before each row, so the name always lands at place 1.
        QCOMPARE(list.Navn(1), shown);
    }

    void clearKeepsTheLength()
    {
        Registry registry(root());
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        list.NewEntry(QStringLiteral("Ann"), 5);
        // Clearing with no count empties every item but keeps the length; a later call with a
        // count sets the new length.
        list.ClearList();
        QCOMPARE(list.ListCount(), 10);
        QCOMPARE(list.Points(1), 0);
        QCOMPARE(list.IsHighscore(999), 1);
        list.ClearList(3);
        QCOMPARE(list.ListCount(), 3);
    }

    void numberedErrors()
    {
        Registry registry(root());
        clsHighscore list(registry);
        // Code 500 is raised while no list is open, 499 for an empty list name and 498 for a count
        // of zero.
        expectError(500, [&] { list.IsHighscore(1); });
        expectError(500, [&] { list.NewEntry(QStringLiteral("x"), 1); });
        expectError(500, [&] { list.ClearList(); });
        expectError(499, [&] { list.OpenList(QString(), 10); });
        expectError(498, [&] { list.OpenList(QStringLiteral("Brackenholt.Beginner"), 0); });
        QCOMPARE(list.Program(), QString()); // an error leaves the object as it was

        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        // Places run from 1 to the count, and code 6 is raised outside that range; code 497 is
        // raised for clearing to a length of zero.
        expectError(6, [&] { list.Points(0); });
        expectError(6, [&] { list.Navn(11); });
        expectError(497, [&] { list.ClearList(0); });
        QCOMPARE(list.ListCount(), 10);
        // Closing saves the list and leaves no list open, so calls raise 500 again.
        list.CloseList();
        QCOMPARE(list.ListCount(), 0);
        expectError(500, [&] { list.Points(1); });
        QCOMPARE(file(QStringLiteral("Count.REG_SZ")), QByteArray("10\0", 3)); // closing saved it
    }

    void openingAnotherListSavesTheFirst()
    {
        Registry registry(root());
        clsHighscore list(registry);
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        list.NewEntry(QStringLiteral("Ann"), 7);
        // Opening a second list first saves the open one under its own key; the new list starts
        // empty.
        list.OpenList(QStringLiteral("Brackenholt.Expert"), 10);
        QCOMPARE(file(QStringLiteral("Data.REG_BINARY")).at(28), char(7));
        QCOMPARE(list.Points(1), 0);
    }

    // The temporary files a best-time write killed before its rename leaves beside the list go at
    // the next start or write; files of other names stay.
    void leftoversOfAKilledWriteGo_data()
    {
        QTest::addColumn<bool>("atTheStart");
        QTest::newRow("at the start") << true;
        QTest::newRow("at the next write") << false;
    }
    // Only the Data or Count value name followed by a dot and exactly six letters or digits is
    // removed. Seven characters, a hyphen, another base name or the bare value name are all kept.
    void leftoversOfAKilledWriteGo()
    {
        QFETCH(bool, atTheStart);
        const QStringList leftovers { QStringLiteral("Data.REG_BINARY.a1B2c3"), QStringLiteral("Count.REG_SZ.ZZZZZZ") };
        const QStringList others { QStringLiteral("Data.REG_BINARY.bak"), QStringLiteral("Data.REG_BINARY.a1B2c3d"),
            QStringLiteral("Data.REG_BINARY.a1-2c3"), QStringLiteral("Notes.txt.a1B2c3"),
            QStringLiteral("Count.REG_SZ") };
        const auto plant = [&] {
            for (const QString& name : leftovers + others)
                store(name, "x");
        };
        Registry registry(root());
        clsHighscore list(registry);
        // Planting before the open checks the clean-up at the start, and planting after it checks
        // the clean-up at the next write.
        if (atTheStart) plant();
        list.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        if (!atTheStart) {
            plant();
            list.NewEntry(QStringLiteral("Ann"), 7);
        }
        QDir folder(keyFolder());
        const QStringList left = folder.entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : leftovers)
            QVERIFY2(!left.contains(name), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(left.contains(name), qPrintable(name));
    }
};

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TestHighscore)
#include "tst_highscore.moc"
