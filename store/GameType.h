// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The kinds of game, numbered as the settings and saved games store them. The same
// number indexes the game-type menu and, for all but Custom, the best-time lists.
enum class GameType : int32_t { Beginner = 0, Intermediate = 1, Expert = 2, Custom = 3 };

// A board's size as the settings and saved games store it: the board has one column and one
// row more than width and height say.
struct BoardSize {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mines = 0;
};

// The sizes of the fixed types: Beginner, Intermediate and Expert.
constexpr BoardSize FixedBoardSize(GameType type)
{
    switch (type) {
        case GameType::Beginner: return { 9, 9, 10 };
        case GameType::Intermediate: return { 16, 16, 40 };
        case GameType::Expert: return { 30, 16, 99 };
        case GameType::Custom: break;
    }
    return {};
}

// The limits of a Custom board: its stored width and height at most these, its mines at most
// this share of the board's cells.
constexpr int32_t CustomMaxWidth = 50;
constexpr int32_t CustomMaxHeight = 42;
constexpr double CustomMaxMineShare = 0.9;

// Whether a stored number names a game type: an edited settings file or saved game can hold any.
constexpr bool IsGameType(int32_t number) { return number >= 0 && number <= int32_t(GameType::Custom); }

// Whether a stored game type keeps a best-time list: Beginner, Intermediate and Expert do.
constexpr bool HasBestTimes(int32_t number) { return number >= 0 && number <= int32_t(GameType::Expert); }

// The best-time list of a game type played without guessing, beside the type's own list
// "Brackenholt.<Type>"; nullptr for a type without best times.
constexpr const char* NoGuessListName(int32_t number)
{
    switch (number) {
        case 0: return "Brackenholt.Beginner.NoGuess";
        case 1: return "Brackenholt.Intermediate.NoGuess";
        case 2: return "Brackenholt.Expert.NoGuess";
        default: return nullptr;
    }
}
