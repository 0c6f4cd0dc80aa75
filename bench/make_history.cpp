// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a history of generated games, to try the History window or time the game on it:
//   bh_make_history FILE COUNT
// adds COUNT games to FILE (made when missing), e.g. ~/.local/share/Brackenholt/history.sqlite.
#include "bench/HistoryGenerator.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bool ok = argc == 3;
    const uint32_t count = ok ? QByteArray(argv[2]).toUInt(&ok) : 0;
    if (!ok) {
        std::fprintf(stderr, "usage: bh_make_history FILE COUNT\n");
        return 2;
    }
    if (!bench::GenerateHistory(QString::fromLocal8Bit(argv[1]), count)) {
        std::fprintf(stderr, "bh_make_history: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
