#pragma once

#include "processor/CurveTables.h"

#include <cmath>
#include <cstdint>

namespace reference
{
// Reads a curve at a parameter value, interpolating linearly between its 0.01 grid points.
inline float lookupCurve (const CurveTable& table, float value) noexcept
{
    const float x = 100.0f * value;
    const float lower = std::floor (x);

    // Clamped while still a float, so that a value that is not a number (NaN input reaches the
    // sweep) reads entry 0 instead of converting out of range.
    const int32_t i = lower >= 0.0f ? (lower <= 100.0f ? static_cast<int32_t> (lower) : 100) : 0;
    const int32_t j = i < 100 ? i + 1 : 100;
    const float t = x - static_cast<float> (i);

    return (1.0f - t) * table[static_cast<size_t> (i)] + t * table[static_cast<size_t> (j)];
}
} // namespace reference
