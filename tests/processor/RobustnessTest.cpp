/*
 * Feeds a prepared VerlanoAudioProcessor extreme input, automation and block sizes, and checks
 * that NaN or infinity neither spreads through the output nor stays in the state carried between
 * chunks. The first test sweeps random combinations over many sample rates, with input made by
 * fill; the other two each isolate one cause, a single bad sample and bad parameter values. All
 * three finish by asking stateIsFinite, because a bad value can sit in a filter or smoother before
 * it is heard.
 */
#include "ProcessorTestSupport.h"
#include "tests/support/FrameworkAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
// The order matters: the sweep casts a drawn 0 to 3 to this type, so a new kind also needs a
// higher upper bound in signalKind.
enum class Signal
{
    silence,
    fullScaleNoise,
    denormals,
    nonFiniteBurst
};

// Overwrites every sample, drawing separately for each channel, so stereo channels differ. The
// number of draws depends on the signal and the buffer size, so changing either shifts all later
// random choices in the sweep.
void fill (juce::AudioBuffer<float>& buffer, Signal signal, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() };

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            float value = 0.0f;

            switch (signal)
            {
                case Signal::silence:        break;
                case Signal::fullScaleNoise: value = unit (random); break;
                // The smallest normal float is about 1.18e-38, so scaling by 1.0e-39 leaves every
                // nonzero value subnormal.
                case Signal::denormals:      value = unit (random) * 1.0e-39f; break;
                // The first draw picks the case and the second supplies the ordinary value. About
                // one sample in twenty exceeds 0.9 and becomes special, its kind set by position:
                // i = 4 gives 4 % 3 = 1, positive infinity.
                case Signal::nonFiniteBurst: value = unit (random) > 0.9f ? specials[(size_t) i % 3] : unit (random); break;
            }

            buffer.setSample (c, i, value);
        }
    }
}

// Every state that carries from one chunk to the next.
bool stateIsFinite (const VerlanoAudioProcessor& p)
{
    // The result is accumulated with && through all the loops below, so one NaN or infinity
    // anywhere makes it false. State added to the processor has to be added here too, or the tests
    // will not notice it going bad.
    bool finite = std::isfinite (p.envelopeFollower.envelope) && std::isfinite (p.levelMeterValue.load())
                  && std::isfinite (p.envMeterValue.load()) && std::isfinite (p.lfoMeterValue.load())
                  && std::isfinite (p.rndMeterValue.load());

    for (const auto* generator : { &p.lfoOscillator.left, &p.lfoOscillator.right, &p.rndOscillator.left, &p.rndOscillator.right })
        finite = finite && std::isfinite (generator->phase) && std::isfinite (generator->heldRandom)
                 && std::isfinite (generator->frequency.current);

    for (double z : p.rndFilterState)
        finite = finite && std::isfinite (z);

    for (int c = 0; c < 2; ++c)
        finite = finite && std::isfinite (p.modulationSmoother.state[c]) && std::isfinite (p.dcBlocker.state[c]);

    for (const auto& smoother : p.meterSmoothers)
        finite = finite && std::isfinite (smoother.state[0]);

    for (const auto* smoother : p.blockSmoothers)
        finite = finite && std::isfinite (smoother->current);

    for (const auto* channel : { &p.leftPhaser, &p.rightPhaser })
    {
        for (int s = 0; s < 8; ++s)
            finite = finite && std::isfinite (channel->stageStates[s]);

        for (const auto* filter : { &channel->upsamplingFilter, &channel->downsamplingFilter })
            for (const auto& pair : filter->state)
                finite = finite && std::isfinite (pair[0]) && std::isfinite (pair[1]);
    }

    return finite;
}
} // namespace

TEST (Robustness, SurvivesAnyAutomationBlockSizeRateAndInput)
{
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other values with a different one.
    std::mt19937 random (2024);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);
    // Zero is included on purpose, so empty blocks are processed as well.
    std::uniform_int_distribution<int> blockSize (0, 8192);
    std::uniform_int_distribution<int> signalKind (0, 3);

    std::vector<double> rates { 8000.0, 11025.0, 14700.0, 16000.0, 22050.0, 32000.0, 44100.0,
                                48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };

    for (int extra = 0; extra < 4; ++extra)
        rates.push_back (std::uniform_real_distribution<double> (8000.0, 384000.0) (random));

    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        const bool mono = random() % 4 == 0;
        auto processor = makePrepared (rate, mono);
        FakePlayHead playHead;
        processor->setPlayHead (&playHead);

        // Internal samples per rate stay bounded, so that low rates (more held samples per host
        // sample) cost no more than high ones.
        const int blocks = rate < 30000.0 ? 10 : 20;
        bool previousWasBurst = false;
        // Starting below zero also covers positions before the start of the timeline.
        double ppq = -4.0;

        for (int block = 0; block < blocks; ++block)
        {
            for (auto* parameter : processor->getParameters())
                parameter->setValueNotifyingHost (normalised (random));

            juce::AudioPlayHead::PositionInfo position;
            position.setIsPlaying (random() % 2 == 0);
            position.setBpm (std::uniform_real_distribution<double> (20.0, 300.0) (random));
            position.setPpqPosition (ppq);
            playHead.position = position;

            const int length = blockSize (random);
            // Advances two quarter notes per second, 120 BPM whatever tempo was drawn above: 4410
            // samples at 44100 Hz add 0.2.
            ppq += length / rate * 2.0;
            // A burst is followed by plain noise, so the block after it always has its output
            // checked, which shows that the processor recovers.
            const auto signal = previousWasBurst ? Signal::fullScaleNoise : static_cast<Signal> (signalKind (random));

            juce::AudioBuffer<float> buffer (mono ? 1 : 2, length);
            fill (buffer, signal, random);
            processBlock (*processor, buffer);

            // A burst may come through in its own block, so only the output of other signals must
            // be finite. The state check below has no such exception: it must hold right after a
            // burst too.
            if (signal != Signal::nonFiniteBurst)
            {
                ASSERT_TRUE (allFinite (buffer)) << "block " << block;
            }

            if (length > 0)
            {
                ASSERT_TRUE (stateIsFinite (*processor)) << "block " << block;
            }

            // An empty burst block carried no bad samples, so it does not force noise next.
            previousWasBurst = signal == Signal::nonFiniteBurst && length > 0;
        }

        // playHead is local to this iteration, so the processor lets go of it before it is
        // destroyed.
        processor->setPlayHead (nullptr);
    }
}

TEST (Robustness, OutputIsFiniteFromTheChunkAfterANonFiniteSample)
{
    // The largest float is finite itself, but squaring it or applying a gain of two overflows to
    // infinity.
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max() };

    for (const float special : specials)
    {
        SCOPED_TRACE (special);
        auto processor = makePrepared (44100.0);
        setParameter (*processor, "ENVSensitivity", 1.0f);
        setParameter (*processor, "RNDWave", 1.0f);

        auto noise = whiteNoise (3000, 0.5f, 6);
        // Index 100 lies well inside the first chunk, so samples 1024 to 2999 hold only ordinary
        // noise. Both channels are copied from this array and get the bad sample at the same
        // place.
        noise[100] = special;
        juce::AudioBuffer<float> buffer (2, 3000);
        buffer.copyFrom (0, 0, noise.data(), 3000);
        buffer.copyFrom (1, 0, noise.data(), 3000);
        processBlock (*processor, buffer);

        // The first chunk holds the damage; the second (from 1024 on) is clean again.
        for (int c = 0; c < 2; ++c)
            for (int i = 1024; i < 3000; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << c << ", " << i;

        EXPECT_TRUE (stateIsFinite (*processor));

        // And what follows sounds as it would have: the envelope picks up the input again.
        processConstant (*processor, 0.25f, 2, 4410, 441);
        // An envelope stuck at zero would pass the finiteness check above, so this asks for actual
        // movement.
        EXPECT_GT (processor->envelopeFollower.envelope, 0.01f);
    }
}

TEST (Robustness, HostValuesThatAreNotNumbersDoNoHarm)
{
    for (const float special : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (special);
        auto processor = makePrepared (44100.0);

        {
            // The framework's parameters assert on a value outside 0 to 1, as a faulty host's is.
            const FrameworkAssertions::ScopedExpected faultyHost;

            // The inner scope ends before any audio is processed, so the expected assertions cover
            // only these calls.
            for (auto* parameter : processor->getParameters())
                parameter->setValueNotifyingHost (special);
        }

        // The input is clean, so anything non-finite below can only come from the parameters.
        // Unlike the test above, no leading chunk is excused.
        auto noise = whiteNoise (4096, 0.5f, 12);
        juce::AudioBuffer<float> buffer (2, 4096);
        buffer.copyFrom (0, 0, noise.data(), 4096);
        buffer.copyFrom (1, 0, noise.data(), 4096);
        processBlock (*processor, buffer);

        EXPECT_TRUE (allFinite (buffer));
        EXPECT_TRUE (stateIsFinite (*processor));
    }
}
