#pragma once

#include "tools/host/InputSource.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// An audio file read front to back; its channels are matched to the channels rendered
// (a mono file feeds every channel, a wider file is averaged down for a mono render).
class FileInput : public InputSource
{
public:
    // Throws HostError (badFile) when the file cannot be opened or decoded.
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
