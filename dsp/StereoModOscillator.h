#pragma once

#include "dsp/PhaseGenerator.h"

// Left and right phase generators with a smoothed stereo width; when both channels render
// RandomStep, the width blends their independent random values between mono and independent.
struct StereoModOscillator
{
    PhaseGenerator left;
    PhaseGenerator right;
    SmoothedParameter width;

    // Construction values for a 44100 Hz rate; the owner's preparation sets the real rate.
    StereoModOscillator() noexcept;

    // outputs is a pair (left, right) of at least numSamples values, numSamples at most
    // maxBlockSize; reads width's buffer, which the owner has processed for this block.
    void render (float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight, int32_t numSamples) noexcept;

    // The width blend of render, applied to outputs that already hold both rendered waveforms.
    void blendWidth (float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight, int32_t numSamples) noexcept;
};
