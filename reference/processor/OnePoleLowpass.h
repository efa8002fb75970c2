#pragma once

#include <cmath>
#include <cstdint>

namespace reference
{
// A one-pole lowpass with one state per channel: the processor's smoothers and DC blocker.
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

    // The lowpass, in place.
    void smooth (int channel, float* data, int32_t numSamples) noexcept
    {
        float s = state[channel];

        for (int32_t i = 0; i < numSamples; ++i)
        {
            s = s + (data[i] - s) * coefficient;
            data[i] = s;
        }

        state[channel] = s;
    }

    // The input minus the lowpass, in place: a first-order highpass for removing DC.
    void removeLowpass (int channel, float* data, int32_t numSamples) noexcept
    {
        float s = state[channel];

        for (int32_t i = 0; i < numSamples; ++i)
        {
            s = s + (data[i] - s) * coefficient;
            data[i] = data[i] - s;
        }

        state[channel] = s;
    }
};
} // namespace reference
