#pragma once

#include <cmath>
#include <cstdint>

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

    // Two channels' lowpass in one pass, in place: their recursions run side by side rather
    // than one after the other.
    void smoothPair (float* first, float* second, int32_t numSamples) noexcept
    {
        static_assert (numChannels == 2);
        float s0 = state[0];
        float s1 = state[1];

        for (int32_t i = 0; i < numSamples; ++i)
        {
            s0 = s0 + (first[i] - s0) * coefficient;
            s1 = s1 + (second[i] - s1) * coefficient;
            first[i] = s0;
            second[i] = s1;
        }

        state[0] = s0;
        state[1] = s1;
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

    // removeLowpass for both channels in one pass.
    void removeLowpassPair (float* first, float* second, int32_t numSamples) noexcept
    {
        static_assert (numChannels == 2);
        float s0 = state[0];
        float s1 = state[1];

        for (int32_t i = 0; i < numSamples; ++i)
        {
            s0 = s0 + (first[i] - s0) * coefficient;
            s1 = s1 + (second[i] - s1) * coefficient;
            first[i] = first[i] - s0;
            second[i] = second[i] - s1;
        }

        state[0] = s0;
        state[1] = s1;
    }
};
