// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

class Announcer;

// Tells a screen reader what a replay's inputs did, in step with the replay.
//
// A screen reader cuts a sentence short when the next one comes, so each sentence is given the
// time it takes to say. An input that changed the board while the last sentence has had that
// time is told at once in a sentence of its own, as its key was heard in play. Inputs that come
// sooner are gathered and told together once it has, in one summary: the cells they opened and the
// mines left. So the speech never falls behind the board, at any speed: at 0.5× and 1× a player's
// pace leaves most inputs a sentence of their own; at 2× and 4× most are told in a summary, about
// one a sentence's time. A sentence read by the player's own key (a move, N, R, C) is given its
// time as well, the replay's news waiting behind it.
class ReplayNarrator : public QObject {
    Q_OBJECT
public:
    // Monotonic milliseconds.
    using Clock = std::function<int64_t()>;

    ReplayNarrator(Announcer& announcer, Clock clock, QObject* parent = nullptr);

    // An input that changed the board: its own sentence, the safe cells it opened, the mines left
    // after it, and whether it changed the flags.
    void tell(const QString& sentence, int opened, int minesLeft, bool flagsChanged);
    // Said at once, and nothing gathered is told after it: a step, the end of the game.
    void tellNow(const QString& sentence);
    // The player's own key had this read to them: the replay's next sentence waits for it.
    void heard(const QString& sentence);
    // Forgets what is gathered (the replay paused or left).
    void clear();

    // How long a screen reader takes to say the sentence, roughly, in milliseconds.
    static int64_t speakingTime(const QString& sentence);

private:
    void say(const QString& sentence);
    void sayGathered();

    Announcer& m_announcer;
    Clock m_clock;
    // A child, so that a test can see whether a summary is still to come.
    QTimer m_timer { this };
    int64_t m_quietAt = 0; // when the last sentence has been said
    // What was gathered while the last sentence was being said.
    int m_inputs = 0;
    QString m_lastSentence;
    int m_opened = 0;
    int m_minesLeft = 0;
    bool m_flagsChanged = false;
};
