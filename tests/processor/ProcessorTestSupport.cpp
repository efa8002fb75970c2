/*
 * Builds processors for the tests and drives them as a host would. A test gets one from
 * makeProcessor or makePrepared, moves its parameters, then feeds it audio through processBlock,
 * which works in place on the caller's buffer. makePrepared chooses the bus layout first and calls
 * prepareToPlay, with 512 samples, after it. The noise and finiteness helpers keep no state
 * between calls.
 */
#include "ProcessorTestSupport.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

void setParameter (juce::AudioProcessor& processor, const juce::String& paramID, float value)
{
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == paramID)
        {
            // setValueNotifyingHost takes 0 to 1, so the value is converted first: 5 in a linear
            // range of 0 to 10 goes in as 0.5.
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
            return;
        }
    }

    // Not fatal: an unknown ID marks the test as failed but lets it run on.
    ADD_FAILURE() << "no parameter " << paramID;
}

float rawParameter (VerlanoAudioProcessor& processor, const juce::String& paramID)
{
    // paramID must name a parameter of the tree, as the pointer found for it is dereferenced
    // straight away.
    return processor.valueTreeState.getRawParameterValue (paramID)->load();
}

std::unique_ptr<VerlanoAudioProcessor> makeProcessor (bool mono)
{
    auto processor = std::make_unique<VerlanoAudioProcessor>();

    if (mono)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        processor->setBusesLayout (layout);
    }

    return processor;
}

std::unique_ptr<VerlanoAudioProcessor> makePrepared (double sampleRate, bool mono)
{
    auto processor = makeProcessor (mono);
    processor->prepareToPlay (sampleRate, 512);
    return processor;
}

void processBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

void processConstant (juce::AudioProcessor& processor, float value, int numChannels, int numSamples, int blockSize)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        // The last block takes what is left: 1000 samples in blocks of 512 run as 512 and 488.
        // blockSize must be above 0 for the loop to advance.
        const int length = std::min (blockSize, numSamples - done);
        buffer.setSize (numChannels, length, false, false, true);

        // Filled again for every block, because the processor has written its output over the last
        // one.
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, length);

        processBlock (processor, buffer);
    }
}

std::vector<float> whiteNoise (int numSamples, float amplitude, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> samples ((size_t) numSamples);

    for (auto& s : samples)
        s = distribution (generator);

    return samples;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    // A buffer without channels or samples counts as finite.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;

    return true;
}

void pumpMessages (int milliseconds)
{
    MessageLoop::pumpFor (milliseconds);
}
