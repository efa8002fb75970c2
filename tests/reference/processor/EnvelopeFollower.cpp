/*
 * Turns a block of control signal into its envelope, in place. The three smoothers advance first,
 * then the signal is rectified, scaled by the sensitivity and followed sample by sample with the
 * attack or release rate. The last value is kept in the envelope member, so consecutive blocks
 * join without a step until prepare clears it.
 */
#include "tests/reference/processor/EnvelopeFollower.h"

#include "tests/reference/dsp/BlockRoutines.h"

#include <cmath>

namespace reference
{
void EnvelopeFollower::prepare (float rate, float inverseRate) noexcept
{
    envelope = 0.0f;
    inverseSampleRate = inverseRate;
    attackRate.prepare (rate);
    releaseRate.prepare (rate);
    sensitivity.prepare (rate);
}

void EnvelopeFollower::process (float* signal, int32_t numSamples) noexcept
{
    attackRate.process (numSamples);
    releaseRate.process (numSamples);
    sensitivity.process (numSamples);

    switch (rectifier)
    {
        case RectifierMode::none:
            break;

        case RectifierMode::positiveHalf:
            for (int32_t i = 0; i < numSamples; ++i)
                signal[i] = signal[i] > 0.0f ? signal[i] : 0.0f;
            break;

        case RectifierMode::square:
            for (int32_t i = 0; i < numSamples; ++i)
                signal[i] = signal[i] * signal[i];
            break;

        case RectifierMode::absolute:
        default:
            for (int32_t i = 0; i < numSamples; ++i)
                signal[i] = std::abs (signal[i]);
            break;
    }

    // Scaling comes after the rectifier, so in square mode the sensitivity itself is not squared.
    multiplyBuffers (signal, sensitivity.buffer, signal, numSamples);

    float e = envelope;
    const float r = inverseSampleRate;

    if (ballistics == BallisticsMode::linear)
    {
        // A fixed step per sample, which may run past the input.
        for (int32_t i = 0; i < numSamples; ++i)
        {
            if (signal[i] >= e)
                e = e + attackRate.buffer[i] * r;
            else
                e = e - releaseRate.buffer[i] * r;

            signal[i] = e;
        }
    }
    else
    {
        for (int32_t i = 0; i < numSamples; ++i)
        {
            const float x = signal[i];
            const float rate = x >= e ? attackRate.buffer[i] : releaseRate.buffer[i];
            // Rate times sample period is the share of the gap closed in one sample: 441 per
            // second at 44100 Hz closes 0.01 of it. A product above 1 overshoots the input.
            e = e + (x - e) * rate * r;
            signal[i] = e;
        }
    }

    envelope = e;
}
} // namespace reference
