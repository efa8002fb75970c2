#include "ProcessorTestSupport.h"

#include "processor/WrapPhase.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace
{
juce::AudioPlayHead::PositionInfo positionAt (std::optional<double> bpm, std::optional<double> ppq, bool playing)
{
    juce::AudioPlayHead::PositionInfo position;
    position.setIsPlaying (playing);

    if (bpm.has_value())
        position.setBpm (*bpm);

    if (ppq.has_value())
        position.setPpqPosition (*ppq);

    return position;
}

void runSilence (VerlanoAudioProcessor& processor, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    processBlock (processor, buffer);
}

// A processor with a play head that lives as long as it does.
struct HostedProcessor
{
    explicit HostedProcessor (double rate = 44100.0) : processor (makePrepared (rate)) { processor->setPlayHead (&playHead); }
    ~HostedProcessor() { processor->setPlayHead (nullptr); }

    FakePlayHead playHead;
    std::unique_ptr<VerlanoAudioProcessor> processor;
};

// The phase increment per sample, away from a wrap.
float phaseStep (const PhaseGenerator& generator)
{
    for (int i = 0; i + 1 < maxBlockSize; ++i)
        if (generator.phaseBuffer[i + 1] >= generator.phaseBuffer[i])
            return generator.phaseBuffer[i + 1] - generator.phaseBuffer[i];

    return -1.0f;
}
} // namespace

TEST (ModulationRouting, SyncedRatesFollowTheTempo)
{
    const struct
    {
        float division;
        float hz;
    } cases[] = { { 9.0f, 2.0f }, { 0.0f, 0.0625f }, { 16.0f, 12.0f }, { 4.0f, 0.666666f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.division);
        HostedProcessor host;
        auto& p = *host.processor;
        host.playHead.position = positionAt (120.0, 0.0, false);
        setParameter (p, "LFOSync", 1.0f);
        setParameter (p, "RNDSync", 1.0f);
        setParameter (p, "LFOSyncSpeed", c.division);
        setParameter (p, "RNDSyncSpeed", c.division);
        runSilence (p, 64);

        EXPECT_FLOAT_EQ (p.lfoOscillator.left.frequency.target, c.hz);
        EXPECT_FLOAT_EQ (p.lfoOscillator.right.frequency.target, c.hz);
        EXPECT_FLOAT_EQ (p.rndOscillator.left.frequency.target, c.hz);
        EXPECT_FLOAT_EQ (p.rndOscillator.right.frequency.target, c.hz);
    }
}

TEST (ModulationRouting, PlayingHostSetsTheSyncedPhases)
{
    // No tempo, so the generators stand still where the position puts them.
    const struct
    {
        double ppq;
        float division;
        float phase;
    } cases[] = {
        { 10.25, 9.0f, 0.25f },
        { -0.25, 9.0f, 0.75f },
        { 10.25, 6.0f, 0.125f },
        { 3.0, 16.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ppq);
        HostedProcessor host;
        auto& p = *host.processor;
        host.playHead.position = positionAt (std::nullopt, c.ppq, true);
        setParameter (p, "LFOSync", 1.0f);
        setParameter (p, "RNDSync", 1.0f);
        setParameter (p, "LFOSyncSpeed", c.division);
        setParameter (p, "RNDSyncSpeed", c.division);
        runSilence (p, 32);

        for (const auto* generator : { &p.lfoOscillator.left, &p.lfoOscillator.right, &p.rndOscillator.left, &p.rndOscillator.right })
        {
            EXPECT_FLOAT_EQ (generator->phase, c.phase);
            EXPECT_FLOAT_EQ (generator->phaseBuffer[0] - (generator == &p.lfoOscillator.right ? p.lfoOscillator.width.buffer[0] : 0.0f), c.phase);
        }
    }
}

TEST (ModulationRouting, ChunksOfALongBlockStartWhereTheHostPositionHasGot)
{
    HostedProcessor host;
    auto& p = *host.processor;
    host.playHead.position = positionAt (120.0, 1.0, true);
    setParameter (p, "LFOSync", 1.0f);
    setParameter (p, "LFOSyncSpeed", 9.0f); // one cycle per beat
    runSilence (p, 3000);

    // The last chunk begins 2048 samples in: 2048 * 2 / 44100 beats on from 1.0.
    const float expected = std::fmod (1.0f + 2048.0f * 2.0f / 44100.0f, 1.0f);
    const float firstStep = p.lfoOscillator.left.frequency.buffer[0] * p.lfoOscillator.left.inverseSampleRate;
    EXPECT_NEAR (p.lfoOscillator.left.phaseBuffer[0] - firstStep, expected, 1.0e-6f);
}

TEST (ModulationRouting, WithoutAPlayHeadSyncedGeneratorsStandStill)
{
    auto processor = makePrepared (44100.0);
    setParameter (*processor, "LFOSync", 1.0f);
    setParameter (*processor, "RNDSync", 1.0f);

    for (int block = 0; block < 20; ++block)
        runSilence (*processor, 512);

    EXPECT_EQ (processor->lfoOscillator.left.phase, 0.0f);
    EXPECT_EQ (processor->rndOscillator.left.phase, 0.0f);
    EXPECT_EQ (processor->lfoOscillator.left.frequency.target, 0.0f);
}

TEST (ModulationRouting, StoppedOrSilentHostKeepsTheLastTempoAndImposesNoPhase)
{
    HostedProcessor host;
    auto& p = *host.processor;
    setParameter (p, "LFOSync", 1.0f);
    setParameter (p, "LFOSyncSpeed", 9.0f);

    host.playHead.position = positionAt (120.0, 5.5, false);
    runSilence (p, 512);
    EXPECT_EQ (p.lastBpm, 120.0f);
    const float afterFirst = p.lfoOscillator.left.phase;
    EXPECT_LT (afterFirst, 0.1f); // not 0.5: a stopped transport imposes no phase

    // No position at all, then one without a tempo, then tempos that are no tempo.
    host.playHead.position = {};
    runSilence (p, 512);
    EXPECT_FLOAT_EQ (p.lfoOscillator.left.frequency.target, 2.0f);
    EXPECT_GT (p.lfoOscillator.left.phase, afterFirst);

    for (const double bpm : { std::nan (""), HUGE_VAL, -90.0, 0.0 })
    {
        host.playHead.position = positionAt (bpm, std::nullopt, false);
        runSilence (p, 16);
        EXPECT_EQ (p.lastBpm, 120.0f) << bpm;
    }

    host.playHead.position = positionAt (std::nullopt, std::nullopt, true);
    runSilence (p, 16);
    EXPECT_EQ (p.lastBpm, 120.0f);
    EXPECT_TRUE (std::isfinite (p.lfoOscillator.left.phase));

    host.playHead.position = positionAt (60.0, std::nan (""), true);
    runSilence (p, 16);
    EXPECT_EQ (p.lastBpm, 60.0f);
    EXPECT_TRUE (std::isfinite (p.lfoOscillator.left.phase));
}

TEST (ModulationRouting, EnvelopeSharesRateAndDepthOfTheRandomGenerator)
{
    // With silence and the envelope flipped, the envelope signal is 1: a free generator at rest
    // ("RNDSpeed" 0) then moves at 20 x (1 - "RNDEnvTo") Hz; a synced one gets no offset.
    const struct
    {
        float envTo;
        bool flip;
        bool sync;
        float hz;
    } cases[] = {
        { 0.5f, true, false, 10.0f },
        { 0.0f, true, false, 20.0f },
        { 1.0f, true, false, 0.0f },
        { 0.0f, true, true, 0.0f },
        { 0.0f, false, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.envTo << (c.flip ? " flipped" : "") << (c.sync ? " synced" : ""));
        auto processor = makePrepared (44100.0);
        setParameter (*processor, "RNDSpeed", 0.0f);
        setParameter (*processor, "RNDEnvTo", c.envTo);
        setParameter (*processor, "ENVFlip", c.flip ? 1.0f : 0.0f);
        setParameter (*processor, "RNDSync", c.sync ? 1.0f : 0.0f);
        processConstant (*processor, 0.0f, 2, 44100, 1024);

        // The envelope's share has glided in with its 5 Hz smoothers by now.
        EXPECT_NEAR (phaseStep (processor->rndOscillator.left) * 44100.0f, c.hz, 0.01f);
        EXPECT_NEAR (phaseStep (processor->rndOscillator.right) * 44100.0f, c.hz, 0.01f);
        EXPECT_NEAR (processor->envMeterValue.load(), c.flip ? 1.0f : 0.0f, 5.0e-5f);
    }
}

TEST (ModulationRouting, RandomWaveIsATriangleOffsetByTheWidth)
{
    auto processor = makePrepared (44100.0);
    setParameter (*processor, "RNDWave", 1.0f);
    setParameter (*processor, "RNDSync", 1.0f); // no play head: the phases stay at 0
    setParameter (*processor, "RNDShape", 0.0f);
    processConstant (*processor, 0.0f, 2, 2 * 44100, 1024);

    // A triangle at phase 0 is +1; with no randomness the lamp shows its smoothed +1.
    EXPECT_NEAR (processor->rndMeterValue.load(), 1.0f, 1.0e-4f);
}

TEST (ModulationRouting, LfoLampShowsTheShapedTriangleBeforeItsDepth)
{
    const struct
    {
        std::optional<double> ppq;
        float shape;
        float modLfo;
        float lamp;
    } cases[] = {
        { std::nullopt, 0.5f, 0.5f, 1.0f }, // at rest at phase 0, the positive peak
        { std::nullopt, 0.0f, 0.0f, 1.0f }, // no depth, smallest drive: still the peak
        { std::nullopt, 1.0f, 1.0f, 1.0f },
        { 0.5, 0.5f, 0.5f, 0.0f },          // held at phase 0.5, the negative peak
        { 0.125, 0.0f, 0.5f, (std::tanh (0.175f) / std::tanh (0.35f) + 1.0f) * 0.5f }, // nearly the triangle's 0.5
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.shape << ", " << c.modLfo);
        HostedProcessor host;
        auto& p = *host.processor;
        host.playHead.position = c.ppq.has_value() ? positionAt (std::nullopt, *c.ppq, true)
                                                   : juce::Optional<juce::AudioPlayHead::PositionInfo>();
        setParameter (p, "LFOSync", 1.0f);
        setParameter (p, "LFOSyncSpeed", 9.0f);
        setParameter (p, "LFOShape", c.shape);
        setParameter (p, "MODLfo", c.modLfo);
        processConstant (p, 0.0f, 2, 44100, 1024);

        EXPECT_NEAR (p.lfoMeterValue.load(), c.lamp, 3.0e-5f);
    }
}

TEST (ModulationRouting, LfoShapingKeepsThePeaksAtOne)
{
    // tanh (k x) / tanh (k): at drive 60 a tenth of the way up from a zero crossing is already
    // beyond 0.995 (phase 0.225 is a tenth of the way from the crossing at 0.25 to the peak).
    HostedProcessor host;
    auto& p = *host.processor;
    host.playHead.position = positionAt (std::nullopt, 0.225, true);
    setParameter (p, "LFOSync", 1.0f);
    setParameter (p, "LFOSyncSpeed", 9.0f);
    setParameter (p, "LFOShape", 1.0f);
    processConstant (p, 0.0f, 2, 44100, 1024);

    EXPECT_GE (p.lfoMeterValue.load() * 2.0f - 1.0f, 0.995f);
}

TEST (ModulationRouting, TempoPhasesWrapAsTheLibraryWouldHaveThem)
{
    // fmod (fmod (p, 1) + 1, 1), bit for bit: whole numbers and their neighbours on both sides,
    // values whose sum with 1 rounds up to 2, the edge of the whole floats, the non-finite ones,
    // and a spread of positions far into a song and before its start.
    std::vector<float> phases = { 0.0f, -0.0f, 1.0f, -1.0f, 0.25f, -0.25f, 10.25f, -3.0f, 0.99999994f, -0.99999994f,
                                  1.0e-9f, -1.0e-9f, 1.0e-45f, -1.0e-45f, 8388607.5f, -8388607.5f, 8388608.0f,
                                  -8388608.0f, 3.0e38f, -3.0e38f, std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };

    for (const float whole : { 1.0f, 2.0f, 7.0f, 1000.0f, 65536.0f, 4194304.0f })
        for (const float sign : { 1.0f, -1.0f })
        {
            phases.push_back (std::nextafter (sign * whole, 0.0f));
            phases.push_back (std::nextafter (sign * whole, sign * 1.0e30f));
        }

    std::mt19937 random (6);
    std::uniform_real_distribution<float> exponent (-30.0f, 24.0f);
    for (int i = 0; i < 200000; ++i)
        phases.push_back ((random() % 2 == 0 ? 1.0f : -1.0f) * std::exp2 (exponent (random)));

    for (const float p : phases)
    {
        const float expected = std::fmod (std::fmod (p, 1.0f) + 1.0f, 1.0f);
        const float actual = wrapPhase (p);
        ASSERT_TRUE (std::bit_cast<uint32_t> (actual) == std::bit_cast<uint32_t> (expected) || (std::isnan (actual) && std::isnan (expected)))
            << p << ": " << actual << " instead of " << expected;
    }
}
