#pragma once

#include "dsp/SimdLanes.h"

// tanh of four floats at once, within 1.09 ulp of the exact value over the whole float range
// (the C library's tanhf is within about 2.2): ±0, denormals, ±inf and NaN come out as tanh has
// them. Below |x| = 0.8 an odd polynomial, x - x^3 p(x^2), keeps the relative error small near 0;
// above it 1 - 2 / (e^2|x| + 1), where the division no longer loses digits to cancellation.
namespace simd
{
namespace tanh_detail
{
// The constants, four lanes each, read from memory as operands of the arithmetic: written in
// place, GCC builds each one afresh from a scalar wherever it is used.
//
// Minimax fits: small ~ p(z) = (x - tanh x) / x^3 over z = x^2 in [0, 0.64], and exp ~ e^r over
// |r| <= ln 2 / 2, both for relative error.
struct Terms
{
    Float4 small[6];
    Float4 exp[7];
    Float4 threshold, cap, one, two, log2e, ln2High, ln2Low;
    Int4 exponentBias;
};

extern const Terms terms;

// e^t for 0 <= t <= 18.5: t = n ln 2 + r, with ln 2 in two parts so that n ln 2 is exact.
// Estrin's scheme, for a shorter chain of dependent operations than Horner's.
inline Float4 exponential (Float4 t) noexcept
{
    const Terms& k = terms;
    const Int4 n = roundToInt (t * k.log2e);
    const Float4 nf = toFloat (n);
    const Float4 r = (t - nf * k.ln2High) - nf * k.ln2Low;

    // The terms past 1 summed first, so that only the last addition rounds at the size of e^r.
    const Float4* c = k.exp;
    const Float4 r2 = r * r;
    const Float4 high = (c[4] + c[5] * r) + c[6] * r2;
    const Float4 e = c[0] + (c[1] * r + ((c[2] + c[3] * r) * r2 + high * (r2 * r2)));

    const Float4 scale = bitsToFloat ((n + k.exponentBias).shiftedLeft<23>());
    return e * scale;
}

// p (z) as above. Estrin's scheme, with the constant term added last so that only that addition
// rounds at the size of p.
inline Float4 smallCorrection (Float4 z) noexcept
{
    const Float4* c = terms.small;
    const Float4 z2 = z * z;
    return c[0] + (c[1] * z + z2 * ((c[2] + c[3] * z) + z2 * (c[4] + c[5] * z)));
}

} // namespace tanh_detail

// Always inlined: a call would cost the stage cores more than the work.
[[gnu::always_inline]] inline Float4 tanh (Float4 x) noexcept
{
    // On the magnitude, the sign put back last: rounding is symmetric, and this also keeps the
    // sign of -0, where m - m z p gives +0.
    const Float4 magnitude = abs (x);
    const Mask4 isSmall = magnitude < tanh_detail::terms.threshold;

    const auto small = [magnitude]
    {
        const Float4 z = magnitude * magnitude;
        return magnitude - (magnitude * z) * tanh_detail::smallCorrection (z);
    };

    // Past 9.25 (t = 18.5) the result is 1 in float; the cap keeps e^t finite. min hands a
    // magnitude that is not a number through.
    const auto large = [magnitude]
    {
        const auto& k = tanh_detail::terms;
        const Float4 t = min (k.cap, magnitude + magnitude);
        return k.one - k.two / (tanh_detail::exponential (t) + k.one);
    };

    // The lanes of a vector nearly always fall on the same side, so mostly one branch is worked
    // out; NaN counts as large.
    if (allOf (isSmall))
        return copySign (small(), x);

    if (noneOf (isSmall))
        return copySign (large(), x);

    return copySign (select (isSmall, small(), large()), x);
}

} // namespace simd
