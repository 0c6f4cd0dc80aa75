// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RandomSource.h"

#include <chrono>

RandomSource::RandomSource() { reseedFromClock(); }

void RandomSource::pinSeed(uint64_t seed)
{
    m_pinned = seed;
    m_engine.seed(seed);
}

void RandomSource::reseedFromClock()
{
    if (m_pinned) {
        m_engine.seed(*m_pinned);
        return;
    }
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    m_engine.seed(uint64_t(ticks));
}

double RandomSource::next()
{
    // 53 random bits give every double in [0, 1) on an even grid; never 1.0.
    return double(m_engine() >> 11) * 0x1.0p-53;
}
