#pragma once

#include "dsp/PhaserChannel.h"

namespace reference
{
// The phaser channel with its per-sample path as first written: one channel at a time, each core
// a plain scalar recursion. State, preparation and recovery are the product's own.
struct PhaserChannel : ::PhaserChannel
{
    void process (const float* input, float* output, const float* frequencies, int32_t count) noexcept;

    float processSample2Stages (float x, float b, float k, float t, float m, float p) noexcept;
    float processSample4Stages (float x, float b, float k, float t, float m, float p) noexcept;
    float processSample6Stages (float x, float b, float k, float t, float m, float p) noexcept;
    float processSample8Stages (float x, float b, float k, float t, float m, float p) noexcept;
};
} // namespace reference
