// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// What the player did on the board, as the board's handlers received it. Keys are recorded as
// the button they stand for (Space/Enter a left press and release, F a right press); D is a
// chord of its own, as it reaches the game by its own way.
enum class InputKind : uint8_t {
    Press = 0, // `buttons` is the button pressed: 1 left, 2 right, 4 middle
    Move = 1, // the pointer reached another cell with `buttons` held
    Release = 2, // `buttons` is the button released
    ChordKey = 3, // D over the cell
};

struct InputEvent {
    InputKind kind = InputKind::Press;
    uint8_t buttons = 0;
    // The cell under the pointer; off the board (a release outside it) a column or row below 0
    // or beyond the last.
    int16_t column = 0;
    int16_t row = 0;
    // Milliseconds since the game began (New game, or the first input of an opened game).
    uint32_t ms = 0;

    bool operator==(const InputEvent&) const = default;
};

// How a game in the history ended.
enum class RecordOutcome : uint8_t {
    Won = 0,
    Lost = 1,
    Unfinished = 2, // left by a new game, an opened file or the end of the program
};

// Why a game counts in no personal best: it was not played from its start on a board the
// player did not know. One bit each, stored together.
enum class NotCounted : uint8_t {
    Hint = 1, // a hint was shown
    Odds = 2, // the odds were shown
    PlayedAgain = 4, // the board of a game played before, its mines known
    Imported = 8, // the board of an imported replay
    OpenedFromFile = 16, // a game opened from a saved file
};

// The numbers players measure a game by; see GameNumbers in core for how they are counted.
struct GameNumbersRecord {
    int32_t bbbv = 0; // 3BV of the board
    int32_t solvedBbbv = 0; // the part of it the player cleared
    int32_t leftClicks = 0;
    int32_t rightClicks = 0;
    int32_t chordClicks = 0;
    int32_t effectiveClicks = 0; // clicks that changed the board

    int32_t clicks() const { return leftClicks + rightClicks + chordClicks; }
    bool operator==(const GameNumbersRecord&) const = default;
};

// One game as the history keeps it.
struct GameRecord {
    int64_t startedAtMs = 0; // UTC, milliseconds since 1970
    int32_t gameType = 0; // as the settings store it
    int32_t columns = 0; // cells across (the board's Width + 1)
    int32_t rows = 0; // cells down (Height + 1)
    int32_t mines = 0;
    bool noGuess = false;
    bool hintUsed = false;
    uint8_t notCounted = 0; // NotCounted bits; 0 when the game counts in the personal bests
    RecordOutcome outcome = RecordOutcome::Unfinished;
    int64_t timeMs = 0; // from the first uncover to the end
    std::vector<uint8_t> layout; // one byte per cell, row by row: 1 for a mine
    // How the cells stood when the game began: empty for a new board; for an opened game one
    // byte per cell, row by row: 1 uncovered, 2 flagged.
    std::vector<uint8_t> startCells;
    std::vector<InputEvent> inputs;
    GameNumbersRecord numbers;

    bool operator==(const GameRecord&) const = default;
};

// Where finished games go: the history database in the program, a list in tests.
class IGameHistory {
public:
    virtual ~IGameHistory() = default;
    // Keeps one finished game; a failure is told by the keeper, never thrown at the game.
    virtual void Record(const GameRecord& game) = 0;
};
