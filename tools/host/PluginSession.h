#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// One instance of a VST3 plug-in hosted through JUCE's VST3 hosting, on the message thread,
// with the message-loop pumping JUCE's host needs to take in the plug-in's notifications.
class PluginSession
{
public:
    // `pluginFile` as PluginPath::resolve gives it; throws HostError (pluginNotLoaded).
    explicit PluginSession (const juce::File& pluginFile);
    ~PluginSession();

    juce::AudioPluginInstance& getInstance() { return *instance; }
    const juce::PluginDescription& getDescription() const { return description; }

    // Mono or stereo on the main input and output; false when the plug-in refuses it.
    bool setChannels (int numChannels);

    // Prepares for processing and waits until the latency the plug-in reports for this set-up
    // has reached JUCE's host, which learns of it only through the message loop.
    void prepare (double sampleRate, int blockSize);

    // What the plug-in's audio processor reports right now, asked directly.
    int getComponentLatency() const;

    static void pumpMessages (int milliseconds);

private:
    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
