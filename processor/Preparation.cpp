#include "processor/VerlanoAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// -2 pi fc as 32-bit constants.
constexpr float minusTwoPiTimes20 = -125.66371f;
constexpr float minusTwoPiTimes200 = -1256.6371f;
constexpr float minusTwoPiTimes8 = -50.265484f;

constexpr int32_t maxOversamplingFactor = 1024;

// A rate that is not a positive finite number of at least 1 Hz is no audio rate: such a host
// gets the processor's own default rate rather than a factor or an internal rate of nothing.
float usableHostRate (double sampleRate) noexcept
{
    const auto rate = static_cast<float> (sampleRate);
    return std::isfinite (rate) && rate >= 1.0f ? rate : 44100.0f;
}

void prepareGenerators (StereoModOscillator& oscillator, float rate, float inverseRate) noexcept
{
    oscillator.left.inverseSampleRate = inverseRate;
    oscillator.left.frequency.prepare (rate);
    oscillator.right.inverseSampleRate = inverseRate;
    oscillator.right.frequency.prepare (rate);
    oscillator.width.prepare (rate);
}

void setSaturation (PhaserChannel& channel) noexcept
{
    channel.saturationBias = 0.01f;
    channel.saturationOffset = std::tanh (0.01f);
    channel.saturationDrive = 0.3f;
    channel.saturationMakeup = 1.0f / 0.3f;
}

// The resampling filters' delay, as reported to the host; bypassed blocks are delayed as much.
constexpr int oversampledLatency = 4;
static_assert (oversampledLatency <= BypassDelay::maxLength);

int channelLatency (const PhaserChannel& channel) noexcept
{
    return channel.oversamplingFactor == 1 ? 0 : oversampledLatency;
}
} // namespace

void VerlanoAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const float rate = usableHostRate (sampleRate);
    hostSampleRate = rate;

    // The smallest multiple of the host rate that reaches 44100 Hz, within what one chunk of
    // maxBlockSize internal samples can hold (at least one host sample).
    const float factor = std::ceil (44100.0f / rate);
    oversamplingFactor = factor < static_cast<float> (maxOversamplingFactor) ? static_cast<int32_t> (factor)
                                                                              : maxOversamplingFactor;

    const float internalRate = static_cast<float> (oversamplingFactor) * rate;
    const float inverseRate = 1.0f / internalRate;

    for (auto* smoother : blockSmoothers)
        smoother->prepare (internalRate);

    envelopeFollower.prepare (internalRate, inverseRate);

    prepareGenerators (lfoOscillator, internalRate, inverseRate);
    modulationSmoother.sampleRate = internalRate;
    prepareGenerators (rndOscillator, internalRate, inverseRate);

    rndFilter.inverseSampleRate = static_cast<double> (inverseRate);
    std::fill (std::begin (rndFilterState), std::end (rndFilterState), 0.0);

    rndFilterCutoff.prepare (internalRate);
    rndFilterQ.prepare (internalRate);
    rndFilterGain.prepare (internalRate);

    leftPhaser.prepare (internalRate);
    rightPhaser.prepare (internalRate);

    dcBlocker.sampleRate = internalRate;

    for (auto& smoother : meterSmoothers)
    {
        smoother.sampleRate = internalRate;
        smoother.setCutoff (minusTwoPiTimes20);
    }

    modulationSmoother.setCutoff (minusTwoPiTimes200);
    rndFilter.type = BiquadType::Lowpass;

    setSaturation (leftPhaser);
    setSaturation (rightPhaser);

    dcBlocker.setCutoff (minusTwoPiTimes8);

    // setLatencySamples tells the host (updateHostDisplay with only the latency flag) and only
    // when the value changes.
    setLatencySamples (std::max (channelLatency (leftPhaser), channelLatency (rightPhaser)));
    bypassDelay.prepare (getLatencySamples());
}
