/*
 * Reports a switch from get(), the state it acts on, so 0.48 reads 0.
 */
#include "processor/SwitchParameter.h"

SwitchParameter::SwitchParameter (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultValue)
    : AudioParameterBool (parameterID, parameterName, defaultValue)
{
}

float SwitchParameter::getValue() const
{
    return get() ? 1.0f : 0.0f;
}
