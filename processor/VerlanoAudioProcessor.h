#pragma once

#include "dsp/BiquadCoefficients.h"
#include "dsp/PhaserChannel.h"
#include "dsp/SmoothedParameter.h"
#include "dsp/StereoModOscillator.h"
#include "processor/BlockSettings.h"
#include "processor/BypassDelay.h"
#include "processor/EnvelopeFollower.h"
#include "processor/HostValueEcho.h"
#include "processor/OnePoleLowpass.h"
#include "processor/ParameterTable.h"
#include "processor/RestingModulation.h"
#include "processor/StageTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct BlockWorkBuffers;

// The stereo phaser as the framework's audio processor: the parameter tree, the modulation
// sources and both phaser channels, all held by value and run at an internal rate of at least
// 44100 Hz.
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

    using AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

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

    // The input delayed by the reported latency, for bypassed blocks; fed by every block.
    BypassDelay bypassDelay;

    // One for each switch and choice: tells the host what they act on when it sent another value.
    std::vector<std::unique_ptr<HostValueEcho>> hostValueEchoes;

    static constexpr size_t numRawParameters = parameterTable.size();

protected:
    // Steps the straightforward model (reference/) takes as they are, in the order of a block.

    // Each parameter's value, in the order of parameterTable.
    using RawParameterValues = std::array<float, numRawParameters>;

    // Clears the outputs without an input, feeds the bypass delay and returns how many channels
    // the path takes.
    int beginBlock (juce::AudioBuffer<float>& buffer) noexcept;

    void mapParameters (const RawParameterValues& values, BlockSettings& settings);
    void readPlayHead (BlockSettings& settings);

    // Whether prepareToPlay has given the phaser channels room for their sub-samples.
    bool phasersPrepared() const noexcept;

    // The chunk `done` host samples into the block: its smoothers and synced phases moved on and
    // its input held in heldInput. Returns its length in host samples, h; it runs h times
    // oversamplingFactor internal samples.
    int32_t beginChunk (const juce::AudioBuffer<float>& buffer, int numChannels, int done, BlockSettings& settings,
                        BlockWorkBuffers& work) noexcept;

    void runEnvelopeFollower (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void routeEnvelope (BlockWorkBuffers& work, int32_t n) noexcept;

    // The random generator after it has rendered: a stopped one held at 1, the depth the envelope
    // and the amount give it, and its lowpass's controls smoothed for the chunk.
    void finishRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;

    // The input gain, and the level lamp's signal from the input it gives.
    void applyInputGain (BlockWorkBuffers& work, int32_t n) noexcept;

    // The finished chunk into the block: one internal sample for each held host sample.
    void writeChunk (const BlockWorkBuffers& work, juce::AudioBuffer<float>& buffer, int numChannels, int done,
                     int32_t h) noexcept;

    // The lamps' values from their smoothed signals, the level from the sum of its squares.
    void writeDisplayValues (const BlockWorkBuffers& work, float levelSumOfSquares, int32_t n) noexcept;

    void recoverFromNonFiniteState() noexcept;

private:
    // The tree's value of each parameter the driver reads, bound once at construction.
    std::array<std::atomic<float>*, numRawParameters> rawParameters {};

    // What the last block read and made of it: a block whose parameters have not moved since
    // takes the same settings without mapping them again.
    RawParameterValues lastRawValues {};
    BlockSettings lastParameterSettings;
    bool parametersRead = false;

    RestingModulation resting;

    void bindRawParameters();
    void readParameters (BlockSettings& settings);
    void setFreeRates (const BlockSettings& settings) noexcept;

    void runRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void runLfo (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept;
    void smoothModulation (BlockWorkBuffers& work, int32_t n) noexcept;
    void formSweep (BlockWorkBuffers& work, int32_t n) noexcept;
    float runAudioPath (BlockWorkBuffers& work, int32_t n) noexcept;
    float finishChunk (BlockWorkBuffers& work, int32_t n) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerlanoAudioProcessor)
};
