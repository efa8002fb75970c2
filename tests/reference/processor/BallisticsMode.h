#pragma once

#include <cstdint>

namespace reference
{
// How the envelope follower moves towards its input; any other code moves as exponential.
enum class BallisticsMode : int32_t
{
    exponential = 0,
    linear = 1
};
} // namespace reference
