#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The host's transport as the plug-in sees it: a fixed tempo in 4/4, playing or stopped,
// moving on by each rendered block when playing.
class TransportPlayHead : public juce::AudioPlayHead
{
public:
    TransportPlayHead (double sampleRate, double bpm, bool playing, double startPpq);

    juce::Optional<PositionInfo> getPosition() const override;

    // Moves the song position on by a block that has been processed.
    void advance (int numSamples);

private:
    double sampleRate, bpm;
    bool playing;
    double startPpq;
    juce::int64 samplesPlayed = 0;
};
