#pragma once

#include <juce_core/juce_core.h>

// A one-line progress display on stderr for renders that take a while. Unless asked for, it
// stays silent for the first quarter second, so short renders print nothing; on a terminal it
// redraws one line, elsewhere it prints a line every tenth of the way.
class ProgressMeter
{
public:
    // `enabled` absent: shown only when stderr is a terminal.
    ProgressMeter (juce::int64 totalSamples, double sampleRate, std::optional<bool> enabled);
    ~ProgressMeter();

    void update (juce::int64 samplesDone);
    void finish();

    static bool stderrIsTerminal();

private:
    void print (juce::int64 samplesDone);

    juce::int64 total;
    double sampleRate;
    bool shown, forced, terminal;
    juce::uint32 startedAt, lastDrawnAt = 0;
    int lastTenth = -1;
    juce::int64 lastPrinted = -1;
    bool drewSomething = false, finished = false;
};
