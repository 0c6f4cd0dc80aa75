// SPDX-License-Identifier: GPL-3.0-or-later
// Every input/output call of the game's stores, made to fail in turn: a win with a best time
// and the program's end, Save, a settings change and Reset scores. After each failure every
// stored file is the old one byte for byte or the new one whole, the player has been told of
// what was not stored, and once the disk is back the next chance stores everything.
#include "core/clsBoard.h"
#include "core/clsGame.h"
#include "platform/CheckedFile.h"
#include "platform/PictureSurface.h"
#include "platform/RandomSource.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "platform/StorageNotice.h"
#include "store/clsHighscore.h"
#include "store/clsSettings.h"
#include "tests/fault/FaultInjection.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TestWorld.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>

namespace {

using Files = QMap<QString, QByteArray>;

// The game's stores on one folder, as the program builds them.
struct World {
    explicit World(const QString& folder, FakeDialogs& dialogs)
        : folder(folder)
        , dialogs(dialogs)
    {
        notice.SetDialogs(&dialogs);
        board.SetGame(&game);
        game.DrawBox = &surface;
        random.pinSeed(1234);
        beginner.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        intermediate.OpenList(QStringLiteral("Brackenholt.Intermediate"), 10);
        expert.OpenList(QStringLiteral("Brackenholt.Expert"), 10);
    }

    // What the program does when it ends: the settings not yet stored, then the lists.
    void end()
    {
        store.flush();
        for (clsHighscore* list : { &beginner, &intermediate, &expert })
            list->SaveHighscore();
    }

    QString folder;
    FakeDialogs& dialogs;
    StorageNotice notice;
    // The working copies and the lock inside the folder too, so that their calls are counted with the rest.
    SettingsStore store { folder + QStringLiteral("/Brackenholt.conf"), &notice };
    Registry registry { folder + QStringLiteral("/registry/HKEY_CURRENT_USER"), &notice,
        SettingsStore::LockFileOf(store.filePath()) };
    clsSettings settings { store };
    RandomSource random;
    clsHighscore beginner { registry }, intermediate { registry }, expert { registry };
    clsBoard board { settings, dialogs, random };
    clsGame game { board, settings, { &beginner, &intermediate, &expert }, dialogs };
    FakeHost host;
    PictureSurface surface { &host };
};

QString savedGamePath(const QString& folder) { return folder + QStringLiteral("/game.bhg"); }

// A player's earlier runs: statistics, a best time in each list and a saved game.
void seed(const QString& folder)
{
    FakeDialogs dialogs;
    World w(folder, dialogs);
    w.settings.SetGameType(GameType::Beginner);
    w.settings.SetGamesPlayed(7);
    w.settings.SetGamesWon(3);
    w.settings.SetGamesTimePlayed(300);
    int points = 99;
    for (clsHighscore* list : { &w.beginner, &w.intermediate, &w.expert })
        list->NewEntry(QStringLiteral("Old"), points++);
    LoadBoard(w.board, QStringLiteral("*.\n.."));
    QVERIFY(w.board.SaveBoard(savedGamePath(folder), 12));
}

// Each step as the player takes it, run on a world whose lists are open.
using Step = std::function<void(World&)>;

void winWithBestTime(World& w)
{
    WinWithBestTime(w, QStringLiteral("042"));
    w.end();
}

void save(World& w)
{
    LoadBoard(w.board, QStringLiteral("*..\n.o."));
    w.board.SaveBoard(savedGamePath(w.folder), 42);
}

void changeSettings(World& w) { w.settings.SetCellSize(2); }

void resetScores(World& w)
{
    for (clsHighscore* list : { &w.beginner, &w.intermediate, &w.expert })
        list->ClearList();
    w.end();
}

// The stored files under folder, by their path below it; the stores' working copies are not stored data.
Files storedFiles(const QString& folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        QFile file(path);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

void copyFiles(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QVERIFY(QFile::copy(path, target));
    }
}

// A world on a copy of the seeded folder.
QString freshFolder(const QTemporaryDir& root, const QString& seeded, const QString& name)
{
    const QString folder = root.filePath(name);
    QDir().mkpath(folder);
    copyFiles(seeded, folder);
    return folder;
}

} // namespace

class TestStorageFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir(m_root.path()).exists());
        m_seeded = m_root.filePath(QStringLiteral("seeded"));
        QDir().mkpath(m_seeded);
        seed(m_seeded);
        m_old = storedFiles(m_seeded);
        QVERIFY(m_old.contains(QStringLiteral("Brackenholt.conf")));
        QVERIFY(m_old.contains(QStringLiteral("game.bhg")));
    }

    void everyFailurePoint_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("retried"); // a later chance stores what failed
        QTest::newRow("win with a best time, then the end") << 0 << true;
        QTest::newRow("save") << 1 << false;
        QTest::newRow("settings change") << 2 << true;
        QTest::newRow("reset scores, then the end") << 3 << true;
    }
    void everyFailurePoint()
    {
        QFETCH(int, step);
        QFETCH(bool, retried);
        const Step steps[] = { winWithBestTime, save, changeSettings, resetScores };
        const Step& run = steps[step];
        const QString tag = QString::fromLatin1(QTest::currentDataTag());

        // What the step stores when nothing fails.
        Files fresh;
        {
            const QString folder = freshFolder(m_root, m_seeded, tag + QStringLiteral("-clean"));
            FakeDialogs dialogs;
            {
                World w(folder, dialogs);
                bh_fault_arm(folder.toLocal8Bit().constData(), 0, 0);
                run(w);
                m_calls = bh_fault_calls();
                bh_fault_arm(nullptr, 0, 0);
            }
            QVERIFY2(dialogs.messages.empty(),
                qPrintable(dialogs.messages.empty() ? QString() : dialogs.messages.front().text));
            fresh = storedFiles(folder);
            QVERIFY(fresh != m_old);
        }
        QVERIFY(m_calls > 0);

        for (const int error : { ENOSPC, EIO, EROFS }) {
            for (long at = 1; at <= m_calls; ++at) {
                const QString where = QStringLiteral("%1 with %2 at call %3 of %4")
                                          .arg(tag, qt_error_string(error))
                                          .arg(at)
                                          .arg(m_calls);
                const QString folder
                    = freshFolder(m_root, m_seeded, QStringLiteral("%1-%2-%3").arg(tag).arg(error).arg(at));
                FakeDialogs dialogs;
                {
                    World w(folder, dialogs);
                    bh_fault_arm(folder.toLocal8Bit().constData(), at, error);
                    run(w);
                    const bool fired = bh_fault_fired() != 0;
                    bh_fault_arm(nullptr, 0, 0);
                    QVERIFY2(fired, qPrintable(where));

                    const Files now = storedFiles(folder);
                    QStringList notNew;
                    for (const QString& name : m_old.keys() + fresh.keys()) {
                        const QByteArray held = now.value(name, "<absent>");
                        const bool isOld = held == m_old.value(name, "<absent>");
                        const bool isNew = held == fresh.value(name, "<absent>");
                        QVERIFY2(isOld || isNew, qPrintable(where + QStringLiteral(": ") + name + " is cut"));
                        if (!isNew && !notNew.contains(name)) notNew << name;
                    }
                    for (const QString& name : now.keys())
                        QVERIFY2(m_old.contains(name) || fresh.contains(name), qPrintable(where + ": stray " + name));

                    // Told once, in an Error box naming a file that was not stored.
                    if (!notNew.isEmpty()) {
                        QVERIFY2(
                            dialogs.messages.size() == 1, qPrintable(where + ": not told of " + notNew.join(u',')));
                        const FakeDialogs::Message& told = dialogs.messages.front();
                        QCOMPARE(told.title, QStringLiteral("Error"));
                        QCOMPARE(told.icon, IDialogs::Icon::Error);
                        bool namesOne = false;
                        for (const QString& name : notNew)
                            namesOne = namesOne || told.text.contains(folder + u'/' + name);
                        QVERIFY2(namesOne, qPrintable(where + ": " + told.text));
                        if (step == 1) QVERIFY2(told.text.contains(qt_error_string(error)), qPrintable(told.text));
                    }
                    QVERIFY2(dialogs.messages.size() <= 1, qPrintable(where + ": told more than once"));
                    if (retried) w.end(); // the disk is back: the next chance
                }
                if (retried) QVERIFY2(storedFiles(folder) == fresh, qPrintable(where + ": lost after the retry"));
                QDir(folder).removeRecursively();
            }
        }
        qInfo("%s: %ld input/output calls, each failed with ENOSPC, EIO and EROFS", qPrintable(tag), m_calls);
    }

    // A folder that stays read-only (or full) for the whole run: the game plays on with what it
    // could not store, the player is told once, and the end stores it all when it can.
    void aFolderThatStaysReadOnly()
    {
        const QString folder = freshFolder(m_root, m_seeded, QStringLiteral("read-only"));
        const Files old = storedFiles(folder);
        const QString settingsFile = folder + QStringLiteral("/Brackenholt.conf");
        FakeDialogs dialogs;
        {
            World w(folder, dialogs);
            bh_fault_arm_from(folder.toLocal8Bit().constData(), 1, EROFS);
            winWithBestTime(w);
            changeSettings(w);
            LoadBoard(w.board, QStringLiteral("*.\n.."));
            w.game.NewGame();
            const bool fired = bh_fault_fired() != 0;
            bh_fault_arm(nullptr, 0, 0);
            QVERIFY(fired);
            QCOMPARE(storedFiles(folder), old);
            QCOMPARE(w.settings.GamesWon(), 4);
            QCOMPARE(w.settings.CellSize(), 2);
            QCOMPARE(w.beginner.Navn(1), QStringLiteral("Ann"));
            QCOMPARE(dialogs.messages.size(), size_t(1));
            QCOMPARE(dialogs.messages.front().title, QStringLiteral("Error"));
            // The win's statistics are the first thing the run stores, the moment the game is won.
            QCOMPARE(dialogs.messages.front().text, StorageNotice::Text(settingsFile, qt_error_string(EROFS)));
            w.end();
        }
        QCOMPARE(dialogs.messages.size(), size_t(1));
        FakeDialogs later;
        World again(folder, later);
        QCOMPARE(again.settings.GamesWon(), 4);
        QCOMPARE(again.settings.GamesPlayed(), 8);
        QCOMPARE(again.settings.CellSize(), 2);
        QCOMPARE(again.beginner.Navn(1), QStringLiteral("Ann"));
        QCOMPARE(again.beginner.Points(1), 42);
        QCOMPARE(again.beginner.Navn(2), QStringLiteral("Old"));
    }

    // The fault Qt's QSaveFile has by itself: a flush that fails at commit() reports success
    // and leaves an empty file. CheckedFile refuses it and keeps the old file.
    void checkedFileKeepsTheOldFileWhenTheFlushFails()
    {
        const QString folder = m_root.filePath(QStringLiteral("checked"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/value");
        QString why;
        QVERIFY(CheckedFile::Write(path, "old bytes", why));
        for (long at = 1;; ++at) {
            bh_fault_arm(folder.toLocal8Bit().constData(), at, ENOSPC);
            const bool written = CheckedFile::Write(path, QByteArray(320, 'n'), why);
            const bool fired = bh_fault_fired() != 0;
            bh_fault_arm(nullptr, 0, 0);
            if (!fired) break;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray held = file.readAll();
            QVERIFY2(held == "old bytes" || held == QByteArray(320, 'n'), qPrintable(QString::number(at)));
            if (!written) {
                QCOMPARE(held, QByteArray("old bytes"));
                QCOMPARE(why, qt_error_string(ENOSPC));
            }
            QVERIFY(CheckedFile::Write(path, "old bytes", why));
        }
    }

private:
    // In memory where the system has it: every step syncs its files, thousands of times in all.
    QTemporaryDir m_root { QFileInfo(QStringLiteral("/dev/shm")).isWritable()
            ? QStringLiteral("/dev/shm/tst_storagefaults-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/tst_storagefaults-XXXXXX") };
    QString m_seeded;
    Files m_old;
    long m_calls = 0;
};

QTEST_MAIN(TestStorageFaults)
#include "tst_storagefaults.moc"
