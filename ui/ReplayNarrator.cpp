// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReplayNarrator.h"

#include "ui/Announcer.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

ReplayNarrator::ReplayNarrator(Announcer& announcer, Clock clock, QObject* parent)
    : QObject(parent)
    , m_announcer(announcer)
    , m_clock(std::move(clock))
{
    // Single-shot, so one wait ends in one summary; a new wait starts only after a summary is said
    // or clear() stops the timer.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplayNarrator::sayGathered);
}

// 65 ms a character with a floor of 600 ms: a 4-letter sentence gets 600 ms, a 20-letter one 1300
// ms.
int64_t ReplayNarrator::speakingTime(const QString& sentence)
{
    // A voice at its usual rate says about fifteen letters a second.
    return std::max<int64_t>(600, int64_t(sentence.size()) * 65);
}

void ReplayNarrator::say(const QString& sentence)
{
    m_announcer.say(sentence);
    // Every sentence said here, told at once or gathered, pushes the quiet time out from the
    // clock's now.
    m_quietAt = m_clock() + speakingTime(sentence);
}

void ReplayNarrator::tell(const QString& sentence, int opened, int minesLeft, bool flagsChanged)
{
    const int64_t now = m_clock();
    // Only when nothing is gathered yet; otherwise the new input joins the waiting summary, so the
    // order of news is kept.
    if (m_inputs == 0 && now >= m_quietAt) {
        say(sentence);
        return;
    }
    ++m_inputs;
    // Only the latest sentence and mine count are kept; opened cells add up and a flag change,
    // once seen, stays.
    m_lastSentence = sentence;
    m_opened += opened;
    m_minesLeft = minesLeft;
    m_flagsChanged = m_flagsChanged || flagsChanged;
    // A timer already running keeps its time; a past quiet time gives a zero delay, and the wait
    // never exceeds a minute.
    if (!m_timer.isActive()) m_timer.start(int(std::clamp<int64_t>(m_quietAt - now, 0, 60'000)));
}

void ReplayNarrator::sayGathered()
{
    if (m_inputs == 0) return;
    const int64_t now = m_clock();
    // heard() may have pushed the quiet time out after the timer was set.
    if (now < m_quietAt) {
        // Something else was said meanwhile: the summary waits for it too.
        m_timer.start(int(std::min<int64_t>(m_quietAt - now, 60'000)));
        return;
    }
    QString sentence = m_lastSentence;
    // One gathered input, or several that opened nothing and changed no flags, is told by the last
    // sentence; inputs opening 5, 0 and 2 cells with a flag change give "7 cells opened, 10 mines
    // left".
    if (m_inputs > 1 && (m_opened > 0 || m_flagsChanged)) {
        QStringList parts;
        if (m_opened > 0) parts << tr("%n cells opened", nullptr, m_opened);
        // The form follows the count's size: one mine, and minus one mine, left.
        if (m_flagsChanged) parts << tr("%1 mines left", nullptr, std::abs(m_minesLeft)).arg(m_minesLeft);
        sentence = parts.join(QStringLiteral(", "));
    }
    // Reset before saying, so this summary's inputs cannot be told again.
    clear();
    say(sentence);
}

void ReplayNarrator::tellNow(const QString& sentence)
{
    clear();
    say(sentence);
}

void ReplayNarrator::heard(const QString& sentence)
{
    // The later of the two, so a short sentence from the player never cuts the wait for a longer
    // one.
    m_quietAt = std::max(m_quietAt, m_clock() + speakingTime(sentence));
}

void ReplayNarrator::clear()
{
    // Stopping the timer means no summary comes after a pause or a tellNow.
    m_timer.stop();
    m_inputs = 0;
    m_lastSentence.clear();
    m_opened = 0;
    m_minesLeft = 0;
    m_flagsChanged = false;
}
