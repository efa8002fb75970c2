/*
 * Checks a phase accumulator and the waveforms rendered from it. advance() adds frequency times
 * inverseSampleRate to the phase for each sample, subtracts 1 once if the sum exceeds 1, and draws
 * a new held random value on that wrap, recording both in per-sample buffers. renderWaveform reads
 * those buffers, so its tests fill them by hand and skip advance(). The draws come from the
 * process-wide std::rand, so a test that predicts them has to seed it right before advancing.
 */
#include "dsp/PhaseGenerator.h"
#include "dsp/RenderWaveform.h"
#include "tests/dsp/RandomDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
// A generator whose phase advances by `increment` cycles per sample at a frequency of 1 Hz.
PhaseGenerator makeGenerator (float increment)
{
    PhaseGenerator g;
    g.inverseSampleRate = increment;
    return g;
}

// Callers pass data() of the returned temporary straight to advance(). The vector lives until the
// end of that statement, so the pointer must not be kept. n must not be negative, since the cast
// would turn it into a huge size.
std::vector<float> constantFrequency (float hz, int n)
{
    return std::vector<float> (static_cast<size_t> (n), hz);
}
} // namespace

TEST (PhaseGenerator, PhaseLandingExactlyOnOneWrapsOnlyAtTheNextSample)
{
    const auto expectedHeld = heldValuesAfterSeed (11, 1);
    std::srand (11);

    auto g = makeGenerator (0.25f);
    g.advance (constantFrequency (1.0f, 6).data(), 6);

    // 0.75 + 0.25 is exactly 1.0, which is not above 1 and stays. The next sum, 1.25, wraps to
    // 0.25 and makes the one draw, which is held from then on.
    const float phases[] = { 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f };
    const float held[] = { 0.0f, 0.0f, 0.0f, 0.0f, expectedHeld[0], expectedHeld[0] };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (g.phaseBuffer[i], phases[i]) << "sample " << i;
        EXPECT_EQ (g.randomBuffer[i], held[i]) << "sample " << i;
    }
    EXPECT_EQ (g.phase, 0.5f);
    EXPECT_EQ (g.heldRandom, expectedHeld[0]);
}

TEST (PhaseGenerator, IncrementAboveOneCycleSubtractsOnlyOnceAndDrawsEverySample)
{
    const auto expectedHeld = heldValuesAfterSeed (12, 4);
    std::srand (12);

    auto g = makeGenerator (1.0f);
    g.advance (constantFrequency (2.5f, 4).data(), 4);

    // 0 + 2.5 - 1 = 1.5, then 1.5 + 2.5 - 1 = 3.0, and so on: the phase climbs by 1.5 a sample and
    // does not return below 1. Each sum exceeds 1, so all four samples draw.
    const float phases[] = { 1.5f, 3.0f, 4.5f, 6.0f };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (g.phaseBuffer[i], phases[i]) << "sample " << i;
        EXPECT_EQ (g.randomBuffer[i], expectedHeld[static_cast<size_t> (i)]) << "sample " << i;
    }
}

TEST (PhaseGenerator, ZeroFrequencyHoldsPhaseAndHeldValueWithoutDrawing)
{
    std::srand (13);
    const int firstDraw = std::rand();
    std::srand (13);

    auto g = makeGenerator (1.0f / 44100.0f);
    g.phase = 0.3f;
    g.heldRandom = 0.42f;
    g.advance (constantFrequency (0.0f, maxBlockSize).data(), maxBlockSize);

    for (int i = 0; i < maxBlockSize; ++i)
    {
        ASSERT_EQ (g.phaseBuffer[i], 0.3f) << "sample " << i;
        ASSERT_EQ (g.randomBuffer[i], 0.42f) << "sample " << i;
    }
    // The sequence was restarted before advancing, so meeting its first value here shows that
    // advance() took none.
    EXPECT_EQ (std::rand(), firstDraw);
}

TEST (PhaseGenerator, NoSamplesChangeNothing)
{
    auto g = makeGenerator (1.0f);
    // One processed sample at a frequency of 5 would move this phase to 0.9 + 5 - 1 = 4.9. The 7
    // and 8 below mark buffer slots that must stay unwritten.
    g.phase = 0.9f;
    g.phaseBuffer[0] = 7.0f;
    g.randomBuffer[0] = 8.0f;
    const float frequency[] = { 5.0f };

    for (int32_t n : { 0, -1, std::numeric_limits<int32_t>::min() })
    {
        g.advance (frequency, n);
        EXPECT_EQ (g.phase, 0.9f);
        EXPECT_EQ (g.phaseBuffer[0], 7.0f);
        EXPECT_EQ (g.randomBuffer[0], 8.0f);
    }
}

TEST (PhaseGenerator, HeldValuesFollowTheLibrarySequenceAcrossBlocks)
{
    const auto expectedHeld = heldValuesAfterSeed (14, 200);
    std::srand (14);

    auto g = makeGenerator (1.0f / 44100.0f);
    size_t wraps = 0;
    float previousPhase = 0.0f;

    // Block sizes that are not multiples of anything, ending at a full block.
    for (int32_t n : { 1, 7, 333, 1024, 513, 1024 })
    {
        g.advance (constantFrequency (997.0f, n).data(), n);
        for (int32_t i = 0; i < n; ++i)
        {
            // A falling phase marks a wrap because the increment, 997 / 44100 or about 0.023, is
            // far below 1. The 2902 samples give about 65 wraps, well within the 200 expected
            // values. The count and the previous phase carry over between blocks, since a wrap may
            // fall on a block's first sample.
            if (g.phaseBuffer[i] < previousPhase)
                ++wraps;
            previousPhase = g.phaseBuffer[i];

            const float held = g.randomBuffer[i];
            ASSERT_GE (held, -1.0f);
            ASSERT_LE (held, 1.0f);
            ASSERT_EQ (held, wraps == 0 ? 0.0f : expectedHeld[wraps - 1]);
        }
    }
    EXPECT_GT (wraps, 50u);
}

TEST (PhaseGenerator, DrawsAtTheEndsOfTheRangeHoldExactlyMinusOneAndOne)
{
    for (const auto& [draw, expected] : { std::pair { 0, -1.0f }, std::pair { 32767, 1.0f } })
    {
        // Find a seed and a position in its sequence where the draw comes up.
        unsigned seed = 0;
        long position = -1;
        for (unsigned s = 1; s < 64 && position < 0; ++s)
        {
            std::srand (s);
            for (long k = 0; k < (1L << 21); ++k)
            {
                if (nextDraw() == draw)
                {
                    seed = s;
                    position = k;
                    break;
                }
            }
        }
        ASSERT_GE (position, 0) << "no draw of " << draw << " found";

        // Replays the sequence up to just before the wanted draw. The frequency of 1.5 then wraps
        // on the very first sample, so advance() takes exactly that draw.
        std::srand (seed);
        for (long k = 0; k < position; ++k)
            std::rand();

        auto g = makeGenerator (1.0f);
        const float frequency[] = { 1.5f };
        g.advance (frequency, 1);
        EXPECT_EQ (g.heldRandom, expected) << "draw " << draw;
        EXPECT_EQ (g.randomBuffer[0], expected) << "draw " << draw;
    }
}

TEST (PhaseGenerator, AccumulatesProductThenSumInSinglePrecision)
{
    // A double accumulator or a fused multiply-add drifts away from this within a few samples.
    auto g = makeGenerator (1.0f / 48000.0f);
    std::vector<float> frequency (maxBlockSize);
    for (size_t i = 0; i < frequency.size(); ++i)
        frequency[i] = 0.1f + 39.9f * static_cast<float> (i) / 1023.0f + 3000.0f * static_cast<float> (i % 3);

    g.advance (frequency.data(), maxBlockSize);

    float phase = 0.0f;
    for (int i = 0; i < maxBlockSize; ++i)
    {
        // volatile makes the product round to a 32-bit float before the addition, which keeps the
        // compiler from fusing the two operations in the reference.
        volatile float increment = frequency[static_cast<size_t> (i)] * (1.0f / 48000.0f);
        phase = increment + phase;
        if (phase > 1.0f)
            phase = phase - 1.0f;
        ASSERT_EQ (g.phaseBuffer[i], phase) << "sample " << i;
    }
}

namespace
{
struct WaveformCase
{
    ModWaveform waveform;
    float phase;
    float held;
    float expected;
    float tolerance;
};

// The second output slot is a marker that shows nothing is written past the requested count of 1.
float renderOne (ModWaveform waveform, float phase, float held)
{
    PhaseGenerator g;
    g.phaseBuffer[0] = phase;
    g.randomBuffer[0] = held;
    float out[2] = { 99.0f, 99.0f };
    renderWaveform (g, out, waveform, 1);
    EXPECT_EQ (out[1], 99.0f);
    return out[0];
}
} // namespace

TEST (RenderWaveform, FormulasAtTheirDefiningPhases)
{
    using W = ModWaveform;
    // A tolerance of 0 selects exact comparison. Phases above 1 are included because advance() can
    // leave them there: the ramps run on past their range, RampUp at 1.25 giving 2 * 1.25 - 1 =
    // 1.5, while sine and triangle repeat. Square goes high strictly above 0.5, and 0.50000006 is
    // the next float.
    const WaveformCase cases[] = {
        { W::Sine, 0.0f, 0.5f, 0.0f, 0.0f },
        { W::Sine, 0.25f, 0.5f, 1.0f, 0.0f },
        { W::Sine, 0.5f, 0.5f, -8.74227766e-08f, 0.0f }, // sine of the float nearest pi
        { W::Sine, 0.75f, 0.5f, -1.0f, 0.0f },
        { W::Sine, 1.25f, 0.5f, 1.0f, 1.0e-6f },
        { W::Triangle, 0.0f, 0.5f, 1.0f, 0.0f },
        { W::Triangle, 0.125f, 0.5f, 0.5f, 0.0f },
        { W::Triangle, 0.25f, 0.5f, 0.0f, 0.0f },
        { W::Triangle, 0.5f, 0.5f, -1.0f, 0.0f },
        { W::Triangle, 0.75f, 0.5f, 0.0f, 0.0f },
        { W::Triangle, 1.0f, 0.5f, 1.0f, 0.0f },
        { W::Triangle, 1.25f, 0.5f, 0.0f, 0.0f },
        { W::Triangle, 1.5f, 0.5f, -1.0f, 0.0f },
        { W::RampDown, 0.0f, 0.5f, 1.0f, 0.0f },
        { W::RampDown, 0.25f, 0.5f, 0.5f, 0.0f },
        { W::RampDown, 1.0f, 0.5f, -1.0f, 0.0f },
        { W::RampDown, 1.25f, 0.5f, -1.5f, 0.0f },
        { W::RampUp, 0.0f, 0.5f, -1.0f, 0.0f },
        { W::RampUp, 0.75f, 0.5f, 0.5f, 0.0f },
        { W::RampUp, 1.25f, 0.5f, 1.5f, 0.0f },
        { W::Square, 0.0f, 0.5f, -1.0f, 0.0f },
        { W::Square, 0.5f, 0.5f, -1.0f, 0.0f },
        { W::Square, 0.50000006f, 0.5f, 1.0f, 0.0f },
        { W::Square, 1.2f, 0.5f, 1.0f, 0.0f },
        { W::RandomStep, 0.3f, -0.625f, -0.625f, 0.0f },
        { W::RandomStep, 0.3f, 1.0f, 1.0f, 0.0f },
        { W::Phase, 0.3f, 0.5f, 0.3f, 0.0f },
        { W::Phase, 1.25f, 0.5f, 1.25f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const float out = renderOne (c.waveform, c.phase, c.held);
        if (c.tolerance == 0.0f)
            EXPECT_EQ (out, c.expected) << "code " << static_cast<int> (c.waveform) << " at " << c.phase;
        else
            EXPECT_NEAR (out, c.expected, c.tolerance) << "code " << static_cast<int> (c.waveform) << " at " << c.phase;
    }
}

TEST (RenderWaveform, SineAndTriangleRepeatWithPeriodOneAboveOne)
{
    PhaseGenerator base;
    PhaseGenerator shifted;
    for (int i = 0; i < maxBlockSize; ++i)
    {
        // Multiples of 1/1024 and the same values plus 1 are exact in float, so a difference in
        // the output comes from the rendering and not from the inputs.
        base.phaseBuffer[i] = static_cast<float> (i) / 1024.0f;
        shifted.phaseBuffer[i] = base.phaseBuffer[i] + 1.0f;
    }

    for (auto waveform : { ModWaveform::Sine, ModWaveform::Triangle })
    {
        float a[maxBlockSize];
        float b[maxBlockSize];
        renderWaveform (base, a, waveform, maxBlockSize);
        renderWaveform (shifted, b, waveform, maxBlockSize);
        for (int i = 0; i < maxBlockSize; ++i)
            ASSERT_NEAR (a[i], b[i], 2.0e-6f) << "code " << static_cast<int> (waveform) << " sample " << i;
    }
}

TEST (RenderWaveform, UnknownCodesRenderSine)
{
    PhaseGenerator g;
    for (int i = 0; i < 37; ++i)
    {
        g.phaseBuffer[i] = static_cast<float> (i) * 0.037f;
        g.randomBuffer[i] = 0.5f;
    }

    float sine[37];
    renderWaveform (g, sine, ModWaveform::Sine, 37);

    for (int32_t code : { 7, 100, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() })
    {
        float out[37];
        renderWaveform (g, out, static_cast<ModWaveform> (code), 37);
        for (int i = 0; i < 37; ++i)
            ASSERT_EQ (out[i], sine[i]) << "code " << code << " sample " << i;
    }
}

TEST (RenderWaveform, NoSamplesWriteNothing)
{
    PhaseGenerator g;
    for (int32_t n : { 0, -3 })
    {
        // Runs one code past the named waveforms, so the sine fallback for unknown codes is held
        // to the same rule.
        for (int code = 0; code <= 7; ++code)
        {
            float out[1] = { 99.0f };
            renderWaveform (g, out, static_cast<ModWaveform> (code), n);
            EXPECT_EQ (out[0], 99.0f) << "code " << code << " count " << n;
        }
    }
}
