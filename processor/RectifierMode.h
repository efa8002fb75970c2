#pragma once

#include <cstdint>

// How the envelope follower rectifies its input; any other code rectifies as absolute.
enum class RectifierMode : int32_t
{
    none = 0,
    positiveHalf = 1,
    absolute = 2,
    square = 3
};
