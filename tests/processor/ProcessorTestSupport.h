#pragma once

#include "processor/VerlanoAudioProcessor.h"

#include <memory>
#include <vector>

// Helpers shared by the processor tests: hosting the processor the way the framework's wrapper
// does (parameters by normalised value, a play head, blocks of audio).

struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> position;

    juce::Optional<PositionInfo> getPosition() const override { return position; }
};

// Sets a parameter to a value in its own range, as the host's automation would.
void setParameter (juce::AudioProcessor& processor, const juce::String& paramID, float value);

// The value the block driver reads for a parameter.
float rawParameter (VerlanoAudioProcessor& processor, const juce::String& paramID);

std::unique_ptr<VerlanoAudioProcessor> makeProcessor (bool mono = false);
std::unique_ptr<VerlanoAudioProcessor> makePrepared (double sampleRate, bool mono = false);

void processBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer);

// Runs numSamples of a constant value through the processor in blocks of blockSize.
void processConstant (juce::AudioProcessor& processor, float value, int numChannels, int numSamples, int blockSize);

// Uniform white noise in -amplitude..amplitude from a fixed seed.
std::vector<float> whiteNoise (int numSamples, float amplitude, unsigned seed);

bool allFinite (const juce::AudioBuffer<float>& buffer);

// Runs the message loop for a while, as a host's would between its calls.
void pumpMessages (int milliseconds);
