// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SavedGame.h"
#include "platform/Registry.h"
#include "store/GameType.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// Two saved games of different sizes and contents, so a torn file cannot pass for either.
SavedGame game(int32_t width, int32_t height, int32_t fill)
{
    SavedGame g;
    g.Width = width;
    g.Height = height;
    g.Mines = 1;
    g.GameType = int32_t(GameType::Expert);
    g.Seconds = fill;
    g.Started = -1;
    // Each game has (width + 1) * (height + 1) cells, all filled with fill, so the two encodings
    // differ in length: 527 cells against 100.
    g.Cells.assign(size_t((width + 1) * (height + 1)), Cell { 0, -1, 0, fill, fill });
    return g;
}

// The files on disk must equal one of these encodings byte for byte.
const QByteArray gameA = game(30, 16, 0x1111).Encode();
const QByteArray gameB = game(9, 9, 0x2222).Encode();
// The values have different lengths, so a half-written value shows by its size.
const QByteArray valueA(320, 'a');
const QByteArray valueB(640, 'b');

// Saves and writes registry values in an endless loop until killed.
int runWriter(const QString& folder)
{
    Registry registry(folder + QStringLiteral("/registry"));
    const QString path = folder + QStringLiteral("/game.bhg");
    QString why;
    for (unsigned i = 0;; ++i) {
        const bool even = i % 2 == 0;
        SavedGame::WriteFile(path, game(even ? 30 : 9, even ? 16 : 9, even ? 0x1111 : 0x2222), why);
        registry.setValue(QStringLiteral("Highscore\\Brackenholt.Beginner"), QStringLiteral("Data"),
            Registry::Type::Binary, even ? valueA : valueB);
        // "ready" is printed only after the second pass, once both the game file and the value
        // hold a complete write, so the reader never finds them missing.
        if (i == 1) {
            fputs("ready\n", stdout);
            fflush(stdout);
        }
    }
}

} // namespace

class TestTornFiles : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLeavesOldOrNewWhole()
    {
        // The kill delays come from a fixed seed, so a failure comes back with the same delays;
        // BH_TORNFILES_SEED draws others.
        const quint32 seed = qEnvironmentVariableIsSet("BH_TORNFILES_SEED")
            ? quint32(qEnvironmentVariableIntValue("BH_TORNFILES_SEED"))
            : 20261213u;
        QRandomGenerator delays(seed);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/game.bhg");
        const QString value = dir.path() + QStringLiteral("/registry/Highscore/Brackenholt.Beginner/Data.REG_BINARY");
        // Each round starts a new writer on the same folder, so it writes over whatever the last
        // kill left.
        for (int round = 0; round < 60; ++round) {
            QProcess writer;
            // The child is this same program; main sends --writer to runWriter before any test
            // setup.
            writer.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--writer"), dir.path() });
            QVERIFY(writer.waitForReadyRead(30000));
            // A random pause of 0 to 14 ms spreads the kill over different points of a write.
            QTest::qSleep(int(delays.bounded(15)));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(30000));

            QFile saved(file);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const QByteArray bytes = saved.readAll();
            // A truncated or mixed file matches neither encoding; the message gives the seed and
            // round to replay.
            QVERIFY2(bytes == gameA || bytes == gameB,
                qPrintable(QStringLiteral("seed %1, round %2: %3 bytes").arg(seed).arg(round).arg(bytes.size())));
            QFile stored(value);
            QVERIFY(stored.open(QIODevice::ReadOnly));
            const QByteArray data = stored.readAll();
            QVERIFY2(data == valueA || data == valueB,
                qPrintable(QStringLiteral("seed %1, round %2: %3 bytes").arg(seed).arg(round).arg(data.size())));
        }
    }
};

int main(int argc, char* argv[])
{
    // The writer check comes first, so the child never builds a QCoreApplication or runs the
    // tests, and it ends only when killed.
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0) return runWriter(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestTornFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tornfiles.moc"
