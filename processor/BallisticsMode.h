#pragma once

#include <cstdint>

// How the envelope follower moves towards its input; any other code moves as exponential.
enum class BallisticsMode : int32_t
{
    exponential = 0,
    linear = 1
};
