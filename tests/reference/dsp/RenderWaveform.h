#pragma once

#include "dsp/PhaseGenerator.h"

namespace reference
{
// renderWaveform as first written, with the library's fmod for the triangle.
void renderWaveform (const PhaseGenerator& generator, float* output, ModWaveform waveform, int32_t numSamples) noexcept;
} // namespace reference
