#pragma once

#include "dsp/SimdLanes.h"

// tanh of four floats at once, within about 1.13 ulp of the exact value over the whole float range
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
inline Float4 exponential (Float4 t) noexcept
{
    const Int4 n = roundToInt (t * Float4::broadcast (1.44269504f));
    const Float4 nf = toFloat (n);
    const Float4 r = (t - nf * Float4::broadcast (0.693359375f)) - nf * Float4::broadcast (-2.12194440e-4f);

    Float4 e = Float4::broadcast (expTerms[6]);
    for (int i = 5; i >= 0; --i)
        e = e * r + Float4::broadcast (expTerms[i]);

    const Float4 scale = bitsToFloat ((n + Int4::broadcast (127)).shiftedLeft<23>());
    return e * scale;
}
} // namespace tanh_detail

inline Float4 tanh (Float4 x) noexcept
{
    using namespace tanh_detail;

    const Float4 magnitude = abs (x);

    const Float4 z = x * x;
    Float4 p = Float4::broadcast (smallTerms[5]);
    for (int i = 4; i >= 0; --i)
        p = p * z + Float4::broadcast (smallTerms[i]);
    const Float4 small = x - (x * z) * p;

    // Past 9.25 (t = 18.5) the result is 1 in float; the cap keeps e^t finite. min keeps the
    // cap when the magnitude is not a number, which is restored last.
    const Float4 t = min (magnitude + magnitude, Float4::broadcast (18.5f));
    const Float4 one = Float4::broadcast (1.0f);
    const Float4 large = one - Float4::broadcast (2.0f) / (tanh_detail::exponential (t) + one);

    // The sign last, which also keeps it for -0, where x - x z p gives +0.
    const Float4 result = copySign (select (magnitude < Float4::broadcast (0.8f), small, large), x);
    return select (isNan (x), x, result);
}
} // namespace simd
