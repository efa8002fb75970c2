#include "dsp/PhaserChannel.h"

#include "dsp/PhaserChannelLanes.h"
#include "dsp/PhaserChannelPair.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979f;

// Two partial sums, so that the check waits on two short chains of additions, not one long one.
double sumOfStates (const HighOrderLowpass& filter) noexcept
{
    double first = 0.0;
    double second = 0.0;
    for (const auto& pair : filter.state)
    {
        first += pair[0];
        second += pair[1];
    }
    return first + second;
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
    maxCoefficient = 22000.0f / oversampledRate * pi;
}

// Once a NaN or infinity has entered, it stays in the stage states and in the filters' recursions
// for good. A sum over everything that carries over between calls, its terms added in any order,
// is non-finite exactly when one of its terms is: the filter states are bounded far below the
// 64-bit range for any 32-bit input, so finite values never overflow it.
void PhaserChannel::recoverFromNonFiniteState() noexcept
{
    double stages[2] = {};
    for (int i = 0; i < 8; ++i)
    {
        stages[0] += static_cast<double> (stageStates[i]);
        stages[1] += static_cast<double> (stageOutputs[i]);
    }

    if (std::isfinite ((sumOfStates (upsamplingFilter) + sumOfStates (downsamplingFilter)) + (stages[0] + stages[1])))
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

void processPhaserPair (PhaserChannel& left, PhaserChannel& right, const float* const inputs[2], float* const outputs[2],
                        const float* const frequencies[2], int32_t count) noexcept
{
    const bool together = &left != &right && left.oversamplingFactor == right.oversamplingFactor
                          && stageCountOf (left.stageSelector) == stageCountOf (right.stageSelector);

    if (! together)
    {
        left.process (inputs[0], outputs[0], frequencies[0], count);
        right.process (inputs[1], outputs[1], frequencies[1], count);
        return;
    }

    for (auto* channel : { &left, &right })
    {
        channel->feedback.process (count);
        channel->stretch.process (count);
        channel->mix.process (count);
        channel->polarity.process (count);
    }

    runStageCores (left, right, inputs, outputs, frequencies, count);

    left.recoverFromNonFiniteState();
    right.recoverFromNonFiniteState();
}
