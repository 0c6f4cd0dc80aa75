// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CustomFieldDialog.h"
#include "core/GameOutcome.h"

#include <array>
#include <cstdint>

class clsBoard;
class clsHighscore;
class clsSettings;
class IDialogs;
class IGameHost;
class PictureSurface;

// The game in progress: starts a game, ends it, and asks for the Custom field.
class clsGame {
public:
    using HighscoreLists = std::array<clsHighscore*, 3>;

    clsGame(clsBoard& board, clsSettings& settings, HighscoreLists highscores, IDialogs& dialogs);

    // kSet (-1) while a game runs, kClear (0) otherwise.
    int16_t Started = 0;
    // The board surface; its owner is the main window.
    PictureSurface* DrawBox = nullptr;

    // The owner window of DrawBox, when there is one.
    IGameHost* Host() const;

    void SetCustomFieldDialogFactory(CustomFieldDialogFactory factory) { m_customDialogs = std::move(factory); }
    // 0 when the player confirmed the Custom field and the numbers were stored; 1 otherwise.
    int32_t ChooseCustom();

    void NewGame();
    static int32_t NumberColor(int32_t number);
    void EndGame();
    void HasWon();

    // How the game stands; set by NewGame, EndGame, HasWon and an opened file.
    GameOutcome Outcome() const { return m_outcome; }
    void SetOutcome(GameOutcome outcome) { m_outcome = outcome; }

private:
    int32_t timeOfGame() const;
    void addTimeToStatistics();

    clsBoard& m_board;
    clsSettings& m_settings;
    HighscoreLists m_highscores;
    IDialogs& m_dialogs;
    CustomFieldDialogFactory m_customDialogs;
    GameOutcome m_outcome = GameOutcome::None;
};
