/*
 * Turns what a PhaseGenerator has already written to its buffers into waveform samples, choosing
 * the shape once per call and applying it to each sample through renderEach. The generator is
 * const and is not advanced here, so its buffers must already hold numSamples values.
 */
#include "tests/reference/dsp/RenderWaveform.h"

#include <cmath>

namespace reference
{
namespace
{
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
            // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The fmod folds phases above one
            // cycle, so 1.25 also gives 0.
            renderEach (phases, output, numSamples, [] (float p) { return 2.0f * std::abs (2.0f * std::fmod (p, 1.0f) - 1.0f) - 1.0f; });
            break;

        case static_cast<uint32_t> (ModWaveform::RampDown):
            // Not folded: a phase of 1.25 gives -1.5, outside the usual range.
            renderEach (phases, output, numSamples, [] (float p) { return -(2.0f * p - 1.0f); });
            break;

        case static_cast<uint32_t> (ModWaveform::RampUp):
            renderEach (phases, output, numSamples, [] (float p) { return 2.0f * p - 1.0f; });
            break;

        case static_cast<uint32_t> (ModWaveform::Square):
            // Exactly 0.5 still counts as the low half.
            renderEach (phases, output, numSamples, [] (float p) { return p > 0.5f ? 1.0f : -1.0f; });
            break;

        case static_cast<uint32_t> (ModWaveform::RandomStep):
            // The only shape that reads the held random values instead of the phases.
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
} // namespace reference
