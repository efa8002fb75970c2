#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Finds a hosted parameter from the name a user or a test knows it by. Across the VST3
// boundary JUCE's host sees only numeric IDs, which a JUCE plug-in derives from its string
// IDs by hashing, so a string ID is matched through that hash first.
namespace ParameterLookup
{
enum class MatchedBy
{
    none,
    hashedStringId, // the VST3 ID a JUCE plug-in derives from this string ID
    numericId,      // the VST3 ID itself, in decimal
    name            // the display name, or the name with its blanks removed
};

struct Match
{
    juce::AudioProcessorParameter* parameter = nullptr;
    MatchedBy matchedBy = MatchedBy::none;
};

// The VST3 parameter ID a JUCE plug-in publishes for a string ID (JUCE's default settings:
// the string's hash with the sign bit cleared).
juce::uint32 hashedVst3Id (const juce::String& stringId);

// The VST3 ID of a hosted parameter, as JUCE's host reports it.
juce::uint32 vst3IdOf (const juce::AudioProcessorParameter& parameter);

// Throws HostError (badParameter) when nothing matches or a name matches several parameters.
Match find (juce::AudioProcessor& processor, const juce::String& key);
} // namespace ParameterLookup
