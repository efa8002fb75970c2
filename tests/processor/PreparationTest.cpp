/*
 * Checks what prepareToPlay derives from the host's sample rate and what it leaves alone. The rate
 * fixes an oversampling factor, the resulting internal rate sets the coefficients of the smoothers
 * and filters, and the latency reported to the host follows from whether the phaser channels
 * oversample on top. Further tests prepare a processor repeatedly, with unusable rates or with
 * different block sizes, and compare its internal state directly. Many comparisons are exact, so
 * the expected values are written as the same float expressions.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Counts the notifications the processor sends to its host, keeping those about latency alone
// apart from the others.
struct ChangeCounter : juce::AudioProcessorListener
{
    int latencyChanges = 0;
    int otherChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // A notification that also reports anything else counts as an other change, so the test
        // can require that there are none.
        const bool onlyLatency = details.latencyChanged && ! details.parameterInfoChanged
                                 && ! details.programChanged && ! details.nonParameterStateChanged;
        // Both operands are int members, so the conditional yields the counter itself and the
        // increment acts on it.
        ++(onlyLatency ? latencyChanges : otherChanges);
    }
};

// One host rate with the results expected from it; the internal rate is the host rate times the
// factor.
struct RateCase
{
    double hostRate;
    int32_t factor;
    float internalRate;
    bool channelsOversample;
    int latency;
};
} // namespace

TEST (Preparation, ChoosesTheInternalRateAndReportsLatency)
{
    // The factor is the smallest whole number that brings the rate to at least 44100: 8000 needs
    // 6, since 5 gives only 40000, and 44099 already needs 2. The channels oversample at an
    // internal 88198 but not at 88200, and the latency of 4 comes and goes with them, whatever the
    // factor.
    const RateCase cases[] = {
        { 8000.0, 6, 48000.0f, true, 4 },
        { 11025.0, 4, 44100.0f, true, 4 },
        { 16000.0, 3, 48000.0f, true, 4 },
        { 22050.0, 2, 44100.0f, true, 4 },
        { 32000.0, 2, 64000.0f, true, 4 },
        { 44099.0, 2, 88198.0f, true, 4 },
        { 44100.0, 1, 44100.0f, true, 4 },
        { 48000.0, 1, 48000.0f, true, 4 },
        { 88200.0, 1, 88200.0f, false, 0 },
        { 96000.0, 1, 96000.0f, false, 0 },
        { 192000.0, 1, 192000.0f, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostRate);
        auto processor = makePrepared (c.hostRate);

        EXPECT_EQ (processor->oversamplingFactor, c.factor);
        EXPECT_EQ (processor->hostSampleRate, (float) c.hostRate);
        EXPECT_EQ (processor->lfoShape.sampleRate, c.internalRate);
        EXPECT_EQ (processor->envelopeFollower.inverseSampleRate, 1.0f / c.internalRate);
        EXPECT_EQ (processor->lfoOscillator.right.inverseSampleRate, 1.0f / c.internalRate);
        // The reciprocal is formed in float and then widened. A division carried out in double
        // would differ in its last digits and fail this exact comparison.
        EXPECT_EQ (processor->rndFilter.inverseSampleRate, (double) (1.0f / c.internalRate));
        EXPECT_EQ (processor->dcBlocker.sampleRate, c.internalRate);
        EXPECT_EQ (processor->leftPhaser.oversamplingFactor > 1, c.channelsOversample);
        EXPECT_EQ (processor->rightPhaser.oversamplingFactor > 1, c.channelsOversample);
        EXPECT_EQ (processor->getLatencySamples(), c.latency);
    }
}

TEST (Preparation, TellsTheHostOnlyWhenTheLatencyChanges)
{
    VerlanoAudioProcessor processor;
    ChangeCounter counter;
    processor.addListener (&counter);

    // Goes from the initial 0 to 4 samples, one change. The two calls after it keep 4 although the
    // rate and block size differ, 96000 drops it to 0, and 192000 leaves it there.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (counter.latencyChanges, 1);
    processor.prepareToPlay (48000.0, 512);
    processor.prepareToPlay (44100.0, 128);
    EXPECT_EQ (counter.latencyChanges, 1);

    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (counter.latencyChanges, 2);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    processor.prepareToPlay (192000.0, 512);
    EXPECT_EQ (counter.latencyChanges, 2);

    EXPECT_EQ (counter.otherChanges, 0);
    // The counter is declared after the processor and so is destroyed first; the processor must
    // not keep a pointer to it.
    processor.removeListener (&counter);
}

TEST (Preparation, RatesWithoutAUsableFactorStayWithinTheChunk)
{
    // Zero, negative, non-finite, huge and below-1 rates fall back to 44100, while 1.0 is still
    // used as given. The factor is capped at 1024: 44100 / 43 is about 1025.6 and hits the cap,
    // 44100 / 44 is about 1002.3 and rounds up to 1003.
    const struct
    {
        double hostRate;
        float usedRate;
        int32_t factor;
    } cases[] = {
        { 0.0, 44100.0f, 1 },
        { -48000.0, 44100.0f, 1 },
        { std::numeric_limits<double>::quiet_NaN(), 44100.0f, 1 },
        { std::numeric_limits<double>::infinity(), 44100.0f, 1 },
        { 1.0e300, 44100.0f, 1 },
        { 0.5, 44100.0f, 1 },
        { 1.0, 1.0f, 1024 },
        { 43.0, 43.0f, 1024 },
        { 44100.0 / 1024.0, 44100.0f / 1024.0f, 1024 },
        { 44.0, 44.0f, 1003 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostRate);
        auto processor = makePrepared (c.hostRate);
        EXPECT_EQ (processor->hostSampleRate, c.usedRate);
        EXPECT_EQ (processor->oversamplingFactor, c.factor);

        // Every chunk still covers at least one host sample, and nothing runs off a buffer.
        juce::AudioBuffer<float> buffer (2, 3);
        buffer.clear();
        // One non-zero sample gives the filters something to work on. At factor 1024 the three
        // host samples become 3072 internal ones, so several chunks are run.
        buffer.setSample (0, 0, 0.5f);
        processBlock (*processor, buffer);
        EXPECT_TRUE (allFinite (buffer));
    }
}

TEST (Preparation, SettlesEverySmootherAndSetsTheOnePoleCoefficients)
{
    auto processor = makePrepared (48000.0);

    for (float v : processor->rndFilterCutoff.buffer)
        ASSERT_EQ (v, 100.0f);
    for (float v : processor->rndFilterQ.buffer)
        ASSERT_EQ (v, 0.707f);
    for (float v : processor->rndFilterGain.buffer)
        ASSERT_EQ (v, 0.0f);

    // Looks at the current value and at the far end of the buffer, as both must be settled before
    // the first block.
    for (auto* smoother : processor->blockSmoothers)
    {
        EXPECT_EQ (smoother->current, 0.0f);
        EXPECT_EQ (smoother->buffer[1023], 0.0f);
    }

    // The one-pole form 1 - exp(-2 pi f / rate), here with 1 Hz and below with 5 Hz. The meter
    // constant further down is 2 pi times 20 Hz, the modulation smoother's is 200 Hz and the DC
    // blocker's 8 Hz.
    EXPECT_EQ (processor->rndFilterCutoff.coefficient, 1.0f - std::exp (-6.2831855f * 1.0f / 48000.0f));
    EXPECT_EQ (processor->lfoShape.coefficient, 1.0f - std::exp (-6.2831855f * 5.0f / 48000.0f));

    for (const auto& smoother : processor->meterSmoothers)
    {
        EXPECT_EQ (smoother.sampleRate, 48000.0f);
        EXPECT_EQ (smoother.coefficient, 1.0f - std::exp (-125.66371f / 48000.0f));
    }

    EXPECT_EQ (processor->modulationSmoother.coefficient, 1.0f - std::exp (-1256.6371f / 48000.0f));
    EXPECT_EQ (processor->dcBlocker.coefficient, 1.0f - std::exp (-50.265484f / 48000.0f));
    EXPECT_EQ (processor->rndFilter.type, BiquadType::Lowpass);

    for (auto* channel : { &processor->leftPhaser, &processor->rightPhaser })
    {
        EXPECT_EQ (channel->saturationBias, 0.01f);
        EXPECT_EQ (channel->saturationOffset, std::tanh (0.01f));
        // Compares with a written-out number as well, since the line above takes both sides from
        // tanh.
        EXPECT_FLOAT_EQ (channel->saturationOffset, 0.0099996664f);
        EXPECT_EQ (channel->saturationDrive, 0.3f);
        EXPECT_EQ (channel->saturationMakeup, 1.0f / 0.3f);
        // Twice the internal rate of 48000, from the channels' own oversampling.
        EXPECT_EQ (channel->oversampledRate, 96000.0f);
    }
}

TEST (Preparation, RepeatingResetsTheEnvelopeAndRandomFilterButKeepsPhasesAndMeters)
{
    auto processor = makePrepared (44100.0);
    setParameter (*processor, "ENVSensitivity", 1.0f);
    setParameter (*processor, "RNDSpeed", 1.0f);
    processConstant (*processor, 0.5f, 2, 8192, 512);

    // Read before the second prepareToPlay, as these four are expected to survive it.
    const float lfoPhase = processor->lfoOscillator.left.phase;
    const float rndHeld = processor->rndOscillator.left.heldRandom;
    const float level = processor->levelMeterValue.load();
    const float dcState = processor->dcBlocker.state[0];
    // Makes sure there is something to reset; if these were 0 already, the checks for 0 below
    // would pass without meaning anything.
    ASSERT_NE (processor->envelopeFollower.envelope, 0.0f);
    ASSERT_NE (processor->rndFilterState[0], 0.0);

    processor->prepareToPlay (44100.0, 512);

    EXPECT_EQ (processor->envelopeFollower.envelope, 0.0f);
    for (double z : processor->rndFilterState)
        EXPECT_EQ (z, 0.0);

    EXPECT_EQ (processor->lfoOscillator.left.phase, lfoPhase);
    EXPECT_EQ (processor->rndOscillator.left.heldRandom, rndHeld);
    EXPECT_EQ (processor->levelMeterValue.load(), level);
    EXPECT_EQ (processor->dcBlocker.state[0], dcState);

    // The smoothed values have arrived at their targets.
    EXPECT_EQ (processor->envelopeFollower.sensitivity.current, 8.0f);
    // The parameter's 1.0 stands as 8.0 in the smoother, and the whole buffer is filled up to its
    // last entry, not just the current value.
    EXPECT_EQ (processor->envelopeFollower.sensitivity.buffer[1023], 8.0f);
}

TEST (Preparation, MaximumBlockSizeMakesNoDifference)
{
    // Created unprepared so that each can be given its own block size.
    auto small = makeProcessor();
    auto large = makeProcessor();
    small->prepareToPlay (48000.0, 64);
    large->prepareToPlay (48000.0, 8192);

    EXPECT_EQ (small->oversamplingFactor, large->oversamplingFactor);
    // The sub-sample storage has the same size for 64 and 8192, so it does not depend on the
    // announced block.
    EXPECT_EQ (small->leftPhaser.subSamples.size(), large->leftPhaser.subSamples.size());
    EXPECT_EQ (small->leftPhaser.maxCoefficient, large->leftPhaser.maxCoefficient);
    EXPECT_EQ (small->dcBlocker.coefficient, large->dcBlocker.coefficient);
    EXPECT_EQ (small->getLatencySamples(), large->getLatencySamples());

    // And a block far longer than announced is processed whole.
    juce::AudioBuffer<float> buffer (2, 5000);
    buffer.clear();
    // Runs the processor announced with 64 samples on 5000, which only works if processing splits
    // blocks by its own chunk size.
    processBlock (*small, buffer);
    EXPECT_TRUE (allFinite (buffer));
}
