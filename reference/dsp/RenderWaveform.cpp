#include "reference/dsp/RenderWaveform.h"

#include <cmath>

namespace reference
{
void renderWaveform (const PhaseGenerator& generator, float* output, ModWaveform waveform, int32_t numSamples) noexcept
{
    // Only the triangle was rewritten; every other waveform is the product's own loop.
    if (waveform != ModWaveform::Triangle)
        return ::renderWaveform (generator, output, waveform, numSamples);

    for (int32_t i = 0; i < numSamples; ++i)
        output[i] = 2.0f * std::abs (2.0f * std::fmod (generator.phaseBuffer[i], 1.0f) - 1.0f) - 1.0f;
}
} // namespace reference
