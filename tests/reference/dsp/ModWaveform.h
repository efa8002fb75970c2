#pragma once

#include <cstdint>

namespace reference
{
// Waveform codes of renderWaveform; any code above Phase (compared as
// unsigned, so negative codes too) renders Sine.
enum class ModWaveform : int32_t
{
    Sine = 0,
    Triangle = 1,
    RampDown = 2,
    RampUp = 3,
    Square = 4,
    RandomStep = 5,
    Phase = 6
};
} // namespace reference
