#include "Number.h"
#include "Registry.h"
#include "frmMain.h"
#include "modGlobal.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QString key(const QString& list) const
    {
        return m_config.path() + QStringLiteral("/Brackenholt/registry/HKEY_CURRENT_USER/Highscore/") + list;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    void exitWritesTheBestTimeListsAndEnds()
    {
        {
            ProgramObjects program;
            Main(program);
            QVERIFY(program.MainForm->isVisible());
            QCOMPARE(program.MainForm->numMines()->Text(), QStringLiteral("010"));
            QCOMPARE(program.Settings.GamesPlayed(), 1);
            program.Highscores[0]->NewEntry(QStringLiteral("Ann"), 12); // a best time just before Exit
            program.MainForm->mnuHighscore_Click();
            QTimer::singleShot(0, program.MainForm.get(), [&] { program.MainForm->mnuExit_Click(); });
            QTimer::singleShot(5000, qApp, [] { QFAIL("the program did not end"); });
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(!QFile::exists(key(QStringLiteral("Brackenholt.Beginner")))); // written when released
        }
        for (const QString& list : { QStringLiteral("Brackenholt.Beginner"), QStringLiteral("Brackenholt.Intermediate"),
                                     QStringLiteral("Brackenholt.Expert") }) {
            QCOMPARE(read(key(list) + QStringLiteral("/Count.REG_SZ")), QByteArray("10\0", 3));
            QCOMPARE(read(key(list) + QStringLiteral("/Data.REG_BINARY")).size(), 320);
        }
        const QByteArray beginner = read(key(QStringLiteral("Brackenholt.Beginner")) + QStringLiteral("/Data.REG_BINARY"));
        QCOMPARE(beginner.left(6), QByteArray("A\0n\0n\0", 6));
        QCOMPARE(beginner.at(28), char(12));
        const QByteArray settings = read(m_config.path() + QStringLiteral("/Brackenholt/Brackenholt.conf"));
        QVERIFY2(settings.contains("GamesPlayed=1") && settings.contains("FontType=0"), settings);
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
