#pragma once

#include <cmath>
#include <cstdint>

// A one-pole lowpass with one state per channel: the processor's smoothers and DC blocker. The
// processor runs the recursion, s = s + (x - s) * coefficient, inside its own passes, beside
// other recursions.
template <int numChannels>
struct OnePoleLowpass
{
    float sampleRate = 44100.0f;
    float coefficient = 0.0f;
    float state[numChannels] = {};

    // minusTwoPiCutoff is -2 pi fc, rounded once to 32 bits by the caller, so the coefficient
    // does not depend on how pi or the product would be formed here.
    void setCutoff (float minusTwoPiCutoff) noexcept
    {
        const float c = 1.0f - std::exp (minusTwoPiCutoff / sampleRate);
        coefficient = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    }
};
