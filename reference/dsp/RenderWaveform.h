#pragma once

#include "dsp/RenderWaveform.h"

namespace reference
{
// renderWaveform as first written: the triangle through the library's fmod.
void renderWaveform (const PhaseGenerator& generator, float* output, ModWaveform waveform, int32_t numSamples) noexcept;
} // namespace reference
