#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The framework's bool parameter, reading back what it acts on. A host may send a switch any
// normalised value (automation curves, randomising hosts and validators do); the framework's bool
// keeps that value and reports it as it came, 0.48 say, while it acts on it as off, and its
// parameter tree stores 0. A switch that reads back 0.48 cannot be brought back by a saved state
// that holds 0. This one reads back 0 or 1, whichever it acts on.
class SwitchParameter : public juce::AudioParameterBool
{
public:
    SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue);

    float getValue() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchParameter)
};
