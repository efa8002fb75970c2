#include "dsp/RenderWaveform.h"

#include "dsp/SimdLanes.h"

#include <cmath>
#include <limits>

namespace
{
// fmod (p, 1), without the library call: p minus its integer part is exact in float, and from
// 2^23 on every float is an integer already.
float fractionalPart (float p) noexcept
{
    // The bound also keeps the int32_t cast in range, and a NaN fails it. Copysign matters for
    // whole negatives: -2 must give -0, as fmod does.
    if (std::abs (p) < 8388608.0f)
        return std::copysign (p - static_cast<float> (static_cast<int32_t> (p)), p);

    return std::isfinite (p) ? std::copysign (0.0f, p) : std::numeric_limits<float>::quiet_NaN();
}

// Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The fraction keeps the sign of p, so output
// stays within -1 to 1 only for phases from zero up.
float triangle (float p) noexcept
{
    return 2.0f * std::abs (2.0f * fractionalPart (p) - 1.0f) - 1.0f;
}

// The triangle four phases at a time, as the one above computes each.
void renderTriangle (const float* phases, float* output, int32_t numSamples) noexcept
{
    using simd::Float4;
    const Float4 one = Float4::broadcast (1.0f);
    const Float4 two = Float4::broadcast (2.0f);

    int32_t i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const Float4 p = Float4::load (phases + i);
        // p - p is zero for finite lanes and NaN for infinite ones, matching the scalar fallback
        // without a branch.
        const Float4 wholeFloats = simd::copySign (p - p, p);
        // Lanes too large to convert get a meaningless fraction here, which the select below
        // discards.
        const Float4 fraction = simd::copySign (p - simd::toFloat (simd::truncateToInt (p)), p);
        const Float4 f = simd::select (simd::abs (p) < Float4::broadcast (8388608.0f), fraction, wholeFloats);
        (two * simd::abs (two * f - one) - one).store (output + i);
    }

    // With 10 samples, the lanes cover 0 to 7 and this loop 8 and 9.
    for (; i < numSamples; ++i)
        output[i] = triangle (phases[i]);
}

template <typename Shape>
void renderEach (const float* input, float* output, int32_t numSamples, Shape shape) noexcept
{
    for (int32_t i = 0; i < numSamples; ++i)
        output[i] = shape (input[i]);
}
} // namespace

void renderWaveform (const PhaseGenerator& generator, float* output, ModWaveform waveform, int32_t numSamples) noexcept
{
    const float* phases = generator.phaseBuffer;

    // Unknown codes, negative ones included once read as unsigned, fall through to Sine.
    switch (static_cast<uint32_t> (waveform))
    {
        case static_cast<uint32_t> (ModWaveform::Triangle):
            renderTriangle (phases, output, numSamples);
            break;

        case static_cast<uint32_t> (ModWaveform::RampDown):
            renderEach (phases, output, numSamples, [] (float p) { return -(2.0f * p - 1.0f); });
            break;

        case static_cast<uint32_t> (ModWaveform::RampUp):
            renderEach (phases, output, numSamples, [] (float p) { return 2.0f * p - 1.0f; });
            break;

        case static_cast<uint32_t> (ModWaveform::Square):
            // Exactly 0.5 still belongs to the low half.
            renderEach (phases, output, numSamples, [] (float p) { return p > 0.5f ? 1.0f : -1.0f; });
            break;

        case static_cast<uint32_t> (ModWaveform::RandomStep):
            renderEach (generator.randomBuffer, output, numSamples, [] (float h) { return h; });
            break;

        case static_cast<uint32_t> (ModWaveform::Phase):
            renderEach (phases, output, numSamples, [] (float p) { return p; });
            break;

        default:
            renderEach (phases, output, numSamples, [] (float p) { return std::sin (p * 6.2831855f); });
            break;
    }
}
