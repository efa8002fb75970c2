#pragma once

#include "tools/host/InputSource.h"
#include "tools/host/TransportPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Runs an input through a prepared plug-in block by block, as fast as it goes, into a WAV file.
namespace OfflineRenderer
{
struct Settings
{
    juce::File output;
    int numChannels = 2;
    int blockSize = 512;
    int bitsPerSample = 24; // 16 or 24: integer PCM; 32: floating point
    juce::int64 lengthInSamples = 0;
    bool compensateLatency = false; // drop the plug-in's latency from the start of the output
    TransportPlayHead* playHead = nullptr;
    std::optional<bool> progress;
};

struct Summary
{
    juce::int64 samplesWritten = 0;
    int latency = 0;
    float peak = 0.0f;           // largest finite magnitude in the output
    juce::int64 nonFinite = 0;  // NaN or infinite output samples (written as 0 to integer PCM)
};

// Throws HostError (badFile) when the output cannot be written.
Summary render (juce::AudioPluginInstance& instance, InputSource& input, const Settings& settings);
} // namespace OfflineRenderer
