#include "dsp/FastTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <utility>

namespace
{
float fromBits (uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

uint32_t toBits (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// The same x in every lane, so a lane that went its own way would show.
float laneTanh (float x)
{
    float out[4];
    simd::tanh (simd::Float4::broadcast (x)).store (out);
    EXPECT_EQ (toBits (out[0]), toBits (out[3])) << x;
    return out[1];
}

// Distance from the exact value in units of the last place of the float binade it lies in.
double ulpError (float value, double exact)
{
    int exponent = 0;
    std::frexp (exact, &exponent);
    const double ulp = std::ldexp (1.0, std::max (exponent - 24, -149));
    return std::abs (static_cast<double> (value) - exact) / ulp;
}
} // namespace

TEST (FastTanh, StaysWithinAFewUlpOverTheWholeFloatRange)
{
    // Every 499th bit pattern of each sign, so every binade from the denormals up to the largest
    // finite value is sampled some 16000 times, the two branches and the cap included.
    // Also never larger than its argument: the stage saturation relies on that to take energy
    // out of the feedback loop, never to add any.
    double worst = 0.0;
    float worstAt = 0.0f;

    for (uint32_t sign : { 0u, 0x80000000u })
    {
        for (uint32_t bits = 0; bits < 0x7f800000u; bits += 499)
        {
            const float x = fromBits (sign | bits);
            const float y = laneTanh (x);
            ASSERT_LE (std::abs (y), std::abs (x)) << x;
            const double error = ulpError (y, std::tanh (static_cast<double> (x)));
            if (error > worst)
            {
                worst = error;
                worstAt = x;
            }
        }
    }

    std::cout << "[ tanh ] largest error " << worst << " ulp, at " << worstAt << std::endl;
    EXPECT_LE (worst, 1.2) << "at " << worstAt;
}

TEST (FastTanh, EveryFloatAroundTheBranchPointAndTheCap)
{
    // Both sides of |x| = 0.8, and the range where tanh rounds to 1 in float.
    for (auto [from, to] : { std::pair { 0.78f, 0.82f }, std::pair { 9.0f, 9.3f } })
    {
        for (float x = from; x <= to; x = std::nextafter (x, 10.0f))
        {
            ASSERT_LE (ulpError (laneTanh (x), std::tanh (static_cast<double> (x))), 1.2) << x;
            ASSERT_EQ (toBits (laneTanh (-x)), toBits (-laneTanh (x))) << x;
        }
    }
}

TEST (FastTanh, SpecialValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float largestDenormal = fromBits (0x007fffffu);

    struct Case
    {
        float x, expected;
    };

    // Exact results: the sign of zero kept, a denormal is its own tanh, large arguments give ±1.
    const Case cases[] = {
        { 0.0f, 0.0f },
        { -0.0f, -0.0f },
        { denormal, denormal },
        { -largestDenormal, -largestDenormal },
        { std::numeric_limits<float>::min(), std::numeric_limits<float>::min() },
        { 1.0e-20f, 1.0e-20f },
        { 9.25f, 1.0f },
        { 20.0f, 1.0f },
        { -1.0e30f, -1.0f },
        { std::numeric_limits<float>::max(), 1.0f },
        { inf, 1.0f },
        { -inf, -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (toBits (laneTanh (c.x)), toBits (c.expected)) << c.x;

    EXPECT_TRUE (std::isnan (laneTanh (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (laneTanh (-std::numeric_limits<float>::quiet_NaN())));
}

TEST (FastTanh, LanesAreIndependent)
{
    const float x[4] = { -3.0f, 0.25f, std::numeric_limits<float>::quiet_NaN(), 1.0e-3f };
    float out[4];
    simd::tanh (simd::Float4::load (x)).store (out);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (toBits (out[i]), toBits (laneTanh (x[i]))) << i;
}
