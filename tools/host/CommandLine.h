#pragma once

#include "tools/host/HostOptions.h"

// The command-line syntax of verlano-host.
namespace CommandLine
{
// Throws HostError (usage) for anything it cannot make sense of.
HostOptions parse (const juce::StringArray& arguments);

juce::String usage();
} // namespace CommandLine
