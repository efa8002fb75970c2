#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Where the audio fed to the plug-in comes from: a file or a generated signal, read in order.
class InputSource
{
public:
    virtual ~InputSource() = default;

    virtual juce::int64 getLengthInSamples() const = 0;

    // Overwrites samples 0 .. numSamples - 1 of every channel of the buffer with the next part
    // of the signal; past its end the signal is silence.
    virtual void read (juce::AudioBuffer<float>& buffer, int numSamples) = 0;
};
