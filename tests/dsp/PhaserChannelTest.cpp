#include "PhaserTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace phaser_test;

namespace
{
// The same seed gives the same samples within a run, so separate calls can feed two channels
// identical input.
std::vector<float> noise (size_t length, float amplitude, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (-amplitude, amplitude);
    std::vector<float> x (length);
    for (auto& v : x)
        v = value (random);
    return x;
}

// Small enough that the tanh on the states bends nothing measurable: its error grows with the
// square of the level, and at 1e-3 it already costs 1e-4 dB through the stages' recursion.
constexpr double smallLevel = 1.0e-4;

const float secondTapOnly[8] = { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

// Covers stage states, stage outputs and both filters, but not the sub-samples or the smoothed
// controls. A NaN compares unequal to zero, so a spoilt state counts as not clear.
bool stateIsClear (const PhaserChannel& c)
{
    for (int i = 0; i < 8; ++i)
        if (c.stageStates[i] != 0.0f || c.stageOutputs[i] != 0.0f)
            return false;
    for (const auto* filter : { &c.upsamplingFilter, &c.downsamplingFilter })
        for (const auto& pair : filter->state)
            if (pair[0] != 0.0 || pair[1] != 0.0)
                return false;
    return true;
}

// The settings the processor uses after preparing a channel.
void useProcessorSaturation (PhaserChannel& c)
{
    c.saturationBias = 0.01f;
    c.saturationOffset = std::tanh (0.01f);
    c.saturationDrive = 0.3f;
    c.saturationMakeup = 3.3333333f;
}
} // namespace

TEST (PhaserChannel, ConstructionValues)
{
    PhaserChannel c;
    EXPECT_EQ (c.oversampledRate, 44100.0f);
    EXPECT_EQ (c.stageSelector, 2);
    EXPECT_EQ (c.oversamplingFactor, 1u);
    EXPECT_EQ (c.maxCoefficient, 1.5707964f);
    // Both sides decay to pointers here, so this checks that the channel starts out reading its
    // own array, not that two sets of weights are equal.
    EXPECT_EQ (c.tapWeights, c.defaultTapWeights);
    for (int i = 0; i < 8; ++i)
    {
        // The default taps the eighth stage alone, while the default selector of 2 runs six
        // stages. Until one of them changes, the wet part is therefore silent, as the tap test
        // below shows.
        EXPECT_EQ (c.defaultTapWeights[i], i == 7 ? 1.0f : 0.0f);
        EXPECT_EQ (c.stageOutputs[i], 0.0f);
        EXPECT_EQ (c.stageStates[i], 0.0f);
    }
    for (const auto* p : { &c.feedback, &c.stretch, &c.mix, &c.polarity })
    {
        EXPECT_EQ (p->sampleRate, 44100.0f);
        EXPECT_EQ (p->smoothingHz, 5.0f);
        EXPECT_EQ (p->target, 0.0f);
        EXPECT_FALSE (p->active);
    }
    EXPECT_TRUE (c.upsamplingFilter.sections.empty());
    EXPECT_TRUE (c.downsamplingFilter.sections.empty());
    EXPECT_TRUE (c.subSamples.empty());
    EXPECT_EQ (c.saturationBias, 0.0f);
    EXPECT_EQ (c.saturationOffset, 0.0f);
    EXPECT_EQ (c.saturationDrive, 1.0f);
    EXPECT_EQ (c.saturationMakeup, 1.0f);
}

TEST (PhaserChannel, PreparationPerRate)
{
    struct Row
    {
        float rate;
        uint32_t factor;
        float oversampledRate;
        double passband, stopband;
        size_t sections;
    };
    // The section counts are pinned: the stage cores unroll the cascades of 6 sections at two-fold
    // oversampling and of 1 without, so a design that changed them would quietly take the slower
    // general path at the common rates.
    const Row rows[] = {
        { 22050.0f, 4, 88200.0f, 10000.0, 11024.5, 7 },
        { 32000.0f, 3, 96000.0f, 14512.471, 15999.274, 7 },
        { 44100.0f, 2, 88200.0f, 20000.0, 22049.0, 6 },
        { 48000.0f, 2, 96000.0f, 21768.707, 23998.912, 6 },
        { 88200.0f, 1, 88200.0f, 40000.0, 44098.0, 1 },
        { 96000.0f, 1, 96000.0f, 43537.413, 47997.823, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.rate);
        PhaserChannel c;
        c.prepare (row.rate);

        EXPECT_EQ (c.oversamplingFactor, row.factor);
        EXPECT_EQ (c.oversampledRate, row.oversampledRate);
        EXPECT_EQ (c.subSamples.size(), row.factor);
        EXPECT_NEAR (c.maxCoefficient, 22000.0 / row.oversampledRate * pi, 1.0e-6);

        for (const auto* filter : { &c.upsamplingFilter, &c.downsamplingFilter })
        {
            EXPECT_EQ (filter->designType, FilterDesignType::Elliptic);
            EXPECT_EQ (filter->sampleRate, row.oversampledRate);
            EXPECT_NEAR (filter->passbandFrequency, row.passband, 2.0e-3);
            EXPECT_NEAR (filter->stopbandFrequency, row.stopband, 2.0e-3);
            EXPECT_EQ (filter->passbandRippleDb, -0.009999999776482582);
            EXPECT_EQ (filter->stopbandAttenuationDb, -90.0);
            EXPECT_EQ (filter->sections.size(), row.sections);
            EXPECT_EQ (filter->state.size(), filter->sections.size());
        }

        for (const auto* p : { &c.feedback, &c.stretch, &c.mix, &c.polarity })
            EXPECT_EQ (p->sampleRate, row.rate);
    }

    PhaserChannel at44100, at48000;
    at44100.prepare (44100.0f);
    at48000.prepare (48000.0f);
    EXPECT_FLOAT_EQ (at44100.maxCoefficient, 0.7836172f);
    EXPECT_FLOAT_EQ (at48000.maxCoefficient, 0.71994835f);
}

TEST (PhaserChannel, PreparingAgainKeepsStagesAndResizesSubSamples)
{
    PhaserChannel c;
    // Factor 1 here gives a single sub-sample and 22050 Hz needs four, so the second preparation
    // has to grow the buffer: the old element keeps its 0.25 and the added ones are zero.
    c.prepare (88200.0f);
    c.subSamples[0] = 0.25f;
    for (int i = 0; i < 8; ++i)
        c.stageStates[i] = 0.1f * float (i + 1);
    c.stageSelector = 1;
    c.saturationDrive = 0.3f;

    c.prepare (22050.0f);
    ASSERT_EQ (c.subSamples.size(), 4u);
    EXPECT_EQ (c.subSamples[0], 0.25f);
    EXPECT_EQ (c.subSamples[3], 0.0f);
    // Both sides evaluate the same float expression, so exact equality is a fair demand.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (c.stageStates[i], 0.1f * float (i + 1));
    EXPECT_EQ (c.stageSelector, 1);
    EXPECT_EQ (c.saturationDrive, 0.3f);
}

TEST (PhaserChannel, StageSelectorPicksTheCore)
{
    struct Row
    {
        int32_t selector;
        int stages;
    };
    // Selectors 0 to 2 run 2, 4 and 6 stages; 3 and the out-of-range values -1 and 7 run all
    // eight.
    const Row rows[] = { { 0, 2 }, { 1, 4 }, { 2, 6 }, { 3, 8 }, { -1, 8 }, { 7, 8 } };
    const auto input = sine (700.0, 44100.0, 0.5, 256);
    const float allTaps[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };

    std::vector<float> eightStageOutput;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.selector);
        PhaserChannel c;
        preparePassThrough (c, 44100.0f);
        setControls (c, 44100.0f, 0.3f, 0.2f, 0.8f, 1.0f);
        c.tapWeights = allTaps;
        c.stageSelector = row.selector;
        const auto output = run (c, input, 1500.0f);

        // Stages beyond the chosen count must stay at exactly zero, which tells how many were run
        // without looking at the output.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (c.stageStates[i] != 0.0f, i < row.stages) << "s" << i + 1;

        // The first eight-stage row supplies the reference, and selectors -1 and 7 must match it
        // sample for sample, not merely in stage count.
        if (row.stages == 8)
        {
            if (eightStageOutput.empty())
                eightStageOutput = output;
            EXPECT_EQ (output, eightStageOutput);
        }
    }
}

// One sample of 1 with pass-through filters at F = 1: u = 1, and the output is the mixed value.
TEST (PhaserChannel, TapAverageAndMix)
{
    struct Row
    {
        const char* name;
        int32_t selector;
        std::vector<float> weights; // empty: the channel's own weights
        float mix, polarity;
        float (*expected) (const float* y, float u);
    };
    // The tapped outputs are summed and divided by the weight total once that total reaches 0.1.
    // So 0.05 alone stays 0.05 * y1, 0.5 alone gives 0.5 * y1 / 0.5 = y1, and 0.05 + 0.05 gives
    // the mean. Weights of stages that do not run are left out, which is why the default weights
    // with fewer than eight stages leave just the dry share, 1 - 0.4 = 0.6. Polarity scales the
    // wet share alone.
    const Row rows[] = {
        { "small sum used undivided", 0, { 0.05f, 0.0f }, 1.0f, 1.0f, [] (const float* y, float) { return 0.05f * y[0]; } },
        { "one tap below 1 is divided", 0, { 0.5f, 0.0f }, 1.0f, 1.0f, [] (const float* y, float) { return y[0]; } },
        { "second stage alone", 0, { 0.0f, 1.0f }, 1.0f, 1.0f, [] (const float* y, float) { return y[1]; } },
        { "two taps give their mean", 0, { 1.0f, 1.0f }, 1.0f, 1.0f, [] (const float* y, float) { return 0.5f * (y[0] + y[1]); } },
        { "sum of exactly 0.1 is divided", 0, { 0.05f, 0.05f }, 1.0f, 1.0f, [] (const float* y, float) { return 0.5f * (y[0] + y[1]); } },
        { "default weights, 2 stages: dry only", 0, {}, 0.4f, 1.0f, [] (const float*, float u) { return 0.6f * u; } },
        { "default weights, 4 stages: dry only", 1, {}, 0.4f, 1.0f, [] (const float*, float u) { return 0.6f * u; } },
        { "default weights, 6 stages: dry only", 2, {}, 0.4f, 1.0f, [] (const float*, float u) { return 0.6f * u; } },
        { "default weights, 8 stages", 3, {}, 0.4f, 1.0f, [] (const float* y, float u) { return 0.4f * y[7] + 0.6f * u; } },
        { "polarity -1 subtracts from the dry half", 1, { 0, 0, 0, 1 }, 0.5f, -1.0f, [] (const float* y, float u) { return 0.5f * u - 0.5f * y[3]; } },
        { "polarity 0 leaves the dry share", 1, { 0, 0, 0, 1 }, 0.5f, 0.0f, [] (const float*, float u) { return 0.5f * u; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PhaserChannel c;
        preparePassThrough (c, 88200.0f);
        setControls (c, 88200.0f, 0.4f, 0.0f, row.mix, row.polarity);
        // A local vector keeps the padded weights alive through process, because the channel
        // receives a pointer. Padding to eight covers every stage count a selector can pick.
        std::vector<float> weights (row.weights);
        weights.resize (8, 0.0f);
        if (! row.weights.empty())
            c.tapWeights = weights.data();
        c.stageSelector = row.selector;

        const float x = 1.0f, frequency = 3000.0f;
        float out = 0.0f;
        c.process (&x, &out, &frequency, 1);

        // Shows that the stages ran even in the rows where the output should be dry only.
        ASSERT_NE (c.stageOutputs[0], 0.0f);
        EXPECT_FLOAT_EQ (out, row.expected (c.stageOutputs, x));
    }
}

TEST (PhaserChannel, SweepAbove22kHzCapsOnlyTheFirstTwoCoefficients)
{
    // Returns the four stage outputs after one sample into a new channel. With clear state and no
    // feedback they depend on the coefficients alone, so equal outputs for two sweep frequencies
    // reveal a capped coefficient.
    auto firstSample = [] (float sweepHz, float stretch)
    {
        // At 88200 Hz the cap is the same as at 44100 Hz, and F = 1 leaves one sub-sample.
        PhaserChannel c;
        preparePassThrough (c, 88200.0f);
        setControls (c, 88200.0f, 0.0f, stretch, 1.0f, 1.0f);
        c.stageSelector = 1;
        const float x = 1.0f;
        float out = 0.0f;
        c.process (&x, &out, &sweepHz, 1);
        return std::vector<float> (c.stageOutputs, c.stageOutputs + 4);
    };

    const float cap = 0.7836172f;
    const float u = 1.0f;
    const auto at23k = firstSample (23000.0f, 0.0f);
    const auto at30k = firstSample (30000.0f, 0.0f);
    // A stage with clear state answers a first sample u with (1 - g) / (1 + g) * u, here about
    // 0.2164 / 1.7836 = 0.1213. Uncapped, 23000 Hz would give g of about 0.819 and 30000 Hz about
    // 1.069, so equal results mean that both hit the cap.
    EXPECT_FLOAT_EQ (at23k[0], (1.0f - cap) * u / (1.0f + cap));
    EXPECT_EQ (at23k[0], at30k[0]);
    EXPECT_EQ (at23k[1], at30k[1]);
    // The later stages are not capped, so they still tell the two sweeps apart.
    EXPECT_NE (at23k[2], at30k[2]);
    EXPECT_NE (at23k[3], at30k[3]);

    // With stretch, g2 = 2^(4t) b stays at the cap while g1 = 2^(-4t) b falls below it.
    const auto stretched23k = firstSample (23000.0f, 0.25f);
    // For t = 0.25 the factors are 1/2 and 2. At 23000 Hz b is about 0.819, giving g1 = 0.41 below
    // the cap and 1.64 cut to it; at 30000 Hz g1 is about 0.53 and g2 is cut again.
    const auto stretched30k = firstSample (30000.0f, 0.25f);
    EXPECT_NE (stretched23k[0], stretched30k[0]);
    EXPECT_EQ (stretched23k[1], stretched30k[1]);
}

TEST (PhaserChannel, InPlaceMatchesSeparateBuffers)
{
    PhaserChannel a, b;
    for (auto* c : { &a, &b })
    {
        c->prepare (44100.0f);
        setControls (*c, 44100.0f, 0.6f, 0.3f, 0.7f, -1.0f);
        c->stageSelector = 3;
    }
    auto input = noise (1024, 0.5f, 3);
    std::vector<float> frequencies (1024, 900.0f), separate (1024);
    // The separate run has to come first, because the in-place run overwrites input, which
    // afterwards holds the output of b.
    a.process (input.data(), separate.data(), frequencies.data(), 1024);
    b.process (input.data(), input.data(), frequencies.data(), 1024);
    EXPECT_EQ (input, separate);
}

TEST (PhaserChannel, WithoutMixTheInputPassesTheFilterPairOnly)
{
    for (float rate : { 22050.0f, 44100.0f, 96000.0f })
    {
        SCOPED_TRACE (rate);
        PhaserChannel c;
        c.prepare (rate);
        setControls (c, rate, 0.7f, 1.0f, 0.0f, 1.0f);
        // The filters are copied before the channel processes anything, so the copies start from
        // the same clear state and can retrace its path.
        auto up = c.upsamplingFilter;
        auto down = c.downsamplingFilter;

        const auto input = noise (3000, 0.8f, 5);
        const auto output = run (c, input, 2500.0f);

        const float factor = static_cast<float> (c.oversamplingFactor);
        for (size_t n = 0; n < input.size(); ++n)
        {
            float first = 0.0f;
            for (uint32_t j = 0; j < c.oversamplingFactor; ++j)
            {
                // The input enters at the first sub-sample and zeros fill the others; multiplying
                // by the factor restores the level this spreading costs. The first filtered value
                // is the output, yet the remaining sub-samples must still run, because they
                // advance the state of both filters.
                const float filtered = down.processSample (up.processSample (j == 0 ? factor * input[n] : 0.0f));
                if (j == 0)
                    first = filtered;
            }
            ASSERT_EQ (output[n], first) << "sample " << n;
        }
    }
}

// k = 0, t = 0, m = 1, p = 1 and the last stage tapped: N plain all-pass stages between the two
// filters. The level stays within the pair's ripple; the phase is N times that of one stage,
// (jT - g) / (jT + g) with T = tan(pi f / oversampled rate).
TEST (PhaserChannel, AllPassStagesKeepTheLevelAndShiftThePhase)
{
    const double rate = 44100.0;
    const size_t settle = 8820, window = 8820; // whole cycles of every multiple of 5 Hz
    const float sweepHz = 1000.0f;

    for (int32_t selector : { 0, 1, 2, 3 })
    {
        const int stages = selector == 0 ? 2 : 2 * selector + 2;
        float weights[8] = {};
        weights[stages - 1] = 1.0f;

        for (double frequency : { 50.0, 1000.0, 5000.0, 12000.0, 17000.0, 19000.0, 19900.0 })
        {
            SCOPED_TRACE (std::to_string (stages) + " stages, " + std::to_string (frequency) + " Hz");
            const auto input = sine (frequency, rate, smallLevel, settle + window);

            PhaserChannel wet, dry;
            for (auto* c : { &wet, &dry })
            {
                c->prepare (float (rate));
                c->stageSelector = selector;
                c->tapWeights = weights;
            }
            setControls (wet, float (rate), 0.0f, 0.0f, 1.0f, 1.0f);
            const auto out = run (wet, input, sweepHz);
            const auto ref = run (dry, input, sweepHz);

            const auto inTone = toneAt (input, frequency, rate, settle, window);
            const auto outTone = toneAt (out, frequency, rate, settle, window);
            const auto refTone = toneAt (ref, frequency, rate, settle, window);

            // Two stages: within the pair's ripple. More stages add 32-bit rounding in their
            // recursions, about 1e-5 dB at 50 Hz with 8, which the pair's -0.01999 dB there cannot
            // absorb; their all-pass property is held against the pair itself below.
            if (stages == 2)
            {
                EXPECT_LE (std::abs (decibels (std::abs (outTone) / std::abs (inTone))), 0.02);
            }

            const double g = double (sweepHz * std::numbers::pi_v<float> / wet.oversampledRate);
            const std::complex<double> jT (0.0, std::tan (pi * frequency / wet.oversampledRate));
            const auto expected = std::pow ((jT - g) / (jT + g), stages);
            const auto ratio = outTone / refTone;
            EXPECT_NEAR (std::abs (ratio), 1.0, 1.0e-5);
            EXPECT_NEAR (std::arg (ratio / expected), 0.0, 1.0e-3);
        }
    }
}

TEST (PhaserChannel, NotchesOfTheTwoStageCore)
{
    const double rate = 44100.0;
    const size_t settle = 8820, window = 8820;

    struct Probe
    {
        std::complex<double> wet, dry;
    };
    auto probe = [&] (double frequency, float sweepHz, float mix, const float* weights)
    {
        const auto input = sine (frequency, rate, smallLevel, settle + window);
        PhaserChannel wet, dry;
        for (auto* c : { &wet, &dry })
        {
            c->prepare (float (rate));
            c->stageSelector = 0;
            c->tapWeights = weights;
        }
        setControls (wet, float (rate), 0.0f, 0.0f, mix, 1.0f);
        return Probe { toneAt (run (wet, input, sweepHz), frequency, rate, settle, window),
                       toneAt (run (dry, input, sweepHz), frequency, rate, settle, window) };
    };

    // Both stages tapped, no dry share: y1 and y2 are in antiphase only towards DC, so their mean
    // is a first-order high-pass in magnitude, T / sqrt (T^2 + g^2), -3 dB at the sweep frequency.
    {
        const float bothTaps[8] = { 1.0f, 1.0f };
        const float sweepHz = 1000.0f;
        const double g = double (sweepHz * std::numbers::pi_v<float> / 88200.0f);
        for (double frequency : { 20.0, 100.0, 1000.0, 5000.0, 15000.0 })
        {
            SCOPED_TRACE (frequency);
            const auto p = probe (frequency, sweepHz, 1.0f, bothTaps);
            const double t = std::tan (pi * frequency / 88200.0);
            EXPECT_NEAR (decibels (std::abs (p.wet / p.dry)), decibels (t / std::hypot (t, g)), 0.01);
        }
        const auto low = probe (20.0, sweepHz, 1.0f, bothTaps);
        EXPECT_LT (decibels (std::abs (low.wet / low.dry)), -33.0);
    }

    // Half dry, second stage tapped: the classic notch where y2 is in antiphase with the input,
    // at T = g, with |1 + H^2| / 2 around it. The sweep is chosen so that the notch falls on 1000 Hz.
    {
        const double notchHz = 1000.0;
        const auto sweepHz = float (88200.0 / pi * std::tan (pi * notchHz / 88200.0));
        const double g = double (sweepHz * std::numbers::pi_v<float> / 88200.0f);
        const auto atNotch = probe (notchHz, sweepHz, 0.5f, secondTapOnly);
        EXPECT_LT (decibels (std::abs (atNotch.wet / atNotch.dry)), -60.0);

        for (double frequency : { 250.0, 500.0, 900.0, 1100.0, 2000.0, 8000.0 })
        {
            SCOPED_TRACE (frequency);
            const auto p = probe (frequency, sweepHz, 0.5f, secondTapOnly);
            const std::complex<double> jT (0.0, std::tan (pi * frequency / 88200.0));
            const auto stage = (jT - g) / (jT + g);
            EXPECT_NEAR (decibels (std::abs (p.wet / p.dry)), decibels (std::abs (1.0 + stage * stage) / 2.0), 0.01);
        }
    }
}

TEST (PhaserChannel, StaysFiniteUnderExtremeSettingsAtEveryRate)
{
    struct Row
    {
        float rate;
        uint32_t factor;
    };
    // These rates cover the factors 1 to 4, and the factor is asserted again for each run so that
    // a change in the choice cannot quietly narrow the test.
    const Row rows[] = { { 22050.0f, 4 }, { 32000.0f, 3 }, { 44100.0f, 2 }, { 48000.0f, 2 }, { 88200.0f, 1 }, { 96000.0f, 1 } };
    const float allTaps[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };

    for (const auto& row : rows)
    {
        // A quarter of a second per run keeps the many combinations affordable: six rates, four
        // selectors, two feedback signs and three sweeps make 144 runs.
        const size_t length = size_t (row.rate / 4);
        const auto input = noise (length, 4.0f, 11);

        // A sweep moving over the whole range of the processor and back, plus its two ends held.
        std::vector<std::vector<float>> sweeps (3, std::vector<float> (length));
        for (size_t n = 0; n < length; ++n)
        {
            // The raised cosine goes from 0 to 1 and back eight times. Used as an exponent, it
            // moves the sweep from 32.653 to 19000 Hz in equal ratios rather than equal steps.
            const double phase = 0.5 - 0.5 * std::cos (2.0 * pi * 8.0 * double (n) / double (length));
            sweeps[0][n] = float (32.653 * std::pow (19000.0 / 32.653, phase));
            sweeps[1][n] = 32.653f;
            sweeps[2][n] = 19000.0f;
        }

        for (int32_t selector : { 0, 1, 2, 3 })
            for (float feedback : { -1.0f, 1.0f })
                for (const auto& sweep : sweeps)
                {
                    SCOPED_TRACE (std::to_string (row.rate) + " Hz, selector " + std::to_string (selector) + ", feedback " + std::to_string (feedback) + ", sweep from " + std::to_string (sweep[0]));
                    PhaserChannel c;
                    c.prepare (row.rate);
                    ASSERT_EQ (c.oversamplingFactor, row.factor);
                    useProcessorSaturation (c);
                    // Full feedback of either sign, a stretch of 2, no dry share and inverted
                    // polarity are combined with all taps open.
                    setControls (c, row.rate, feedback, 2.0f, 1.0f, -1.0f);
                    c.stageSelector = selector;
                    c.tapWeights = allTaps;

                    std::vector<float> output (length);
                    // Processing goes in blocks of at most maxBlockSize, and the last one is cut
                    // to what remains. State has to carry over between the calls.
                    for (size_t start = 0; start < length; start += maxBlockSize)
                    {
                        const auto count = int32_t (std::min<size_t> (maxBlockSize, length - start));
                        c.process (input.data() + start, output.data() + start, sweep.data() + start, count);
                    }
                    ASSERT_TRUE (allFinite (output));
                    ASSERT_FALSE (stateIsClear (c)); // never needed the recovery
                }
    }
}

// With the feedback at either end the loop through the stages is all-pass, and only the
// saturation's slope, a little below 1, takes energy out of it: the tail of an impulse must still
// die away, at every stage count, at the lowest sweep frequency (the slowest decay) and above it.
TEST (PhaserChannel, ImpulseTailDiesAwayAtFullFeedback)
{
    const float rate = 48000.0f;
    const size_t length = size_t (rate) * 3;

    for (int32_t selector : { 0, 1, 2, 3 })
        for (float feedback : { -1.0f, -0.98f, 0.98f, 1.0f })
            for (float sweepHz : { 32.653f, 1000.0f })
            {
                SCOPED_TRACE ("selector " + std::to_string (selector) + ", feedback " + std::to_string (feedback) + ", sweep " + std::to_string (sweepHz));
                PhaserChannel c;
                c.prepare (rate);
                useProcessorSaturation (c);
                setControls (c, rate, feedback, 0.0f, 0.5f, 1.0f);
                c.stageSelector = selector;
                const float allTaps[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
                c.tapWeights = allTaps;

                std::vector<float> input (length, 0.0f);
                input[0] = 0.5f;
                const auto output = run (c, input, sweepHz);

                // The last second: a tone that never dies would sit at about -100 dB here.
                double sum = 0.0;
                for (size_t n = length - size_t (rate); n < length; ++n)
                    sum += double (output[n]) * output[n];
                EXPECT_LT (10.0 * std::log10 (sum / rate + 1.0e-300), -180.0);
            }
}

// A non-finite value that reaches the channel ends up in its recursions; the call it arrives in
// is lost, the next one starts from clear state, exactly like a fresh channel.
TEST (PhaserChannel, RecoversFromNonFiniteValuesOnTheNextCall)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        const char* name;
        float input, frequency;
    };
    // The input 3.0e38 is itself finite, but two-fold oversampling doubles it beyond the largest
    // float, about 3.4e38, so it turns infinite inside the channel.
    const Row rows[] = {
        { "NaN input", nan, 800.0f },
        { "infinite input", inf, 800.0f },
        { "negative infinite input", -inf, 800.0f },
        { "input at the float limit", 3.0e38f, 800.0f },
        { "NaN frequency", 0.1f, nan },
        { "infinite frequency", 0.1f, inf },
    };

    // Used for the tested channel and for the fresh one, so that the two differ in history alone.
    auto makeChannel = [] (PhaserChannel& c, int32_t selector)
    {
        c.prepare (44100.0f);
        useProcessorSaturation (c);
        setControls (c, 44100.0f, 0.7f, 0.5f, 0.8f, 1.0f);
        c.stageSelector = selector;
    };

    const auto before = noise (1024, 0.5f, 21);
    const auto after = noise (1024, 0.5f, 22);
    const std::vector<float> frequencies (1024, 800.0f);

    for (int32_t selector : { 0, 1, 2, 3 })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (row.name) + ", selector " + std::to_string (selector));

            // The two-stage core sees the sweep only through the capped g1 and g2.
            const bool harmless = selector == 0 && std::isinf (row.frequency);
            PhaserChannel c;
            makeChannel (c, selector);
            std::vector<float> out (1024);
            // An ordinary call first leaves the states non-zero, so that finding them clear later
            // proves a reset.
            c.process (before.data(), out.data(), frequencies.data(), 1024);

            auto burst = before;
            auto burstFrequencies = frequencies;
            // The disturbance begins at sample 500, so the first 500 outputs of the same call must
            // still be finite: nothing spoils samples that were already computed.
            for (size_t n = 500; n < 510; ++n)
            {
                burst[n] = row.input;
                burstFrequencies[n] = row.frequency;
            }
            c.process (burst.data(), out.data(), burstFrequencies.data(), 1024);
            if (harmless)
            {
                EXPECT_TRUE (allFinite (out));
                continue;
            }
            EXPECT_TRUE (allFinite (std::vector<float> (out.begin(), out.begin() + 500)));
            EXPECT_FALSE (allFinite (out));
            // The state is already clear when the spoilt call returns, not at the start of the
            // next one.
            EXPECT_TRUE (stateIsClear (c));

            PhaserChannel fresh;
            makeChannel (fresh, selector);
            std::vector<float> expected (1024);
            fresh.process (after.data(), expected.data(), frequencies.data(), 1024);
            c.process (after.data(), out.data(), frequencies.data(), 1024);
            // An exact match with the fresh channel shows that no trace of the lost call remains.
            // It also needs the smoothed controls to be settled from the start, because c has run
            // 2048 samples more.
            EXPECT_EQ (out, expected);
        }
}

// One special value in one of the states that carry over between calls: the states are cleared
// when it is not finite, and left exactly as they were when it is, however large or small.
TEST (PhaserChannel, RecoveryClearsExactlyWhenAStateIsNotFinite)
{
    const double specials[] = { std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(), -0.0, 1.0e300 };

    enum class Where
    {
        firstUpsamplingSection,
        lastDownsamplingSection,
        firstStageState,
        lastStageOutput
    };

    for (const auto where : { Where::firstUpsamplingSection, Where::lastDownsamplingSection, Where::firstStageState, Where::lastStageOutput })
        for (const double special : specials)
        {
            SCOPED_TRACE (testing::Message() << "place " << (int) where << ", value " << special);
            PhaserChannel c;
            c.prepare (44100.0f);

            for (int i = 0; i < 8; ++i)
                c.stageStates[i] = c.stageOutputs[i] = 0.25f;
            for (auto* filter : { &c.upsamplingFilter, &c.downsamplingFilter })
                for (auto& pair : filter->state)
                    pair = { 0.5, -0.5 };

            // A float state holds the value as a float: a double beyond float range is infinite there.
            const auto asFloat = static_cast<float> (special);
            bool finite = std::isfinite (special);

            switch (where)
            {
                case Where::firstUpsamplingSection:  c.upsamplingFilter.state.front()[0] = special; break;
                case Where::lastDownsamplingSection: c.downsamplingFilter.state.back()[1] = special; break;
                case Where::firstStageState:         c.stageStates[0] = asFloat; finite = std::isfinite (asFloat); break;
                case Where::lastStageOutput:         c.stageOutputs[7] = asFloat; finite = std::isfinite (asFloat); break;
            }

            c.recoverFromNonFiniteState();
            EXPECT_EQ (stateIsClear (c), ! finite);
            EXPECT_EQ (c.stageStates[3], finite ? 0.25f : 0.0f);
        }
}

TEST (PhaserChannel, HugeFiniteInputIsNotCleared)
{
    PhaserChannel c;
    c.prepare (44100.0f);
    useProcessorSaturation (c);
    setControls (c, 44100.0f, 0.7f, 0.5f, 0.8f, 1.0f);
    c.stageSelector = 3;

    // Levels near 1e30 stay far below the float limit even when doubled. Recovery must react to
    // non-finite values and not to size, so output and state have to survive.
    const auto input = noise (1024, 1.0e30f, 31);
    const std::vector<float> frequencies (1024, 800.0f);
    std::vector<float> out (1024);
    c.process (input.data(), out.data(), frequencies.data(), 1024);
    EXPECT_TRUE (allFinite (out));
    EXPECT_FALSE (stateIsClear (c));
}
