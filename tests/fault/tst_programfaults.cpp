// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on a disk that fills up, driven through its window: Reset scores, then the
// program's end while nothing fits, then the end once space is back. The whole program killed
// outright (SIGKILL) while it asks for a best time's name. And its Best Players window beside
// another copy of the game that changes the list.
#include "app/ProgramObjects.h"
#include "store/HighscoreList.h"
#include "tests/fault/FaultInjection.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/FakeDialogs.h"
#include "ui/BoardWidget.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdio>

namespace {

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QAction* action(QWidget& window, const QString& text)
{
    for (QAction* found : window.findChildren<QAction*>())
        if (found->text() == text) return found;
    return nullptr;
}

// The argument that makes this program the game to be killed rather than the test.
constexpr char kWinAndWait[] = "--win-and-wait-at-the-name-prompt";

// The program as it starts, its first game won by a click on the board's last covered safe cell,
// with a best time. It writes "prompt" when the name prompt is open, and waits there.
int winAndWaitAtThePrompt()
{
    ProgramObjects program;
    Main(program);
    QString picture = QStringLiteral("**********\n.ooooooooo");
    for (int row = 2; row < 10; ++row)
        picture += QStringLiteral("\noooooooooo");
    LoadBoard(program.Board, picture);
    program.Board.DrawAll(program.MainForm->picBoardSurface());
    auto* board = program.MainForm->findChild<BoardWidget*>();
    if (!board) return 2;
    // The cell at column 0, row 1; the click comes from the event loop, as the prompt waits in one.
    const QPoint cell(int(program.Board.CellWidth) / 2, int(program.Board.CellHeight) * 3 / 2);
    QTimer::singleShot(0, board, [board, cell] { QTest::mouseClick(board, Qt::LeftButton, {}, cell); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        if (!qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) return;
        watch.stop();
        std::fputs("prompt\n", stdout);
        std::fflush(stdout);
    });
    watch.start(10);
    return QApplication::exec();
}

} // namespace

class TestProgramFaults : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QString folder() const { return m_config.path() + QStringLiteral("/Brackenholt"); }
    QString list(const QString& value) const
    {
        return folder() + QStringLiteral("/registry/HKEY_CURRENT_USER/Highscore/Brackenholt.Beginner/") + value;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_config.path() + QStringLiteral("/data")).toLocal8Bit());
    }

    void resetScoresOnAFullDisk()
    {
        {
            ProgramObjects earlier;
            Main(earlier);
            earlier.Highscores[0]->NewEntry(QStringLiteral("Ann"), 12);
        }
        const QByteArray count = read(list(QStringLiteral("Count.REG_SZ")));
        const QByteArray data = read(list(QStringLiteral("Data.REG_BINARY")));
        QCOMPARE(data.size(), 320);

        FakeDialogs told;
        {
            ProgramObjects program;
            Main(program);
            // The window is up (the notice is handed the program's dialogs); the test listens instead.
            QCoreApplication::processEvents();
            program.Notice.SetDialogs(&told);
            bh_fault_arm_from(folder().toLocal8Bit().constData(), 1, ENOSPC);

            QAction* bestTimes = action(*program.MainForm, QStringLiteral("Best times"));
            QVERIFY(bestTimes);
            bestTimes->trigger();
            auto* reset = program.MainForm->findChild<QPushButton*>(QStringLiteral("cmdReset"));
            QVERIFY(reset && reset->isVisible());
            QTest::mouseClick(reset, Qt::LeftButton);
            QCOMPARE(program.Highscores[0]->Points(1), 0);

            // The end while the disk is full: the lists stay as they were, and the player is told.
            program.SaveHighscores();
            QVERIFY(bh_fault_fired());
            QCOMPARE(read(list(QStringLiteral("Count.REG_SZ"))), count);
            QCOMPARE(read(list(QStringLiteral("Data.REG_BINARY"))), data);
            QCOMPARE(told.messages.size(), size_t(1));
            QCOMPARE(told.messages.front().title, QStringLiteral("Error"));
            QVERIFY2(told.messages.front().text.contains(list(QStringLiteral("Count.REG_SZ"))),
                qPrintable(told.messages.front().text));
            QVERIFY(told.messages.front().text.contains(qt_error_string(ENOSPC)));
            program.SaveHighscores();
            QCOMPARE(told.messages.size(), size_t(1));

            // Space is back before the lists are released, the program's last write.
            bh_fault_arm(nullptr, 0, 0);
        }
        QCOMPARE(told.messages.size(), size_t(1));
        QCOMPARE(read(list(QStringLiteral("Count.REG_SZ"))), QByteArray("10", 3));
        QCOMPARE(read(list(QStringLiteral("Data.REG_BINARY"))), QByteArray(320, '\0'));
    }

    // The Best Players window shows the list as another copy of the game left it, each time it opens.
    void bestPlayersShowsWhatAnotherCopyStored()
    {
        ProgramObjects program;
        Main(program);
        QCoreApplication::processEvents();
        Registry otherRegistry(folder() + QStringLiteral("/registry/HKEY_CURRENT_USER"), nullptr,
            SettingsStore::LockFileOf(folder() + QStringLiteral("/Brackenholt.conf")));
        clsHighscore other(otherRegistry);
        other.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);

        QAction* bestTimes = action(*program.MainForm, QStringLiteral("Best times"));
        QVERIFY(bestTimes);
        auto* lines = program.MainForm->findChild<QListWidget*>(QStringLiteral("lstData"));
        QVERIFY(lines);
        const auto firstLine = [&] {
            bestTimes->trigger();
            const QString line = lines->item(0)->text();
            lines->window()->hide();
            return line;
        };
        other.NewEntry(QStringLiteral("Bob"), 7);
        QCOMPARE(firstLine(), QStringLiteral("1.   007 second(s) \tBob"));
        other.ClearList();
        QCOMPARE(firstLine(), QStringLiteral("1.   000 second(s) \t"));
    }

    // Killed outright while the name prompt is open, the program has counted the win and kept its
    // time, nameless, as the next start finds them.
    void aKillWhileTheNamePromptIsOpenKeepsTheWin()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        QProcess game;
        game.setProcessEnvironment(environment);
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start(QCoreApplication::applicationFilePath(), { QLatin1String(kWinAndWait) });
        QVERIFY(game.waitForStarted());
        while (!game.canReadLine() && game.state() == QProcess::Running)
            game.waitForReadyRead(20000);
        QCOMPARE(game.readLine(), QByteArray("prompt\n"));
        game.kill();
        QVERIFY(game.waitForFinished());
        QCOMPARE(game.exitStatus(), QProcess::CrashExit);

        const QString folder = home.path() + QStringLiteral("/Brackenholt");
        SettingsStore store(folder + QStringLiteral("/Brackenholt.conf"));
        clsSettings settings(store);
        QCOMPARE(settings.GamesPlayed(), 1);
        QCOMPARE(settings.GamesWon(), 1);
        QCOMPARE(settings.GamesUnfinished(), 0);
        const Registry registry(folder + QStringLiteral("/registry/HKEY_CURRENT_USER"));
        const QString key = clsHighscore::KeyOf(QStringLiteral("Brackenholt.Beginner"));
        const HighscoreList list = HighscoreList::Decode(
            registry.queryValue(key, QStringLiteral("Count")), registry.queryValue(key, QStringLiteral("Data")), 10);
        QCOMPARE(list.Count(), 10);
        QCOMPARE(list.Points(1), 1); // won within the first second
        QCOMPARE(list.Navn(1), QString());
        QCOMPARE(list.Points(2), 0);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (QCoreApplication::arguments().value(1) == QLatin1String(kWinAndWait)) return winAndWaitAtThePrompt();
    TestProgramFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_programfaults.moc"
