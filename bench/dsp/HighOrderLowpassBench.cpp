#include "dsp/HighOrderLowpass.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace
{
constexpr size_t blockSize = 1024;

// One resampling filter as the phaser channel designs it at a 44100 Hz base rate, fed noise.
void highOrderLowpassChannelDesign (benchmark::State& state)
{
    HighOrderLowpass filter;
    filter.designType = FilterDesignType::Elliptic;
    filter.sampleRate = 88200.0;
    filter.passbandFrequency = 20000.0;
    filter.stopbandFrequency = 22049.0;
    filter.passbandRippleDb = static_cast<double> (-0.01f);
    filter.stopbandAttenuationDb = -90.0;
    filter.design();

    std::array<float, blockSize> input {};
    std::minstd_rand rng (1);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (auto& x : input)
        x = noise (rng);

    std::array<float, blockSize> output {};
    for (auto _ : state)
    {
        for (size_t i = 0; i < input.size(); ++i)
            output[i] = filter.processSample (input[i]);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }

    // items_per_second is samples per second: 1e9 / that is nanoseconds per sample.
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (blockSize));
}
} // namespace

BENCHMARK (highOrderLowpassChannelDesign);
