// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/clsBoard.h"
#include "core/clsGame.h"
#include "platform/RandomSource.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "platform/StorageNotice.h"
#include "store/HistoryStore.h"
#include "store/clsHighscore.h"
#include "store/clsOpenSave.h"
#include "store/clsSettings.h"
#include "ui/QtDialogs.h"

#include <memory>

class frmMain;

// The program-wide objects, owned in one place and released in a known order: the
// window first, then the game, and the best-time lists last of all, which write
// themselves to the registry as they go.
struct ProgramObjects {
    ProgramObjects();
    ~ProgramObjects();

    // Writes the open best-time lists and whatever settings could not be written before, now,
    // for an ending the program might not survive.
    void SaveHighscores();

    // Built first and released last: every store tells it of a failed write.
    StorageNotice Notice;
    SettingsStore Store;
    Registry HkeyCurrentUser;
    std::array<std::unique_ptr<clsHighscore>, 3> Highscores;
    std::array<std::unique_ptr<clsHighscore>, 3> NoGuessHighscores;
    clsSettings Settings;
    QtDialogs Dialogs;
    RandomSource Random;
    clsOpenSave OpenSave;
    // Every game played; it outlives the game, which hands it each game as it ends.
    HistoryStore History;
    clsBoard Board;
    clsGame Game;
    std::unique_ptr<frmMain> MainForm;
};

// Builds the world and shows the main window; the event loop runs the program afterwards.
void Main(ProgramObjects& program);
