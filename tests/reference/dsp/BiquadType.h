#pragma once

#include <cstdint>

namespace reference
{
// Response of a BiquadCoefficients design; any other value computes Lowpass.
enum class BiquadType : int32_t
{
    Lowpass = 0,
    Highpass = 1,
    Bandpass = 2,
    Notch = 3,
    Peak = 4,
    LowShelf = 5,
    HighShelf = 6
};
} // namespace reference
