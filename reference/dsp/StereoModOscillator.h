#pragma once

#include "dsp/StereoModOscillator.h"

namespace reference
{
// The product's stereo oscillator, rendered through the waveform renderer as first written.
void render (StereoModOscillator& oscillator, float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight,
             int32_t numSamples) noexcept;
} // namespace reference
