/*
 * Runs pairs of channels through processPhaserPair and, for comparison, twin channels through
 * PhaserChannel::process on their own, then demands equal samples bit for bit. Each twin is set up
 * with the same settings and seed as its partner, so a difference can only come from the way of
 * processing. The parameterised test feeds noise and moving sweeps in uneven chunks and compares
 * the carried-over state once the last chunk is done. A second test puts a NaN into one channel
 * and checks that the other is untouched.
 */
#include "PhaserTestSupport.h"

#include "dsp/PhaserChannelPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace phaser_test;

// A channel processed beside another must come out exactly as it does alone: the pair shares
// instructions, never values.
namespace
{
struct Setting
{
    float feedback, stretch, mix, polarity;
    int32_t selector;
    float weights[8];
};

// prepare() comes first because it gives the four smoothed controls their sample rate; the targets
// set at the end then glide at the right speed. Two calls with equal arguments leave two fresh
// channels in the same state, which the comparison rests on.
void configure (PhaserChannel& channel, float rate, const Setting& s, unsigned seed)
{
    channel.prepare (rate);
    channel.saturationBias = 0.01f;
    channel.saturationOffset = std::tanh (0.01f);
    channel.saturationDrive = 0.3f;
    channel.saturationMakeup = 1.0f / 0.3f;
    channel.stageSelector = s.selector;
    // A new channel's tapWeights points at its own defaultTapWeights, so writing here changes the
    // weights in use without an outside array that would have to outlive the channel.
    std::copy (std::begin (s.weights), std::end (s.weights), channel.defaultTapWeights);

    // Start from states of its own, and gliding controls.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> state (-1.0f, 1.0f);
    for (auto& v : channel.stageStates)
        v = state (random);

    channel.feedback.setTarget (s.feedback);
    channel.stretch.setTarget (s.stretch);
    channel.mix.setTarget (s.mix);
    channel.polarity.setTarget (s.polarity);
}

std::vector<float> noise (size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> value (-0.8f, 0.8f);
    std::vector<float> x (length);
    for (auto& v : x)
        v = value (random);
    return x;
}

// Moves by equal ratios, not equal steps, so both ends must be above zero. From 40 to 15000 Hz
// over 3000 samples, sample 1500 is at 40 * sqrt (375), about 775 Hz. The last sample stops just
// short of toHz. A toHz below fromHz gives a falling sweep.
std::vector<float> sweep (size_t length, double fromHz, double toHz)
{
    std::vector<float> hz (length);
    for (size_t n = 0; n < length; ++n)
        hz[n] = static_cast<float> (fromHz * std::pow (toHz / fromHz, static_cast<double> (n) / static_cast<double> (length)));
    return hz;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and usable on NaN, which == finds unequal
// even to itself.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

void expectSameState (const PhaserChannel& a, const PhaserChannel& b, const std::string& what)
{
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE (sameBits (a.stageStates[i], b.stageStates[i])) << what << " s" << i + 1;
        EXPECT_TRUE (sameBits (a.stageOutputs[i], b.stageOutputs[i])) << what << " y" << i + 1;
    }

    // The sizes must agree before the loop indexes both vectors. A failed ASSERT leaves only this
    // function; the calling test carries on.
    ASSERT_EQ (a.subSamples.size(), b.subSamples.size()) << what;
    for (size_t j = 0; j < a.subSamples.size(); ++j)
        EXPECT_TRUE (sameBits (a.subSamples[j], b.subSamples[j])) << what << " sub-sample " << j;

    for (auto filters : { &PhaserChannel::upsamplingFilter, &PhaserChannel::downsamplingFilter })
    {
        const auto& fa = a.*filters;
        const auto& fb = b.*filters;
        ASSERT_EQ (fa.state.size(), fb.state.size()) << what;
        for (size_t i = 0; i < fa.state.size(); ++i)
            EXPECT_TRUE (fa.state[i] == fb.state[i]) << what << " filter section " << i;
    }
}

struct Case
{
    const char* name;
    float rate;
    Setting left, right;
    int sections; // 0: the channel's own design; otherwise that many pass-through sections
};

// The selector after the four controls picks the stage count: 0, 1, 2 and 3 run 2, 4, 6 and 8
// stages.
const Setting eightStages { 0.6f, 0.4f, 0.5f, 1.0f, 3, { 0, 1, 0, 1, 0, 1, 0, 1 } };
const Setting sixStages { -0.7f, 0.1f, 0.8f, -1.0f, 2, { 0, 0, 0, 1, 0, 1, 0, 0 } };
const Setting fourStages { 0.95f, 1.5f, 1.0f, 1.0f, 1, { 0, 1, 0, 0, 0, 0, 0, 0 } };
const Setting twoStages { -0.3f, 0.0f, 0.3f, 1.0f, 0, { 1, 1, 0, 0, 0, 0, 0, 0 } };

// Works on its own copy, so the shared settings above stay as they are.
Setting withSelector (Setting s, int32_t selector)
{
    s.selector = selector;
    return s;
}

// The rate decides the oversampling factor, and a selector outside 0 to 3, such as 7, runs eight
// stages. In different_stage_counts one channel runs 8 stages beside one with 4.
const Case cases[] = {
    { "eight_stages_two_fold", 44100.0f, eightStages, withSelector (sixStages, 3), 0 },
    { "six_stages_two_fold", 48000.0f, withSelector (eightStages, 2), sixStages, 0 },
    { "four_stages_no_oversampling", 96000.0f, withSelector (eightStages, 1), fourStages, 0 },
    { "two_stages_three_fold", 32000.0f, withSelector (fourStages, 0), twoStages, 0 },
    { "eight_stages_four_fold", 22050.0f, eightStages, withSelector (fourStages, 7), 0 },
    { "different_stage_counts", 44100.0f, eightStages, fourStages, 0 },
    { "long_cascades", 44100.0f, eightStages, withSelector (sixStages, 3), 20 },
};

// Named in test output instead of dumped as bytes.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

class PhaserChannelPair : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (PhaserChannelPair, EachChannelComesOutAsItDoesAlone)
{
    const Case& c = GetParam();
    constexpr size_t length = 3000;

    PhaserChannel left, right, leftAlone, rightAlone;
    configure (left, c.rate, c.left, 1);
    configure (leftAlone, c.rate, c.left, 1);
    configure (right, c.rate, c.right, 2);
    configure (rightAlone, c.rate, c.right, 2);

    if (c.sections > 0)
    {
        for (auto* channel : { &left, &right, &leftAlone, &rightAlone })
        {
            for (auto* filter : { &channel->upsamplingFilter, &channel->downsamplingFilter })
            {
                FilterSection section;
                section.b0 = 0.5;
                section.b1 = 0.5;
                section.a1 = -0.25;
                section.a2 = 0.1;
                // State holds one entry per section, so both are replaced together. Twenty
                // sections match neither of the designed cascade lengths, 6 at two-fold
                // oversampling and 1 without.
                filter->sections.assign (static_cast<size_t> (c.sections), section);
                filter->state.assign (static_cast<size_t> (c.sections), { 0.0, 0.0 });
            }
        }
    }

    const auto leftIn = noise (length, 3);
    const auto rightIn = noise (length, 4);
    const auto leftHz = sweep (length, 40.0, 15000.0);
    const auto rightHz = sweep (length, 9000.0, 60.0);

    // In place for the pair, separate buffers alone, in chunks of varying length.
    auto leftOut = leftIn;
    auto rightOut = rightIn;
    std::vector<float> leftAloneOut (length), rightAloneOut (length);

    // Chunks run 1, 4, 13, 40, 121, 364, 72 and so on, between 1 and 1021, so the loop always
    // advances. State has to carry across each boundary. The final chunk is cut to what is left:
    // 580 samples from 2420.
    for (size_t start = 0, chunk = 1; start < length; start += chunk, chunk = chunk * 3 % 1021 + 1)
    {
        const auto count = static_cast<int32_t> (std::min (chunk, length - start));

        float* const buffers[2] = { leftOut.data() + start, rightOut.data() + start };
        // Inputs and outputs are the same memory, so each call overwrites its noise; the twins
        // therefore read from the untouched leftIn and rightIn.
        const float* const inputs[2] = { buffers[0], buffers[1] };
        const float* const sweeps[2] = { leftHz.data() + start, rightHz.data() + start };
        processPhaserPair (left, right, inputs, buffers, sweeps, count);

        leftAlone.process (leftIn.data() + start, leftAloneOut.data() + start, leftHz.data() + start, count);
        rightAlone.process (rightIn.data() + start, rightAloneOut.data() + start, rightHz.data() + start, count);
    }

    for (size_t i = 0; i < length; ++i)
    {
        ASSERT_TRUE (sameBits (leftOut[i], leftAloneOut[i])) << "left, sample " << i;
        ASSERT_TRUE (sameBits (rightOut[i], rightAloneOut[i])) << "right, sample " << i;
    }

    expectSameState (left, leftAlone, "left");
    expectSameState (right, rightAlone, "right");
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Cases, PhaserChannelPair, testing::ValuesIn (cases),
                          [] (const testing::TestParamInfo<Case>& p) { return std::string (p.param.name); });

TEST (PhaserChannelPair, ANonFiniteInputSpoilsOnlyItsOwnChannel)
{
    PhaserChannel left, right, rightAlone;
    configure (left, 48000.0f, eightStages, 1);
    configure (right, 48000.0f, eightStages, 2);
    configure (rightAlone, 48000.0f, eightStages, 2);

    std::vector<float> leftBuffer (256, 0.25f), rightBuffer (256, 0.25f), rightAloneOut (256);
    leftBuffer[10] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> hz (256, 700.0f);

    float* const buffers[2] = { leftBuffer.data(), rightBuffer.data() };
    const float* const inputs[2] = { buffers[0], buffers[1] };
    const float* const sweeps[2] = { hz.data(), hz.data() };
    // All 256 samples go in one call because the spoilt state is cleared by the time it returns.
    // Within the call the NaN from sample 10 stays in the recursions, which is why sample 200 is
    // still NaN.
    processPhaserPair (left, right, inputs, buffers, sweeps, 256);
    rightAlone.process (std::vector<float> (256, 0.25f).data(), rightAloneOut.data(), hz.data(), 256);

    EXPECT_TRUE (std::isnan (leftBuffer[200]));
    for (size_t i = 0; i < 256; ++i)
        ASSERT_TRUE (sameBits (rightBuffer[i], rightAloneOut[i])) << i;

    // The spoilt channel starts afresh on the next call, as it would alone.
    for (const float s : left.stageStates)
        EXPECT_EQ (s, 0.0f);
}
