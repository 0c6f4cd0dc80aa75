// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on a disk that fills up, driven through its window: Reset scores, then the
// program's end while nothing fits, then the end once space is back.
#include "app/ProgramObjects.h"
#include "tests/fault/FaultInjection.h"
#include "tests/support/FakeDialogs.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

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
};

QTEST_MAIN(TestProgramFaults)
#include "tst_programfaults.moc"
