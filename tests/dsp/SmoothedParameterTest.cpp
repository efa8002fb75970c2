/*
 * Pins down how a smoothed parameter glides to its target and when it counts as settled. setTarget
 * starts a glide, prepare derives the coefficient from smoothingHz and snaps current to the
 * target, and process writes the glide into buffer. The call that brings current to the target
 * leaves active set; the next one, even with a count of zero, ends the glide and fills the whole
 * buffer.
 */
#include "dsp/SmoothedParameter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// smoothingHz must be set before prepare, which turns it into the coefficient. active is cleared
// by hand because prepare leaves it unchanged.
SmoothedParameter makeParameter (float smoothingHz, float rate, float target)
{
    SmoothedParameter p;
    p.smoothingHz = smoothingHz;
    p.setTarget (target);
    p.prepare (rate);
    p.active = false;
    return p;
}

// Runs chunks of `chunk` samples until settled; returns the samples spent, or -1.
long samplesUntilSettled (SmoothedParameter& p, int chunk, long limit)
{
    long samples = 0;
    while (p.active && samples < limit)
    {
        p.process (chunk);
        samples += chunk;
    }
    // A result of 0 means the parameter was already settled, so callers expecting a glide test for
    // more than 0.
    return p.active ? -1 : samples;
}
} // namespace

TEST (SmoothedParameter, TargetChangesOfAtMostOneTenThousandthAreIgnored)
{
    auto p = makeParameter (5.0f, 44100.0f, 0.5f);

    p.setTarget (0.50005f);
    EXPECT_FALSE (p.active);
    EXPECT_EQ (p.target, 0.5f);

    p.setTarget (0.5002f);
    EXPECT_TRUE (p.active);
    EXPECT_EQ (p.target, 0.5002f);

    // Ordered comparisons with NaN are false, so the change test must be written such that a false
    // result keeps the old target.
    p.setTarget (std::nanf (""));
    EXPECT_EQ (p.target, 0.5002f);
}

TEST (SmoothedParameter, PrepareMovesToTargetAndFillsTheBuffer)
{
    SmoothedParameter p;
    p.current = 3.0f;
    p.buffer[17] = -2.0f;
    p.setTarget (0.25f);
    p.prepare (48000.0f);

    EXPECT_EQ (p.current, 0.25f);
    for (float v : p.buffer)
        ASSERT_EQ (v, 0.25f);
    EXPECT_TRUE (p.active); // left as it was: the next process ends the glide
    p.process (16);
    EXPECT_FALSE (p.active);
}

TEST (SmoothedParameter, CoefficientFollowsCutoffAndIsLimited)
{
    struct Case
    {
        float hz, rate, expected;
    };
    // The coefficient is 1 - exp (-2 pi hz / rate). A negative cutoff is held at 0, and at 1e9 Hz
    // the exponential underflows to 0, giving exactly 1.
    const Case cases[] = {
        { 5.0f, 44100.0f, 1.0f - std::exp (-6.2831855f * 5.0f / 44100.0f) },
        { 0.0f, 44100.0f, 0.0f },
        { -3.0f, 44100.0f, 0.0f },
        { 1.0e9f, 44100.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SmoothedParameter p;
        p.smoothingHz = c.hz;
        p.prepare (c.rate);
        EXPECT_FLOAT_EQ (p.coefficient, c.expected) << c.hz;
    }
    EXPECT_NEAR (makeParameter (5.0f, 44100.0f, 0.0f).coefficient, 0.000712, 1e-6);
}

TEST (SmoothedParameter, UnitStepAt5HzSettlesAfterAboutThirteenThousandSamples)
{
    auto p = makeParameter (5.0f, 44100.0f, 0.0f);
    p.setTarget (1.0f);

    long samples = 0;
    while (std::abs (p.target - p.current) >= 1.0e-4f)
    {
        p.process (1);
        ++samples;
    }
    // The gap shrinks by exp (-0.00071238) per sample, so it reaches 1e-4 after ln (10000) /
    // 0.00071238, about 12929 samples.
    EXPECT_NEAR (samples, 13000, 300);

    // Arrived during the last call: the jump to the exact target happens at the next call.
    EXPECT_TRUE (p.active);
    EXPECT_NE (p.current, 1.0f);
    p.process (0);
    EXPECT_FALSE (p.active);
    EXPECT_EQ (p.current, 1.0f);
    for (float v : p.buffer)
        ASSERT_EQ (v, 1.0f);
}

TEST (SmoothedParameter, FirstGlideValueIsOneStepOn)
{
    auto p = makeParameter (5.0f, 44100.0f, 0.0f);
    p.setTarget (1.0f);
    p.process (4);
    EXPECT_FLOAT_EQ (p.buffer[0], p.coefficient);
    EXPECT_GT (p.buffer[1], p.buffer[0]);
    EXPECT_EQ (p.buffer[3], p.current);
}

TEST (SmoothedParameter, ZeroCutoffHoldsItsValueAndStaysActive)
{
    auto p = makeParameter (0.0f, 44100.0f, 0.2f);
    p.setTarget (0.8f);
    // A zero coefficient never moves the value, yet this must not be treated like a stalled glide,
    // which has to settle.
    for (int call = 0; call < 3; ++call)
    {
        p.process (8);
        EXPECT_TRUE (p.active);
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ (p.buffer[i], 0.2f);
    }
}

TEST (SmoothedParameter, VanishingExponentialReachesTargetInOneStep)
{
    auto p = makeParameter (1.0e9f, 44100.0f, 0.0f);
    p.setTarget (0.7f);
    p.process (2);
    EXPECT_FLOAT_EQ (p.buffer[0], 0.7f);
    EXPECT_TRUE (p.active);
    p.process (2);
    EXPECT_FALSE (p.active);
}

TEST (SmoothedParameter, SettledValueFillsLongerChunks)
{
    auto p = makeParameter (1.0e9f, 44100.0f, 0.0f);
    p.setTarget (0.3f);
    p.process (10);
    p.process (10); // ends the glide
    p.process (1024);
    for (float v : p.buffer)
        ASSERT_EQ (v, 0.3f);
}

TEST (SmoothedParameter, ZeroCountStillEndsAnArrivedGlide)
{
    auto p = makeParameter (5.0f, 44100.0f, 0.0f);
    p.setTarget (0.001f);
    // Only 5e-5 from the target, inside the 1e-4 that counts as arrived, so no further step is
    // needed.
    p.current = 0.00095f;
    p.process (0);
    EXPECT_FALSE (p.active);
    EXPECT_EQ (p.buffer[1023], 0.001f);
}

// A 32-bit glide stalls once its steps fall below half an ulp of the value; such a glide must
// still settle on its target instead of staying active for ever.
TEST (SmoothedParameter, GlidesThatStallShortOfTheirTargetStillSettle)
{
    struct Case
    {
        float hz, rate, from, to;
    };
    // In the first case half an ulp near 30 is 9.5e-7 and the coefficient is 1.42e-4. Steps vanish
    // at a gap of about 0.0067, well outside the 1e-4 arrival distance.
    const Case cases[] = {
        { 1.0f, 44100.0f, 0.0f, 30.0f },
        { 1.0f, 96000.0f, 0.1f, 30.0f },
        { 5.0f, 44100.0f, 0.0f, 6.31f },
        { 5.0f, 48000.0f, 0.01f, 40.0f },
        { 5.0f, 96000.0f, 0.0f, 3.9214f },
    };
    for (const auto& c : cases)
    {
        auto p = makeParameter (c.hz, c.rate, c.from);
        p.setTarget (c.to);
        EXPECT_GT (samplesUntilSettled (p, 1024, 60L * static_cast<long> (c.rate)), 0) << c.to;
        EXPECT_EQ (p.current, c.to);
        EXPECT_EQ (p.buffer[0], c.to);
    }
}
