#include "reference/processor/VerlanoAudioProcessor.h"

#include "processor/BlockSettings.h"
#include "processor/BlockWorkBuffers.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace reference
{
namespace
{
// Every buffer but rndFrequency, which is always written before it is read, at the start of
// every block, whatever its length.
void clearWorkBuffers (BlockWorkBuffers& work) noexcept
{
    std::memset (work.heldInput, 0, sizeof (work.heldInput));
    std::memset (work.lfoSignal, 0, sizeof (work.lfoSignal));
    std::memset (work.rndSignal, 0, sizeof (work.rndSignal));
    std::memset (work.envelopeSignal, 0, sizeof (work.envelopeSignal));
    std::memset (work.rndRateOffset, 0, sizeof (work.rndRateOffset));
    std::memset (work.rndDepth, 0, sizeof (work.rndDepth));
    std::memset (work.lfoDrive, 0, sizeof (work.lfoDrive));
    std::memset (work.lfoDisplay, 0, sizeof (work.lfoDisplay));
    std::memset (work.rndDisplay, 0, sizeof (work.rndDisplay));
    std::memset (work.envDisplay, 0, sizeof (work.envDisplay));
    std::memset (work.levelSignal, 0, sizeof (work.levelSignal));
}
} // namespace

// Every parameter read by its ID and mapped again in every block.
void VerlanoAudioProcessor::readParameters (BlockSettings& settings)
{
    RawParameterValues values;

    for (size_t i = 0; i < numRawParameters; ++i)
        values[i] = valueTreeState.getRawParameterValue (parameterTable[i].id.data())->load (std::memory_order_relaxed);

    mapParameters (values, settings);
}

// Every block sets the generators' frequency targets to their free rates; a synced generator's
// chunks then move them on to the tempo rate.
void VerlanoAudioProcessor::setFreeRates (const BlockSettings& settings) noexcept
{
    for (auto* generator : { &lfoOscillator.left, &lfoOscillator.right })
        generator->frequency.setTarget (settings.lfoFreeRateHz);

    for (auto* generator : { &rndOscillator.left, &rndOscillator.right })
        generator->frequency.setTarget (settings.rndFreeRateHz);
}

void VerlanoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = beginBlock (buffer);

    BlockSettings settings;
    readParameters (settings);
    readPlayHead (settings);
    setFreeRates (settings);

    if (! phasersPrepared())
        return;

    BlockWorkBuffers work;
    clearWorkBuffers (work);

    for (int done = 0; done < buffer.getNumSamples();)
    {
        const int32_t h = beginChunk (buffer, numChannels, done, settings, work);
        const int32_t n = h * oversamplingFactor;

        runEnvelopeFollower (work, settings, n);
        routeEnvelope (work, n);
        runRandomGenerator (work, settings, n);
        runLfo (work, settings, n);
        formSweep (work, n);
        runAudioPath (work, n);
        writeChunk (work, buffer, numChannels, done, h);
        writeDisplayValues (work, smoothLamps (work, n), n);
        recoverFromNonFiniteState();

        done += h;
    }
}
} // namespace reference
