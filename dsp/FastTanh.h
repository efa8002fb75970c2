#pragma once

#include "dsp/SimdLanes.h"

#include <algorithm>
#include <cstdint>

// tanh of four floats at once, within 1.09 ulp of the exact value over the whole float range
// (the C library's tanhf is within about 2.2): ±0, denormals, ±inf and NaN come out as tanh has
// them. Below |x| = 0.8 an odd polynomial, x - x^3 p(x^2), keeps the relative error small near 0;
// above it 1 - 2 / (e^2|x| + 1), where the division no longer loses digits to cancellation.
namespace simd
{
namespace tanh_detail
{
// Minimax fits: p(z) ~ (x - tanh x) / x^3 over z = x^2 in [0, 0.64], and e^r over
// |r| <= ln 2 / 2, both for relative error.
inline constexpr float smallTerms[] = { 0.333333313f, -0.133330628f, 0.0539180264f, -0.0215215068f,
                                         0.00773473270f, -0.00176304451f };
inline constexpr float expTerms[] = { 1.0f, 1.0f, 0.499999911f, 0.166664198f, 0.0416682251f, 0.00837481581f,
                                       0.00138368458f };

// e^t for 0 <= t <= 18.5: t = n ln 2 + r, with ln 2 in two parts so that n ln 2 is exact.
// Estrin's scheme, for a shorter chain of dependent operations than Horner's.
inline Float4 exponential (Float4 t) noexcept
{
    const Int4 n = roundToInt (t * Float4::broadcast (1.44269504f));
    const Float4 nf = toFloat (n);
    const Float4 r = (t - nf * Float4::broadcast (0.693359375f)) - nf * Float4::broadcast (-2.12194440e-4f);

    // The terms past 1 summed first, so that only the last addition rounds at the size of e^r.
    const auto c = [] (int i) { return Float4::broadcast (expTerms[i]); };
    const Float4 r2 = r * r;
    const Float4 high = (c (4) + c (5) * r) + c (6) * r2;
    const Float4 e = c (0) + (c (1) * r + ((c (2) + c (3) * r) * r2 + high * (r2 * r2)));

    const Float4 scale = bitsToFloat ((n + Int4::broadcast (127)).shiftedLeft<23>());
    return e * scale;
}

// p (z) as above, by Horner's scheme: this branch finishes ahead of the other anyway, and keeps
// its error lower so.
inline Float4 smallCorrection (Float4 z) noexcept
{
    Float4 p = Float4::broadcast (smallTerms[5]);
    for (int i = 4; i >= 0; --i)
        p = p * z + Float4::broadcast (smallTerms[i]);
    return p;
}
} // namespace tanh_detail

inline Float4 tanh (Float4 x) noexcept
{
    // On the magnitude, the sign put back last: rounding is symmetric, and this also keeps the
    // sign of -0, where m - m z p gives +0.
    const Float4 magnitude = abs (x);
    const Mask4 isSmall = magnitude < Float4::broadcast (0.8f);

    const auto small = [magnitude]
    {
        const Float4 z = magnitude * magnitude;
        return magnitude - (magnitude * z) * tanh_detail::smallCorrection (z);
    };

    // Past 9.25 (t = 18.5) the result is 1 in float; the cap keeps e^t finite. min hands a
    // magnitude that is not a number through.
    const auto large = [magnitude]
    {
        const Float4 t = min (Float4::broadcast (18.5f), magnitude + magnitude);
        const Float4 one = Float4::broadcast (1.0f);
        return one - Float4::broadcast (2.0f) / (tanh_detail::exponential (t) + one);
    };

    // The lanes of a vector nearly always fall on the same side, so mostly one branch is worked
    // out; NaN counts as large.
    if (allOf (isSmall))
        return copySign (small(), x);

    if (noneOf (isSmall))
        return copySign (large(), x);

    return copySign (select (isSmall, small(), large()), x);
}

// out[i] = tanh (in[i]) for i < n; out may be in.
inline void tanhBlock (const float* in, float* out, int32_t n) noexcept
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        tanh (Float4::load (in + i)).store (out + i);

    if (i < n)
    {
        float rest[4] = {};
        std::copy (in + i, in + n, rest);
        tanh (Float4::load (rest)).store (rest);
        std::copy (rest, rest + (n - i), out + i);
    }
}
} // namespace simd
