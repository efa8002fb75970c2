#include "PhaserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace phaser_test;

namespace
{
using Core = float (PhaserChannel::*) (float, float, float, float, float, float) noexcept;

struct CoreInfo
{
    int stages;
    int stretchExponent;
    Core core;
};

// The 2-stage core stretches with exponent 1 while the others use their stage count, so the
// exponent is stored, not derived.
const CoreInfo cores[] = {
    { 2, 1, &PhaserChannel::processSample2Stages },
    { 4, 4, &PhaserChannel::processSample4Stages },
    { 6, 6, &PhaserChannel::processSample6Stages },
    { 8, 8, &PhaserChannel::processSample8Stages },
};

// stages must be 2, 4, 6 or 8, since the search result is dereferenced directly.
const CoreInfo& coreFor (int stages)
{
    return *std::find_if (std::begin (cores), std::end (cores), [stages] (const CoreInfo& c) { return c.stages == stages; });
}

// F = 1 and pass-through filters, so one call is one sub-sample with u = x.
struct SingleSubSample
{
    PhaserChannel channel;

    SingleSubSample()
    {
        preparePassThrough (channel, 88200.0f);
        // Above every coefficient these runs reach, so the cap stays out of play: the largest is
        // 2^(8 * 0.25) * 0.5 = 2.
        channel.maxCoefficient = 4.0f;
    }

    float runCore (int stages, float x, float b, float k, float t, const std::vector<float>& states = {})
    {
        // An empty vector copies nothing and so keeps the states of the previous call.
        std::copy (states.begin(), states.end(), channel.stageStates);
        return (channel.*coreFor (stages).core) (x, b, k, t, 1.0f, 1.0f);
    }
};

// Output of stage j of the loop in which every stage has the coefficient G, stage 2 takes stage 1's
// output minus k times stage N's, and stage i maps (e, s_i) to ((1 - G) e - 2 s_i) / (1 + G).
// The chain is linear in the fed-back value v, so two open runs give the fixed point v = y_N(v).
double loopOutput (int stages, int j, double G, double k, double u, const double* s)
{
    auto runChain = [&] (double fedBack, double* out)
    {
        double e = u;
        for (int i = 0; i < stages; ++i)
        {
            if (i == 1)
                e -= k * fedBack;
            out[i] = ((1.0 - G) * e - 2.0 * s[i]) / (1.0 + G);
            e = out[i];
        }
    };

    double open[8], unit[8];
    runChain (0.0, open);
    runChain (1.0, unit);
    // With G = k = 0.5, u = 1, zero states and 4 stages the two runs end at 1/81 and -1/162. The
    // slope is then -0.0185185 and v = 0.0123457 / 1.0185185 = 0.0121212, the y4 of row N4.
    const double slope = unit[stages - 1] - open[stages - 1];
    runChain (open[stages - 1] / (1.0 - slope), open);
    return open[j - 1];
}

struct Reference
{
    double y[8];
    double s[8];
};

// The sub-sample in 64-bit arithmetic: y1 from the first stage alone, y2 from the loop in g2,
// y3.. from the loop in b; then the states renewed through plain tanh.
Reference referenceSubSample (int stages, int stretchExponent, double cap, double u, double b, double k, double t, const double* s)
{
    // Stretch moves the two coefficients in opposite directions: b = 0.5, t = 0.25 and exponent 4
    // give g1 = 0.25 and g2 = 1. b itself is not capped.
    const double g1 = std::min (std::exp2 (-stretchExponent * t) * b, cap);
    const double g2 = std::min (std::exp2 (stretchExponent * t) * b, cap);

    Reference r {};
    r.y[0] = ((1.0 - g1) * u - 2.0 * s[0]) / (1.0 + g1);
    // Each output is solved as if the whole loop had that output's coefficient, so y3 onwards do
    // not depend on g2. Row "N4 stretched" therefore has y2 = 0 yet keeps y3 = 0.0363636.
    r.y[1] = loopOutput (stages, 2, g2, k, u, s);
    for (int j = 3; j <= stages; ++j)
        r.y[j - 1] = loopOutput (stages, j, b, k, u, s);

    for (int i = 0; i < stages; ++i)
    {
        const double g = i == 0 ? g1 : i == 1 ? g2 : b;
        // Stage 2's state is renewed from y1 without the k term, although y2 was solved with it.
        // In row N4 that gives tanh (2 * 0.1111111) = 0.2186351.
        const double e = i == 0 ? u : r.y[i - 1];
        const double lp = e - (e - s[i]) / (1.0 + g);
        r.s[i] = std::tanh (2.0 * lp - s[i]);
    }
    return r;
}

struct WorkedRow
{
    const char* name;
    int stages;
    float u, k, t;
    std::vector<float> states, outputs, newStates;
};
} // namespace

TEST (PhaserCores, WorkedSubSampleValues)
{
    // Every row runs with b = 0.5, and rows without states expect a new channel to start from
    // zeros. In N4, y1 = 0.5 / 1.5 and s1 = tanh (2 / 3); stretched, g1 = 0.25 raises y1 to 0.75 /
    // 1.25 = 0.6.
    const WorkedRow rows[] = {
        { "N4", 4, 1.0f, 0.5f, 0.0f, {}, { 0.3333333f, 0.1090909f, 0.0363636f, 0.0121212f }, { 0.5827829f, 0.2186351f, 0.0725993f, 0.0242377f } },
        { "N6", 6, 1.0f, 0.5f, 0.0f, {}, { 0.3333333f, 0.1108830f, 0.0369610f, 0.0123203f, 0.0041068f, 0.0013689f }, { 0.5827829f, 0.2186351f, 0.0737876f, 0.0246357f, 0.0082134f, 0.0027378f } },
        { "N8", 8, 1.0f, 0.5f, 0.0f, {}, { 0.3333333f, 0.1110857f, 0.0370286f, 0.0123429f, 0.0041143f, 0.0013714f, 0.0004571f, 0.0001524f }, { 0.5827829f, 0.2186351f, 0.0739220f, 0.0246807f, 0.0082284f, 0.0027428f, 0.0009143f, 0.0003048f } },
        { "N2", 2, 1.0f, 0.5f, 0.0f, {}, { 0.3333333f, 0.0952381f }, { 0.5827829f, 0.2186351f } },
        { "N4 stretched", 4, 1.0f, 0.5f, 0.25f, {}, { 0.6f, 0.0f, 0.0363636f, 0.0121212f }, { 0.3799489f, 0.5370496f, 0.0f, 0.0242377f } },
        { "N8 stretched", 8, 1.0f, 0.5f, 0.25f, {}, { 0.7777778f, 0.1111365f, 0.0370286f, 0.0123429f, 0.0041143f, 0.0013714f, 0.0004571f, 0.0001524f }, { 0.2186351f, 0.7767153f, 0.0739557f, 0.0246807f, 0.0082284f, 0.0027428f, 0.0009143f, 0.0003048f } },
        { "N4 from states", 4, 0.0f, -0.5f, 0.0f, { 0.1f, -0.2f, 0.3f, -0.4f }, { -0.1333333f, 0.2943396f, -0.3018868f, 0.4327044f }, { 0.0333210f, -0.1543129f, 0.2878555f, -0.3226402f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SingleSubSample f;
        f.runCore (row.stages, row.u, 0.5f, row.k, row.t, row.states);

        for (int i = 0; i < row.stages; ++i)
        {
            EXPECT_NEAR (f.channel.stageOutputs[i], row.outputs[size_t (i)], 2.0e-7) << "y" << i + 1;
            EXPECT_NEAR (f.channel.stageStates[i], row.newStates[size_t (i)], 2.0e-7) << "s" << i + 1;
        }
    }
}

// Catches a mis-wired term anywhere in the unrolled expressions: random states, coefficients on
// both sides of the cap, feedback of either sign and stretch, against the loop solved in 64-bit.
TEST (PhaserCores, AgreeWithTheDelayFreeLoopSolvedDirectly)
{
    std::mt19937 random (2024);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    std::uniform_real_distribution<float> coefficient (0.005f, 1.5f);
    std::uniform_real_distribution<float> feedback (-0.9f, 0.95f);
    std::uniform_real_distribution<float> stretch (0.0f, 0.5f);

    for (const auto& info : cores)
    {
        SCOPED_TRACE (info.stages);
        for (int trial = 0; trial < 500; ++trial)
        {
            PhaserChannel channel;
            preparePassThrough (channel, 88200.0f);
            channel.maxCoefficient = 0.7836172f;

            double states[8];
            // All eight states are filled even for the shorter cores, so that a write beyond a
            // core's own stages shows up below.
            for (int i = 0; i < 8; ++i)
                channel.stageStates[i] = unit (random);
            std::copy (std::begin (channel.stageStates), std::end (channel.stageStates), states);

            const float u = unit (random);
            const float b = coefficient (random);
            const float k = feedback (random);
            // Without stretch g1 and g2 are both b, up to the cap. These trials draw no value for
            // t.
            const float t = trial % 4 == 0 ? 0.0f : stretch (random);

            (channel.*info.core) (u, b, k, t, 1.0f, 1.0f);
            const auto ref = referenceSubSample (info.stages, info.stretchExponent, channel.maxCoefficient, u, b, k, t, states);

            for (int i = 0; i < info.stages; ++i)
            {
                // The tolerance grows with the output, because negative feedback can make y large
                // while tanh keeps the new states within 1.
                ASSERT_NEAR (channel.stageOutputs[i], ref.y[i], 2.0e-5 * (1.0 + std::abs (ref.y[i]))) << "y" << i + 1 << " trial " << trial;
                ASSERT_NEAR (channel.stageStates[i], ref.s[i], 2.0e-5) << "s" << i + 1 << " trial " << trial;
            }
            for (int i = info.stages; i < 8; ++i)
                ASSERT_EQ (channel.stageStates[i], static_cast<float> (states[i])) << "unused s" << i + 1;
        }
    }
}

TEST (PhaserCores, WithoutFeedbackEachOutputIsThePlainCascade)
{
    for (const auto& info : cores)
    {
        SCOPED_TRACE (info.stages);
        SingleSubSample f;
        const std::vector<float> states = { 0.3f, -0.1f, 0.25f, 0.05f, -0.2f, 0.15f, -0.3f, 0.1f };
        f.runCore (info.stages, 0.7f, 0.2f, 0.0f, 0.0f, states);

        double e = 0.7;
        for (int i = 0; i < info.stages; ++i)
        {
            e = ((1.0 - 0.2f) * e - 2.0 * states[size_t (i)]) / (1.0 + 0.2f);
            EXPECT_NEAR (f.channel.stageOutputs[i], e, 1.0e-6) << "y" << i + 1;
        }
    }
}

// With k near -1 and a low coefficient the loop gain approaches 1: the last output grows large,
// while every state stays inside the saturation's soft limits (about +3.30 and -3.37).
TEST (PhaserCores, StatesStayBoundedWhileNegativeFeedbackRingsUp)
{
    for (const auto& info : cores)
    {
        // With two stages the new states come from u and y1 alone. Neither contains the fed-back
        // value, so ringing cannot reach a state.
        if (info.stages == 2)
            continue;

        SCOPED_TRACE (info.stages);
        SingleSubSample f;
        // The limits above fit makeup * (+-1 - offset): 3.3333 * 0.99 = 3.30 and 3.3333 * -1.01 =
        // -3.37.
        f.channel.saturationBias = 0.01f;
        f.channel.saturationOffset = std::tanh (0.01f);
        f.channel.saturationDrive = 0.3f;
        f.channel.saturationMakeup = 3.3333333f;

        float largest = 0.0f;
        for (int n = 0; n < 20000; ++n)
        {
            // No states are passed, so they build up over the calls. The loop gain is 0.999 *
            // (0.998 / 1.002)^(stages - 1), about 0.987 for 4 stages, which amplifies the loop's
            // input about 77 times.
            f.runCore (info.stages, n % 200 < 100 ? 1.0f : -1.0f, 0.002f, -0.999f, 0.0f);
            largest = std::max (largest, std::abs (f.channel.stageOutputs[info.stages - 1]));
            for (int i = 0; i < info.stages; ++i)
            {
                ASSERT_LE (f.channel.stageStates[i], 3.31f);
                ASSERT_GE (f.channel.stageStates[i], -3.38f);
            }
        }
        // Shows that the loop did ring up; otherwise the state bounds could hold for lack of a
        // large signal.
        EXPECT_GT (largest, 10.0f);
    }
}

TEST (PhaserCores, FewerStagesLeaveTheOtherStatesFrozen)
{
    SingleSubSample f;
    for (int n = 0; n < 50; ++n)
        f.runCore (8, std::sin (0.3f * float (n)), 0.3f, 0.4f, 0.1f);

    float frozen[8];
    std::copy (std::begin (f.channel.stageStates), std::end (f.channel.stageStates), frozen);
    // If these were zero, the comparison below would pass even for a core that cleared them.
    for (int i = 4; i < 8; ++i)
        ASSERT_NE (frozen[i], 0.0f);

    for (int n = 0; n < 50; ++n)
        f.runCore (4, std::sin (0.3f * float (n)), 0.3f, 0.4f, 0.1f);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ (f.channel.stageStates[i], frozen[i]) << "s" << i + 1;

    // Back at 8 stages the run continues from the frozen states.
    PhaserChannel& c = f.channel;
    double states[8];
    std::copy (std::begin (c.stageStates), std::end (c.stageStates), states);
    f.runCore (8, 0.5f, 0.3f, 0.4f, 0.0f);
    // The reference starts from the copied states, so a core that reset states 5 to 8 on the way
    // back would miss these outputs.
    const auto ref = referenceSubSample (8, 8, c.maxCoefficient, 0.5, 0.3f, 0.4f, 0.0, states);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (c.stageOutputs[i], ref.y[i], 1.0e-5) << "y" << i + 1;
}

// The processor's saturation, B (tanh (C q + D) - A) with D = 0.01 and A = tanh (0.01), checked
// against the formula in 64-bit from the states and outputs the core reports, with A taken as
// tanh (D) itself, so that 0 maps to 0 as the settings mean it to. Small states must
// keep their relative precision: evaluated as written in 32-bit, C q + D rounds to a step of
// about 1e-9, so a state of that size could come back twice as large, and a loop with strong
// feedback would ring on the excess for ever.
TEST (PhaserCores, SaturationKeepsTheRelativePrecisionOfSmallStates)
{
    const double B = 3.3333333f, C = 0.3f, D = 0.01f, A = std::tanh (D);
    const float b = 0.01f;

    for (const auto& info : cores)
    {
        for (float size : { 1.0e-9f, 3.0e-8f, 1.0e-6f, 1.0e-3f, 0.1f, 1.0f, 3.0f })
        {
            for (float sign : { 1.0f, -1.0f })
            {
                SCOPED_TRACE (std::to_string (info.stages) + " stages, states " + std::to_string (sign * size));
                SingleSubSample f;
                f.channel.saturationBias = 0.01f;
                f.channel.saturationOffset = std::tanh (0.01f);
                f.channel.saturationDrive = 0.3f;
                f.channel.saturationMakeup = 3.3333333f;

                // Alternating signs, so the stages do not all see the same value.
                std::vector<float> states;
                for (int i = 0; i < info.stages; ++i)
                    states.push_back ((i % 2 == 0 ? sign : -sign) * size * (1.0f + 0.1f * float (i)));

                f.runCore (info.stages, 0.0f, b, 0.5f, 0.0f, states);

                for (int i = 0; i < info.stages; ++i)
                {
                    const double e = i == 0 ? 0.0 : f.channel.stageOutputs[i - 1];
                    const double s = states[size_t (i)];
                    const double lp = e - (e - s) / (1.0 + b);
                    const double expected = B * (std::tanh (C * (2.0 * lp - s) + D) - A);
                    EXPECT_NEAR (f.channel.stageStates[i], expected, 4.0e-7 * std::abs (expected)) << "s" << i + 1;
                }
            }
        }
    }
}
