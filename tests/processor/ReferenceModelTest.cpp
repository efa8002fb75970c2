#include "ProcessorTestSupport.h"

#include "processor/StageTable.h"
#include "reference/EverythingMoving.h"
#include "reference/processor/VerlanoAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// The optimised processor against the straightforward model it replaced: the same input, the same
// automation and the same host position, rendered by each in turn from the same rand() sequence.
namespace
{
// Absolute, not relative: 1.0e-5 is 100 dB below a full scale of 1.0.
constexpr float bound = 1.0e-5f;
constexpr unsigned randSeed = 12345;

enum class Automation
{
    stagesInTurn, // every "TONEStages" choice in turn, with everything else moving
    everything    // every parameter to a random value every few blocks, transport on and off
};

struct Scene
{
    const char* name;
    double rate;
    Automation automation;
    double seconds;
    bool mono;
    int blockSize = 0; // 0: random lengths of 1 to 1500
};

const Scene scenes[] = {
    { "stages_44100", 44100.0, Automation::stagesInTurn, 5.1, false },
    { "stages_48000", 48000.0, Automation::stagesInTurn, 5.1, false },
    { "stages_96000", 96000.0, Automation::stagesInTurn, 5.1, false },
    { "automation_44100", 44100.0, Automation::everything, 3.0, false },
    { "automation_48000", 48000.0, Automation::everything, 3.0, false },
    { "automation_96000", 96000.0, Automation::everything, 3.0, false },
    { "automation_mono_48000", 48000.0, Automation::everything, 1.0, true },
    { "automation_22050", 22050.0, Automation::everything, 1.0, false },
    { "blocks_of_1_48000", 48000.0, Automation::everything, 0.5, false, 1 },
    { "blocks_of_16_48000", 48000.0, Automation::everything, 1.0, false, 16 },
    { "blocks_of_32_48000", 48000.0, Automation::everything, 1.0, false, 32 },
    { "blocks_of_64_48000", 48000.0, Automation::everything, 1.0, false, 64 },
    { "blocks_of_512_48000", 48000.0, Automation::everything, 1.0, false, 512 },
};

void moveEverything (juce::AudioProcessor& processor)
{
    for (const auto& setting : everythingMovingSettings)
        setParameter (processor, setting.parameterID, setting.value);
}

// Every parameter somewhere in its range; the two gains stay at or below 0 dB, so that the
// absolute bound means the same as at unity gain.
void automateEverything (juce::AudioProcessor& processor, std::mt19937& random)
{
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();
        // Values are handed out in the order of getParameters, one draw per ranged parameter. Both
        // processors therefore have to list their parameters in the same order, or the runs would
        // receive different automation.
        const float value = normalised (random);
        const bool isGain = id == "INPUTLevel" || id == "OUTPUTLevel";
        ranged->setValueNotifyingHost (isGain ? value * 0.68f : value);
    }
}

// Noise in bursts over a low tone, so that the envelope rises and falls.
std::vector<float> sceneInput (const Scene& scene, int numSamples, int channel)
{
    // Seeds 7 and 8 and burst rates of 1.3 and 1.7 Hz make the two channels differ, so that
    // swapped or mixed-up channels show as a deviation.
    auto samples = whiteNoise (numSamples, 0.5f, 7u + (unsigned) channel);
    const double burstHz = 1.3 + 0.4 * channel;

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = (double) i / scene.rate;
        // Runs between 0 and 1 and is squared below. With noise up to 0.5 and a tone of 0.2, the
        // input stays within about 0.7.
        const double burst = 0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * burstHz * t);
        const double tone = 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t);
        samples[(size_t) i] = (float) (samples[(size_t) i] * burst * burst + tone);
    }

    return samples;
}

// Both channels, one after the other.
std::vector<float> render (juce::AudioProcessor& processor, const Scene& scene)
{
    const int numChannels = scene.mono ? 1 : 2;

    if (scene.mono)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        processor.setBusesLayout (layout);
    }

    const int length = (int) (scene.rate * scene.seconds);
    std::vector<std::vector<float>> input;
    for (int c = 0; c < numChannels; ++c)
        input.push_back (sceneInput (scene, length, c));

    std::srand (randSeed);
    std::mt19937 random (99);
    std::uniform_int_distribution<int> blockSizes (1, 1500);

    processor.prepareToPlay (scene.rate, 512);
    moveEverything (processor);

    FakePlayHead playHead;
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (123.0);
    position.setIsPlaying (true);
    processor.setPlayHead (&playHead);

    std::vector<float> output ((size_t) (length * numChannels));
    juce::AudioBuffer<float> block (numChannels, 1500);
    int blocksToNextChange = 0;

    for (int done = 0; done < length;)
    {
        const int n = std::min (scene.blockSize > 0 ? scene.blockSize : blockSizes (random), length - done);

        if (scene.automation == Automation::stagesInTurn)
        {
            const int stage = std::min (numStageConfigurations - 1, done * numStageConfigurations / length);
            setParameter (processor, "TONEStages", (float) stage);
        }
        else if (--blocksToNextChange <= 0)
        {
            automateEverything (processor, random);
            position.setIsPlaying (random() % 4 != 0);
            // Short fixed blocks wait as long as the random ones do on average, some 750 frames.
            const int blocksPerStep = scene.blockSize > 0 ? std::max (1, 750 / scene.blockSize) : 1;
            blocksToNextChange = (1 + (int) (random() % 12)) * blocksPerStep;
        }

        position.setPpqPosition (123.0 / 60.0 * (double) done / scene.rate - 0.5);
        playHead.position = position;

        block.setSize (numChannels, n, false, false, true);
        for (int c = 0; c < numChannels; ++c)
            std::copy_n (input[(size_t) c].data() + done, n, block.getWritePointer (c));

        processBlock (processor, block);

        for (int c = 0; c < numChannels; ++c)
            std::copy_n (block.getReadPointer (c), n, output.data() + (size_t) (c * length + done));

        done += n;
    }

    processor.setPlayHead (nullptr);
    return output;
}

// Named in test output instead of dumped as bytes.
void PrintTo (const Scene& c, std::ostream* os)
{
    *os << c.name;
}

class ReferenceModel : public testing::TestWithParam<Scene>
{
};
} // namespace

TEST_P (ReferenceModel, OutputMatchesTheStraightforwardModel)
{
    const Scene& scene = GetParam();

    reference::VerlanoAudioProcessor model;
    const auto expected = render (model, scene);

    VerlanoAudioProcessor processor;
    const auto actual = render (processor, scene);

    // The loop indexes both vectors by one size, so a mismatch has to stop the test here.
    ASSERT_EQ (actual.size(), expected.size());

    float deviation = 0.0f;
    double energy = 0.0;
    size_t worst = 0;

    for (size_t i = 0; i < actual.size(); ++i)
    {
        // A NaN anywhere fails the comparison below.
        const float d = std::isnan (actual[i]) != std::isnan (expected[i]) ? INFINITY : std::abs (actual[i] - expected[i]);
        if (! (d <= deviation))
        {
            deviation = d;
            // An index into the channel-after-channel output: in a stereo scene, one from half the
            // size onwards belongs to the second channel.
            worst = i;
        }
        // The mean of these squares has to exceed 1.0e-4, an RMS of 0.01. A NaN in the model's
        // output carries through the sum and fails that check too, even where both outputs hold a
        // NaN.
        energy += (double) expected[i] * expected[i];
    }

    // Reported on success as well, so a deviation creeping towards the bound can be seen before it
    // fails.
    RecordProperty ("maxDeviation", std::to_string (deviation));
    std::cout << "[ deviation ] " << scene.name << ": " << deviation << std::endl;

    // A silent render would match anything.
    EXPECT_GT (energy / (double) expected.size(), 1.0e-4);
    EXPECT_LE (deviation, bound) << "at sample " << worst << ": " << actual[worst] << " instead of " << expected[worst];

    // The lamps of the last chunk too.
    EXPECT_NEAR (processor.lfoMeterValue.load(), model.lfoMeterValue.load(), bound);
    EXPECT_NEAR (processor.rndMeterValue.load(), model.rndMeterValue.load(), bound);
    EXPECT_NEAR (processor.envMeterValue.load(), model.envMeterValue.load(), bound);
    EXPECT_NEAR (processor.levelMeterValue.load(), model.levelMeterValue.load(), bound);
}

INSTANTIATE_TEST_SUITE_P (Scenes, ReferenceModel, testing::ValuesIn (scenes),
                          [] (const testing::TestParamInfo<Scene>& p) { return std::string (p.param.name); });

// Tails: after the input stops, the product's output must die away as the model's does. The
// comparison above is absolute and a quiet tone far below its bound would pass it, so each tail
// is measured in dB: an impulse after a second of silence, then the level from 5 s to 6 s after
// it, which must be below -180 dB or within 6 dB of the model's.
namespace
{
struct TailCase
{
    int stages; // "TONEStages" choice
    float feedback, frequency;
    bool modulated; // "MODLfo" and "MODRnd" at their defaults, else 0
};

std::vector<TailCase> tailCases()
{
    std::vector<TailCase> cases;
    const auto add = [&] (TailCase c)
    {
        const auto same = [&] (const TailCase& o)
        {
            return o.stages == c.stages && o.feedback == c.feedback && o.frequency == c.frequency && o.modulated == c.modulated;
        };
        if (std::none_of (cases.begin(), cases.end(), same))
            cases.push_back (c);
    };

    // The loop closest to ringing, all-pass feedback at the lowest sweep, in every configuration.
    for (int stages = 0; stages < numStageConfigurations; ++stages)
        for (float feedback : { 0.0f, 1.0f })
            add ({ stages, feedback, 0.0f, false });

    // "4 :4", "6 :6", "8 :8" and "8 :2 + 4 + 6 + 8" through the range of the other settings.
    for (int stages : { 5, 10, 16, 15 })
        for (float feedback : { 0.0f, 0.01f, 0.5f, 0.99f, 1.0f })
            for (float frequency : { 0.0f, 0.5f })
                for (bool modulated : { false, true })
                    add ({ stages, feedback, frequency, modulated });

    return cases;
}

struct Tail
{
    double earlyDb, lateDb;
};

Tail impulseTail (juce::AudioProcessor& processor, const TailCase& c)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    const int impulseAt = (int) rate;
    const int length = impulseAt + (int) (6.0 * rate);

    std::srand (randSeed);
    processor.prepareToPlay (rate, blockSize);
    setParameter (processor, "TONEStages", (float) c.stages);
    setParameter (processor, "MAINFeedback", c.feedback);
    setParameter (processor, "MAINFrequency", c.frequency);
    if (! c.modulated)
    {
        setParameter (processor, "MODLfo", 0.0f);
        setParameter (processor, "MODRnd", 0.0f);
    }

    const auto levelDb = [] (double sumOfSquares, double count) { return 10.0 * std::log10 (sumOfSquares / count + 1.0e-300); };
    double early = 0.0, late = 0.0;
    juce::AudioBuffer<float> block (2, blockSize);

    for (int done = 0; done < length; done += blockSize)
    {
        block.clear();
        if (impulseAt >= done && impulseAt < done + blockSize)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, impulseAt - done, 0.5f);

        processBlock (processor, block);

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const double seconds = (double) (done + i - impulseAt) / rate;
                const double x = block.getSample (channel, i);
                if (seconds >= 0.0 && seconds < 0.1)
                    early += x * x;
                else if (seconds >= 5.0 && seconds < 6.0)
                    late += x * x;
            }
        }
    }

    return { levelDb (early, 2.0 * 0.1 * rate), levelDb (late, 2.0 * rate) };
}

void PrintTo (const TailCase& c, std::ostream* os)
{
    *os << "stages " << c.stages << ", feedback " << c.feedback << ", frequency " << c.frequency
        << (c.modulated ? ", modulated" : ", still");
}

class ImpulseTail : public testing::TestWithParam<TailCase>
{
};
} // namespace

TEST_P (ImpulseTail, DiesAwayAsTheModelsDoes)
{
    const auto& c = GetParam();

    reference::VerlanoAudioProcessor model;
    const auto expected = impulseTail (model, c);

    VerlanoAudioProcessor processor;
    const auto actual = impulseTail (processor, c);

    RecordProperty ("tailDb", std::to_string (actual.lateDb));
    RecordProperty ("modelTailDb", std::to_string (expected.lateDb));

    // The impulse itself came through.
    EXPECT_GT (actual.earlyDb, -80.0);
    EXPECT_TRUE (actual.lateDb < -180.0 || std::abs (actual.lateDb - expected.lateDb) <= 6.0)
        << "tail at " << actual.lateDb << " dB, the model's at " << expected.lateDb << " dB";
}

INSTANTIATE_TEST_SUITE_P (Settings, ImpulseTail, testing::ValuesIn (tailCases()),
                          [] (const testing::TestParamInfo<TailCase>& p)
                          {
                              const auto& c = p.param;
                              return "stages" + std::to_string (c.stages) + "_feedback" + std::to_string ((int) std::lround (c.feedback * 100.0f))
                                     + "_frequency" + std::to_string ((int) std::lround (c.frequency * 100.0f)) + (c.modulated ? "_modulated" : "_still");
                          });

