#pragma once

#include "tools/host/LayoutProbe.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// What `info` prints: the plug-in's description, buses, layouts, latency and parameters, as a
// tree of values that prints either as JSON or as stable "key: value" lines.
namespace PluginReport
{
juce::var create (const juce::PluginDescription& description,
                  juce::AudioPluginInstance& instance,
                  const std::vector<LayoutProbe::Result>& layouts);

juce::String toJson (const juce::var& report);
juce::String toText (const juce::var& report);
} // namespace PluginReport
