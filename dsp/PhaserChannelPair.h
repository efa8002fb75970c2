#pragma once

#include "dsp/PhaserChannel.h"

#include <cstdint>

// Processes a left and a right phaser channel together, with the same results as
// left.process (...) followed by right.process (...), at little more than the cost of one when
// both run the same stage count at the same oversampling factor (as the processor's two always
// do); otherwise it makes exactly those two calls. Arrays are indexed 0 = left, 1 = right; the
// outputs may be the inputs.
void processPhaserPair (PhaserChannel& left, PhaserChannel& right, const float* const inputs[2], float* const outputs[2],
                        const float* const frequencies[2], int32_t count) noexcept;
