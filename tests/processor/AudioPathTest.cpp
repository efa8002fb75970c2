/*
 * Runs constants, a sine and noise through a prepared processor and checks the output and the
 * level lamp. The tests set their parameters first, then let enough audio pass for gains, meter
 * and filters to settle before they measure a steady state. Where two processors are compared, the
 * C random generator is seeded alike before each run, so that their modulation matches.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Feeds one block filled with a constant and returns the largest absolute sample of all channels.
// The processor keeps its state between calls, so the result depends on what ran before.
float peakOfLastBlock (juce::AudioProcessor& processor, float value, int numChannels, int blockSize)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, blockSize);

    processBlock (processor, buffer);
    return buffer.getMagnitude (0, blockSize);
}
} // namespace

TEST (AudioPath, LevelLampShowsTwentyTimesTheRmsOfTheSummedInput)
{
    const struct
    {
        const char* description;
        bool mono;
        float left, right;
        // The RMS of a constant is its own size, so stereo gives 20 x (0.025 + 0.025) = 1, and a
        // single channel gives 20 x 0.025 = 0.5.
        float level;
    } cases[] = {
        { "stereo", false, 0.025f, 0.025f, 1.0f },
        { "one-sided stereo", false, 0.025f, 0.0f, 0.5f },
        { "mono", true, 0.025f, 0.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        auto processor = makePrepared (48000.0, c.mono);
        juce::AudioBuffer<float> buffer (c.mono ? 1 : 2, 512);

        // 100 blocks of 512 samples are a little over one second at 48 kHz, time for the input
        // gain and the meter to settle.
        for (int block = 0; block < 100; ++block)
        {
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), c.left, 512);
            if (! c.mono)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (1), c.right, 512);

            processBlock (*processor, buffer);
        }

        // A settled 32-bit one-pole stops just short of its input.
        EXPECT_NEAR (processor->levelMeterValue.load(), c.level, 1.0e-4f);
    }
}

TEST (AudioPath, LevelIsMeasuredAfterTheInputGain)
{
    auto processor = makePrepared (48000.0);
    setParameter (*processor, "INPUTLevel", 0.0f);
    processConstant (*processor, 0.025f, 2, 48000, 512);
    EXPECT_EQ (processor->levelMeterValue.load(), 0.0f);
    EXPECT_LT (peakOfLastBlock (*processor, 0.025f, 2, 512), 1.0e-6f);

    setParameter (*processor, "INPUTLevel", 0.8f);
    processConstant (*processor, 0.025f, 2, 48000, 512);
    // 20 x (0.025 + 0.025) is 1, so the lamp reads the gain itself here: 1.995, about +6 dB.
    EXPECT_NEAR (processor->levelMeterValue.load(), 1.995f, 1.0e-3f);
}

TEST (AudioPath, ConstantInputIsRemovedByTheDcBlocker)
{
    // With the sweep held still, a step passes at first and then dies away with the 8 Hz
    // blocker's time constant of about 20 ms.
    auto processor = makePrepared (44100.0);
    setParameter (*processor, "MODLfo", 0.0f);
    setParameter (*processor, "MODRnd", 0.0f);
    processConstant (*processor, 0.0f, 2, 44100, 512); // the gains glide in from 0 first

    // 64 samples last about 1.5 ms, short against the 20 ms time constant, so most of the step is
    // still there. The half second that follows is some 25 time constants.
    EXPECT_GT (peakOfLastBlock (*processor, 0.5f, 2, 64), 0.3f);
    processConstant (*processor, 0.5f, 2, 22050, 512);
    EXPECT_LT (peakOfLastBlock (*processor, 0.5f, 2, 512), 1.0e-4f);
}

TEST (AudioPath, NoMixPassesTheDryInputThroughTheChannelFilters)
{
    // Polarimix 0.5 is no wet signal at all; a 1 kHz sine then keeps its level.
    auto processor = makePrepared (44100.0);
    setParameter (*processor, "TONEPolarimix", 0.5f);
    processConstant (*processor, 0.0f, 2, 44100, 512);

    const int length = 44100;
    juce::AudioBuffer<float> buffer (2, length);

    for (int i = 0; i < length; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, 0.25f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * (float) i / 44100.0f));

    processBlock (*processor, buffer);

    const float inputRms = 0.25f / std::sqrt (2.0f);
    // Only the second half is measured, which leaves out the filters' onset. Its 22050 samples
    // hold 500 whole cycles of 1 kHz, so no partial cycle shifts the RMS.
    EXPECT_NEAR (buffer.getRMSLevel (0, length / 2, length / 2) / inputRms, 1.0f, 0.003f);
    EXPECT_NEAR (buffer.getRMSLevel (1, length / 2, length / 2) / inputRms, 1.0f, 0.003f);
}

TEST (AudioPath, OutputGainScalesTheResult)
{
    auto unity = makePrepared (44100.0);
    auto loud = makePrepared (44100.0);
    setParameter (*loud, "OUTPUTLevel", 0.76f); // +4 dB, 1.585

    const auto noise = whiteNoise (88200, 0.1f, 4);
    juce::AudioBuffer<float> a (2, 88200), b (2, 88200);

    for (auto* buffer : { &a, &b })
    {
        buffer->copyFrom (0, 0, noise.data(), 88200);
        buffer->copyFrom (1, 0, noise.data(), 88200);
    }

    std::srand (2);
    processBlock (*unity, a);
    std::srand (2);
    processBlock (*loud, b);

    // Once the gain has glided in, the two differ by the gain alone.
    EXPECT_NEAR (b.getRMSLevel (0, 44100, 44100) / a.getRMSLevel (0, 44100, 44100), 1.585f, 1.0e-3f);
}
