#pragma once

#include "processor/VerlanoAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

struct BlockSettings;
struct BlockWorkBuffers;

namespace reference
{
// The stereo phaser in its first, straightforward form, kept as the model the optimised
// processor is measured and checked against. It is the product's processor (its parameters and
// signal state, preparation, recovery from non-finite states, editor and stored state), taking
// each block through the passes as first written instead of the optimised ones. Its own passes
// hide the product's, which are private to the product: a pass the model stops declaring does
// not compile, rather than quietly running the product's.
class VerlanoAudioProcessor : public ::VerlanoAudioProcessor
{
public:
    using ::VerlanoAudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

private:
    void readParameters (BlockSettings& settings);
    void setFreeRates (const BlockSettings& settings) noexcept;

    void runRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void runLfo (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void formSweep (BlockWorkBuffers& work, int32_t n) noexcept;
    void runAudioPath (BlockWorkBuffers& work, int32_t n) noexcept;

    // The lamps' smoothers, and the smoothed level's sum of squares.
    float smoothLamps (BlockWorkBuffers& work, int32_t n) noexcept;
};
} // namespace reference
