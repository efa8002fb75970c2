#pragma once

#include "processor/CurveTables.h"

#include "dsp/SimdLanes.h"

#include <cmath>
#include <cstdint>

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

// lookupCurve for four values at once, with the same operations on each; for values in 0..1 or
// not a number, as the sweep has them. The table is read element by element.
inline simd::Float4 lookupCurve (const CurveTable& table, simd::Float4 value) noexcept
{
    using simd::Float4;

    const Float4 x = Float4::broadcast (100.0f) * value;

    // floor is truncation here; a value that is not a number reads entry 0.
    const Float4 lower = simd::toFloat (simd::truncateToInt (simd::select (x >= Float4::broadcast (0.0f), x, Float4::broadcast (0.0f))));
    const Float4 t = x - lower;

    float indices[4];
    lower.store (indices);

    float below[4], above[4];
    for (int k = 0; k < 4; ++k)
    {
        const auto i = static_cast<size_t> (indices[k]);
        below[k] = table[i];
        above[k] = table[i < 100 ? i + 1 : 100];
    }

    return (Float4::broadcast (1.0f) - t) * Float4::load (below) + t * Float4::load (above);
}
