#include "reference/processor/VerlanoAudioProcessor.h"

#include "processor/BlockSettings.h"
#include "processor/BlockWorkBuffers.h"
#include "processor/CurveTables.h"
#include "processor/LookupCurve.h"
#include "processor/SyncFactors.h"

#include <algorithm>
#include <cmath>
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

// The framework passes on whatever a host sends, not-a-number included; such a value reads as
// the bottom of the parameter's range (the ranges all start at 0), so that no target or drive is
// left at its construction value of 0 and no index goes astray.
float rawValue (const juce::AudioProcessorValueTreeState& tree, const char* paramID) noexcept
{
    const float value = tree.getRawParameterValue (paramID)->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : 0.0f;
}

bool isOn (float value) noexcept
{
    return value >= 0.5f;
}

int choiceIndex (float value, int numChoices) noexcept
{
    return static_cast<int> (std::clamp (value, 0.0f, static_cast<float> (numChoices - 1)));
}

void setFrequencyTargets (StereoModOscillator& oscillator, float hz) noexcept
{
    oscillator.left.frequency.setTarget (hz);
    oscillator.right.frequency.setTarget (hz);
}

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

void VerlanoAudioProcessor::readParameters (BlockSettings& settings)
{
    const auto& tree = valueTreeState;

    const float lfoSpeed = rawValue (tree, "LFOSpeed");
    const float lfoSyncSpeed = rawValue (tree, "LFOSyncSpeed");
    const float lfoShapeValue = rawValue (tree, "LFOShape");
    const float lfoWidth = rawValue (tree, "LFOWidth");
    const float rndSpeed = rawValue (tree, "RNDSpeed");
    const float rndSyncSpeed = rawValue (tree, "RNDSyncSpeed");
    const float rndShape = rawValue (tree, "RNDShape");
    const float rndEnvTo = rawValue (tree, "RNDEnvTo");
    const float envSpeed = rawValue (tree, "ENVSpeed");
    const float envSensitivity = rawValue (tree, "ENVSensitivity");
    const float polarimix = rawValue (tree, "TONEPolarimix");
    const float stages = rawValue (tree, "TONEStages");
    const float modLfo = rawValue (tree, "MODLfo");
    const float modRnd = rawValue (tree, "MODRnd");
    const float frequency = rawValue (tree, "MAINFrequency");
    const float feedback = rawValue (tree, "MAINFeedback");
    const float inputLevel = rawValue (tree, "INPUTLevel");
    const float outputLevel = rawValue (tree, "OUTPUTLevel");
    const float stretch = rawValue (tree, "TONEStretch");
    const float rndWidth = rawValue (tree, "RNDWidth");
    const float lfoSync = rawValue (tree, "LFOSync");
    const float rndSync = rawValue (tree, "RNDSync");
    const float rndBounce = rawValue (tree, "RNDBounce");
    const float envFlip = rawValue (tree, "ENVFlip");
    const float rndWave = rawValue (tree, "RNDWave");

    setFrequencyTargets (lfoOscillator, lookupCurve (lfoSpeedCurve, lfoSpeed));
    lfoOscillator.width.setTarget (lfoWidth * 0.5f);
    lfoShape.setTarget (lookupCurve (lfoShapeCurve, lfoShapeValue));

    setFrequencyTargets (rndOscillator, lookupCurve (rndSpeedCurve, rndSpeed));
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
