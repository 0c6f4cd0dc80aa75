// SPDX-License-Identifier: GPL-3.0-or-later
// History › Back up and Restore in the History window opened from the Game menu: the history
// written to the file the player chooses, and every game replaced by a backup's after asking.
#include "store/HistoryStore.h"
#include "tests/support/GeneratedGames.h"
#include "tests/support/WindowFixture.h"
#include "ui/FiguresLoader.h"
#include "ui/HistoryWindow.h"
#include "ui/StatisticsModel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

QAction* menuItem(HistoryWindow* window, const QString& text)
{
    for (QAction* action : window->historyMenu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// The count of games in a file, as another program reads it.
int gamesIn(const QString& file)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(file);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT count(*) FROM games")) && query.next())
            count = query.value(0).toInt();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return count;
}

} // namespace

class TestHistoryBackup : public QObject {
    Q_OBJECT

private slots:
    void backedUpAndRestoredFromTheMenu()
    {
        QTemporaryDir dir;
        HistoryStore history(dir.filePath(QStringLiteral("history.sqlite")));
        QVERIFY(history.open());
        for (uint32_t seed = 1; seed <= 6; ++seed)
            history.Record(GeneratedGame(seed, int32_t(seed % 3)));
        Window win;
        win.form.SetHistory(&history);
        win.form.mnuHistory()->trigger();
        HistoryWindow* window = win.form.historyWindow();
        QVERIFY(window);
        QAction* backUp = menuItem(window, QStringLiteral("&Back up ..."));
        QAction* restore = menuItem(window, QStringLiteral("&Restore ..."));
        QVERIFY(backUp && restore);
        QVERIFY(restore->isVisible());

        // The name the player types gets the file type's ending.
        win.w.dialogs.fileToChoose = dir.filePath(QStringLiteral("saved"));
        backUp->trigger();
        const QString backup = dir.filePath(QStringLiteral("saved.sqlite"));
        QCOMPARE(gamesIn(backup), 6);
        QVERIFY(win.w.dialogs.suggestedNames.last().endsWith(QStringLiteral(".sqlite")));
        QVERIFY(win.w.dialogs.messages.empty());

        history.Record(GeneratedGame(7, 0));
        history.Record(GeneratedGame(8, 1));
        window->refresh();
        QCOMPARE(window->games()->rowCount(), 8);

        // Asked first: cancelled, nothing changes.
        win.w.dialogs.fileToChoose = backup;
        win.w.dialogs.choiceToMake = 1;
        restore->trigger();
        QCOMPARE(win.w.dialogs.choiceTexts.size(), 1);
        QVERIFY(win.w.dialogs.choiceTexts[0].contains(backup));
        QCOMPARE(window->games()->rowCount(), 8);

        win.w.dialogs.choiceToMake = 0;
        restore->trigger();
        QCOMPARE(window->games()->rowCount(), 6);
        QCOMPARE(gamesIn(history.filePath()), 6);
        QVERIFY(win.w.dialogs.messages.empty());

        // A file that is no history is refused with the reason, and nothing changes.
        QFile text(dir.filePath(QStringLiteral("notes.sqlite")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Shopping: bread, milk\n");
        text.close();
        win.w.dialogs.fileToChoose = text.fileName();
        restore->trigger();
        QCOMPARE(win.w.dialogs.messages.size(), size_t(1));
        QVERIFY2(win.w.dialogs.messages[0].text.contains(QStringLiteral("not a Brackenholt game history")),
            qPrintable(win.w.dialogs.messages[0].text));
        QCOMPARE(window->games()->rowCount(), 6);
    }

    // A history in a folder that cannot be written is shown whole and can be backed up, but
    // nothing can be restored into it.
    void aReadOnlyHistoryIsShownAndBackedUp()
    {
        if (geteuid() != 0) QSKIP("mounting a tmpfs needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("history"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QProcess::execute(QStringLiteral("mount"),
                    { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=1m,mode=0700"), QStringLiteral("tmpfs"), folder })
            == 0);
        const auto unmount = qScopeGuard([&folder] {
            QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), folder });
        });
        const QString file = folder + QStringLiteral("/history.sqlite");
        {
            HistoryStore writer(file);
            for (uint32_t seed = 1; seed <= 5; ++seed)
                writer.Record(GeneratedGame(seed, int32_t(seed % 3)));
        }
        QVERIFY(
            QProcess::execute(QStringLiteral("mount"), { QStringLiteral("-o"), QStringLiteral("remount,ro"), folder })
            == 0);

        HistoryStore history(file);
        Window win;
        win.form.SetHistory(&history);
        win.form.mnuHistory()->trigger();
        HistoryWindow* window = win.form.historyWindow();
        QVERIFY(window);
        QVERIFY(history.readOnly());
        QCOMPARE(window->games()->rowCount(), 5);
        // Its statistics are read too, through a connection of their own.
        window->pages()->setCurrentWidget(window->bestsTable());
        QTRY_VERIFY(!window->figuresLoader()->reading());
        QVERIFY2(window->errorLine()->isHidden(), qPrintable(window->errorLine()->text()));
        QVERIFY(window->bests()->rowCount() > 0);
        QVERIFY(!menuItem(window, QStringLiteral("&Restore ..."))->isVisible());
        // Nor deleted from, by the menu or by its key: nothing is even asked.
        QVERIFY(!window->deleteAction()->isVisible());
        QStringList asked;
        window->setPrompts({ [&](const QString& question) { return asked << question, true; },
            [&](const QString& text) { asked << text; }, {} });
        window->gameTable()->selectAll();
        QTest::keyClick(window->gameTable(), Qt::Key_Delete);
        QCOMPARE(asked, QStringList());
        QCOMPARE(window->games()->rowCount(), 5);
        win.w.dialogs.fileToChoose = dir.filePath(QStringLiteral("saved.sqlite"));
        menuItem(window, QStringLiteral("&Back up ..."))->trigger();
        QCOMPARE(gamesIn(win.w.dialogs.fileToChoose), 5);
    }
};

QTEST_MAIN(TestHistoryBackup)
#include "tst_historybackup.moc"
