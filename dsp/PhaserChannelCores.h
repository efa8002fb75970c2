#pragma once

#include "dsp/PhaserChannel.h"
#include "dsp/StageCounts.h"

#include <cstdint>

// The stage cores run on lanes: two channels side by side in one instruction stream, or one
// channel alone when first and second are the same object. Internal to PhaserChannel and
// processPhaserPair.

// Both channels prepared with the same oversampling factor and selecting the same stage count;
// their smoothed parameters already processed for count samples. Leaves every state as count
// calls of the matching processSample core would, one channel after the other.
void runStageCores (PhaserChannel& first, PhaserChannel& second, const float* const inputs[2], float* const outputs[2],
                    const float* const frequencies[2], int32_t count) noexcept;
