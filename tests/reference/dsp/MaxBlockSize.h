#pragma once

#include <cstdint>

namespace reference
{
// The largest chunk, in samples, that any owner hands to the building blocks; every
// per-sample work buffer of the signal path has exactly this capacity.
inline constexpr int32_t maxBlockSize = 1024;
} // namespace reference
