// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Plays a game's inputs again in their time: a timer wakes at each input's millisecond offset,
// scaled by the speed, and hands the input on. It keeps the place in the game's own time, so
// that the game's clock can be shown as it ran; it also wakes at each full second of that clock.
class ReplayPlayer : public QObject {
    Q_OBJECT
public:
    // Monotonic milliseconds; the default is a steady clock of the player's own.
    using Clock = std::function<int64_t()>;
    static constexpr std::array<double, 4> Speeds { 0.5, 1.0, 2.0, 4.0 };

    explicit ReplayPlayer(QObject* parent = nullptr);
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // The clock's time now.
    int64_t Now() const { return now(); }

    // Starts again at the beginning of these inputs, paused.
    void Load(std::vector<InputEvent> inputs);
    void Play();
    void Pause();
    // Pauses, and hands on the next input at once.
    void Step();
    // One of Speeds: the game's time runs that many times as fast as the clock's.
    void SetSpeed(double speed);
    double Speed() const { return m_speed; }
    bool Playing() const { return m_playing; }
    bool AtEnd() const { return m_next >= m_inputs.size(); }
    // Where the replay stands, in milliseconds of the game's own time.
    int64_t Position() const { return m_position; }
    // The game's clock runs from that place of the game's time (nullopt: it stands still).
    void SetClockStart(std::optional<int64_t> start);
    std::optional<int64_t> ClockStart() const { return m_clockStart; }
    // The timer that wakes the replay, for its interval to be seen.
    const QTimer& Timer() const { return m_timer; }

signals:
    // The next input is due; `Position` is its time.
    void input(const InputEvent& event);
    // The place in the game's time moved (before any input due there is handed on).
    void moved(int64_t position);
    // Play began or stopped (paused, or at the end).
    void playingChanged(bool playing);
    // The last input was handed on.
    void ended();

private:
    int64_t now() const;
    // Stops the timer and tells of it when it played.
    void stop();
    // Moves the place on by the time gone since the timer was set, without passing its goal.
    void catchUp();
    void schedule();
    void wake();
    void handOn();

    std::vector<InputEvent> m_inputs;
    size_t m_next = 0;
    int64_t m_position = 0;
    double m_speed = 1.0;
    bool m_playing = false;
    std::optional<int64_t> m_clockStart;
    QTimer m_timer;
    Clock m_clock;
    int64_t m_setAt = 0; // when the timer was last set, by the clock
    int64_t m_goal = 0; // the place the timer wakes at
};
