#pragma once

#include "dsp/ModWaveform.h"
#include "dsp/SmoothedParameter.h"

// A phase accumulator in cycles that draws a new held random value at every wrap, recording
// both per sample of the last block for the waveform renderer.
struct PhaseGenerator
{
    float inverseSampleRate = 1.0f / 44100.0f;
    SmoothedParameter frequency;
    float phase = 0.0f;
    float phaseBuffer[maxBlockSize] = {};
    float heldRandom = 0.0f;
    float randomBuffer[maxBlockSize] = {};

    // frequencyBuffer holds numSamples rates in Hz (numSamples at most maxBlockSize).
    void advance (const float* frequencyBuffer, int32_t numSamples) noexcept;
};
