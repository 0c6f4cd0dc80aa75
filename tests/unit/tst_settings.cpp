// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"
#include "store/clsSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The conf file lives in one temporary folder kept for the whole class; cleanup deletes the file
// after each test so that no test sees another's writes.
class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file() const { return m_dir.path() + QStringLiteral("/Brackenholt.conf"); }
    // Returns an empty array for a missing or unreadable file.
    QByteArray onDisk() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void cleanup() { QFile::remove(file()); }

    void emptyStoreReadsDefaultsAndStaysEmpty()
    {
        // Reading the defaults alone must not create the file, as the last check shows.
        SettingsStore store(file());
        clsSettings s(store);
        QCOMPARE(s.GameType(), 0);
        QCOMPARE(s.CellSize(), 0);
        QCOMPARE(s.FontType(), 0);
        QCOMPARE(s.CustomWidth(), 16);
        QCOMPARE(s.CustomHeight(), 16);
        QCOMPARE(s.CustomMines(), 40);
        QCOMPARE(s.Sound(), int16_t(0));
        QCOMPARE(s.LightCell(), 0xFFFFFF);
        QCOMPARE(s.DarkCell(), 0x7F7F7F);
        QCOMPARE(s.WrongCell(), 0xFF);
        // 0x8000000F does not fit a positive int32; it is kept as -2147483633, the form written to
        // disk below.
        QCOMPARE(s.Background(), int32_t(0x8000000F));
        QCOMPARE(s.GamesPlayed() + s.GamesWon() + s.GamesLost() + s.GamesUnfinished() + s.GamesTimePlayed(), 0);
        QVERIFY(!QFile::exists(file()));
    }

    // Each setter writes through to disk before it returns, under the [Global], [Colors] and
    // [Statistics] sections; Sound -1 is written as True and 0 as False.
    void writesAreOnDiskInTheirSectionsAtOnce()
    {
        SettingsStore store(file());
        clsSettings s(store);
        s.SetGameType(GameType::Custom);
        s.SetBackground(int32_t(0x8000000F));
        s.SetGamesTimePlayed(1234);
        s.SetSound(-1);
        const QByteArray text = onDisk();
        QVERIFY2(text.contains("[Global]\nGameType=3\nSound=True\n"), text);
        QVERIFY2(text.contains("[Colors]\nBackground=-2147483633\n"), text);
        QVERIFY2(text.contains("[Statistics]\nGamesTimePlayed=1234\n"), text);
        s.SetSound(0);
        QVERIFY(onDisk().contains("Sound=False"));

        // A second store on the same file (another run of the game) sees every value.
        SettingsStore other(file());
        clsSettings again(other);
        QCOMPARE(again.GameType(), 3);
        QCOMPARE(again.Sound(), int16_t(0));
        QCOMPARE(again.GamesTimePlayed(), 1234);
    }

    void storedTextsAreReadAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("customWidth");
        QTest::addColumn<int>("sound");
        // Blanks inside quotes are trimmed and the number read; trailing letters, 2147483648 (one
        // past the int32 maximum), an empty value or a list fall back to the default 16. Sound
        // becomes -1 only for true in any case; yes, empty or a list give 0.
        QTest::newRow("blanks around") << QByteArray("CustomWidth=\" 12 \"\nSound=true") << 12 << -1;
        QTest::newRow("trailing letters") << QByteArray("CustomWidth=12abc\nSound=yes") << 16 << 0;
        QTest::newRow("beyond 32 bits") << QByteArray("CustomWidth=2147483648\nSound=FALSE") << 16 << 0;
        QTest::newRow("negative") << QByteArray("CustomWidth=-3\nSound=TRUE") << -3 << -1;
        QTest::newRow("empty") << QByteArray("CustomWidth=\nSound=") << 16 << 0;
        QTest::newRow("a list") << QByteArray("CustomWidth=1,2\nSound=True,False") << 16 << 0;
    }
    void storedTextsAreReadAsAWhole()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, customWidth);
        QFETCH(int, sound);
        writeRaw("[Global]\n" + stored + "\n");
        SettingsStore store(file());
        clsSettings s(store);
        QCOMPARE(s.CustomWidth(), customWidth);
        QCOMPARE(s.Sound(), int16_t(sound));
    }

    void aStoreItCannotReadIsNeverOverwritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray garbage;
        for (int i = 0; i < 2000; ++i)
            garbage.append(char((i * 7919) % 256));
        QTest::newRow("binary garbage") << garbage;
        QTest::newRow("good values around a broken line")
            << QByteArray("[Statistics]\nGamesWon=5\n\x01\xff[[=\n[Global]\nGameType=2\n");
        // The explicit length 20 keeps the NUL, at which a plain literal would stop, and drops the
        // newline after it.
        QTest::newRow("a NUL byte") << QByteArray("[Global]\nGameType=2\0\n", 20);
    }
    // When the store cannot read its file, the problem names the file, changes live only in memory
    // for this run, each write reports failure, and the bytes on disk stay as they were.
    void aStoreItCannotReadIsNeverOverwritten()
    {
        QFETCH(QByteArray, content);
        writeRaw(content);
        SettingsStore store(file());
        clsSettings s(store);
        QVERIFY(!store.Problem().isEmpty());
        QVERIFY(store.Problem().contains(file()));
        s.SetGamesPlayed(s.GamesPlayed() + 1);
        QCOMPARE(s.GamesPlayed(), 1); // kept in memory for this run
        QVERIFY(!s.LastWriteSucceeded());
        QCOMPARE(onDisk(), content);
    }

    void oddFilesReadAsTheirTextsDecode_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray written("[Global]\nGameType=3\nCellSize=1\nSound=True\n[Colors]\nBackground=-2147483633\n"
                                 "[Statistics]\nGamesPlayed=40\nGamesTimePlayed=4321\n");
        QTest::newRow("as written") << written;
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf") + written;
        QTest::newRow("CR LF") << QByteArray(written).replace("\n", "\r\n");
        QTest::newRow("odd values") << QByteArray(
            "[Global]\nGameType= 12 \nCellSize=12abc\nCustomWidth=1,2\n"
            "CustomMines=\"7\"\nSound= tRUE \n[Statistics]\nGamesWon=2147483648\n");
        QTest::newRow("no sections") << QByteArray("GameType=2\nSound=True\n");
        QTest::newRow("empty") << QByteArray();
    }
    void oddFilesReadAsTheirTextsDecode()
    {
        // The store gives back each value's text, and the setting is what that text decodes to.
        QFETCH(QByteArray, content);
        writeRaw(content);
        SettingsStore store(file());
        clsSettings s(store);
        QVERIFY(store.Problem().isEmpty());
        const auto text = [&](const char* section, const char* key) {
            return store.read(QString::fromLatin1(section), QString::fromLatin1(key));
        };
        // Each getter must equal the decode of the raw text the store returns, with the same
        // default the getter falls back to.
        QCOMPARE(s.GameType(), clsSettings::DecodeNumber(text("Global", "GameType"), 0));
        QCOMPARE(s.CellSize(), clsSettings::DecodeNumber(text("Global", "CellSize"), 0));
        QCOMPARE(s.CustomWidth(), clsSettings::DecodeNumber(text("Global", "CustomWidth"), 16));
        QCOMPARE(s.CustomMines(), clsSettings::DecodeNumber(text("Global", "CustomMines"), 40));
        QCOMPARE(s.Sound(), clsSettings::DecodeTrueFalse(text("Global", "Sound")));
        QCOMPARE(s.Background(), clsSettings::DecodeNumber(text("Colors", "Background"), int32_t(0x8000000F)));
        QCOMPARE(s.GamesPlayed(), clsSettings::DecodeNumber(text("Statistics", "GamesPlayed"), 0));
        QCOMPARE(s.GamesWon(), clsSettings::DecodeNumber(text("Statistics", "GamesWon"), 0));
        QCOMPARE(s.GamesTimePlayed(), clsSettings::DecodeNumber(text("Statistics", "GamesTimePlayed"), 0));
        // Holds for the written text with or without a byte-order mark and with CR LF line ends.
        if (content.contains("GameType=3")) {
            QCOMPARE(s.GameType(), 3);
            QCOMPARE(s.Sound(), int16_t(-1));
            QCOMPARE(s.Background(), int32_t(0x8000000F));
            QCOMPARE(s.GamesTimePlayed(), 4321);
        }
        // The odd values row: " 12 " is trimmed to 12, 12abc and the list fall back to 0 and 16, "
        // tRUE " reads as true, and 2147483648 gives 0.
        if (content.contains("12abc")) {
            QCOMPARE(s.GameType(), 12);
            QCOMPARE(s.CellSize(), 0);
            QCOMPARE(s.CustomWidth(), 16);
            QCOMPARE(s.CustomMines(), 7); // the INI form takes the quotes off
            QCOMPARE(s.Sound(), int16_t(-1));
            QCOMPARE(s.GamesWon(), 0);
        }
    }

    // Files QSettings reads but will not write itself: the next write stores what was read, with
    // this run's change; only the lines it could not read go.
    void handEditedFilesTakeAWrite_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray body("GameType=2\n[Statistics]\nGamesWon=3\n");
        QTest::newRow("a comment") << QByteArray("# my note\n[Global]\n") + body;
        QTest::newRow("a byte-order mark") << QByteArray("\xef\xbb\xbf[Global]\n") + body;
        QTest::newRow("a line without =") << QByteArray("[Global]\nno equals sign here\n") + body;
        QTest::newRow("a cut section header") << QByteArray("[Global\n") + body;
    }
    void handEditedFilesTakeAWrite()
    {
        QFETCH(QByteArray, content);
        writeRaw(content);
        {
            SettingsStore store(file());
            clsSettings s(store);
            QVERIFY(store.Problem().isEmpty());
            QCOMPARE(s.GameType(), 2);
            s.SetCellSize(2);
            QVERIFY(s.LastWriteSucceeded());
            // Counted adds 1 to the 3 read from the file, giving the GamesWon=4 expected on disk.
            s.SetGamesWon(clsSettings::Counted(s.GamesWon(), 1));
            QVERIFY(s.LastWriteSucceeded());
        }
        // The rewrite keeps each readable key, orders keys by name within a section and puts a
        // blank line between sections; the comment, the byte-order mark, the line without = and
        // the cut header are gone.
        QCOMPARE(onDisk(), QByteArray("[Global]\nCellSize=2\nGameType=2\n\n[Statistics]\nGamesWon=4\n"));
    }

    // A file far larger than any the game writes is told and left alone; the game plays on
    // its defaults.
    void anOverlongFileIsLeftAlone()
    {
        QByteArray content("[Global]\nGameType=2\n");
        content += "[Padding]\n";
        // Lines are appended until the text passes MaxFileSize, so the file is just over the
        // limit.
        while (content.size() <= SettingsStore::MaxFileSize)
            content += "Key" + QByteArray::number(content.size()) + "=0123456789012345678901234567890123456789\n";
        writeRaw(content);
        SettingsStore store(file());
        clsSettings s(store);
        QVERIFY(store.Problem().contains(file()));
        // Nothing is read from such a file, not even the GameType=2 at its start.
        QCOMPARE(s.GameType(), 0);
        s.SetCellSize(1);
        QVERIFY(!s.LastWriteSucceeded());
        QCOMPARE(onDisk(), content);
    }

    void aRelativeConfigHomeIsIgnored()
    {
        // The variable is put back before the compare, so a failing compare cannot leave it
        // changed for later tests; a relative value is not used, and the folder falls back to
        // .config under the home folder.
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "relative/config");
        const QString folder = SettingsStore::DefaultConfigFolder();
        qputenv("XDG_CONFIG_HOME", before);
        QCOMPARE(folder, QDir::homePath() + QStringLiteral("/.config/Brackenholt"));
    }

    void aFolderInPlaceOfTheFile()
    {
        // A folder at the file's path is reported as a problem and left in place, while values
        // still change in memory.
        const QString folder = m_dir.path() + QStringLiteral("/folder.conf");
        QVERIFY(QDir().mkpath(folder));
        SettingsStore store(folder);
        clsSettings s(store);
        QCOMPARE(s.CustomWidth(), 16);
        s.SetCustomWidth(20);
        QCOMPARE(s.CustomWidth(), 20);
        QVERIFY(!store.Problem().isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
    }

    void aConfigFolderThatCannotBeMade()
    {
        // A regular file stands where the config folder would have to be made, so the store
        // reports a problem and settings keep working in memory.
        const QString blocker = m_dir.path() + QStringLiteral("/blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SettingsStore store(blocker + QStringLiteral("/Brackenholt/Brackenholt.conf"));
        clsSettings s(store);
        QVERIFY(!store.Problem().isEmpty());
        s.SetGameType(GameType::Expert);
        QCOMPARE(s.GameType(), 2);
        QCOMPARE(s.Sound(), int16_t(0));
    }

    void statisticsReport_data()
    {
        QTest::addColumn<QList<int>>("counters"); // won, lost, unfinished, played, time
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("average");
        // Ratio is won over played and average is total time over played, with played taken as 1
        // when it is 0: 3 / 9 gives 0.33 and 1234 / 9 gives 137.11, while 2 won with nothing
        // played gives 2. 1 / 8 = 0.125 rounds to the even 0.12.
        QTest::newRow("example") << QList<int> { 3, 5, 1, 9, 1234 } << "0.33"
                                 << "137.11";
        QTest::newRow("empty store") << QList<int> { 0, 0, 0, 0, 0 } << "0"
                                     << "0";
        QTest::newRow("nothing played divides by one") << QList<int> { 2, 0, 0, 0, 75 } << "2"
                                                       << "75";
        QTest::newRow("half goes to even") << QList<int> { 1, 0, 0, 8, 1 } << "0.12"
                                           << "0.12";
        QTest::newRow("whole ratio") << QList<int> { 4, 0, 0, 2, 5 } << "2"
                                     << "2.5";
    }
    void statisticsReport()
    {
        QFETCH(QList<int>, counters);
        QFETCH(QString, ratio);
        QFETCH(QString, average);
        SettingsStore store(file());
        clsSettings s(store);
        s.SetGamesWon(counters[0]);
        s.SetGamesLost(counters[1]);
        s.SetGamesUnfinished(counters[2]);
        s.SetGamesPlayed(counters[3]);
        s.SetGamesTimePlayed(counters[4]);

        // 38 dashes and 4 spaces make the 42 characters checked below.
        const QString rule = QStringLiteral("--------------------------------------    ");
        QCOMPARE(rule.size(), 42);
        // Lines are joined by CR LF with no line end after the last rule.
        const QString expected = QStringList {
            QStringLiteral("Statistics :"),
            rule,
            QStringLiteral("Games won : \t\t%1").arg(counters[0]),
            QStringLiteral("Games lost : \t\t%1").arg(counters[1]),
            QStringLiteral("Games unfinished : \t\t%1").arg(counters[2]),
            QStringLiteral("Games played: \t\t%1").arg(counters[3]),
            rule,
            QStringLiteral("Win/Played: \t\t") + ratio,
            rule,
            QStringLiteral("Avarage time: \t\t") + average,
            QStringLiteral("Total time: \t\t%1").arg(counters[4]),
            rule,
        }.join(QStringLiteral("\r\n"));
        QCOMPARE(s.StatisticsReport(), expected);
    }

    void reportUsesTheLocalesDecimalSeparator()
    {
        SettingsStore store(file());
        clsSettings s(store);
        s.SetGamesPlayed(2);
        s.SetGamesWon(1);
        s.SetGamesTimePlayed(3);
        // The default locale is German only while the report is built and is reset to C before the
        // checks, so a failing check leaves later tests unaffected; 1 / 2 and 3 / 2 then print as
        // 0,5 and 1,5.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString report = s.StatisticsReport();
        QLocale::setDefault(QLocale::c());
        QVERIFY2(report.contains(QStringLiteral("Win/Played: \t\t0,5\r\n")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Avarage time: \t\t1,5\r\n")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Total time: \t\t3\r\n")), qPrintable(report));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
