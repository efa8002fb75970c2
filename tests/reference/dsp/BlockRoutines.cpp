/*
 * Does element-wise sums, products, scaling and clipping on sample blocks; the stereo versions
 * that take a shared buffer run the mono routine once per channel.
 */
#include "tests/reference/dsp/BlockRoutines.h"

namespace reference
{
// Plain index-order loops: the compiler vectorises them behind its own overlap checks, which
// keeps the in-place results identical to the one-by-one loop.

void addBuffers (const float* a, const float* b, float* out, int32_t n) noexcept
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void addToStereo (const float* const* in, const float* shared, float* const* out, int32_t n) noexcept
{
    // The left channel finishes before the right starts. If out[0] is the shared buffer, the right
    // channel adds the new values: left 1, right 2 and shared 10 give 11 and 13.
    for (int c = 0; c < 2; ++c)
        addBuffers (in[c], shared, out[c], n);
}

void subtractFromScalar (const float* in, float k, float* out, int32_t n) noexcept
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = k - in[i];
}

void multiplyBuffers (const float* a, const float* b, float* out, int32_t n) noexcept
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

void multiplyStereo (const float* const* in, const float* shared, float* const* out, int32_t n) noexcept
{
    for (int c = 0; c < 2; ++c)
        multiplyBuffers (in[c], shared, out[c], n);
}

void scaleBuffer (const float* in, float k, float* out, int32_t n) noexcept
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = k * in[i];
}

void clipBuffer (const float* in, float lo, float hi, float* out, int32_t n) noexcept
{
    for (int32_t i = 0; i < n; ++i)
    {
        const float x = in[i];
        // The upper limit is tested first, so with lo above hi an input over hi still gives hi.
        out[i] = x > hi ? hi : (x < lo ? lo : x);
    }
}

void sumStereo (const float* const* in, float* out, int32_t n) noexcept
{
    // A plain sum without halving: two samples of 1.0 give 2.0.
    for (int32_t i = 0; i < n; ++i)
        out[i] = in[0][i] + in[1][i];
}
} // namespace reference
