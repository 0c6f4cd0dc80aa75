// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/clsBoard.h"
#include "core/clsGame.h"
#include "platform/PictureSurface.h"
#include "platform/RandomSource.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "store/clsHighscore.h"
#include "store/clsSettings.h"
#include "tests/support/AsciiBoard.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHost.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A small world of the game on a temporary store: settings, three best-time lists,
// a board, a game, a surface and a fake main window.
struct TestWorld {
    QTemporaryDir dir;
    SettingsStore store { dir.path() + QStringLiteral("/Brackenholt.conf") };
    Registry registry { dir.path() + QStringLiteral("/registry/HKEY_CURRENT_USER") };
    clsSettings settings { store };
    FakeDialogs dialogs;
    RandomSource random;
    clsHighscore beginner { registry }, intermediate { registry }, expert { registry };
    // The lists of games without guessing, opened when the game first needs them.
    clsHighscore beginnerNoGuess { registry }, intermediateNoGuess { registry }, expertNoGuess { registry };
    clsBoard board { settings, dialogs, random };
    clsGame game { board, settings, { &beginner, &intermediate, &expert }, dialogs };
    FakeHost host;
    PictureSurface surface { &host };

    TestWorld()
    {
        random.pinSeed(1234);
        board.SetGame(&game);
        game.SetNoGuessHighscores({ &beginnerNoGuess, &intermediateNoGuess, &expertNoGuess });
        game.DrawBox = &surface;
        beginner.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        intermediate.OpenList(QStringLiteral("Brackenholt.Intermediate"), 10);
        expert.OpenList(QStringLiteral("Brackenholt.Expert"), 10);
    }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
};

// Wins a game of two safe cells beside a mine, the clock showing `time`, on a world with a board,
// a game, a fake main window and fake dialogs (TestWorld or a test's own): a best time whose name
// prompt, if it comes, is answered "Ann".
template <class World> void WinWithBestTime(World& w, const QString& time)
{
    LoadBoard(w.board, QStringLiteral("*.\n.o"));
    w.game.Started = -1;
    w.host.timeText = time;
    w.dialogs.nameToType = QStringLiteral("Ann");
    w.board.ClickCell(1, 0);
    w.board.ClickCell(0, 1);
    w.game.HasWon();
}
