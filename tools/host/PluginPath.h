#pragma once

#include <juce_core/juce_core.h>

// Where a VST3 plug-in lives on disk. Users may name the bundle folder or the module inside it;
// JUCE's loader wants the bundle on Linux and macOS and the module file on Windows.
namespace PluginPath
{
// The path to hand to juce::VST3PluginFormat on this platform; throws HostError
// (pluginNotLoaded) when nothing loadable is there.
juce::File resolve (const juce::String& userPath);

// The binary inside a bundle for this platform and architecture (it may not exist).
juce::File moduleInBundle (const juce::File& bundle);

// The bundle that holds a module laid out as Contents/<architecture>/<module>, or an
// invalid File when the module is not inside one.
juce::File bundleOfModule (const juce::File& module);
} // namespace PluginPath
