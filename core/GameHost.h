// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/GameOutcome.h"
#include "platform/SurfaceOwner.h"

#include <QString>
#include <cstdint>

// The faces of the game button, numbered as the window keeps its pictures.
enum class Face : int32_t { Smile = 0, Scared = 1, Dead = 2, Won = 3 };

// The main window as the game sees it: the owner of the board surface, reached through it.
class IGameHost : public ISurfaceOwner {
public:
    // Shows that face on the game button; a value outside the four changes nothing.
    virtual void ChangePicture(Face picType) = 0;
    // tmrCount's interval in milliseconds: 0 stops the clock, 1000 runs it.
    virtual void SetTimerInterval(int32_t milliseconds) = 0;
    virtual int32_t Seconds() const = 0;
    virtual void SetSeconds(int32_t seconds) = 0;
    // numTime's text: the clock; the game's time is read back from it.
    virtual QString TimeText() const = 0;
    virtual void SetTimeText(const QString& text) = 0;
    // numMines's text: mines minus flags.
    virtual QString MinesText() const = 0;
    virtual void SetMinesText(const QString& text) = 0;
    // The game has just been won or lost, before anything is asked of the player.
    virtual void GameOver(GameOutcome) { }
};
