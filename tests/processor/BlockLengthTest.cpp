#include "ProcessorTestSupport.h"

#include "reference/EverythingMoving.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

// What a block costs must follow its length, and what it gives must not: blocks of 1 to 1500
// frames against one another, against what the driver gave before it stopped clearing its work
// buffers, and whatever the stack held before the call.
namespace
{
struct Render
{
    const char* name;
    double rate;
    int blockSize; // 0: random lengths of 1 to 1500
    bool automate; // every parameter to a random value every few blocks, the transport on and off
    bool synced;   // both generators follow a playing host
    bool mono;
    double seconds;
};

struct Rendered
{
    std::vector<float> audio; // each block's channels one after the other
    std::vector<float> lamps; // the four display values after each block
};

enum class StackBefore
{
    untouched,
    zeros,
    notANumber
};

// Leaves `value` in the stack below the caller's frame, where the locals of the next call it makes
// will lie: processBlock's work buffers take about 70 KB of it.
[[gnu::noinline]] void fillStackBelow (float value)
{
    volatile float area[32768];
    for (auto& x : area)
        x = value;
}

void automate (juce::AudioProcessor& processor, std::mt19937& random)
{
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged->getParameterID();
        const float value = normalised (random);
        ranged->setValueNotifyingHost (id == "INPUTLevel" || id == "OUTPUTLevel" ? value * 0.68f : value);
    }
}

Rendered render (const Render& r, StackBefore stack = StackBefore::untouched)
{
    auto processor = makePrepared (r.rate, r.mono);
    const int numChannels = r.mono ? 1 : 2;

    setParameter (*processor, "TONEStages", 15.0f);
    for (const auto& setting : everythingMovingSettings)
        setParameter (*processor, setting.parameterID, setting.value);

    if (r.synced)
    {
        setParameter (*processor, "LFOSync", 1.0f);
        setParameter (*processor, "RNDSync", 1.0f);
    }

    FakePlayHead playHead;
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (121.0);
    position.setIsPlaying (r.synced);
    processor->setPlayHead (&playHead);

    const int length = (int) (r.rate * r.seconds);
    const auto left = whiteNoise (length, 0.5f, 3);
    const auto right = whiteNoise (length, 0.5f, 4);

    std::srand (777);
    std::mt19937 random (31);
    std::uniform_int_distribution<int> blockSizes (1, 1500);
    juce::AudioBuffer<float> block (numChannels, 1500);
    juce::MidiBuffer midi;
    Rendered out;
    int blocksToNextChange = 0;

    for (int done = 0; done < length;)
    {
        const int n = std::min (r.blockSize > 0 ? r.blockSize : blockSizes (random), length - done);

        if (r.automate && --blocksToNextChange <= 0)
        {
            automate (*processor, random);
            position.setIsPlaying (random() % 4 != 0);
            blocksToNextChange = 1 + (int) (random() % 40);
        }

        position.setPpqPosition (121.0 / 60.0 * done / r.rate - 0.3);
        playHead.position = position;

        block.setSize (numChannels, n, false, false, true);
        std::copy_n (left.data() + done, n, block.getWritePointer (0));
        if (numChannels > 1)
            std::copy_n (right.data() + done, n, block.getWritePointer (1));

        if (stack == StackBefore::zeros)
            fillStackBelow (0.0f);
        else if (stack == StackBefore::notANumber)
            fillStackBelow (std::numeric_limits<float>::quiet_NaN());

        processor->processBlock (block, midi);

        for (int c = 0; c < numChannels; ++c)
            out.audio.insert (out.audio.end(), block.getReadPointer (c), block.getReadPointer (c) + n);

        for (const auto* lamp : { &processor->lfoMeterValue, &processor->rndMeterValue, &processor->envMeterValue,
                                  &processor->levelMeterValue })
            out.lamps.push_back (lamp->load());

        done += n;
    }

    processor->setPlayHead (nullptr);
    return out;
}

// Bit for bit, NaN included: the index of the first difference, or -1.
long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;

    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<uint32_t> (a[i]) != std::bit_cast<uint32_t> (b[i]))
            return (long) i;

    return -1;
}

uint64_t fingerprint (const Rendered& rendered)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a

    for (const auto* values : { &rendered.audio, &rendered.lamps })
        for (const float x : *values)
        {
            hash ^= std::bit_cast<uint32_t> (x);
            hash *= 1099511628211ull;
        }

    return hash;
}
} // namespace

TEST (BlockLength, TheWorkBuffersNeedNoClearing)
{
    // Each step writes what it reads first, so the work buffers may start as anything: with
    // zeros below the frame the driver starts as it did when it cleared them at every block,
    // with NaN any value read before it is written would spread to the output.
    const Render renders[] = {
        { "blocks_of_1_48000", 48000.0, 1, true, false, false, 0.3 },
        { "blocks_of_3_22050", 22050.0, 3, true, false, false, 0.3 },
        { "random_16000", 16000.0, 0, true, false, false, 1.0 },
        { "random_mono_44100", 44100.0, 0, true, false, true, 1.0 },
        { "random_synced_48000", 48000.0, 0, false, true, false, 1.0 },
    };

    for (const auto& r : renders)
    {
        SCOPED_TRACE (r.name);
        const auto zeros = render (r, StackBefore::zeros);
        const auto poisoned = render (r, StackBefore::notANumber);

        EXPECT_EQ (firstDifference (zeros.audio, poisoned.audio), -1);
        EXPECT_EQ (firstDifference (zeros.lamps, poisoned.lamps), -1);
    }
}

TEST (BlockLength, OnceTheGlidesRestTheLengthChangesNothing)
{
    // Chunks hold whole host samples, so a block's length does not change what is computed,
    // with two exceptions that no optimisation may remove: a glide is judged to have arrived at
    // the start of each chunk, and the two random generators draw their steps from one shared
    // sequence, the left one for a whole chunk before the right one. So: after the same four
    // seconds, with the random generator as a triangle, which draws nothing it shows.
    for (const double rate : { 48000.0, 22050.0, 16000.0 })
    {
        SCOPED_TRACE (rate);
        std::vector<float> firstLeft, firstRight;

        for (const int blockSize : { 512, 1, 16, 32, 64, 0 })
        {
            SCOPED_TRACE (blockSize);
            auto processor = makePrepared (rate);
            setParameter (*processor, "TONEStages", 15.0f);
            for (const auto& setting : everythingMovingSettings)
                setParameter (*processor, setting.parameterID, setting.value);
            setParameter (*processor, "RNDWave", 1.0f);

            processConstant (*processor, 0.25f, 2, (int) rate * 4, 512);
            ASSERT_FALSE (processor->rndFilterCutoff.active || processor->lfoShape.active || processor->leftPhaser.feedback.active
                          || processor->rndOscillator.left.frequency.active || processor->envelopeFollower.sensitivity.active);

            const int length = (int) rate / 2;
            const auto noise = whiteNoise (length, 0.5f, 17);
            std::mt19937 random (3);
            std::uniform_int_distribution<int> blockSizes (1, 1500);
            std::vector<float> left, right;
            juce::AudioBuffer<float> block (2, 1500);

            for (int done = 0; done < length;)
            {
                const int n = std::min (blockSize > 0 ? blockSize : blockSizes (random), length - done);
                block.setSize (2, n, false, false, true);
                block.copyFrom (0, 0, noise.data() + done, n);
                block.copyFrom (1, 0, noise.data() + done, n, -0.5f);
                processBlock (*processor, block);

                left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
                right.insert (right.end(), block.getReadPointer (1), block.getReadPointer (1) + n);
                done += n;
            }

            if (firstLeft.empty())
            {
                firstLeft = left;
                firstRight = right;
                continue;
            }

            EXPECT_EQ (firstDifference (left, firstLeft), -1);
            EXPECT_EQ (firstDifference (right, firstRight), -1);
        }
    }
}

TEST (BlockLength, OutputIsBitForBitWhatItWas)
{
    // Fingerprints of the output and the lamps as the driver gave them before blocks of a few
    // frames were made cheap; any change to what the processor computes shows here. Renders
    // that change on purpose are recorded anew from the failure message.
    const struct
    {
        Render render;
        uint64_t fingerprint;
    } cases[] = {
        { { "blocks_of_1_48000", 48000.0, 1, true, false, false, 0.5 }, 0x6d24833ce92c8b84ull },
        { { "blocks_of_16_48000", 48000.0, 16, true, false, false, 1.0 }, 0x77a60d86e9448e5cull },
        { { "blocks_of_32_48000", 48000.0, 32, true, false, false, 1.0 }, 0x9ce6c24c9b509abcull },
        { { "blocks_of_64_48000", 48000.0, 64, true, false, false, 1.0 }, 0x47baf21bd6571f6eull },
        { { "blocks_of_512_48000", 48000.0, 512, true, false, false, 1.0 }, 0x5739b6f18ccdf40aull },
        { { "random_48000", 48000.0, 0, true, false, false, 1.5 }, 0x874e099c5ba051f2ull },
        { { "blocks_of_32_synced_48000", 48000.0, 32, false, true, false, 1.0 }, 0xb88b3a6ea45b56c0ull },
        { { "random_mono_44100", 44100.0, 0, true, false, true, 1.0 }, 0xa8a36c5f5bef1dcaull },
        { { "random_96000", 96000.0, 0, true, false, false, 1.0 }, 0x3b77184ed1d75df0ull },
        { { "random_22050", 22050.0, 0, true, false, false, 1.0 }, 0x6ddb257a7052193aull },
        { { "blocks_of_7_16000", 16000.0, 7, true, true, false, 1.0 }, 0x640dfc29391a219cull },
    };

    for (const auto& c : cases)
    {
        const auto actual = fingerprint (render (c.render));
        EXPECT_EQ (actual, c.fingerprint) << c.render.name << ": 0x" << std::hex << actual << "ull";
    }
}
