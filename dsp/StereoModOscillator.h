#pragma once

#include "dsp/PhaseGenerator.h"

// Left and right phase generators with a smoothed stereo width; when both channels render
// RandomStep, the width blends their independent random values between mono and independent.
struct StereoModOscillator
{
    PhaseGenerator left;
    PhaseGenerator right;
    SmoothedParameter width;

    // outputs is a pair (left, right) of at least numSamples values; reads width's buffer.
    void render (float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight, int32_t numSamples) noexcept;
};
