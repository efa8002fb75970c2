/*
 * Derives the whole transport position from a count of samples played, so rounding errors do not
 * build up from block to block. advance moves that count, and getPosition only reads it.
 */
#include "tools/host/TransportPlayHead.h"

TransportPlayHead::TransportPlayHead (double rate, double tempo, bool isPlaying, double ppq)
    : sampleRate (rate), bpm (tempo), playing (isPlaying), startPpq (ppq)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TransportPlayHead::getPosition() const
{
    const auto seconds = (double) samplesPlayed / sampleRate;
    const auto ppq = startPpq + seconds * bpm / 60.0;
    // The start counts towards the time too: at 120 bpm a startPpq of 6 is 3 s, with the last bar
    // start at 4.
    const auto startSeconds = startPpq * 60.0 / bpm;

    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setIsPlaying (playing);
    info.setIsRecording (false);
    info.setIsLooping (false);
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
    info.setTimeInSeconds (startSeconds + seconds);
    info.setTimeInSamples ((juce::int64) std::llround (startSeconds * sampleRate) + samplesPlayed);
    return info;
}

void TransportPlayHead::advance (int numSamples)
{
    if (playing)
        samplesPlayed += numSamples;
}
