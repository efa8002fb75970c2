/*
 * Times the phaser's block processing, once for a single channel and once for two channels handed
 * to processPhaserPair. Each benchmark prepares its channels and builds noise and a frequency
 * sweep before the timed loop, then feeds the same 1024 input samples again and again while
 * stepping through the sweep one chunk at a time. Stage and filter states carry over from one
 * iteration to the next.
 */
#include "dsp/PhaserChannel.h"
#include "dsp/PhaserChannelPair.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

// One channel, or a left and right pair, at 44100 Hz (two sub-samples per input sample) with the
// processor's saturation, feedback, stretch and mix, and a sweep that moves every sample (the
// right channel's a little apart from the left's). Items are input samples (stereo frames for the
// pair), so 1e9 / items_per_second is the cost in ns per input sample.
namespace
{
constexpr int32_t chunk = 1024;
// A whole number of chunks, so a position that moves by one chunk and wraps here leaves a full
// chunk to read: the last start is 15 * 1024 = 15360.
constexpr size_t sweepLength = 16 * chunk;

// The channel keeps only the pointer to the weights, so the array must outlive it.
void prepare (PhaserChannel& channel, int32_t selector, const float* weights)
{
    channel.prepare (44100.0f);
    channel.saturationBias = 0.01f;
    // tanh of the bias, subtracted after the stage's own tanh, so that a stage at rest settles
    // near 0 instead of at a constant offset.
    channel.saturationOffset = std::tanh (0.01f);
    channel.saturationDrive = 0.3f;
    // About 1 / 0.3, which undoes the drive for small signals, where tanh is nearly a straight
    // line.
    channel.saturationMakeup = 3.3333333f;
    channel.feedback.setTarget (0.6f);
    channel.stretch.setTarget (0.4f);
    channel.mix.setTarget (0.5f);
    channel.polarity.setTarget (1.0f);
    channel.stageSelector = selector;
    channel.tapWeights = weights;
}

// Exponential sweep 100 Hz .. 5 kHz and back.
std::vector<float> sweep (double offset)
{
    std::vector<float> hz (sweepLength);
    for (size_t n = 0; n < sweepLength; ++n)
    {
        // One full cosine period over the sweep, so the wrap from the last chunk to the first
        // makes no jump. With offset 0, n = 0 gives phase 0 (100 Hz) and n = 8192 gives phase 1
        // (5000 Hz).
        const double phase = 0.5 - 0.5 * std::cos (6.283185307179586 * (static_cast<double> (n) / sweepLength + offset));
        hz[n] = static_cast<float> (100.0 * std::pow (50.0, phase));
    }
    return hz;
}

std::vector<float> noise (unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (-0.5f, 0.5f);
    std::vector<float> x (chunk);
    for (auto& v : x)
        v = value (random);
    return x;
}

// Taps the even stages. The wet sum is divided by the weights of the stages in use: by 2 for four
// stages, by 4 for eight.
const float weights[8] = { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f };
} // namespace

static void phaserChannel (benchmark::State& state)
{
    PhaserChannel channel;
    prepare (channel, static_cast<int32_t> (state.range (0)), weights);

    const auto hz = sweep (0.0);
    const auto input = noise (1);
    std::vector<float> output (chunk);

    size_t position = 0;
    for (auto _ : state)
    {
        channel.process (input.data(), output.data(), hz.data() + position, chunk);
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
        position = (position + chunk) % sweepLength;
    }

    state.SetItemsProcessed (state.iterations() * chunk);
    // Matches stageCountOf for the selectors run below: 1, 2 and 3 give 4, 6 and 8 stages.
    state.counters["stages"] = static_cast<double> (2 * state.range (0) + 2);
}

static void phaserPair (benchmark::State& state)
{
    PhaserChannel left, right;
    prepare (left, static_cast<int32_t> (state.range (0)), weights);
    // Same rate and selector as the left channel, which processPhaserPair needs to run both in one
    // pass; otherwise it would process them one after the other.
    prepare (right, static_cast<int32_t> (state.range (0)), weights);

    const auto leftHz = sweep (0.0);
    // A tenth of a period ahead: the right starts at phase 0.095, about 145 Hz, where the left
    // starts at 100 Hz.
    const auto rightHz = sweep (0.1);
    const auto leftIn = noise (1);
    const auto rightIn = noise (2);
    std::vector<float> leftOut (chunk), rightOut (chunk);

    size_t position = 0;
    for (auto _ : state)
    {
        const float* const inputs[2] = { leftIn.data(), rightIn.data() };
        float* const outputs[2] = { leftOut.data(), rightOut.data() };
        const float* const frequencies[2] = { leftHz.data() + position, rightHz.data() + position };
        processPhaserPair (left, right, inputs, outputs, frequencies, chunk);
        benchmark::DoNotOptimize (leftOut.data());
        benchmark::DoNotOptimize (rightOut.data());
        benchmark::ClobberMemory();
        position = (position + chunk) % sweepLength;
    }

    state.SetItemsProcessed (state.iterations() * chunk);
    state.counters["stages"] = static_cast<double> (2 * state.range (0) + 2);
}

BENCHMARK (phaserChannel)->ArgName ("selector")->Arg (1)->Arg (2)->Arg (3);
BENCHMARK (phaserPair)->ArgName ("selector")->Arg (1)->Arg (2)->Arg (3);
