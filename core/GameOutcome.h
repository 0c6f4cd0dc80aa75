// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// How the game on the board stands: recorded where the rules decide it, read by the window.
enum class GameOutcome : int32_t {
    None = 0, // no game: none begun yet, or a board without mines
    Running = 1,
    Won = 2,
    Lost = 3,
};
