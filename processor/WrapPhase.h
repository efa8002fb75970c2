#pragma once

#include <cmath>
#include <cstdint>

// The fractional part of a tempo phase, brought into 0 .. 1 for negative positions too: the value
// of fmod (fmod (phase, 1) + 1, 1), bit for bit, without the library's fmod, which a synced
// generator would otherwise pay twice in every chunk while the host plays.
inline float wrapPhase (float phase) noexcept
{
    // From 2^23 on every float is whole; there, and for infinities and NaN, the library's way.
    if (! (std::abs (phase) < 8388608.0f))
        return std::fmod (std::fmod (phase, 1.0f) + 1.0f, 1.0f);

    // The phase less its whole part is exact, and is fmod (phase, 1) but for the sign of a zero,
    // which the 1 added makes no difference to. The sum lies in 0 .. 2, reaching 2 only by
    // rounding, and its fmod by 1 is exact.
    const float shifted = (phase - static_cast<float> (static_cast<int32_t> (phase))) + 1.0f;
    return shifted >= 2.0f ? 0.0f : (shifted >= 1.0f ? shifted - 1.0f : shifted);
}
