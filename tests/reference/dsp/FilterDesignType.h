#pragma once

#include <cstdint>

namespace reference
{
// Prototype family of a HighOrderLowpass design; any other value designs as Butterworth.
enum class FilterDesignType : int32_t
{
    Butterworth = 0,
    ChebyshevI = 1,
    ChebyshevII = 2,
    Elliptic = 3
};
} // namespace reference
