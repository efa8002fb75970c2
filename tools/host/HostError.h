#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

// Exit codes of verlano-host; scripts and tests tell failures apart by them.
enum class ExitCode
{
    ok = 0,
    usage = 1,          // unknown command or option, missing or malformed argument
    pluginNotLoaded = 2, // bundle not found, not a VST3 module, or no class could be created
    badParameter = 3,   // unknown parameter ID, or a value the parameter cannot take
    badFile = 4,        // unreadable input or state, unwritable output
    refused = 5         // the plug-in refused the requested channel layout or set-up
};

// A failure that ends the program with a message and its exit code.
class HostError : public std::runtime_error
{
public:
    HostError (ExitCode exitCode, const juce::String& message)
        : std::runtime_error (message.toStdString()), code (exitCode)
    {
    }

    const ExitCode code;
};
