#pragma once

#include "tools/host/OutputFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's state as JUCE's host keeps it (the component's and the controller's VST3
// state in one block), written to and read from a file.
namespace StateFile
{
// Writes the state and puts the file in place; throws HostError (badFile) when it cannot.
void save (juce::AudioProcessor& processor, OutputFile& file);

// Throws HostError (badFile) when the file is missing, empty or not such a state.
void load (juce::AudioProcessor& processor, const juce::File& file);
} // namespace StateFile
