/*
 * Checks how the processor drives a host block: where it cuts the block into chunks, that the cuts
 * leave no trace in the sound, which targets the parameters give, and how mono and empty blocks
 * are treated. The mapping tests read internal targets straight after a processBlock call, because
 * that call turns parameter values into targets. Tests that demand equality to the bit feed both
 * processors the same input and seed std::rand alike before each run, since its sequence is shared
 * by the whole program.
 */
#include "ProcessorTestSupport.h"

#include "processor/CurveTables.h"
#include "processor/LookupCurve.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The length of the last chunk a rising glide was processed in: its buffer drops where the
// last chunk's values end and the previous chunk's begin.
int lastChunkLength (const SmoothedParameter& rising)
{
    // For 1500 samples, the first chunk fills all 1024 slots and the second overwrites slots 0 to
    // 475 with later, higher values. The first drop is then from slot 475 to 476, and i + 1 gives
    // 476. Equal neighbours don't count as a drop. If there is none, a single chunk filled the
    // whole buffer.
    for (int i = 0; i + 1 < maxBlockSize; ++i)
        if (rising.buffer[i] > rising.buffer[i + 1])
            return i + 1;

    return maxBlockSize;
}

juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, unsigned seed)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
    {
        // Each channel gets its own seed, so left and right carry different noise: seed 11 gives
        // 11 for the left and 12 for the right.
        const auto noise = whiteNoise (numSamples, 0.5f, seed + (unsigned) c);
        buffer.copyFrom (c, 0, noise.data(), numSamples);
    }

    return buffer;
}
} // namespace

TEST (BlockDriver, CutsBlocksIntoChunksOfWholeHeldSamples)
{
    const struct
    {
        double hostRate;
        int blockSize;
        // A host sample is held for a whole number of internal samples: 1 at 44100, 2 at 22050, 3
        // at 16000 and 6 at 8000. A chunk takes only as many host samples as fit into 1024
        // internal ones. At 22050 that is 512, leaving 88 x 2 = 176; at 16000 it is 341, leaving
        // 59 x 3 = 177; at 8000 it is 170, leaving 30 x 6 = 180.
        int lastChunk;       // internal samples
        bool firstChunkFull; // 1024 internal samples
    } cases[] = {
        { 44100.0, 1500, 476, true },
        { 44100.0, 1024, 1024, true },
        { 22050.0, 600, 176, true },
        { 16000.0, 400, 177, false }, // 341 host samples fill 1023, not 1024
        { 8000.0, 200, 6 * (200 - 170), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostRate);
        auto processor = makePrepared (c.hostRate);
        juce::AudioBuffer<float> buffer (2, c.blockSize);
        buffer.clear();
        processBlock (*processor, buffer);

        // lfoShape glides up from 0 to its default drive, sample by sample across the chunks.
        ASSERT_TRUE (processor->lfoShape.active);
        EXPECT_EQ (lastChunkLength (processor->lfoShape), c.lastChunk);
        // The buffer's last slot is reached only by a full chunk. One of 1023 or 1020 internal
        // samples leaves it at 0.
        EXPECT_EQ (processor->lfoShape.buffer[maxBlockSize - 1] != 0.0f, c.firstChunkFull);
    }
}

TEST (BlockDriver, ABlockGivesWhatItsChunksGiveAsSeparateBlocks)
{
    // With the parameters still, one host block and the same audio cut at its chunk boundaries
    // must come out alike, down to the bit: nothing of one chunk leaks into the next.
    const struct
    {
        double hostRate;
        int blockSize;
        // Lengths in host samples that add up to blockSize, such as 341 + 59 = 400. They have to
        // follow the chunk boundaries from the test above; a change to the chunk rule means
        // changing both lists.
        std::vector<int> pieces;
    } cases[] = {
        { 44100.0, 1500, { 1024, 476 } },
        { 22050.0, 600, { 512, 88 } },
        { 16000.0, 400, { 341, 59 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostRate);
        auto whole = makePrepared (c.hostRate);
        auto pieces = makePrepared (c.hostRate);

        for (auto* processor : { whole.get(), pieces.get() })
        {
            // High speeds and a sensitive envelope keep the modulation moving, so that state lost
            // or repeated at a cut shows up in the samples.
            setParameter (*processor, "RNDSpeed", 1.0f);
            setParameter (*processor, "LFOSpeed", 1.0f);
            setParameter (*processor, "ENVSensitivity", 0.7f);
        }

        const auto input = noiseBuffer (2, c.blockSize, 11);

        std::srand (5);
        auto wholeOutput = input;
        processBlock (*whole, wholeOutput);

        // Seeded again because the first run has used up part of the random sequence; without this
        // the two outputs would differ for that reason alone.
        std::srand (5);
        juce::AudioBuffer<float> piecesOutput (2, c.blockSize);

        // start is set once for the whole loop and moves on by each piece's length: 0, then 1024
        // in the first case.
        for (int start = 0; const int length : c.pieces)
        {
            juce::AudioBuffer<float> piece (2, length);
            piece.copyFrom (0, 0, input, 0, start, length);
            piece.copyFrom (1, 0, input, 1, start, length);
            processBlock (*pieces, piece);
            piecesOutput.copyFrom (0, start, piece, 0, 0, length);
            piecesOutput.copyFrom (1, start, piece, 1, 0, length);
            start += length;
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.blockSize; ++i)
                ASSERT_EQ (wholeOutput.getSample (ch, i), piecesOutput.getSample (ch, i)) << "channel " << ch << ", sample " << i;

        EXPECT_EQ (whole->levelMeterValue.load(), pieces->levelMeterValue.load());
        EXPECT_EQ (whole->envMeterValue.load(), pieces->envMeterValue.load());
    }
}

TEST (BlockDriver, AnEmptyBlockStillReadsParametersAndThePlayHead)
{
    auto processor = makePrepared (48000.0);
    FakePlayHead playHead;
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (97.0);
    playHead.position = position;
    processor->setPlayHead (&playHead);

    setParameter (*processor, "MAINFrequency", 0.8f);
    juce::AudioBuffer<float> empty (2, 0);
    processBlock (*processor, empty);

    EXPECT_NEAR (processor->mainFrequency.target, 0.8f, 1.0e-6f);
    EXPECT_EQ (processor->lastBpm, 97.0f);
    // Without samples there is nothing to measure, so the lamps read 0 although the target and the
    // tempo above have already been taken over.
    EXPECT_EQ (processor->levelMeterValue.load(), 0.0f);
    EXPECT_EQ (processor->lfoMeterValue.load(), 0.0f);
    // playHead is declared after the processor and so is destroyed first. The processor has to let
    // go of the pointer before that.
    processor->setPlayHead (nullptr);
}

TEST (BlockDriver, DefaultsMapToTheirTargets)
{
    auto processor = makePrepared (44100.0);
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    processBlock (*processor, buffer);
    const auto& p = *processor;

    EXPECT_FLOAT_EQ (p.lfoOscillator.left.frequency.target, 0.269f);
    EXPECT_FLOAT_EQ (p.lfoOscillator.right.frequency.target, 0.269f);
    EXPECT_FLOAT_EQ (p.lfoOscillator.width.target, 0.25f);
    EXPECT_FLOAT_EQ (p.lfoShape.target, 2.023f);
    EXPECT_FLOAT_EQ (p.rndOscillator.left.frequency.target, 3.078f);
    EXPECT_FLOAT_EQ (p.rndOscillator.right.frequency.target, 3.078f);
    EXPECT_EQ (p.rndOscillator.width.target, 0.0f);
    EXPECT_EQ (p.envToRndAmount.target, 0.5f);
    EXPECT_EQ (p.envToRndRate.target, 0.5f);
    EXPECT_NEAR (p.rndFilterCutoff.target, 1.405f, 1.0e-4f);
    EXPECT_EQ (p.rndFilterQ.target, 0.707f);
    // 3.9214 is 1 / 0.25501: the envelope time 0.255 from the middle of its curve, plus 0.00001.
    // The same rule gives 1 / 0.01001 at full speed in a later test.
    EXPECT_NEAR (p.envelopeFollower.attackRate.target, 3.9214f, 1.0e-4f);
    EXPECT_EQ (p.envelopeFollower.releaseRate.target, p.envelopeFollower.attackRate.target);
    EXPECT_EQ (p.envelopeFollower.sensitivity.target, 0.0f);
    EXPECT_NEAR (p.lfoAmount.target, 0.372885f, 1.0e-6f);
    EXPECT_NEAR (p.rndAmount.target, 0.131835f, 1.0e-6f);
    EXPECT_EQ (p.mainFrequency.target, 0.5f);
    EXPECT_FLOAT_EQ (p.inputGain.target, 1.0f);
    EXPECT_FLOAT_EQ (p.outputGain.target, 1.0f);

    for (const auto* channel : { &p.leftPhaser, &p.rightPhaser })
    {
        EXPECT_EQ (channel->feedback.target, 0.0f);
        EXPECT_EQ (channel->stretch.target, 0.0f);
        // Positive polarity together with a mix of 0.5 matches entry 85 of the polarimix curve, on
        // the upper side of the centre.
        EXPECT_EQ (channel->polarity.target, 1.0f);
        EXPECT_NEAR (channel->mix.target, 0.5f, 1.0e-5f);
    }
}

TEST (BlockDriver, ModulationDepthsShareTheirWeights)
{
    const struct
    {
        // Each amount is its own curve value squared, divided by the sum of both curve values. For
        // 0.5 and 0.25 the curve gives 0.594604 and 0.353554, so the amounts are 0.353554 /
        // 0.948158 = 0.372885 and 0.125 / 0.948158 = 0.131835. The curve starts at 0.000001 rather
        // than 0, which keeps the sum above zero when both depths are 0: 1e-12 / 2e-6 = 5e-7.
        float modLfo, modRnd, lfoAmount, rndAmount;
    } cases[] = {
        { 0.5f, 0.25f, 0.372885f, 0.131835f },
        { 0.5f, 0.5f, 0.297302f, 0.297302f },
        { 1.0f, 0.0f, 0.999999f, 1.0e-12f },
        { 0.0f, 0.0f, 5.0e-7f, 5.0e-7f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.modLfo << ", " << c.modRnd);
        auto processor = makePrepared (48000.0);
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.clear();

        // From the defaults' depths, so that even the smallest amounts differ from the old
        // targets by more than the 1e-4 a target must move.
        setParameter (*processor, "MODLfo", 0.9f);
        setParameter (*processor, "MODRnd", 0.9f);
        processBlock (*processor, buffer);

        setParameter (*processor, "MODLfo", c.modLfo);
        setParameter (*processor, "MODRnd", c.modRnd);
        processBlock (*processor, buffer);

        EXPECT_NEAR (processor->lfoAmount.target, c.lfoAmount, 1.0e-6f);
        // The tolerance shrinks with the expected amount. A fixed 1e-6 would accept 0 where 1e-12
        // is expected.
        EXPECT_NEAR (processor->rndAmount.target, c.rndAmount, 1.0e-6f * c.rndAmount + 1.0e-13f);
    }
}

TEST (BlockDriver, SwitchesAndLinearRulesMapToTheirTargets)
{
    const struct
    {
        // The side of the centre decides the polarity, and 0.5 itself belongs to the negative
        // side. The mix comes from a curve that is 0 at the centre and 1 at both ends, so 0.0 and
        // 1.0 differ only in polarity.
        float polarimix, polarity, mix;
    } polarimixCases[] = {
        { 0.5f, -1.0f, 0.0f },
        { 0.0f, -1.0f, 1.0f },
        { 1.0f, 1.0f, 1.0f },
        { 0.15f, -1.0f, 0.5f },
        { 0.51f, 1.0f, 0.000499f },
    };

    for (const auto& c : polarimixCases)
    {
        SCOPED_TRACE (c.polarimix);
        auto processor = makePrepared (48000.0);
        setParameter (*processor, "TONEPolarimix", c.polarimix);
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.clear();
        processBlock (*processor, buffer);

        EXPECT_EQ (processor->leftPhaser.polarity.target, c.polarity);
        EXPECT_NEAR (processor->leftPhaser.mix.target, c.mix, 2.0e-6f);
        EXPECT_EQ (processor->rightPhaser.mix.target, processor->leftPhaser.mix.target);
    }

    auto processor = makePrepared (48000.0);
    setParameter (*processor, "RNDBounce", 1.0f);
    setParameter (*processor, "ENVSensitivity", 1.0f);
    setParameter (*processor, "ENVSpeed", 1.0f);
    setParameter (*processor, "LFOWidth", 1.0f);
    setParameter (*processor, "RNDWidth", 1.0f);
    setParameter (*processor, "TONEStretch", 1.0f);
    setParameter (*processor, "MAINFeedback", 1.0f);
    setParameter (*processor, "RNDEnvTo", 1.0f);
    setParameter (*processor, "INPUTLevel", 0.0f);
    setParameter (*processor, "OUTPUTLevel", 1.0f);
    // One silent sample is enough, because the test reads the targets and not the smoothed values
    // that glide towards them.
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.clear();
    processBlock (*processor, buffer);

    EXPECT_EQ (processor->rndFilterQ.target, 2.0f);
    EXPECT_EQ (processor->envelopeFollower.sensitivity.target, 8.0f);
    EXPECT_NEAR (processor->envelopeFollower.attackRate.target, 1.0f / 0.01001f, 1.0e-3f);
    EXPECT_EQ (processor->lfoOscillator.width.target, 0.5f);
    EXPECT_EQ (processor->rndOscillator.width.target, 0.5f);
    EXPECT_EQ (processor->leftPhaser.stretch.target, 2.0f);
    EXPECT_EQ (processor->leftPhaser.feedback.target, 1.0f);
    EXPECT_EQ (processor->envToRndAmount.target, 1.0f);
    // One parameter feeds both targets as complements: at 1 the amount is 1 and the rate is 1 - 1
    // = 0, while at the default both are 0.5.
    EXPECT_EQ (processor->envToRndRate.target, 0.0f);
    EXPECT_EQ (processor->inputGain.target, 0.0f);
    EXPECT_FLOAT_EQ (processor->outputGain.target, 6.31f);

    // Feedback runs from -1 to 1, so the parameter's lower end means full negative feedback and
    // not none. The default gives 0.
    setParameter (*processor, "MAINFeedback", 0.0f);
    processBlock (*processor, buffer);
    EXPECT_EQ (processor->leftPhaser.feedback.target, -1.0f);
}

TEST (BlockDriver, RandomGeneratorStopsBelowOneHundredthOfItsSpeed)
{
    // Stopped, the random signal is 1 before its lowpass; at 0.01 the rate is 0 Hz and the
    // generator holds its first value, 0. The lamp shows the signal after the lowpass.
    const struct
    {
        float speed;
        // A signal of 1 puts the lamp at 1 and a signal of 0 puts it at 0.5, so the two ways of
        // standing still can be told apart.
        float lamp;
    } cases[] = { { 0.0f, 1.0f }, { 0.01f, 0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.speed);
        auto processor = makePrepared (44100.0);
        setParameter (*processor, "RNDSpeed", c.speed);
        setParameter (*processor, "RNDShape", 0.0f);
        // Three seconds give the lowpass and the gliding parameters time to settle, as the lamp is
        // then compared to within 1e-5.
        processConstant (*processor, 0.0f, 2, 3 * 44100, 512);
        EXPECT_NEAR (processor->rndMeterValue.load(), c.lamp, 1.0e-5f);
    }
}

TEST (BlockDriver, MonoProcessesTheFirstChannelAsStereoWithASilentRight)
{
    auto mono = makePrepared (44100.0, true);
    auto stereo = makePrepared (44100.0);
    ASSERT_EQ (mono->getTotalNumInputChannels(), 1);

    for (auto* processor : { mono.get(), stereo.get() })
        setParameter (*processor, "ENVSensitivity", 1.0f);

    const auto input = noiseBuffer (1, 3000, 3);
    auto monoBuffer = input;
    juce::AudioBuffer<float> stereoBuffer (2, 3000);
    stereoBuffer.copyFrom (0, 0, input, 0, 0, 3000);
    // This constructor doesn't clear a JUCE buffer, so the silent right channel has to be written
    // explicitly.
    stereoBuffer.clear (1, 0, 3000);

    std::srand (9);
    processBlock (*mono, monoBuffer);
    std::srand (9);
    processBlock (*stereo, stereoBuffer);

    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (monoBuffer.getSample (0, i), stereoBuffer.getSample (0, i)) << i;

    // Equal envelopes show that the missing right channel counts as silence in the detector too,
    // not just in the sound.
    EXPECT_EQ (mono->envelopeFollower.envelope, stereo->envelopeFollower.envelope);
    EXPECT_EQ (mono->levelMeterValue.load(), stereo->levelMeterValue.load());
}

TEST (BlockDriver, MonoAfterStereoLetsTheRightPathRestOnSilence)
{
    // The right path's own output must not come back as its input in the next chunk: with the
    // gains up, that loop would grow without end and drive the envelope.
    auto processor = makePrepared (44100.0);
    setParameter (*processor, "INPUTLevel", 1.0f);
    // Both level curves end at 6.31, so a signal passing through the two gains grows about 40
    // times. A right path feeding itself would soon be unmistakable.
    setParameter (*processor, "OUTPUTLevel", 1.0f);
    setParameter (*processor, "ENVSensitivity", 1.0f);
    auto noise = noiseBuffer (2, 8192, 21);
    // Loud stereo noise first, so that the right path holds a signal when the layout changes to
    // mono.
    processBlock (*processor, noise);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor->setBusesLayout (layout));
    processor->prepareToPlay (44100.0, 8192);

    juce::AudioBuffer<float> silence (1, 8192);

    // 24 blocks of 8192 samples are about 4.5 seconds, long enough for the envelope and the meter
    // to fall below 1e-6.
    for (int block = 0; block < 24; ++block)
    {
        // processBlock writes its output into the same buffer. Without clearing it each time, the
        // left output would become the next input.
        silence.clear();
        processBlock (*processor, silence);
    }

    EXPECT_TRUE (allFinite (silence));
    EXPECT_LT (processor->envelopeFollower.envelope, 1.0e-6f);
    EXPECT_LT (processor->levelMeterValue.load(), 1.0e-6f);
}
