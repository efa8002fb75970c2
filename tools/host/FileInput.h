#pragma once

#include "tools/host/InputSource.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A mono or stereo audio file read front to back; its channels are matched to the channels
// rendered (a mono file feeds both, a stereo file is averaged down for a mono render).
class FileInput : public InputSource
{
public:
    // Throws HostError (badFile) when the file cannot be opened or decoded, is at a rate this
    // host does not render at, has other than one or two channels, or ends before its samples do.
    explicit FileInput (const juce::File& file);

    double getSampleRate() const { return reader->sampleRate; }
    int getNumChannels() const { return (int) reader->numChannels; }

    juce::int64 getLengthInSamples() const override { return reader->lengthInSamples; }
    void read (juce::AudioBuffer<float>& buffer, int numSamples) override;

private:
    juce::AudioFormatManager formats;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> scratch;
    juce::int64 position = 0;
};
