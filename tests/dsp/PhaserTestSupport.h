#pragma once

#include "dsp/PhaserChannel.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

// Helpers shared by the phaser channel and stage core tests.
namespace phaser_test
{
using std::numbers::pi;

// One section that passes every sample unchanged, so the stages see exactly F * x, 0, ...
inline void makePassThrough (HighOrderLowpass& filter)
{
    FilterSection unity;
    unity.b0 = 1.0;
    filter.sections = { unity };
    filter.state = { { 0.0, 0.0 } };
}

// A channel prepared at `rate` whose two filters pass everything, for checks of the stage logic
// that must not depend on the resampling design.
inline void preparePassThrough (PhaserChannel& channel, float rate)
{
    channel.prepare (rate);
    makePassThrough (channel.upsamplingFilter);
    makePassThrough (channel.downsamplingFilter);
}

// Sets the four targets and snaps the glides to them.
inline void setControls (PhaserChannel& channel, float rate, float k, float t, float m, float p)
{
    channel.feedback.setTarget (k);
    channel.stretch.setTarget (t);
    channel.mix.setTarget (m);
    channel.polarity.setTarget (p);
    for (auto* parameter : { &channel.feedback, &channel.stretch, &channel.mix, &channel.polarity })
        parameter->prepare (rate);
}

// Runs `input` through the channel in chunks of at most 1024 with a constant sweep frequency.
inline std::vector<float> run (PhaserChannel& channel, const std::vector<float>& input, float sweepHz)
{
    std::vector<float> output (input.size());
    std::vector<float> sweep (maxBlockSize, sweepHz);
    for (size_t start = 0; start < input.size(); start += maxBlockSize)
    {
        const auto count = static_cast<int32_t> (std::min<size_t> (maxBlockSize, input.size() - start));
        channel.process (input.data() + start, output.data() + start, sweep.data(), count);
    }
    return output;
}

inline std::vector<float> sine (double frequency, double rate, double amplitude, size_t length)
{
    std::vector<float> x (length);
    for (size_t n = 0; n < length; ++n)
        x[n] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * static_cast<double> (n) / rate));
    return x;
}

// The complex amplitude at `frequency` over signal[start .. start + length), which should hold
// a whole number of cycles.
inline std::complex<double> toneAt (const std::vector<float>& signal, double frequency, double rate, size_t start, size_t length)
{
    std::complex<double> sum;
    for (size_t n = start; n < start + length; ++n)
        sum += static_cast<double> (signal[n]) * std::polar (1.0, -2.0 * pi * frequency * static_cast<double> (n) / rate);
    return sum * (2.0 / static_cast<double> (length));
}

inline double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}
} // namespace phaser_test
