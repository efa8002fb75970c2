#pragma once

#include <cstdint>

namespace reference
{
// How the envelope follower rectifies its input; any other code rectifies as absolute.
enum class RectifierMode : int32_t
{
    none = 0,
    positiveHalf = 1,
    absolute = 2,
    square = 3
};
} // namespace reference
