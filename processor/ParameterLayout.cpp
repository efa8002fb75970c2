/*
 * Turns parameterTable into the layout the processor's parameter tree is built from.
 * createParameterLayout walks the table once, and each entry's kind picks the helper that makes
 * its parameter object. Creation follows table order, so a position in the table is also the
 * parameter's position in the host.
 */
#include "processor/VerlanoAudioProcessor.h"

#include "processor/ParameterTable.h"
#include "processor/SwitchParameter.h"

#include <memory>
#include <vector>

namespace
{
constexpr int versionHint = 1;

juce::ParameterID id (const juce::String& text)
{
    return { text, versionHint };
}

std::unique_ptr<juce::RangedAudioParameter> continuous (const juce::String& paramID, const juce::String& name, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (id (paramID), name, 0.0f, 1.0f, defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> choice (const juce::String& paramID, const juce::String& name,
                                                    const juce::StringArray& texts, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (id (paramID), name, texts, defaultIndex);
}

std::unique_ptr<juce::RangedAudioParameter> toggle (const juce::String& paramID, const juce::String& name)
{
    return std::make_unique<SwitchParameter> (id (paramID), name, false);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VerlanoAudioProcessor::createParameterLayout()
{
    // An index here also selects from lfoSyncFactors and rndSyncFactors, so the orders must match:
    // index 6, "1/2", pairs with 0.5 cycles per beat. Saved states hold the index too, so
    // inserting or moving an entry changes what they recall.
    const juce::StringArray syncDivisionChoices { "8", "4", "2", "1", "1/2d", "1/1t", "1/2", "1/4d", "1/2t",
                                                  "1/4", "1/8d", "1/4t", "1/8", "1/16d", "1/8t", "1/16", "1/16t" };

    // Same order as stageTable, entry for entry.
    const juce::StringArray stageChoices { "4 :2", "6 :2", "8 :2", "6 :2 + 4", "8 :2 + 4", "4 :4", "6 :4", "8 :4",
                                           "8 :2 + 6", "6 :4 + 6", "6 :6", "8 :6", "8 :6 + 8", "8 :2 + 4 + 8",
                                           "8 :2 + 6 + 8", "8 :2 + 4 + 6 + 8", "8 :8" };

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;

    for (const auto& parameter : parameterTable)
    {
        const juce::String paramID (parameter.id.data(), parameter.id.size());
        const juce::String name (parameter.name.data(), parameter.name.size());
        // Only choices use this: 10.0f becomes index 10, "6 :6". A continuous default such as
        // 0.85f truncates to 0 here and is passed on unconverted below.
        const auto defaultIndex = static_cast<int> (parameter.defaultValue);

        switch (parameter.kind)
        {
            case ParameterKind::continuous:         parameters.push_back (continuous (paramID, name, parameter.defaultValue)); break;
            case ParameterKind::syncDivision:       parameters.push_back (choice (paramID, name, syncDivisionChoices, defaultIndex)); break;
            case ParameterKind::stageConfiguration: parameters.push_back (choice (paramID, name, stageChoices, defaultIndex)); break;
            // A switch takes no default from the table; toggle() starts it off.
            case ParameterKind::toggle:             parameters.push_back (toggle (paramID, name)); break;
        }
    }

    return { parameters.begin(), parameters.end() };
}
