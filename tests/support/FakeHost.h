// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/GameHost.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A main window that records what the game told it and lends the game's pictures.
class FakeHost : public IGameHost {
public:
    // Loads the three pictures from the application's resources. A missing resource leaves a null
    // image, not an error.
    FakeHost()
        : mine(QStringLiteral(":/pictures/mine.png"))
        , flag(QStringLiteral(":/pictures/flag.png"))
        , noBomb(QStringLiteral(":/pictures/nobomb.png"))
    {
    }

    // Only the calls that change something are logged, each formatted as shown; the getters and
    // SurfaceChanged log nothing.
    QStringList log; // every call in order, e.g. "ChangePicture 0", "Interval 1000"
    std::optional<Face> face;
    int32_t interval = 0;
    int32_t seconds = 0;
    QString timeText;
    QString minesText;
    int resizes = 0;

    // Returns pointers to this host's own images, valid for as long as it lives. Any name other
    // than the three known ones gives nullptr.
    const QImage* Picture(QStringView name) const override
    {
        if (name == QStringLiteral("picMine")) return &mine;
        if (name == QStringLiteral("picFlag")) return &flag;
        if (name == QStringLiteral("picNoBomb")) return &noBomb;
        return nullptr;
    }
    void SurfaceResized() override { ++resizes; }
    void SurfaceChanged() override { }
    // Every call is logged, but `face` changes only for values from 0 to Won; others stay in the
    // log alone and leave the previous face.
    void ChangePicture(Face picType) override
    {
        log << QStringLiteral("ChangePicture %1").arg(int32_t(picType));
        if (int32_t(picType) >= 0 && picType <= Face::Won) face = picType;
    }
    void SetTimerInterval(int32_t ms) override
    {
        log << QStringLiteral("Interval %1").arg(ms);
        interval = ms;
    }
    int32_t Seconds() const override { return seconds; }
    void SetSeconds(int32_t s) override
    {
        log << QStringLiteral("Seconds %1").arg(s);
        seconds = s;
    }
    QString TimeText() const override { return timeText; }
    void SetTimeText(const QString& text) override
    {
        log << QStringLiteral("numTime ") + text;
        timeText = text;
    }
    QString MinesText() const override { return minesText; }
    void SetMinesText(const QString& text) override
    {
        log << QStringLiteral("numMines ") + text;
        minesText = text;
    }

    // The outcome is recorded before the hook runs, so the hook already sees this end in `ended`.
    void GameOver(GameOutcome outcome) override
    {
        ended.push_back(outcome);
        if (onGameOver) onGameOver();
    }

    QImage mine, flag, noBomb;
    std::vector<GameOutcome> ended; // every GameOver, in order
    std::function<void()> onGameOver; // runs as the window hears of an end
};
