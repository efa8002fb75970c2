#pragma once

#include "dsp/ModWaveform.h"
#include "dsp/PhaseGenerator.h"

#include <cstdint>

// Writes numSamples values of the waveform from the generator's phase or random buffer.
void renderWaveform (const PhaseGenerator& generator, float* output, ModWaveform waveform, int32_t numSamples) noexcept;
