#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One `ID=value` setting from the command line. The value is text in the parameter's own terms
// ("0.35", "1/16", "8 :2 + 4", "On"), converted by the plug-in, or `@` and a normalised 0..1
// value ("@0.25") taken as it is.
struct ParameterSetting
{
    juce::AudioProcessorParameter* parameter = nullptr;
    float normalisedValue = 0.0f;

    // Throws HostError: usage for text without '=', badParameter for an unknown ID or a value
    // the parameter cannot take.
    static ParameterSetting parse (juce::AudioProcessor& processor, const juce::String& setting);

    // Sets the value as the host would on an automation change.
    void apply() const;
};
