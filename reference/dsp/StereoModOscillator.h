#pragma once

#include "dsp/StereoModOscillator.h"

namespace reference
{
// The product's stereo oscillator, rendering through the waveform renderer as first written.
struct StereoModOscillator : ::StereoModOscillator
{
    void render (float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight, int32_t numSamples) noexcept;
};
} // namespace reference
