// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CustomFieldDialog.h"
#include "core/GameOutcome.h"
#include "core/GameRecorder.h"

#include <array>
#include <cstdint>
#include <vector>

class clsBoard;
class clsHighscore;
class clsSettings;
class IDialogs;
class IGameHost;
class PictureSurface;

// The game in progress: starts a game (new, of a Custom size it asks for, opened from a file, or
// a recorded board played again), ends it won or lost with its statistics and best times, makes
// a board without guessing at the first uncover, sets a recorded game up for its replay, and
// records every game for the history through its Recorder.
class clsGame {
public:
    using HighscoreLists = std::array<clsHighscore*, 3>;

    clsGame(clsBoard& board, clsSettings& settings, HighscoreLists highscores, IDialogs& dialogs);

    // kSet (-1) while a game runs, kClear (0) otherwise.
    int16_t Started = 0;
    // The game in hand was begun with no guessing on: its best time goes to those lists.
    bool NoGuessGame = false;
    // The game in hand earns no best time: a hint marked a cell, or it plays a board that may
    // need a guess after a free first cell.
    bool NoBestTime = false;
    // The board surface; its owner is the main window.
    PictureSurface* DrawBox = nullptr;
    // Records each game for the history; the main window tells it the inputs.
    GameRecorder Recorder;

    // The owner window of DrawBox, when there is one.
    IGameHost* Host() const;

    void SetCustomFieldDialogFactory(CustomFieldDialogFactory factory) { m_customDialogs = std::move(factory); }
    // 0 when the player confirmed the Custom field and the numbers were stored; 1 otherwise.
    int32_t ChooseCustom();

    // The best-time lists of games without guessing, by game type.
    void SetNoGuessHighscores(HighscoreLists lists) { m_noGuessHighscores = lists; }

    void NewGame();
    // A new game on the board of a game played before: its type and size (the settings take
    // them, as the Game menu would) and its mines where they lay, in its mode. Its mines are
    // known, so it earns no best time. False, with nothing changed, when the record holds no
    // board of its type that the game can make (mines never laid, or a damaged record).
    bool PlayBoardAgain(const GameRecord& played);
    // Sets the board up as the recorded game began, for its inputs to be played again through
    // the board's handlers: its mines (placed at its first uncover when it was begun so), the
    // cells an opened game began with. While it plays no game is recorded, and its end counts in
    // no statistics and no best-time list. The game in hand is left first. False, with nothing
    // changed, for a record whose board the game cannot make.
    bool BeginReplay(const GameRecord& game);
    // A replay is on the board: it ends with the next new or opened game.
    bool Replaying() const { return m_replaying; }
    // The game in hand is left unfinished, its board about to be replaced or the program to end:
    // it goes to the history if it had any input.
    void Leaving();
    // A game was opened from a file, running or not; the file says whether it was begun without
    // guessing and whether it earns no best time, whatever the option says now.
    void Opened(int16_t started, bool noGuess, bool noBestTime);
    // How the making of a board at the first uncover came out.
    enum class BoardMaking {
        Made, // the mines are placed (or none were waiting): the uncover goes on
        NoBoardInTime, // no board that logic alone clears was found in the time given
        NoBoardCanOpen, // the mines do not fit outside the first cell's block
    };
    // Makes the mines at the first uncover of (x, y), so that the cell opens and logic alone
    // clears the board from there. Asks nothing: the caller decides what follows a failure.
    BoardMaking MakeBoardAt(int32_t x, int32_t y);
    // Places mines that may need a guess for the first uncover of (x, y): outside the cell's
    // block where they fit, else outside the cell itself; false when not even the cell can be
    // kept free. Such a game earns no best time.
    bool MakeGuessingBoardAt(int32_t x, int32_t y);
    // Whether MakeGuessingBoardAt can keep the first cell free of mines.
    bool GuessingBoardKeepsFirstCell() const;
    static int32_t NumberColor(int32_t number);
    void EndGame();
    // Performs the win, not a question: once a running game has no safe cell covered, ends it won.
    void HasWon();

    // How the game stands; set by NewGame, EndGame, HasWon and an opened file.
    GameOutcome Outcome() const { return m_outcome; }
    void SetOutcome(GameOutcome outcome) { m_outcome = outcome; }

private:
    int32_t timeOfGame() const;
    // The replay on the board, if any, is over: games are recorded again.
    void endReplay();
    void addTimeToStatistics();

    clsBoard& m_board;
    clsSettings& m_settings;
    HighscoreLists m_highscores;
    HighscoreLists m_noGuessHighscores {};
    IDialogs& m_dialogs;
    CustomFieldDialogFactory m_customDialogs;
    GameOutcome m_outcome = GameOutcome::None;
    const GameRecord* m_again = nullptr; // the game whose board NewGame makes again
    bool m_replaying = false;
    // The replayed game's mines, placed at its first uncover when it was begun without them.
    std::vector<uint8_t> m_replayLayout;
};
