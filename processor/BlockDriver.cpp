#include "processor/VerlanoAudioProcessor.h"

#include "processor/BlockSettings.h"
#include "processor/BlockWorkBuffers.h"
#include "processor/CurveTables.h"
#include "processor/LookupCurve.h"
#include "processor/ParameterTable.h"
#include "processor/SyncFactors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
// The framework passes on whatever a host sends, not-a-number included; such a value reads as
// the bottom of the parameter's range (the ranges all start at 0), so that no target or drive is
// left at its construction value of 0 and no index goes astray.
float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}

bool isOn (float value) noexcept
{
    return value >= 0.5f;
}

// Clamps before the cast, because converting a float outside int's range is undefined, then
// truncates: with 12 choices both 11.7 and 40 give 11. numChoices must be at least 1 and the value
// a number, which rawValue sees to.
int choiceIndex (float value, int numChoices) noexcept
{
    return static_cast<int> (std::clamp (value, 0.0f, static_cast<float> (numChoices - 1)));
}

// The selector and weights switch at once; the other values go in as targets.
void setTone (PhaserChannel& channel, int32_t selector, const float* weights, float feedback, float stretch,
              float polarity, float mix) noexcept
{
    channel.stageSelector = selector;
    channel.tapWeights = weights;
    channel.feedback.setTarget (feedback);
    channel.stretch.setTarget (stretch);
    channel.polarity.setTarget (polarity);
    channel.mix.setTarget (mix);
}

// The first chunk keeps the phases that readPlayHead set. They are not wrapped here, so they grow
// with the song position well beyond 1.
void setTempoPhasesForChunk (BlockSettings& settings, int hostSamplesDone) noexcept
{
    // Each chunk starts from where the host's position has got to, so that a long block does
    // not send the synced generators back to the block's first phase at every chunk.
    if (! settings.hasPpqPosition || hostSamplesDone == 0)
        return;

    // At 120 BPM and 48000 Hz, a chunk starting 4800 host samples into the block lies 0.2 quarter
    // notes later, which moves the phase by 0.4 at a factor of 2.
    const double ppq = settings.ppqPosition + static_cast<double> (hostSamplesDone) * settings.quarterNotesPerSample;
    settings.lfoTempoPhase = static_cast<float> (static_cast<double> (settings.lfoFactor) * ppq);
    settings.rndTempoPhase = static_cast<float> (static_cast<double> (settings.rndFactor) * ppq);
}
} // namespace

void VerlanoAudioProcessor::bindRawParameters()
{
    // Each looked up in the tree once, when the processor is made, not by its ID in every block.
    for (size_t i = 0; i < parameterTable.size(); ++i)
        rawParameters[i] = valueTreeState.getRawParameterValue (juce::String (parameterTable[i].id.data(), parameterTable[i].id.size()));
}

void VerlanoAudioProcessor::readParameters (BlockSettings& settings)
{
    RawParameterValues values;
    bool unchanged = parametersRead;

    for (size_t i = 0; i < numRawParameters; ++i)
    {
        values[i] = rawParameters[i]->load (std::memory_order_relaxed);
        unchanged = unchanged && std::bit_cast<uint32_t> (values[i]) == std::bit_cast<uint32_t> (lastRawValues[i]);
    }

    // Targets set again to the values they were set to before change nothing: nothing but this
    // function sets them, apart from the generators' frequencies (setFreeRates).
    if (unchanged)
    {
        settings = lastParameterSettings;
        return;
    }

    mapParameters (values, settings);

    lastRawValues = values;
    lastParameterSettings = settings;
    parametersRead = true;
}

void VerlanoAudioProcessor::mapParameters (const RawParameterValues& values, BlockSettings& settings)
{
    const auto value = [&values] (size_t index) { return finiteOrZero (values[index]); };

    const float lfoSpeed = value (parameterIndex ("LFOSpeed"));
    const float lfoSyncSpeed = value (parameterIndex ("LFOSyncSpeed"));
    const float lfoShapeValue = value (parameterIndex ("LFOShape"));
    const float lfoWidth = value (parameterIndex ("LFOWidth"));
    const float rndSpeed = value (parameterIndex ("RNDSpeed"));
    const float rndSyncSpeed = value (parameterIndex ("RNDSyncSpeed"));
    const float rndShape = value (parameterIndex ("RNDShape"));
    const float rndEnvTo = value (parameterIndex ("RNDEnvTo"));
    const float envSpeed = value (parameterIndex ("ENVSpeed"));
    const float envSensitivity = value (parameterIndex ("ENVSensitivity"));
    const float polarimix = value (parameterIndex ("TONEPolarimix"));
    const float stages = value (parameterIndex ("TONEStages"));
    const float modLfo = value (parameterIndex ("MODLfo"));
    const float modRnd = value (parameterIndex ("MODRnd"));
    const float frequency = value (parameterIndex ("MAINFrequency"));
    const float feedback = value (parameterIndex ("MAINFeedback"));
    const float inputLevel = value (parameterIndex ("INPUTLevel"));
    const float outputLevel = value (parameterIndex ("OUTPUTLevel"));
    const float stretch = value (parameterIndex ("TONEStretch"));
    const float rndWidth = value (parameterIndex ("RNDWidth"));
    const float lfoSync = value (parameterIndex ("LFOSync"));
    const float rndSync = value (parameterIndex ("RNDSync"));
    const float rndBounce = value (parameterIndex ("RNDBounce"));
    const float envFlip = value (parameterIndex ("ENVFlip"));
    const float rndWave = value (parameterIndex ("RNDWave"));

    settings.lfoFreeRateHz = lookupCurve (lfoSpeedCurve, lfoSpeed);
    lfoOscillator.width.setTarget (lfoWidth * 0.5f);
    lfoShape.setTarget (lookupCurve (lfoShapeCurve, lfoShapeValue));

    settings.rndFreeRateHz = lookupCurve (rndSpeedCurve, rndSpeed);
    settings.rndStopped = rndSpeed < 0.01f;
    rndOscillator.width.setTarget (rndWidth * 0.5f);

    envToRndAmount.setTarget (rndEnvTo);
    envToRndRate.setTarget (1.0f - rndEnvTo);

    rndFilterCutoff.setTarget (lookupCurve (rndShapeCurve, rndShape));
    rndFilterQ.setTarget (isOn (rndBounce) ? 2.0f : 0.707f);

    const float envelopeRate = 1.0f / (lookupCurve (envSpeedCurve, envSpeed) + 0.00001f);
    envelopeFollower.attackRate.setTarget (envelopeRate);
    envelopeFollower.releaseRate.setTarget (envelopeRate);
    envelopeFollower.sensitivity.setTarget (envSensitivity * 8.0f);

    // Each depth is its weight scaled by its share of both weights; the curves never reach 0,
    // so the sum never does either.
    const float a = lookupCurve (modLfoCurve, modLfo);
    const float b = lookupCurve (modRndCurve, modRnd);
    lfoAmount.setTarget ((a / (a + b)) * a);
    rndAmount.setTarget ((b / (a + b)) * b);

    mainFrequency.setTarget (frequency);

    const int stage = choiceIndex (stages, numStageConfigurations);
    const float polarity = polarimix > 0.5f ? 1.0f : -1.0f;
    const float mix = lookupCurve (polarimixCurve, polarimix);

    for (auto* channel : { &leftPhaser, &rightPhaser })
        setTone (*channel, stageSelectors[stage], stageTapWeights[stage], 2.0f * feedback - 1.0f, stretch * 2.0f,
                 polarity, mix);

    inputGain.setTarget (lookupCurve (inputLevelCurve, inputLevel));
    outputGain.setTarget (lookupCurve (outputLevelCurve, outputLevel));

    settings.lfoFactor = lfoSyncFactors[(size_t) choiceIndex (lfoSyncSpeed, (int) lfoSyncFactors.size())];
    settings.rndFactor = rndSyncFactors[(size_t) choiceIndex (rndSyncSpeed, (int) rndSyncFactors.size())];
    settings.lfoSync = isOn (lfoSync);
    settings.rndSync = isOn (rndSync);
    settings.envFlip = isOn (envFlip);
    settings.rndWave = isOn (rndWave);
}

// Every block sets the generators' frequency targets to their free rates; a synced generator's
// chunks then move them on to the tempo rate. While a synced glide rests on the tempo rate that
// round trip ends where it began, and would only restart the glide for it to arrive at once and
// fill the generator's whole buffer with the value it holds already, so it is left out.
void VerlanoAudioProcessor::setFreeRates (const BlockSettings& settings) noexcept
{
    const auto setFreeRate = [] (PhaseGenerator& generator, float freeRate, bool synced, float tempoRate)
    {
        auto& frequency = generator.frequency;

        if (synced && ! frequency.active && std::bit_cast<uint32_t> (frequency.target) == std::bit_cast<uint32_t> (tempoRate))
            return;

        frequency.setTarget (freeRate);
    };

    for (auto* generator : { &lfoOscillator.left, &lfoOscillator.right })
        setFreeRate (*generator, settings.lfoFreeRateHz, settings.lfoSync, settings.lfoTempoRateHz);

    for (auto* generator : { &rndOscillator.left, &rndOscillator.right })
        setFreeRate (*generator, settings.rndFreeRateHz, settings.rndSync, settings.rndTempoRateHz);
}

void VerlanoAudioProcessor::readPlayHead (BlockSettings& settings)
{
    auto* playHeadNow = getPlayHead();

    if (playHeadNow == nullptr)
        return;

    if (const auto position = playHeadNow->getPosition())
    {
        settings.hostIsPlaying = position->getIsPlaying();

        // Only a positive finite tempo is kept: an infinite one would send the synced rates
        // to infinity, a negative one would run them backwards.
        if (const auto bpm = position->getBpm())
            if (const auto narrowed = static_cast<float> (*bpm); std::isfinite (narrowed) && narrowed > 0.0f)
                lastBpm = narrowed;

        if (settings.hostIsPlaying)
        {
            if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
            {
                settings.hasPpqPosition = true;
                settings.ppqPosition = *ppq;
                settings.quarterNotesPerSample = static_cast<double> (lastBpm) / 60.0 / static_cast<double> (hostSampleRate);
                settings.lfoTempoPhase = static_cast<float> (static_cast<double> (settings.lfoFactor) * *ppq);
                settings.rndTempoPhase = static_cast<float> (static_cast<double> (settings.rndFactor) * *ppq);
            }
        }
    }

    settings.lfoTempoRateHz = lastBpm * settings.lfoFactor / 60.0f;
    settings.rndTempoRateHz = lastBpm * settings.rndFactor / 60.0f;
}

int VerlanoAudioProcessor::beginBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();

    for (int c = numIn; c < std::min (numOut, buffer.getNumChannels()); ++c)
        buffer.clear (c, 0, numSamples);

    // The path has room for two channels; those the host does not provide rest on silence.
    const int numChannels = std::min ({ numIn, buffer.getNumChannels(), 2 });

    // A bypassed block that follows takes up the input where this one leaves it.
    bypassDelay.feed (buffer.getArrayOfReadPointers(), numChannels, numSamples);

    return numChannels;
}

bool VerlanoAudioProcessor::phasersPrepared() const noexcept
{
    return ! leftPhaser.subSamples.empty() && ! rightPhaser.subSamples.empty();
}

int32_t VerlanoAudioProcessor::beginChunk (const juce::AudioBuffer<float>& buffer, int numChannels, int done,
                                           BlockSettings& settings, BlockWorkBuffers& work) noexcept
{
    const int32_t factor = oversamplingFactor;

    // Whole held host samples only, so no position of the chunk keeps stale audio.
    const int32_t h = std::min (buffer.getNumSamples() - done, maxBlockSize / factor);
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

        if (factor == 1)
            std::copy_n (input, h, held);
        else
            for (int32_t k = 0; k < h; ++k)
                std::fill_n (held + k * factor, factor, input[k]);
    }

    return h;
}

void VerlanoAudioProcessor::writeChunk (const BlockWorkBuffers& work, juce::AudioBuffer<float>& buffer, int numChannels,
                                        int done, int32_t h) noexcept
{
    const int32_t factor = oversamplingFactor;

    for (int c = 0; c < numChannels; ++c)
    {
        const float* held = work.heldInput[c];
        float* output = buffer.getWritePointer (c, done);

        for (int32_t k = 0; k < h; ++k)
            output[k] = held[k * factor];
    }
}

void VerlanoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = beginBlock (buffer);

    BlockSettings settings;
    readParameters (settings);
    readPlayHead (settings);
    setFreeRates (settings);

    // Before the first prepareToPlay the phaser channels have nowhere to put their sub-samples.
    if (! phasersPrepared())
        return;

    BlockWorkBuffers work;

    for (int done = 0; done < buffer.getNumSamples();)
    {
        const int32_t h = beginChunk (buffer, numChannels, done, settings, work);
        const int32_t n = h * oversamplingFactor;

        runEnvelopeFollower (work, settings, n);
        routeEnvelope (work, n);
        runRandomGenerator (work, settings, n);
        runLfo (work, settings, n);
        formSweep (work, n);
        const float levelSumOfSquares = runAudioPath (work, n);
        writeChunk (work, buffer, numChannels, done, h);
        writeDisplayValues (work, levelSumOfSquares, n);
        recoverFromNonFiniteState();

        done += h;
    }
}
