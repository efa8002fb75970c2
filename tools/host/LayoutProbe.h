#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Asks a plug-in, before it is prepared, which main-bus channel layouts it accepts; the list
// covers the layouts it should accept and the usual ones it should refuse.
namespace LayoutProbe
{
struct Result
{
    juce::String name; // "<input>-<output>", e.g. "mono-stereo"; "none" for a disabled bus
    juce::AudioChannelSet input, output;
    bool supported = false;
};

std::vector<Result> probe (juce::AudioProcessor& processor);
} // namespace LayoutProbe
