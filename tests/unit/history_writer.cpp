// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the game's history as a separate process, for the tests of several copies at once:
//   history_writer FILE FIRST COUNT
// keeps the generated games FIRST .. FIRST + COUNT - 1 in FILE, printing "stored SEED" after
// each. What the store tells the player goes to standard error, and the exit status is then 1.
#include "platform/Dialogs.h"
#include "store/HistoryStore.h"
#include "tests/support/GeneratedGames.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

class PrintedDialogs : public IDialogs {
public:
    bool told = false;
    void MessageBox(const QString& text, const QString&, Icon) override
    {
        told = true;
        std::fprintf(stderr, "told: %s\n", qPrintable(text));
    }
    QString InputBox(const QString&, const QString&) override { return {}; }
    void MakeBeep(Beep) override { }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: history_writer FILE FIRST COUNT\n");
        return 2;
    }
    const uint32_t first = uint32_t(QByteArray(argv[2]).toUInt());
    const uint32_t count = uint32_t(QByteArray(argv[3]).toUInt());
    PrintedDialogs dialogs;
    HistoryStore history(QString::fromLocal8Bit(argv[1]));
    history.SetDialogs(&dialogs);
    history.open();
    for (uint32_t seed = first; seed < first + count; ++seed) {
        history.Record(GeneratedGame(seed, int32_t(seed % 4)));
        std::printf("stored %u\n", seed);
        std::fflush(stdout);
    }
    return dialogs.told ? 1 : 0;
}
