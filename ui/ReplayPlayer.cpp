// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReplayPlayer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <limits>

ReplayPlayer::ReplayPlayer(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    // A precise timer, so each wake lands close to its due millisecond.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplayPlayer::wake);
}

int64_t ReplayPlayer::now() const
{
    if (m_clock) return m_clock();
    // Without an injected clock, one steady timer shared by every player, started on the first
    // call.
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

void ReplayPlayer::Load(std::vector<InputEvent> inputs)
{
    // Stopped first, so a timer set for the old inputs cannot wake on the new ones.
    stop();
    m_inputs = std::move(inputs);
    m_next = 0;
    m_position = 0;
    m_clockStart.reset();
}

void ReplayPlayer::Play()
{
    if (m_playing || AtEnd()) return;
    m_playing = true;
    schedule();
    emit playingChanged(true);
}

void ReplayPlayer::Pause()
{
    if (!m_playing) return;
    // Position first takes in the time played since the timer was set, then play stops there.
    catchUp();
    stop();
}

void ReplayPlayer::stop()
{
    m_timer.stop();
    if (!m_playing) return;
    m_playing = false;
    emit playingChanged(false);
}

void ReplayPlayer::Step()
{
    Pause();
    if (AtEnd()) return;
    // Moves to the input's time, never backwards.
    m_position = std::max<int64_t>(m_position, m_inputs[m_next].ms);
    emit moved(m_position);
    handOn();
}

void ReplayPlayer::SetSpeed(double speed)
{
    // Zero, negative or unchanged speeds are ignored; while paused the speed is only stored.
    if (speed <= 0 || speed == m_speed) return;
    if (!m_playing) {
        m_speed = speed;
        return;
    }
    // Time gone so far is counted at the old speed, the rest at the new one.
    catchUp();
    m_speed = speed;
    schedule();
}

void ReplayPlayer::SetClockStart(std::optional<int64_t> start)
{
    if (start == m_clockStart) return;
    m_clockStart = start;
    if (m_playing) {
        catchUp();
        schedule();
    }
}

void ReplayPlayer::catchUp()
{
    // Real milliseconds times the speed: 300 ms at 2× is 600 ms of game time, never past the goal.
    const double gone = double(std::max<int64_t>(0, now() - m_setAt)) * m_speed;
    m_position = std::min<int64_t>(m_goal, m_position + int64_t(gone));
}

void ReplayPlayer::schedule()
{
    // The last input, handed on, can end the game, which sets the clock: nothing is left to wait for.
    if (AtEnd()) {
        m_timer.stop();
        return;
    }
    m_goal = std::max<int64_t>(m_position, m_inputs[m_next].ms);
    if (m_clockStart && *m_clockStart <= m_position) {
        // The next full second of the game's clock: with the clock started at 500 and the place at
        // 2300, (1800 / 1000 + 1) × 1000 + 500 gives 2500.
        const int64_t second = *m_clockStart + ((m_position - *m_clockStart) / 1000 + 1) * 1000;
        m_goal = std::min(m_goal, second);
    }
    // Game time left over the speed, rounded up: 700 ms at 2× waits 350 ms, at 0.5× 1400 ms.
    const double interval = std::ceil(double(m_goal - m_position) / m_speed);
    m_setAt = now();
    m_timer.start(int(std::min<double>(interval, std::numeric_limits<int>::max())));
}

void ReplayPlayer::wake()
{
    if (!m_playing || AtEnd()) return;
    m_position = m_goal;
    emit moved(m_position);
    // What the place in time or the input leads to may pause the replay, or load another.
    if (m_playing && !AtEnd() && m_inputs[m_next].ms <= m_position) handOn();
    // Only when no slot has set the timer already, as SetSpeed or SetClockStart do.
    if (m_playing && !AtEnd() && !m_timer.isActive()) schedule();
}

void ReplayPlayer::handOn()
{
    // Taken out and counted past before the signal, so slots see the input already handed on.
    const InputEvent event = m_inputs[m_next++];
    emit input(event);
    if (AtEnd()) {
        stop();
        emit ended();
    }
}
