#pragma once

#include "tools/host/InputSource.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

// Generated input signals, repeatable sample for sample from the same settings and seed.
class TestSignal : public InputSource
{
public:
    enum class Kind
    {
        silence,
        noise,   // white, uniform, independent per channel
        sine,
        sweep,   // exponential, from `frequency` to `endFrequency`
        impulse, // one sample at full level, then silence
        chord,   // a bar-long chord per bar, detuned saw voices, for listening
        beat,    // kick, snare and hats on a sixteenth grid, for listening
        groove   // chord and beat together
    };

    struct Settings
    {
        Kind kind = Kind::noise;
        double seconds = 5.0;
        double levelDb = -12.0; // peak level in dB relative to full scale
        double frequency = 440.0;
        double endFrequency = 0.0; // 0: 20 kHz, or 0.45 of the rate when that is lower
        double bpm = 120.0; // bar and beat grid of chord and beat
        juce::int64 seed = 1;
    };

    static std::optional<Kind> kindFromName (const juce::String& name);
    static juce::StringArray getKindNames();

    TestSignal (const Settings& settings, double sampleRate, int numChannels);

    juce::int64 getLengthInSamples() const override { return length; }
    void read (juce::AudioBuffer<float>& buffer, int numSamples) override;

private:
    // Each writes one value per channel into `frame` for the sample at `position`.
    void noiseFrame();
    void chordFrame();
    void beatFrame();
    void grooveFrame();

    static constexpr int voicesPerChord = 4;

    Settings settings;
    double sampleRate;
    int numChannels;
    juce::int64 length;
    juce::int64 position = 0;
    float gain;

    std::vector<float> frame, chordPart;
    std::vector<juce::Random> noise;
    std::vector<float> previousNoise;

    // chord: two detuned saws per voice
    std::array<double, voicesPerChord * 2> sawPhases {};

    // beat: samples since each instrument was last struck
    juce::int64 sinceKick = -1, sinceSnare = -1, sinceHat = -1;
    double hatDecay = 0.03;
    int lastStep = -1;
};
