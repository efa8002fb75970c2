#pragma once

#include "dsp/MaxBlockSize.h"

// A control value that glides to its target on a one-pole curve and writes one glided value
// per sample of the current chunk into its own buffer; once arrived it costs one test per chunk.
struct SmoothedParameter
{
    float sampleRate = 44100.0f;
    float smoothingHz = 5.0f;
    float coefficient = 0.0f;
    float target = 0.0f;
    float current = 0.0f;
    bool active = false;
    float buffer[maxBlockSize] = {};

    // Takes the new value only when it differs from the stored target by more than 1e-4.
    void setTarget (float newTarget) noexcept;

    // Call after smoothingHz is set; moves the value to its target and fills the buffer with it.
    void prepare (float rate) noexcept;

    // Fills buffer[0 .. count - 1]; count must not exceed maxBlockSize. At rest it returns at
    // once, inline: a block of a few samples walks a few dozen smoothers, mostly resting.
    void process (int32_t count) noexcept
    {
        if (active)
            glide (count);
    }

    // What process does while the value is on its way.
    void glide (int32_t count) noexcept;
};
