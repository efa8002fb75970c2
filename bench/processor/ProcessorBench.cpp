#include "processor/VerlanoAudioProcessor.h"
#include "reference/EverythingMoving.h"
#include "reference/processor/VerlanoAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// The host's block length, the benchmark's argument: hosts at low latency send 16 to 64 frames,
// and a block of 1 shows the cost of a block alone.
int blockSizeOf (const benchmark::State& state)
{
    return (int) state.range (0);
}

// The fixed seed gives each contender the same input at a given rate; one generator fills the
// channels in turn, so left and right differ.
juce::AudioBuffer<float> noise (int numSamples)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> unit (-0.5f, 0.5f);
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, unit (random));

    return buffer;
}

// Takes the value in the parameter's own units and maps it to the 0 to 1 range that hosts use. An
// ID that matches no parameter changes nothing.
void set (juce::AudioProcessor& processor, const char* paramID, float value)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged->getParameterID() == paramID)
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
}

// Time per stereo frame (shown with an SI prefix: "650n" is 650 ns), next to the time per block.
void reportPerFrame (benchmark::State& state)
{
    state.counters["frame_time"] = benchmark::Counter ((double) state.iterations() * blockSizeOf (state),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The input cycles through a few seconds of noise, so the envelope and the sweep keep moving.
template <typename Process>
void run (benchmark::State& state, double rate, Process&& process)
{
    const int blockSize = blockSizeOf (state);
    const auto source = noise ((int) rate * 4);
    juce::AudioBuffer<float> block (2, blockSize);
    int position = 0;

    const auto next = [&]
    {
        if (position + blockSize > source.getNumSamples())
            position = 0;

        block.copyFrom (0, 0, source, 0, position, blockSize);
        block.copyFrom (1, 0, source, 1, position, blockSize);
        position += blockSize;
        process (block);
    };

    // Four seconds first, so that every glide from the construction values has arrived; the
    // random lowpass's cutoff, smoothed at 1 Hz, takes the longest (over two seconds).
    for (int done = 0; done < (int) rate * 4; done += blockSize)
        next();

    for (auto _ : state)
    {
        next();
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerFrame (state);
}

enum class Load
{
    defaults,
    everythingMoving,
    everythingSynced // everything moving, both generators synced to a host that plays at 120 bpm
};

// A host transport that moves on by each block it hands over.
struct PlayingHost : juce::AudioPlayHead
{
    PlayingHost()
    {
        position.setIsPlaying (true);
        position.setBpm (120.0);
        position.setPpqPosition (0.0);
    }

    juce::Optional<PositionInfo> getPosition() const override { return position; }

    void advance (int numSamples, double rate)
    {
        position.setPpqPosition (*position.getPpqPosition() + (double) numSamples * 2.0 / rate);
    }

    PositionInfo position;
};

template <typename Processor>
void runProcessor (benchmark::State& state, double rate, Load load)
{
    Processor processor;
    processor.prepareToPlay (rate, blockSizeOf (state));

    if (load != Load::defaults)
    {
        set (processor, "TONEStages", 15.0f); // "8 :2 + 4 + 6 + 8"

        for (const auto& setting : everythingMovingSettings)
            set (processor, setting.parameterID, setting.value);
    }

    PlayingHost host;

    if (load == Load::everythingSynced)
    {
        set (processor, "LFOSync", 1.0f);
        set (processor, "RNDSync", 1.0f);
        processor.setPlayHead (&host);
    }

    juce::MidiBuffer midi;
    run (state, rate, [&] (juce::AudioBuffer<float>& block)
    {
        processor.processBlock (block, midi);
        host.advance (block.getNumSamples(), rate);
    });

    processor.setPlayHead (nullptr);
}

// The plug-in's processor, and beside it the straightforward model it was optimised from.
void verlano (benchmark::State& state, double rate, Load load)
{
    runProcessor<VerlanoAudioProcessor> (state, rate, load);
}

void model (benchmark::State& state, double rate, Load load)
{
    runProcessor<reference::VerlanoAudioProcessor> (state, rate, load);
}

void frameworkPhaser (benchmark::State& state, double rate)
{
    juce::dsp::Phaser<float> phaser;
    phaser.prepare ({ rate, (juce::uint32) blockSizeOf (state), 2 });
    phaser.setRate (0.269f);
    phaser.setDepth (0.5f);
    phaser.setCentreFrequency (510.0f);
    phaser.setFeedback (0.0f);
    phaser.setMix (0.5f);

    run (state, rate, [&] (juce::AudioBuffer<float>& block)
    {
        juce::dsp::AudioBlock<float> audio (block);
        phaser.process (juce::dsp::ProcessContextReplacing<float> (audio));
    });
}
} // namespace

// Every setting and rate at blocks of 512 frames; the processor at 48000 Hz also at the block
// lengths of hosts that run at low latency, where what a block costs by itself tells.
#define VERLANO_AT_512(name, ...) BENCHMARK_CAPTURE (name, __VA_ARGS__)->ArgName ("block")->Arg (512)->Unit (benchmark::kMicrosecond)
#define VERLANO_AT_EVERY_SIZE(name, ...) \
    BENCHMARK_CAPTURE (name, __VA_ARGS__)->ArgName ("block")->Arg (1)->Arg (16)->Arg (32)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond)

VERLANO_AT_512 (verlano, defaults_44100, 44100.0, Load::defaults);
VERLANO_AT_512 (model, defaults_44100, 44100.0, Load::defaults);
VERLANO_AT_512 (verlano, everything_moving_44100, 44100.0, Load::everythingMoving);
VERLANO_AT_512 (model, everything_moving_44100, 44100.0, Load::everythingMoving);
VERLANO_AT_512 (frameworkPhaser, juce_dsp_44100, 44100.0);
VERLANO_AT_EVERY_SIZE (verlano, defaults_48000, 48000.0, Load::defaults);
VERLANO_AT_512 (model, defaults_48000, 48000.0, Load::defaults);
VERLANO_AT_EVERY_SIZE (verlano, everything_moving_48000, 48000.0, Load::everythingMoving);
VERLANO_AT_EVERY_SIZE (verlano, everything_synced_48000, 48000.0, Load::everythingSynced);
VERLANO_AT_512 (model, everything_moving_48000, 48000.0, Load::everythingMoving);
VERLANO_AT_512 (frameworkPhaser, juce_dsp_48000, 48000.0);
VERLANO_AT_512 (verlano, defaults_96000, 96000.0, Load::defaults);
VERLANO_AT_512 (model, defaults_96000, 96000.0, Load::defaults);
VERLANO_AT_512 (verlano, everything_moving_96000, 96000.0, Load::everythingMoving);
VERLANO_AT_512 (model, everything_moving_96000, 96000.0, Load::everythingMoving);
VERLANO_AT_512 (frameworkPhaser, juce_dsp_96000, 96000.0);

#undef VERLANO_AT_512
#undef VERLANO_AT_EVERY_SIZE

int main (int argc, char** argv)
{
    // The processor's parameter tree starts a framework timer, which wants the message manager.
    juce::ScopedJuceInitialiser_GUI framework;

    // Removes the flags the library knows from argv, so whatever the next check finds left over is
    // unrecognised and ends the run with exit code 1.
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
