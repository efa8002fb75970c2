#pragma once

#include "dsp/PhaserChannel.h"

namespace reference
{
// The phaser channel's per-sample path as first written, on the product's channel: one channel
// at a time, each core a plain scalar recursion. Preparation and recovery are the channel's own.
void processChannel (PhaserChannel& channel, const float* input, float* output, const float* frequencies, int32_t count) noexcept;

float processSample2Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept;
float processSample4Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept;
float processSample6Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept;
float processSample8Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept;
} // namespace reference
