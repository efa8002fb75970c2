#pragma once

#include "dsp/BiquadCoefficients.h"
#include "dsp/SmoothedParameter.h"
#include "processor/BypassDelay.h"
#include "processor/EnvelopeFollower.h"
#include "processor/StageTable.h"
#include "reference/dsp/PhaserChannel.h"
#include "reference/dsp/StereoModOscillator.h"
#include "reference/processor/OnePoleLowpass.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

struct BlockSettings;
struct BlockWorkBuffers;

namespace reference
{
// The stereo phaser in its first, straightforward form, kept as the model the optimised
// processor is measured and checked against: the same parameter tree, modulation sources and
// phaser channels, without editor or stored state.
class VerlanoAudioProcessor : public juce::AudioProcessor
{
public:
    VerlanoAudioProcessor();
    ~VerlanoAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The signal path's state, in construction order. The block driver owns it on the audio
    // thread; only valueTreeState and the four display values are meant for other threads.
    juce::AudioProcessorValueTreeState valueTreeState;

    SmoothedParameter lfoShape;
    SmoothedParameter envToRndAmount;
    SmoothedParameter envToRndRate;
    SmoothedParameter lfoAmount;
    SmoothedParameter rndAmount;
    SmoothedParameter mainFrequency;
    SmoothedParameter inputGain;
    SmoothedParameter outputGain;
    std::array<SmoothedParameter*, 8> blockSmoothers { &lfoShape, &envToRndAmount, &envToRndRate, &lfoAmount,
                                                       &rndAmount, &mainFrequency, &inputGain, &outputGain };

    EnvelopeFollower envelopeFollower;
    StereoModOscillator lfoOscillator;
    OnePoleLowpass<2> modulationSmoother;
    StereoModOscillator rndOscillator;
    BiquadCoefficients rndFilter { static_cast<double> (1.0f / 44100.0f), BiquadType::Lowpass };
    SmoothedParameter rndFilterCutoff { 44100.0f, 1.0f };
    SmoothedParameter rndFilterQ;
    SmoothedParameter rndFilterGain;
    double rndFilterState[4] = {}; // z1 left, z1 right, z2 left, z2 right

    PhaserChannel leftPhaser;
    PhaserChannel rightPhaser;
    OnePoleLowpass<2> dcBlocker;

    // Display values for the editor's lamps; stored and loaded with relaxed ordering.
    std::atomic<float> lfoMeterValue { 0.0f };
    std::atomic<float> rndMeterValue { 0.0f };
    std::atomic<float> envMeterValue { 0.0f };
    std::atomic<float> levelMeterValue { 0.0f };
    std::array<OnePoleLowpass<1>, 4> meterSmoothers;

    int32_t stageSelectors[numStageConfigurations];
    float stageTapWeights[numStageConfigurations][8];

    int32_t oversamplingFactor = 1;
    float lastBpm = 0.0f;
    float hostSampleRate = 44100.0f;

    // Sized by the preparation the model shares with the plug-in; the model is never bypassed.
    BypassDelay bypassDelay;

private:
    void readParameters (BlockSettings& settings);
    void readPlayHead (BlockSettings& settings);

    void runEnvelopeFollower (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void routeEnvelope (BlockWorkBuffers& work, int32_t n) noexcept;
    void runRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void runLfo (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void formSweep (BlockWorkBuffers& work, int32_t n) noexcept;
    void runAudioPath (BlockWorkBuffers& work, int32_t n) noexcept;
    void writeDisplayValues (BlockWorkBuffers& work, int32_t n) noexcept;
    void recoverFromNonFiniteState() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerlanoAudioProcessor)
};
} // namespace reference
