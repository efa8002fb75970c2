#include "processor/VerlanoAudioProcessor.h"

#include <algorithm>

// A bypassed block comes out as the input, as late as a processed block would: a host that
// compensates the reported latency then keeps the track in time whichever way it is switched.
// Nothing else runs: the phaser, the modulation and the lamps stand where they were and go on
// from there when processing resumes.
void VerlanoAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();
    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();

    for (int c = numIn; c < std::min (numOut, buffer.getNumChannels()); ++c)
        buffer.clear (c, 0, numSamples);

    bypassDelay.process (buffer.getArrayOfWritePointers(), std::min ({ numIn, buffer.getNumChannels(), 2 }), numSamples);
}
