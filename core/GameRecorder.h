// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <optional>

class clsBoard;

// Keeps what happens in the game in hand, and at its end hands the history a GameRecord of it:
// won, lost, or left unfinished by a new game, an opened file or the end of the program. A game
// left before any input is not kept.
//
// The board's handlers tell it each input as they receive it; every call is a few steps, with no
// look at the board's cells. The board's change counters tell which clicks changed the board.
// The cells are read once, at the game's end.
class GameRecorder {
public:
    // Monotonic milliseconds; the default is a steady clock of the program's own.
    using Clock = std::function<int64_t()>;

    explicit GameRecorder(clsBoard& board);

    // Where finished games go; nullptr keeps none (the last one is still at hand).
    void SetHistory(IGameHistory* history) { m_history = history; }
    IGameHistory* History() const { return m_history; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // While suspended (a replay plays on the board) no game begins to be recorded.
    void SetSuspended(bool suspended)
    {
        m_suspended = suspended;
        m_ended = false;
    }

    // A new game of that type has its board (its mines placed, or waiting for the first uncover).
    void Begin(int32_t gameType);
    // A running game was opened from a file: its cells as they stand are its start; its clock
    // starts at its first input.
    void BeginOpened(int32_t gameType);
    bool Recording() const { return m_recording; }

    // The inputs, as the board's handlers receive them; ignored while no game is recorded.
    void Press(uint8_t button, int32_t column, int32_t row);
    void Release(uint8_t button, int32_t column, int32_t row);
    // A move with `buttons` held, told after it was handled: kept when it reached another cell
    // or `mattered` (it armed a chord or changed the board).
    void Move(uint8_t buttons, int32_t column, int32_t row, bool mattered);
    void ChordKey(int32_t column, int32_t row);
    // A hint was shown during the game.
    void HintShown();
    // The game in hand counts in no personal best, for that reason.
    void NotCountedFor(NotCounted why);

    // The game was just won or lost, before its mines are shown.
    void Finish(RecordOutcome outcome, bool noGuess);
    // The game in hand is left unfinished (before its board is replaced).
    void Leave(bool noGuess);

    // The game last recorded, kept or not by a history.
    const std::optional<GameRecord>& Last() const { return m_last; }
    // The game just won or lost, until the next one begins or a replay takes the board; nullptr
    // when the game that ended was not recorded (a replay played it).
    const GameRecord* Ended() const { return m_ended ? &*m_last : nullptr; }

private:
    uint32_t now();
    // Looks for board changes since the last look; they belong to the click in hand, and the
    // first uncover among them happened at `ms`.
    void settle(uint32_t ms);
    void add(InputKind kind, uint8_t buttons, int32_t column, int32_t row, uint32_t ms);
    void click(uint8_t button);
    void end(RecordOutcome outcome, bool noGuess);

    clsBoard& m_board;
    IGameHistory* m_history = nullptr;
    Clock m_clock;
    QElapsedTimer m_steady;
    bool m_suspended = false;

    bool m_recording = false;
    bool m_ended = false; // m_last is the game just won or lost
    bool m_clockRuns = false; // an opened game's clock waits for its first input
    int64_t m_clockStart = 0;
    uint32_t m_lastMs = 0;
    uint64_t m_seenChanges = 0;
    uint64_t m_uncoversAtStart = 0;
    std::optional<uint32_t> m_firstUncoverMs;
    uint8_t m_held = 0; // the buttons pressed and not yet released
    enum class Click : uint8_t { None, Left, Right, Chord };
    Click m_click = Click::None; // the click in hand
    bool m_clickChanged = false; // it changed the board
    bool m_clickHeld = false; // its button is still down
    GameRecord m_game;
    std::optional<GameRecord> m_last;
};
