#include "dsp/PhaserChannel.h"

#include "dsp/PhaserChannelCores.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
double sumOfStates (const HighOrderLowpass& filter) noexcept
{
    double sum = 0.0;
    for (const auto& pair : filter.state)
        sum += pair[0] + pair[1];
    return sum;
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
// for good. A single sum over everything that carries over between calls is non-finite exactly
// when one of its terms is: the filter states are bounded far below the 64-bit range for any
// 32-bit input, so finite values never overflow it.
void PhaserChannel::recoverFromNonFiniteState() noexcept
{
    double sum = sumOfStates (upsamplingFilter) + sumOfStates (downsamplingFilter);
    for (int i = 0; i < 8; ++i)
        sum += static_cast<double> (stageStates[i]) + static_cast<double> (stageOutputs[i]);

    if (std::isfinite (sum))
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
