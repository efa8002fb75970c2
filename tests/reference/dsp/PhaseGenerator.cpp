#include "tests/reference/dsp/PhaseGenerator.h"

#include <cstdlib>

namespace reference
{
namespace
{
// Held values are scaled for draws of 0 .. 32767, the range of the Windows C library. Where
// rand() reaches further (glibc goes to 2^31 - 1), its top bits are kept so that the held
// values stay within -1 .. 1 on the same 32768-step grid; with RAND_MAX 32767 this divides by 1.
constexpr int drawDivisor = RAND_MAX / 32768 + 1;

float drawHeldRandom() noexcept
{
    const auto r = static_cast<float> (std::rand() / drawDivisor);
    return (r / 32767.0f) * 2.0f - 1.0f;
}
} // namespace

void PhaseGenerator::advance (const float* frequencyBuffer, int32_t numSamples) noexcept
{
    for (int32_t i = 0; i < numSamples; ++i)
    {
        phase = frequencyBuffer[i] * inverseSampleRate + phase;

        // One subtraction only: an increment above one cycle per sample leaves the phase above 1.
        if (phase > 1.0f)
        {
            phase = phase - 1.0f;
            heldRandom = drawHeldRandom();
        }

        phaseBuffer[i] = phase;
        randomBuffer[i] = heldRandom;
    }
}
} // namespace reference
