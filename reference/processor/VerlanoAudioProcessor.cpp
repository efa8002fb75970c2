#include "reference/processor/VerlanoAudioProcessor.h"

#include "processor/VerlanoAudioProcessor.h"

#include <algorithm>

namespace reference
{
VerlanoAudioProcessor::VerlanoAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "Verlano", createParameterLayout())
{
    rndFilterCutoff.setTarget (100.0f);
    rndFilterQ.setTarget (0.707f);
    rndFilterGain.setTarget (0.0f);

    for (int k = 0; k < numStageConfigurations; ++k)
    {
        const auto& row = stageTable[(size_t) k];
        stageSelectors[k] = row.stageSelector;
        std::copy (std::begin (row.tapWeights), std::end (row.tapWeights), stageTapWeights[k]);
    }

    if (valueTreeState.state.isValid())
        valueTreeState.state.setProperty ("version", JucePlugin_VersionString, nullptr);
}

VerlanoAudioProcessor::~VerlanoAudioProcessor() = default;

const juce::String VerlanoAudioProcessor::getName() const
{
    return "Verlano - Orbinalia";
}

void VerlanoAudioProcessor::releaseResources()
{
}

bool VerlanoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

double VerlanoAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool VerlanoAudioProcessor::acceptsMidi() const
{
    return false;
}

bool VerlanoAudioProcessor::producesMidi() const
{
    return false;
}

bool VerlanoAudioProcessor::hasEditor() const
{
    return false;
}

int VerlanoAudioProcessor::getNumPrograms()
{
    return 1;
}

int VerlanoAudioProcessor::getCurrentProgram()
{
    return 0;
}

void VerlanoAudioProcessor::setCurrentProgram (int)
{
}

const juce::String VerlanoAudioProcessor::getProgramName (int index)
{
    // The framework's VST3 wrapper publishes a one-entry program list, and VST3 refuses a
    // program without a name.
    return index == 0 ? "Default" : juce::String();
}

void VerlanoAudioProcessor::changeProgramName (int, const juce::String&)
{
}

juce::AudioProcessorValueTreeState::ParameterLayout VerlanoAudioProcessor::createParameterLayout()
{
    return ::VerlanoAudioProcessor::createParameterLayout();
}

juce::AudioProcessorEditor* VerlanoAudioProcessor::createEditor()
{
    return nullptr;
}

void VerlanoAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void VerlanoAudioProcessor::setStateInformation (const void*, int)
{
}
} // namespace reference
