#pragma once

#include <cstdint>

namespace reference
{
// Element-wise arithmetic on blocks of 32-bit samples. A stereo pair is an array of two sample
// arrays (left, right). Outputs may alias inputs: the result always equals a loop that takes the
// elements one by one in increasing index order. A count of 0 or below writes nothing.

void addBuffers (const float* a, const float* b, float* out, int32_t n) noexcept;
void addToStereo (const float* const* in, const float* shared, float* const* out, int32_t n) noexcept;
void subtractFromScalar (const float* in, float k, float* out, int32_t n) noexcept;
void multiplyBuffers (const float* a, const float* b, float* out, int32_t n) noexcept;
void multiplyStereo (const float* const* in, const float* shared, float* const* out, int32_t n) noexcept;
void scaleBuffer (const float* in, float k, float* out, int32_t n) noexcept;

// hi when in > hi, else lo when in < lo, else in (so a NaN passes unchanged).
void clipBuffer (const float* in, float lo, float hi, float* out, int32_t n) noexcept;

void sumStereo (const float* const* in, float* out, int32_t n) noexcept;
} // namespace reference
