#include "dsp/PhaserChannel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

// One channel at 44100 Hz (two sub-samples per input sample) with the processor's saturation,
// feedback, stretch and mix, and a sweep that moves every sample. Items are input samples, so
// 1e9 / items_per_second is the cost in ns per input sample.
static void phaserChannel (benchmark::State& state)
{
    constexpr int32_t chunk = 1024;
    constexpr size_t sweepLength = 16 * chunk;

    PhaserChannel channel;
    channel.prepare (44100.0f);
    channel.saturationBias = 0.01f;
    channel.saturationOffset = std::tanh (0.01f);
    channel.saturationDrive = 0.3f;
    channel.saturationMakeup = 3.3333333f;
    channel.feedback.setTarget (0.6f);
    channel.stretch.setTarget (0.4f);
    channel.mix.setTarget (0.5f);
    channel.polarity.setTarget (1.0f);
    channel.stageSelector = static_cast<int32_t> (state.range (0));

    const float weights[8] = { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f };
    channel.tapWeights = weights;

    // Exponential sweep 100 Hz .. 5 kHz and back.
    std::vector<float> sweep (sweepLength);
    for (size_t n = 0; n < sweepLength; ++n)
    {
        const double phase = 0.5 - 0.5 * std::cos (6.283185307179586 * static_cast<double> (n) / sweepLength);
        sweep[n] = static_cast<float> (100.0 * std::pow (50.0, phase));
    }

    std::mt19937 random (1);
    std::uniform_real_distribution<float> value (-0.5f, 0.5f);
    std::vector<float> input (chunk), output (chunk);
    for (auto& x : input)
        x = value (random);

    size_t position = 0;
    for (auto _ : state)
    {
        channel.process (input.data(), output.data(), sweep.data() + position, chunk);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
        position = (position + chunk) % sweepLength;
    }

    state.SetItemsProcessed (state.iterations() * chunk);
    state.counters["stages"] = static_cast<double> (2 * state.range (0) + 2);
}

BENCHMARK (phaserChannel)->ArgName ("selector")->Arg (1)->Arg (2)->Arg (3);
