#include "dsp/PhaserChannel.h"

#include "dsp/PhaserChannelCores.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace
{
// A value is not finite when all of its exponent bits are set: then, and only then, adding one to
// the lowest of them carries into the sign bit. Integer steps without a chain from one value to
// the next, which the compiler runs several at a time.
uint64_t exponentCarry (double x) noexcept
{
    return (std::bit_cast<uint64_t> (x) & 0x7ff0000000000000ull) + 0x0010000000000000ull;
}

uint32_t exponentCarry (float x) noexcept
{
    return (std::bit_cast<uint32_t> (x) & 0x7f800000u) + 0x00800000u;
}

bool anyNonFinite (const HighOrderLowpass& filter) noexcept
{
    uint64_t carries = 0;
    for (const auto& pair : filter.state)
        carries |= exponentCarry (pair[0]) | exponentCarry (pair[1]);
    return (carries & 0x8000000000000000ull) != 0;
}

bool anyNonFinite (const float (&values)[8]) noexcept
{
    uint32_t carries = 0;
    for (const float x : values)
        carries |= exponentCarry (x);
    return (carries & 0x80000000u) != 0;
}

void clearStates (HighOrderLowpass& filter) noexcept
{
    for (auto& pair : filter.state)
        pair = { 0.0, 0.0 };
}
} // namespace

PhaserChannel::PhaserChannel() = default;

PhaserChannel::~PhaserChannel() = default;

void PhaserChannel::prepare (float rate)
{
    oversamplingFactor = static_cast<uint32_t> (std::ceil (88200.0f / rate));
    oversampledRate = static_cast<float> (oversamplingFactor) * rate;

    for (auto* filter : { &upsamplingFilter, &downsamplingFilter })
    {
        filter->designType = FilterDesignType::Elliptic;
        filter->sampleRate = oversampledRate;
        filter->passbandFrequency = rate * 0.45351472f;
        filter->stopbandFrequency = rate * 0.49997732f;
        filter->passbandRippleDb = -0.01f;
        filter->stopbandAttenuationDb = -90.0;
        filter->design();
    }

    // The glides run once per input sample, so they are timed at the input rate.
    for (auto* parameter : { &feedback, &stretch, &mix, &polarity })
        parameter->prepare (rate);

    subSamples.resize (oversamplingFactor, 0.0f);
    maxCoefficient = 22000.0f / oversampledRate * std::numbers::pi_v<float>;
}

// Once a NaN or infinity has entered, it stays in the stage states and in the filters' recursions
// for good, so everything that carries over between calls is checked.
void PhaserChannel::recoverFromNonFiniteState() noexcept
{
    if (! (anyNonFinite (upsamplingFilter) || anyNonFinite (downsamplingFilter)
           || anyNonFinite (stageStates) || anyNonFinite (stageOutputs)))
        return;

    std::fill (std::begin (stageStates), std::end (stageStates), 0.0f);
    std::fill (std::begin (stageOutputs), std::end (stageOutputs), 0.0f);
    std::fill (subSamples.begin(), subSamples.end(), 0.0f);
    clearStates (upsamplingFilter);
    clearStates (downsamplingFilter);
}

void PhaserChannel::process (const float* input, float* output, const float* frequencies, int32_t count) noexcept
{
    feedback.process (count);
    stretch.process (count);
    mix.process (count);
    polarity.process (count);

    const float* const inputs[2] = { input, input };
    float* const outputs[2] = { output, output };
    const float* const sweeps[2] = { frequencies, frequencies };
    runStageCores (*this, *this, inputs, outputs, sweeps, count);

    recoverFromNonFiniteState();
}
