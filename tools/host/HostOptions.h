#pragma once

#include "tools/host/TestSignal.h"

#include <juce_core/juce_core.h>

#include <optional>

// Everything the command line asks of one run of verlano-host.
struct HostOptions
{
    enum class Command
    {
        help,
        info,
        render
    };

    Command command = Command::help;
    juce::String pluginPath;

    // Set-up; a rate or channel count left empty comes from the input file, else the defaults.
    std::optional<double> sampleRate;
    int blockSize = 512;
    std::optional<int> channels;

    // ID=value settings, applied in order after any loaded state.
    juce::StringArray parameterSettings;

    juce::String loadStateFile, saveStateFile;

    // Editor window: absent = not shown; 0 = shown until closed.
    std::optional<double> editorSeconds;

    // info
    bool json = false;

    // render: input
    juce::String inputFile;
    TestSignal::Settings signal;
    bool signalGiven = false;
    double tailSeconds = 0.0;

    // render: output
    juce::String outputFile;
    int bitsPerSample = 24;
    bool compensateLatency = false;

    // render: transport handed to the plug-in through the play head
    bool providePlayHead = true;
    double bpm = 120.0;
    bool playing = true;
    double startPpq = 0.0;

    // render: the C library's rand() state when processing starts, which a plug-in shares
    // with its host; 1 is the state the C standard starts a program in
    unsigned int randSeed = 1;

    // render: progress on stderr; by default only when stderr is a terminal
    std::optional<bool> progress;
};
