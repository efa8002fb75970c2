#pragma once

#include "tests/reference/dsp/SmoothedParameter.h"
#include "tests/reference/processor/BallisticsMode.h"
#include "tests/reference/processor/RectifierMode.h"

#include <cstdint>

namespace reference
{
// Follows the level of a control signal with smoothed attack and release rates (per second)
// and a smoothed input sensitivity.
struct EnvelopeFollower
{
    float inverseSampleRate = 1.0f / 44100.0f;
    RectifierMode rectifier = RectifierMode::absolute;
    BallisticsMode ballistics = BallisticsMode::exponential;
    float envelope = 0.0f;
    SmoothedParameter attackRate;
    SmoothedParameter releaseRate;
    SmoothedParameter sensitivity;

    // Clears the envelope and moves the three smoothed values to their targets at the new rate.
    void prepare (float rate, float inverseRate) noexcept;

    // Replaces signal[0 .. numSamples - 1] by the envelope after each sample; numSamples at most
    // maxBlockSize.
    void process (float* signal, int32_t numSamples) noexcept;
};
} // namespace reference
