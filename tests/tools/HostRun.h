#pragma once

#include <juce_core/juce_core.h>

// Runs the verlano-host executable and collects what it printed, stdout and stderr together.
struct HostRun
{
    int exitCode = -1;
    juce::String output;

    static HostRun run (const juce::StringArray& arguments);
};
