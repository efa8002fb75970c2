#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

// Bypassed, the processor hands the input back as late as its processed output comes, so that a
// host compensating the reported latency keeps the track in time whichever way it is switched.
namespace
{
struct Setup
{
    double rate;
    bool mono;
    int latency;
};

const Setup setups[] = {
    { 48000.0, false, 4 },
    { 44100.0, true, 4 },
    { 22050.0, false, 4 },
    { 96000.0, false, 0 },
    { 192000.0, true, 0 },
};

void processBypassed (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);
}

int channelsOf (const Setup& s)
{
    return s.mono ? 1 : 2;
}
} // namespace

TEST (Bypass, AnImpulseComesOutAtTheLatency)
{
    for (const auto& s : setups)
    {
        for (const int blockSize : { 512, 3, 1 })
        {
            SCOPED_TRACE (testing::Message() << s.rate << " Hz, " << channelsOf (s) << " channels, blocks of " << blockSize);
            auto processor = makePrepared (s.rate, s.mono);
            ASSERT_EQ (processor->getLatencySamples(), s.latency);

            std::vector<float> output;
            juce::AudioBuffer<float> block (channelsOf (s), blockSize);

            for (int done = 0; done < 16; done += blockSize)
            {
                block.clear();
                if (done == 0)
                    for (int c = 0; c < channelsOf (s); ++c)
                        block.setSample (c, 0, 0.75f);

                processBypassed (*processor, block);

                for (int i = 0; i < blockSize; ++i)
                    for (int c = 0; c < channelsOf (s); ++c)
                        EXPECT_EQ (block.getSample (c, i), done + i == s.latency ? 0.75f : 0.0f) << "sample " << done + i;
            }
        }
    }
}

TEST (Bypass, AProcessedImpulsePeaksAtTheLatencyToo)
{
    // The phaser mixed out, the dry signal through the resampling filters: their delay is what
    // the latency reports, at host rates that are the internal rate. (Below 44100 Hz the filters
    // run at a multiple of the host rate, and their delay is a fraction of the 4 host samples
    // reported; the bypass follows the report, which is what a host compensates.)
    for (const auto& s : setups)
    {
        if (s.rate < 44100.0)
            continue;

        SCOPED_TRACE (s.rate);
        auto processor = makePrepared (s.rate, s.mono);
        setParameter (*processor, "TONEPolarimix", 0.5f);
        processConstant (*processor, 0.0f, channelsOf (s), (int) s.rate, 512);

        juce::AudioBuffer<float> block (channelsOf (s), 64);
        block.clear();
        block.setSample (0, 0, 1.0f);
        processBlock (*processor, block);

        const auto* y = block.getReadPointer (0);
        EXPECT_EQ (std::max_element (y, y + 64, [] (float a, float b) { return std::abs (a) < std::abs (b); }) - y, s.latency);
    }
}

TEST (Bypass, SwitchingBetweenProcessedAndBypassedBlocksKeepsTheTiming)
{
    // Every bypassed sample is the input sample `latency` earlier, whether that one came in
    // through a processed block or a bypassed one, in blocks shorter than the delay too and far
    // longer than prepared for.
    for (const auto& s : setups)
    {
        SCOPED_TRACE (testing::Message() << s.rate << " Hz, " << channelsOf (s) << " channels");
        auto processor = makePrepared (s.rate, s.mono);

        const int length = 40000;
        std::vector<std::vector<float>> input;
        for (int c = 0; c < channelsOf (s); ++c)
            input.push_back (whiteNoise (length, 0.5f, 40u + (unsigned) c));

        std::mt19937 random (8);
        std::uniform_int_distribution<int> shortOrLong (0, 3);
        juce::AudioBuffer<float> block (channelsOf (s), 4096);
        int bypassedSamples = 0;

        for (int done = 0; done < length;)
        {
            const int kind = shortOrLong (random);
            const int n = std::min (length - done, kind == 0 ? 1 + (int) (random() % 5) : (kind == 1 ? 4096 : 1 + (int) (random() % 700)));
            const bool bypassed = random() % 2 == 0;

            block.setSize (channelsOf (s), n, false, false, true);
            for (int c = 0; c < channelsOf (s); ++c)
                block.copyFrom (c, 0, input[(size_t) c].data() + done, n);

            if (bypassed)
                processBypassed (*processor, block);
            else
                processBlock (*processor, block);

            if (bypassed)
            {
                for (int c = 0; c < channelsOf (s); ++c)
                    for (int i = 0; i < n; ++i)
                    {
                        const int from = done + i - s.latency;
                        ASSERT_EQ (block.getSample (c, i), from < 0 ? 0.0f : input[(size_t) c][(size_t) from])
                            << "channel " << c << ", sample " << done + i;
                    }

                bypassedSamples += n;
            }

            done += n;
        }

        EXPECT_GT (bypassedSamples, length / 4);
    }
}

TEST (Bypass, PreparingAgainStartsTheDelayAfresh)
{
    auto processor = makePrepared (48000.0);
    juce::AudioBuffer<float> ones (2, 8);

    for (const double rate : { 48000.0, 96000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 8);
        processBlock (*processor, ones);

        processor->prepareToPlay (rate, 512);
        const int latency = processor->getLatencySamples();

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 8);
        processBypassed (*processor, ones);

        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (ones.getSample (1, i), i < latency ? 0.0f : 1.0f) << "sample " << i;
    }
}
