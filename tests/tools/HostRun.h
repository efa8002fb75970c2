#pragma once

#include <juce_core/juce_core.h>

#include <optional>

struct HostRunOptions
{
    juce::StringArray unsetVariables;         // removed from the host's environment (Linux)
    std::optional<juce::int64> fileSizeLimit; // the host's RLIMIT_FSIZE in bytes (Linux)
    juce::uint32 timeoutMs = 120000;
};

// Runs the verlano-host executable and collects what it printed, stdout and stderr together.
// On Linux the host runs in a process group of its own, and whatever is left of that group
// when the run ends (after a timeout, the host too) is killed and reaped, so a test leaves
// nothing running behind it.
struct HostRun
{
    int exitCode = -1; // 128 + the signal for a host ended by one; -1 when it did not end in time
    juce::String output;

    using Options = HostRunOptions;

    static HostRun run (const juce::StringArray& arguments, const Options& options = {});

    // Any program, run the same way; `command` starts with the program.
    static HostRun runCommand (const juce::StringArray& command, const Options& options = {});
};
