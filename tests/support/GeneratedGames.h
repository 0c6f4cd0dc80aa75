// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// Games as the recorder hands them to the history, made up from a seed: the same seed gives the
// same game. An Expert game is played as players play one: a left click for most of the board's
// openings and numbers, a flag on most mines, some chords, the pointer moving a cell or two
// while a button is held, a few tenths of a second between clicks.
inline GameRecord GeneratedGame(uint32_t seed, int32_t gameType = 2)
{
    std::mt19937 random(seed);
    const auto below = [&random](int32_t n) { return int32_t(random() % uint32_t(n)); };
    GameRecord game;
    // Cells across and down as the game's boards have them (its Width and Height are the last
    // column's and row's index), and their mines.
    static constexpr int32_t sizes[4][3] = { { 10, 10, 10 }, { 17, 17, 40 }, { 31, 17, 99 }, { 21, 13, 30 } };
    const auto& size = sizes[std::clamp(gameType, 0, 3)];
    game.gameType = gameType;
    game.columns = size[0];
    game.rows = size[1];
    game.mines = size[2];
    game.startedAtMs = 1'700'000'000'000 + int64_t(seed) * 97'000;
    game.noGuess = below(4) == 0;
    game.hintUsed = game.noGuess && below(5) == 0;
    game.outcome = RecordOutcome(below(10) < 4 ? 0 : below(10) < 8 ? 1 : 2);

    const int32_t cells = game.columns * game.rows;
    game.layout.assign(size_t(cells), 0);
    for (int32_t placed = 0; placed < game.mines;) {
        uint8_t& cell = game.layout[size_t(below(cells))];
        if (!cell) cell = 1, ++placed;
    }

    const int32_t bbbv = game.mines * 17 / 10 + below(game.mines / 2 + 1);
    const int32_t share = game.outcome == RecordOutcome::Won ? 100 : 20 + below(70);
    GameNumbersRecord& n = game.numbers;
    n.bbbv = bbbv;
    n.solvedBbbv = bbbv * share / 100;
    uint32_t ms = 0;
    int32_t column = below(game.columns), row = below(game.rows);
    const auto click = [&](uint8_t buttons, InputKind press) {
        ms += uint32_t(120 + below(700));
        column = std::clamp(column + below(9) - 4, 0, game.columns - 1);
        row = std::clamp(row + below(5) - 2, 0, game.rows - 1);
        game.inputs.push_back({ press, buttons, int16_t(column), int16_t(row), ms });
        for (int32_t moves = below(4) == 0 ? 1 + below(2) : 0; moves > 0; --moves) {
            ms += uint32_t(15 + below(60));
            column = std::clamp(column + below(3) - 1, 0, game.columns - 1);
            game.inputs.push_back({ InputKind::Move, buttons, int16_t(column), int16_t(row), ms });
        }
        if (press == InputKind::Press) {
            ms += uint32_t(40 + below(80));
            game.inputs.push_back({ InputKind::Release, buttons, int16_t(column), int16_t(row), ms });
        }
    };
    n.leftClicks = n.solvedBbbv + below(n.solvedBbbv / 5 + 1);
    n.rightClicks = game.mines * share / 100 * 8 / 10 + below(5);
    n.chordClicks = below(n.solvedBbbv / 6 + 1);
    // The clicks of each kind, in an order of their own.
    std::vector<uint8_t> kinds;
    kinds.insert(kinds.end(), size_t(n.leftClicks), 1);
    kinds.insert(kinds.end(), size_t(n.rightClicks), 2);
    kinds.insert(kinds.end(), size_t(n.chordClicks), 0);
    std::shuffle(kinds.begin(), kinds.end(), random);
    for (uint8_t buttons : kinds)
        click(buttons, buttons ? InputKind::Press : InputKind::ChordKey);
    n.effectiveClicks = n.clicks() - below(n.clicks() / 8 + 1);
    game.timeMs = ms - std::min<uint32_t>(ms, game.inputs.front().ms);
    return game;
}
