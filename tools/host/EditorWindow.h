#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Shows the plug-in's own editor in a desktop window until it is closed or a time is up.
namespace EditorWindow
{
// `seconds` 0 or less: until the window is closed. Prints the editor's size on stdout.
// Throws HostError (refused) when the plug-in has no editor.
void show (juce::AudioPluginInstance& instance, double seconds);

// Throws HostError (usage) when there is no display to show a window on; the framework would
// otherwise crash building it.
void requireDisplay();
} // namespace EditorWindow
