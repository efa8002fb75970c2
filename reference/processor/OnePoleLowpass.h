#pragma once

#include "processor/OnePoleLowpass.h"

#include <cstdint>

namespace reference
{
// The product's one-pole lowpass run as first written: a pass of its own for each channel.

// The lowpass, in place.
template <int numChannels>
void smooth (OnePoleLowpass<numChannels>& lowpass, int channel, float* data, int32_t numSamples) noexcept
{
    float s = lowpass.state[channel];

    for (int32_t i = 0; i < numSamples; ++i)
    {
        s = s + (data[i] - s) * lowpass.coefficient;
        data[i] = s;
    }

    lowpass.state[channel] = s;
}

// The input minus the lowpass, in place: a first-order highpass for removing DC.
template <int numChannels>
void removeLowpass (OnePoleLowpass<numChannels>& lowpass, int channel, float* data, int32_t numSamples) noexcept
{
    float s = lowpass.state[channel];

    for (int32_t i = 0; i < numSamples; ++i)
    {
        s = s + (data[i] - s) * lowpass.coefficient;
        data[i] = data[i] - s;
    }

    lowpass.state[channel] = s;
}
} // namespace reference
