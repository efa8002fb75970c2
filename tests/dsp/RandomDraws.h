#pragma once

#include <cstdlib>
#include <vector>

// The held values a phase generator should take from the C library's sequence, for tests
// that reseed it and compare.

// The 15-bit value a generator takes from one rand() call (the whole draw where RAND_MAX is 32767).
inline int nextDraw()
{
    return std::rand() / (RAND_MAX / 32768 + 1);
}

inline float heldValueOf (int draw)
{
    return (static_cast<float> (draw) / 32767.0f) * 2.0f - 1.0f;
}

// Reseeds with `seed` and returns the first `count` held values; reseed again before advancing.
inline std::vector<float> heldValuesAfterSeed (unsigned seed, int count)
{
    std::srand (seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back (heldValueOf (nextDraw()));
    return values;
}
