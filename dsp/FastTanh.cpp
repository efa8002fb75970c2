/*
 * Holds the one definition of the constants that the inlined tanh reads from memory, each repeated
 * across four lanes.
 */
#include "dsp/FastTanh.h"

namespace simd::tanh_detail
{
// Values are matched to the members of Terms by position, so both must change together; within
// each polynomial the constant term comes first.
constexpr Terms terms {
    { Float4::constant (0.333333313f), Float4::constant (-0.133330628f), Float4::constant (0.0539180264f),
      Float4::constant (-0.0215215068f), Float4::constant (0.00773473270f), Float4::constant (-0.00176304451f) },
    { Float4::constant (1.0f), Float4::constant (1.0f), Float4::constant (0.499999911f), Float4::constant (0.166664198f),
      Float4::constant (0.0416682251f), Float4::constant (0.00837481581f), Float4::constant (0.00138368458f) },
    Float4::constant (0.8f),
    Float4::constant (18.5f),
    Float4::constant (1.0f),
    Float4::constant (2.0f),
    Float4::constant (1.44269504f),
    Float4::constant (0.693359375f),
    Float4::constant (-2.12194440e-4f),
    Int4::constant (127)
};
} // namespace simd::tanh_detail
