// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramObjects.h"
#include "platform/Registry.h"
#include "ui/Number.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Runs the whole program against a temporary folder that stands in for the user's configuration
// and data folders.
class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QString key(const QString& list) const
    {
        // The registry here is a folder tree under the config folder, with each value as a file
        // named after its value and type, such as Data.REG_BINARY.
        return m_config.path() + QStringLiteral("/Brackenholt/registry/HKEY_CURRENT_USER/Highscore/") + list;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // An unreadable file gives a visible marker rather than an empty array, so a failed
        // comparison shows that the file was missing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        // Creates the parent folders so that stores nested several levels deep can be planted.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void init()
    {
        // init runs before every test slot. Wiping and recreating the folder means no test sees
        // settings, lists or history from an earlier one.
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        // The XDG variables point the program's config and data lookups into the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_config.path() + QStringLiteral("/data")).toLocal8Bit());
    }

    void exitWritesTheBestTimeListsAndEnds()
    {
        {
            ProgramObjects program;
            Main(program);
            QVERIFY(program.MainForm->isVisible());
            QCOMPARE(program.MainForm->numMines()->Text(), QStringLiteral("010"));
            QCOMPARE(program.Settings.GamesPlayed(), 1);
            // The name is checked below as UTF-16 with little-endian bytes, so "Ann" takes 6
            // bytes.
            program.Highscores[0]->NewEntry(QStringLiteral("Ann"), 12); // a best time just before Exit
            // Stored the moment it is entered; the other lists are written when released.
            QCOMPARE(read(key(QStringLiteral("Brackenholt.Beginner")) + QStringLiteral("/Data.REG_BINARY")).left(6),
                QByteArray("A\0n\0n\0", 6));
            QVERIFY(!QFile::exists(key(QStringLiteral("Brackenholt.Expert"))));
            program.MainForm->mnuHighscore_Click();
            // Exit is queued with a zero delay so it runs inside the event loop that exec starts
            // below. The 5 second timer fails the test if the loop never ends.
            QTimer::singleShot(0, program.MainForm.get(), [&] { program.MainForm->mnuExit_Click(); });
            QTimer::singleShot(5000, qApp, [] { QFAIL("the program did not end"); });
            QCOMPARE(QApplication::exec(), 0);
            // The Expert list is still absent after the loop ends, because it is written only when
            // program leaves this scope.
            QVERIFY(!QFile::exists(key(QStringLiteral("Brackenholt.Expert")))); // written when released
        }
        for (const QString& list : { QStringLiteral("Brackenholt.Beginner"), QStringLiteral("Brackenholt.Intermediate"),
                 QStringLiteral("Brackenholt.Expert") }) {
            // After release every list holds a count of 10 and 320 bytes of data, including the
            // two lists that were never touched.
            QCOMPARE(read(key(list) + QStringLiteral("/Count.REG_SZ")), QByteArray("10\0", 3));
            QCOMPARE(read(key(list) + QStringLiteral("/Data.REG_BINARY")).size(), 320);
        }
        const QByteArray beginner
            = read(key(QStringLiteral("Brackenholt.Beginner")) + QStringLiteral("/Data.REG_BINARY"));
        QCOMPARE(beginner.left(6), QByteArray("A\0n\0n\0", 6));
        // The time 12 given to NewEntry is found at byte 28 of the Beginner data.
        QCOMPARE(beginner.at(28), char(12));
        const QByteArray settings = read(m_config.path() + QStringLiteral("/Brackenholt/Brackenholt.conf"));
        QVERIFY2(settings.contains("GamesPlayed=1") && settings.contains("FontType=0"), settings);
    }

    void brokenStoresStillPlayAndLoseNothing()
    {
        QByteArray garbage;
        // The pattern is deterministic, so the later check can compare the settings file byte for
        // byte.
        for (int i = 0; i < 3000; ++i)
            garbage.append(char((i * 7919) % 256));
        const QString conf = m_config.path() + QStringLiteral("/Brackenholt/Brackenholt.conf");
        write(conf, garbage);
        // The Beginner data value is planted as a folder, the Intermediate count as text that is
        // not a number, and the Expert count under the wrong type with short data.
        QDir().mkpath(key(QStringLiteral("Brackenholt.Beginner")) + QStringLiteral("/Data.REG_BINARY"));
        write(key(QStringLiteral("Brackenholt.Intermediate")) + QStringLiteral("/Count.REG_SZ"), "many\0");
        write(key(QStringLiteral("Brackenholt.Expert")) + QStringLiteral("/Count.REG_BINARY"), QByteArray(7, '\xff'));
        write(key(QStringLiteral("Brackenholt.Expert")) + QStringLiteral("/Data.REG_BINARY"), QByteArray(45, 'z'));

        QStringList titles;
        QTimer answer; // answers every message box the game shows
        // Every 20 ms, any modal box is recorded by title and closed, so Main cannot block on it.
        connect(&answer, &QTimer::timeout, this, [&titles] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                titles << box->windowTitle();
                box->close();
            }
        });
        answer.start(20);
        {
            ProgramObjects program;
            Main(program);
            // Only one error box appears for all the broken stores.
            QTRY_COMPARE(titles, QStringList { QStringLiteral("Error") });
            QCOMPARE(program.Highscores[1]->ListCount(), 10);
            QCOMPARE(program.Highscores[2]->ListCount(), 10);
            program.MainForm->mnuGameType_Click(GameType::Expert); // plays on with what it could read
            QCOMPARE(program.MainForm->numMines()->Text(), QStringLiteral("099"));
            // The press and release at (8, 8) land on cell (0, 0), whose state is checked next.
            program.MainForm->picBoard_MouseDown(1, 8, 8);
            program.MainForm->picBoard_MouseUp(1, 8, 8);
            QCOMPARE(program.Board.CellSelected(0, 0), int16_t(-1));
            program.MainForm->mnuExit_Click();
        }
        // The unreadable settings file is left exactly as planted, and the broken Intermediate
        // count is rewritten with 10.
        QCOMPARE(read(conf), garbage); // never replaced by a poorer copy
        QVERIFY(QFileInfo(key(QStringLiteral("Brackenholt.Beginner")) + QStringLiteral("/Data.REG_BINARY")).isDir());
        QCOMPARE(read(key(QStringLiteral("Brackenholt.Intermediate")) + QStringLiteral("/Count.REG_SZ")),
            QByteArray("10\0", 3));
    }

    // The history lives in the data folder; a file there that is not one is told once the window
    // is up, kept under a new name, and the game starts a new history and plays on.
    void aForeignHistoryIsMovedAsideAndPlayGoesOn()
    {
        const QString history = m_config.path() + QStringLiteral("/data/Brackenholt/history.sqlite");
        // Plain text at the history path is not a history the store can open.
        write(history, "my notes\n");
        QStringList texts;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&texts] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->close();
            }
        });
        answer.start(20);
        std::optional<GameRecord> played;
        {
            ProgramObjects program;
            Main(program);
            QTRY_COMPARE(texts.size(), 1);
            QVERIFY2(
                texts[0].contains(history) && texts[0].contains(program.History.movedAsideTo()), qPrintable(texts[0]));
            QCOMPARE(read(program.History.movedAsideTo()), QByteArray("my notes\n"));
            QCOMPARE(program.History.state(), HistoryStore::State::Open);
            QCOMPARE(program.History.filePath(), history);
            program.MainForm->picBoard_MouseDown(1, 8, 8);
            program.MainForm->picBoard_MouseUp(1, 8, 8);
            QCOMPARE(program.Board.CellSelected(0, 0), int16_t(-1));
            program.MainForm->mnuExit_Click();
            // The record is copied out before program is destroyed, because Last is read from the
            // live recorder.
            played = program.Game.Recorder.Last();
        }
        // No second message appears while the program ends.
        QCOMPARE(texts.size(), 1);
        // The one game played (lost on its first click, or left at the exit) is the new history's
        // one game, stored as the game handed it over.
        HistoryStore reopened(history);
        QVERIFY(reopened.open());
        // The first game is looked up by 1, and a lookup of 2 must find nothing, so the new
        // history holds exactly the game played.
        const std::optional<GameRecord> game = reopened.load(1);
        QVERIFY(game && played);
        QVERIFY(game->outcome != RecordOutcome::Won);
        // The two inputs are the press and the release at (8, 8).
        QCOMPARE(game->inputs.size(), size_t(2));
        QVERIFY(*game == *played);
        QVERIFY(!reopened.load(2));
    }
};

// Builds the application and runs init before each private slot.
QTEST_MAIN(TestProgram)
#include "tst_program.moc"
