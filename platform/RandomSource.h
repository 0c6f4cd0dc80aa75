// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <random>

// Uniform numbers in [0, 1). Reseeding takes the clock unless a test pinned a seed.
class RandomSource {
public:
    RandomSource();

    // Every later reseed starts from this seed, so a test sees the same sequence each time.
    void pinSeed(uint64_t seed);

    void reseedFromClock();
    double next();

private:
    std::mt19937_64 m_engine;
    std::optional<uint64_t> m_pinned;
};
