#include "processor/VerlanoAudioProcessor.h"

#include "processor/SwitchParameter.h"

#include <memory>
#include <vector>

namespace
{
constexpr int versionHint = 1;

juce::ParameterID id (const char* text)
{
    return { text, versionHint };
}

std::unique_ptr<juce::RangedAudioParameter> continuous (const char* paramID, const char* name, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (id (paramID), name, 0.0f, 1.0f, defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> choice (const char* paramID, const char* name,
                                                    const juce::StringArray& texts, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (id (paramID), name, texts, defaultIndex);
}

std::unique_ptr<juce::RangedAudioParameter> toggle (const char* paramID, const char* name)
{
    return std::make_unique<SwitchParameter> (id (paramID), name, false);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VerlanoAudioProcessor::createParameterLayout()
{
    const juce::StringArray syncDivisionChoices { "8", "4", "2", "1", "1/2d", "1/1t", "1/2", "1/4d", "1/2t",
                                                  "1/4", "1/8d", "1/4t", "1/8", "1/16d", "1/8t", "1/16", "1/16t" };

    const juce::StringArray stageChoices { "4 :2", "6 :2", "8 :2", "6 :2 + 4", "8 :2 + 4", "4 :4", "6 :4", "8 :4",
                                           "8 :2 + 6", "6 :4 + 6", "6 :6", "8 :6", "8 :6 + 8", "8 :2 + 4 + 8",
                                           "8 :2 + 6 + 8", "8 :2 + 4 + 6 + 8", "8 :8" };

    // The host sees the parameters in this order.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.push_back (continuous ("LFOSpeed", "LFO Speed", 0.2f));
    parameters.push_back (choice ("LFOSyncSpeed", "LFO Sync Speed", syncDivisionChoices, 6));
    parameters.push_back (continuous ("LFOShape", "LFO Shape", 0.5f));
    parameters.push_back (continuous ("LFOWidth", "LFO Width", 0.5f));
    parameters.push_back (continuous ("RNDSpeed", "RND Speed", 0.5f));
    parameters.push_back (choice ("RNDSyncSpeed", "RND Sync Speed", syncDivisionChoices, 6));
    parameters.push_back (continuous ("RNDShape", "RND Shape", 0.8f));
    parameters.push_back (continuous ("RNDEnvTo", "RND Env To", 0.5f));
    parameters.push_back (continuous ("ENVSpeed", "ENV Speed", 0.5f));
    parameters.push_back (continuous ("ENVSensitivity", "ENV Sensitivity", 0.0f));
    parameters.push_back (continuous ("TONEPolarimix", "TONE Polarimix", 0.85f));
    parameters.push_back (choice ("TONEStages", "TONE Stages", stageChoices, 10));
    parameters.push_back (continuous ("MODLfo", "MOD Lfo", 0.5f));
    parameters.push_back (continuous ("MODRnd", "MOD Rnd", 0.25f));
    parameters.push_back (continuous ("MAINFrequency", "MAIN Frequency", 0.5f));
    parameters.push_back (continuous ("MAINFeedback", "MAIN Feedback", 0.5f));
    parameters.push_back (continuous ("INPUTLevel", "INPUT Level", 0.68f));
    parameters.push_back (continuous ("OUTPUTLevel", "OUTPUT Level", 0.68f));
    parameters.push_back (continuous ("TONEStretch", "TONE Stretch", 0.0f));
    parameters.push_back (continuous ("RNDWidth", "RND Width", 0.0f));
    parameters.push_back (toggle ("LFOSync", "LFO Sync"));
    parameters.push_back (toggle ("RNDSync", "RND Sync"));
    parameters.push_back (toggle ("RNDBounce", "RND Bounce"));
    parameters.push_back (toggle ("ENVFlip", "ENV Flip"));
    parameters.push_back (toggle ("RNDWave", "RND Wave"));

    return { parameters.begin(), parameters.end() };
}
