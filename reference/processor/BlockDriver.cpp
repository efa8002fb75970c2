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

void setTempoPhasesForChunk (BlockSettings& settings, int hostSamplesDone) noexcept
{
    // Each chunk starts from where the host's position has got to, so that a long block does
    // not send the synced generators back to the block's first phase at every chunk.
    if (! settings.hasPpqPosition || hostSamplesDone == 0)
        return;

    const double ppq = settings.ppqPosition + static_cast<double> (hostSamplesDone) * settings.quarterNotesPerSample;
    settings.lfoTempoPhase = static_cast<float> (static_cast<double> (settings.lfoFactor) * ppq);
    settings.rndTempoPhase = static_cast<float> (static_cast<double> (settings.rndFactor) * ppq);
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

    const int numSamples = buffer.getNumSamples();
    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();

    for (int c = numIn; c < std::min (numOut, buffer.getNumChannels()); ++c)
        buffer.clear (c, 0, numSamples);

    BlockSettings settings;
    readParameters (settings);
    readPlayHead (settings);
    setFreeRates (settings);

    // Before the first prepareToPlay the phaser channels have nowhere to put their sub-samples.
    if (leftPhaser.subSamples.empty() || rightPhaser.subSamples.empty())
        return;

    BlockWorkBuffers work;
    clearWorkBuffers (work);

    // The path has room for two channels; those the host does not provide rest on silence.
    const int numChannels = std::min ({ numIn, buffer.getNumChannels(), 2 });
    const int32_t factor = oversamplingFactor;

    for (int done = 0; done < numSamples;)
    {
        // Whole held host samples only, so no position of the chunk keeps stale audio.
        const int32_t h = std::min (numSamples - done, maxBlockSize / factor);
        const int32_t n = h * factor;

        for (auto* smoother : blockSmoothers)
            smoother->process (n);

        setTempoPhasesForChunk (settings, done);

        for (int c = 0; c < 2; ++c)
        {
            float* held = work.heldInput[c];

            if (c >= numChannels)
            {
                std::fill_n (held, n, 0.0f);
                continue;
            }

            const float* input = buffer.getReadPointer (c, done);

            for (int32_t k = 0; k < h; ++k)
                std::fill_n (held + k * factor, factor, input[k]);
        }

        runEnvelopeFollower (work, settings, n);
        routeEnvelope (work, n);
        runRandomGenerator (work, settings, n);
        runLfo (work, settings, n);
        formSweep (work, n);
        runAudioPath (work, n);

        for (int c = 0; c < numChannels; ++c)
        {
            const float* held = work.heldInput[c];
            float* output = buffer.getWritePointer (c, done);

            for (int32_t k = 0; k < h; ++k)
                output[k] = held[k * factor];
        }

        writeDisplayValues (work, n);
        recoverFromNonFiniteState();

        done += h;
    }
}
} // namespace reference
