#pragma once

#include <juce_core/juce_core.h>

// Where the tests find the built plug-in and host: VERLANO_VST3 (the bundle or its module) and
// VERLANO_HOST in the environment, else the paths of this build tree.
namespace TestPaths
{
juce::File module();
juce::File host();

// The path to load the plug-in from on this platform (the bundle, or the module on Windows).
juce::File plugin();
} // namespace TestPaths
