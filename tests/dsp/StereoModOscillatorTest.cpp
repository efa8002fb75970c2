#include "dsp/RenderWaveform.h"
#include "dsp/StereoModOscillator.h"
#include "tests/dsp/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

namespace
{
// Compares exactly, since these are stored constants and not computed results. The buffer loop
// uses ASSERT so that a bad buffer reports one failure instead of one for each sample.
void expectConstructionValues (const SmoothedParameter& s, const char* which)
{
    SCOPED_TRACE (which);
    EXPECT_EQ (s.sampleRate, 44100.0f);
    EXPECT_EQ (s.smoothingHz, 5.0f);
    EXPECT_EQ (s.coefficient, 0.0f);
    EXPECT_EQ (s.target, 0.0f);
    EXPECT_EQ (s.current, 0.0f);
    EXPECT_FALSE (s.active);
    for (float v : s.buffer)
        ASSERT_EQ (v, 0.0f);
}

// Hands the nested frequency smoother to the overload above, whose own trace is added to this one,
// so a failure names both the generator and the smoother.
void expectConstructionValues (const PhaseGenerator& g, const char* which)
{
    SCOPED_TRACE (which);
    EXPECT_EQ (g.inverseSampleRate, 1.0f / 44100.0f);
    expectConstructionValues (g.frequency, "frequency");
    EXPECT_EQ (g.phase, 0.0f);
    EXPECT_EQ (g.heldRandom, 0.0f);
    for (int i = 0; i < maxBlockSize; ++i)
    {
        ASSERT_EQ (g.phaseBuffer[i], 0.0f);
        ASSERT_EQ (g.randomBuffer[i], 0.0f);
    }
}

// An oscillator whose two held-value buffers carry the given values and whose width is w.
struct RandomPair
{
    StereoModOscillator osc;
    std::vector<float> left, right;
    // outputs points into these two arrays of the same object, so a copied RandomPair would still
    // render into the original's arrays. The tests build each one in place.
    float outLeft[maxBlockSize];
    float outRight[maxBlockSize];
    float* outputs[2] = { outLeft, outRight };

    // Fills just the first n entries of each buffer, so n must not exceed maxBlockSize and render
    // must be called with no more than n samples. The sine and cosine use different steps and
    // offsets, which keeps left and right apart and makes a swapped channel show up.
    RandomPair (int n, float w)
    {
        for (int i = 0; i < n; ++i)
        {
            left.push_back (std::sin (0.37f * static_cast<float> (i) + 0.1f));
            right.push_back (std::cos (0.53f * static_cast<float> (i) + 0.2f));
            osc.left.randomBuffer[i] = left.back();
            osc.right.randomBuffer[i] = right.back();
            osc.width.buffer[i] = w;
        }
    }

    void render (int n) { osc.render (outputs, ModWaveform::RandomStep, ModWaveform::RandomStep, n); }
};
} // namespace

TEST (StereoModOscillator, ConstructionValues)
{
    // Constructed over dirty storage, so that nothing relies on zeroed memory.
    alignas (StereoModOscillator) unsigned char storage[sizeof (StereoModOscillator)];
    // A member that the constructor leaves alone would read back as this byte pattern instead of
    // the expected 0 or false.
    std::fill (std::begin (storage), std::end (storage), static_cast<unsigned char> (0x5a));
    const auto* osc = new (storage) StereoModOscillator();

    expectConstructionValues (osc->left, "left");
    expectConstructionValues (osc->right, "right");
    expectConstructionValues (osc->width, "width");
    // Placement new into a local array has no matching delete, so the destructor is called by hand
    // while the storage is still in scope.
    osc->~StereoModOscillator();
}

TEST (StereoModOscillator, RandomStepRendersZeroUntilTheFirstWrap)
{
    StereoModOscillator osc;
    const std::vector<float> frequency (maxBlockSize, 40.0f);
    // At 40 Hz and 44100 samples per second one cycle takes about 1102 samples, so a block shorter
    // than that ends before the first wrap and the held value is still the 0 it was constructed
    // with.
    osc.left.advance (frequency.data(), maxBlockSize);
    osc.right.advance (frequency.data(), maxBlockSize);
    for (int i = 0; i < maxBlockSize; ++i)
        osc.width.buffer[i] = 0.25f;

    float l[maxBlockSize], r[maxBlockSize];
    float* outputs[] = { l, r };
    osc.render (outputs, ModWaveform::RandomStep, ModWaveform::RandomStep, maxBlockSize);

    for (int i = 0; i < maxBlockSize; ++i)
    {
        ASSERT_EQ (l[i], 0.0f);
        ASSERT_EQ (r[i], 0.0f);
    }
}

TEST (StereoModOscillator, WidthBlendsBetweenMonoSumAndIndependentValues)
{
    const int n = 45;

    // w = 0: both channels carry the same scaled sum.
    {
        RandomPair p (n, 0.0f);
        p.render (n);
        for (int i = 0; i < n; ++i)
        {
            // With w = 0 a channel's own share 2w is 0 and the mono share 1 - 2w is 1, which
            // leaves just the scaled sum.
            const float sum = 0.70710677f * (p.left[static_cast<size_t> (i)] + p.right[static_cast<size_t> (i)]);
            ASSERT_EQ (p.outLeft[i], sum) << "sample " << i;
            ASSERT_EQ (p.outRight[i], sum) << "sample " << i;
        }
    }

    // w = 0.5: each channel keeps its own value.
    {
        RandomPair p (n, 0.5f);
        p.render (n);
        for (int i = 0; i < n; ++i)
        {
            // With w = 0.5 the own share is exactly 1 and the mono share exactly 0, so the input
            // comes back without rounding and can be compared with ASSERT_EQ.
            ASSERT_EQ (p.outLeft[i], p.left[static_cast<size_t> (i)]) << "sample " << i;
            ASSERT_EQ (p.outRight[i], p.right[static_cast<size_t> (i)]) << "sample " << i;
        }
    }

    // Linear in w in between, and unclamped outside 0 .. 0.5.
    for (float w : { 0.1f, 0.25f, 0.4f, 1.0f, -0.25f })
    {
        RandomPair p (n, w);
        p.render (n);
        for (int i = 0; i < n; ++i)
        {
            const double l = p.left[static_cast<size_t> (i)];
            const double r = p.right[static_cast<size_t> (i)];
            // For w = 1 the mono share is -1, giving 2l - 0.7071(l + r); for w = -0.25 it is 1.5,
            // giving -0.5l + 1.0607(l + r). Clamping w would fail both cases. The reference is
            // computed in double, hence the tolerance.
            const double mono = (1.0 - 2.0 * w) * 0.70710678118654752 * (l + r);
            ASSERT_NEAR (p.outLeft[i], 2.0 * w * l + mono, 1.0e-6) << "w " << w << " sample " << i;
            ASSERT_NEAR (p.outRight[i], 2.0 * w * r + mono, 1.0e-6) << "w " << w << " sample " << i;
        }
    }
}

TEST (StereoModOscillator, BlendRoundsInTheOrderOfTheBlockRoutines)
{
    const int n = maxBlockSize;
    RandomPair p (n, 0.0f);
    for (int i = 0; i < n; ++i)
        p.osc.width.buffer[i] = 0.5f * static_cast<float> (i) / 1023.0f;
    p.render (n);

    for (int i = 0; i < n; ++i)
    {
        // Volatile steps keep the compiler from regrouping the reference.
        const float l = p.left[static_cast<size_t> (i)];
        const float r = p.right[static_cast<size_t> (i)];
        volatile float a = 2.0f * p.osc.width.buffer[i];
        volatile float c = 1.0f - a;
        volatile float b = l + r;
        // The sum is scaled by 0.70710677 before it is multiplied by the mono share. Float
        // multiplication is not associative, so combining the two factors first could change the
        // last bit and fail the exact comparison.
        b = 0.70710677f * b;
        b = b * c;
        volatile float ownLeft = l * a;
        volatile float ownRight = r * a;
        ASSERT_EQ (p.outLeft[i], ownLeft + b) << "sample " << i;
        ASSERT_EQ (p.outRight[i], ownRight + b) << "sample " << i;
    }
}

TEST (StereoModOscillator, RendersWithoutBlendUnlessBothCodesAreRandomStep)
{
    using W = ModWaveform;
    const std::pair<W, W> pairs[] = {
        { W::RandomStep, W::Sine },
        { W::Triangle, W::RandomStep },
        { W::RandomStep, static_cast<W> (-1) },
        { W::Triangle, W::Triangle },
        { W::Sine, W::Sine },
        { W::Square, W::Phase },
    };

    const int n = 29;
    for (const auto& [codeLeft, codeRight] : pairs)
    {
        RandomPair p (n, 0.3f);
        for (int i = 0; i < n; ++i)
        {
            // The two channels get different phases, left from 0 to 0.868 and right from 0.3 to
            // 1.112, so a channel rendered from the wrong generator gives different values.
            p.osc.left.phaseBuffer[i] = 0.031f * static_cast<float> (i);
            p.osc.right.phaseBuffer[i] = 0.3f + 0.029f * static_cast<float> (i);
        }
        p.osc.render (p.outputs, codeLeft, codeRight, n);

        float expectedLeft[n], expectedRight[n];
        // The reference renders each generator on its own. The width of 0.3 would mix in a mono
        // share of 0.4 if render blended these pairs.
        renderWaveform (p.osc.left, expectedLeft, codeLeft, n);
        renderWaveform (p.osc.right, expectedRight, codeRight, n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (p.outLeft[i], expectedLeft[i]) << static_cast<int> (codeLeft) << "/" << static_cast<int> (codeRight);
            ASSERT_EQ (p.outRight[i], expectedRight[i]) << static_cast<int> (codeLeft) << "/" << static_cast<int> (codeRight);
        }
    }
}

TEST (StereoModOscillator, LeftGeneratorDrawsBeforeRight)
{
    const auto expected = heldValuesAfterSeed (21, 16);
    // Seeding comes after the expected values are worked out, so the generators start at the first
    // draw of seed 21 whatever the helper has consumed.
    std::srand (21);
    StereoModOscillator osc;
    osc.left.inverseSampleRate = 1.0f;
    osc.right.inverseSampleRate = 1.0f;
    const std::vector<float> everySampleWraps (8, 1.5f);
    // A frequency of 1.5 with an inverse sample rate of 1 moves the phase by more than a cycle per
    // sample, so each sample draws a new value. Left therefore takes draws 0 to 7 and right takes
    // 8 to 15; exchanging these two calls would exchange the halves.
    osc.left.advance (everySampleWraps.data(), 8);
    osc.right.advance (everySampleWraps.data(), 8);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (osc.left.randomBuffer[i], expected[static_cast<size_t> (i)]) << "sample " << i;
        EXPECT_EQ (osc.right.randomBuffer[i], expected[static_cast<size_t> (i + 8)]) << "sample " << i;
    }
}
