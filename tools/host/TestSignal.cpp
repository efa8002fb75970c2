/*
 * Generates test audio sample by sample: read zeroes one frame, fills it by the chosen kind until
 * the signal's length is reached, then copies it to the buffer. Silence, sine, sweep and impulse
 * follow from the position alone, while noise, chord and beat also carry state from one sample to
 * the next: random generators, saw phases and counters since each strike. Samples are therefore
 * made in order, once each, but the block sizes passed to read do not change the result.
 */
#include "tools/host/TestSignal.h"

#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

struct KindName
{
    TestSignal::Kind kind;
    const char* name;
};

constexpr KindName kindNames[] = {
    { TestSignal::Kind::silence, "silence" },
    { TestSignal::Kind::noise, "noise" },
    { TestSignal::Kind::sine, "sine" },
    { TestSignal::Kind::sweep, "sweep" },
    { TestSignal::Kind::impulse, "impulse" },
    { TestSignal::Kind::chord, "chord" },
    { TestSignal::Kind::beat, "beat" },
    { TestSignal::Kind::groove, "groove" },
};

// Am, F, C, G as MIDI notes, one chord per bar.
constexpr int progression[4][4] = {
    { 45, 60, 64, 69 },
    { 41, 60, 65, 69 },
    { 48, 60, 64, 67 },
    { 43, 59, 62, 67 },
};

double noteToHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

// Saw with a polynomial correction at the wrap, so the chord does not alias into a hiss
// that the phaser would then sweep audibly.
double bandLimitedSaw (double phase, double increment)
{
    // The raw saw jumps from 1 to -1 at the wrap. The corrections act within one increment on
    // either side and bring both ends to 0: at phase 0, t is 0 and -1 - (-1) gives 0. One
    // increment away the correction is 0, so it joins the plain ramp without a step.
    auto value = 2.0 * phase - 1.0;

    if (phase < increment)
    {
        const auto t = phase / increment;
        value -= t + t - t * t - 1.0;
    }
    else if (phase > 1.0 - increment)
    {
        const auto t = (phase - 1.0) / increment;
        value -= t * t + t + t + 1.0;
    }

    return value;
}

// The beat's sixteenth-note pattern over one bar.
constexpr bool kickSteps[16] = { 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0 };
constexpr bool snareSteps[16] = { 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0 };
constexpr bool hatSteps[16] = { 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1 };
} // namespace

std::optional<TestSignal::Kind> TestSignal::kindFromName (const juce::String& name)
{
    for (const auto& entry : kindNames)
        if (name.equalsIgnoreCase (entry.name))
            return entry.kind;

    return std::nullopt;
}

juce::StringArray TestSignal::getKindNames()
{
    juce::StringArray names;

    for (const auto& entry : kindNames)
        names.add (entry.name);

    return names;
}

// Rounds the length to whole samples, so 5 s at 48000 Hz is 240000, and turns the level into a
// factor: -12 dB is about 0.25.
TestSignal::TestSignal (const Settings& s, double rate, int channels)
    : settings (s),
      sampleRate (rate),
      numChannels (channels),
      length (juce::jmax ((juce::int64) 0, (juce::int64) std::llround (s.seconds * rate))),
      gain (juce::Decibels::decibelsToGain ((float) s.levelDb, -1000.0f)),
      frame ((size_t) channels, 0.0f),
      chordPart ((size_t) channels, 0.0f),
      previousNoise ((size_t) channels, 0.0f)
{
    if (settings.endFrequency <= 0.0)
        settings.endFrequency = juce::jmin (20000.0, 0.45 * rate);

    // Each channel gets a seed of its own, 7919 and 7920 for seed 1 in stereo, which keeps the
    // channels different yet repeatable.
    for (int c = 0; c < channels; ++c)
        noise.emplace_back (settings.seed * 7919 + c);
}

void TestSignal::read (juce::AudioBuffer<float>& buffer, int numSamples)
{
    jassert (buffer.getNumChannels() >= numChannels);

    for (int i = 0; i < numSamples; ++i, ++position)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);

        if (position < length)
        {
            const auto t = (double) position / sampleRate;

            switch (settings.kind)
            {
                case Kind::silence:
                    break;

                case Kind::noise:
                    noiseFrame();
                    break;

                case Kind::sine:
                    std::fill (frame.begin(), frame.end(), gain * (float) std::sin (twoPi * settings.frequency * t));
                    break;

                case Kind::sweep:
                {
                    const auto f0 = settings.frequency;
                    const auto ratio = std::log (settings.endFrequency / f0);
                    const auto duration = juce::jmax (settings.seconds, 1.0e-3);
                    // The phase is the integral of a frequency that grows by equal ratios in equal
                    // times: from 440 to 880 Hz in 2 s, it passes about 622 Hz after 1 s. With
                    // equal end frequencies ratio is 0 and the formula would divide zero by zero,
                    // so a plain sine is used.
                    const auto phase = std::abs (ratio) < 1.0e-12
                                           ? twoPi * f0 * t
                                           : twoPi * f0 * duration / ratio * (std::exp (t / duration * ratio) - 1.0);
                    std::fill (frame.begin(), frame.end(), gain * (float) std::sin (phase));
                    break;
                }

                case Kind::impulse:
                    if (position == 0)
                        std::fill (frame.begin(), frame.end(), gain);
                    break;

                case Kind::chord:
                    chordFrame();
                    break;

                case Kind::beat:
                    beatFrame();
                    break;

                case Kind::groove:
                    grooveFrame();
                    break;
            }
        }

        for (int c = 0; c < numChannels; ++c)
            buffer.setSample (c, i, frame[(size_t) c]);
    }

    for (int c = numChannels; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, numSamples);
}

void TestSignal::noiseFrame()
{
    for (int c = 0; c < numChannels; ++c)
        frame[(size_t) c] = gain * (noise[(size_t) c].nextFloat() * 2.0f - 1.0f);
}

// At 120 bpm a position of 2.5 s is beat 5, which is bar 1 and 0.5 s into a bar of 2 s. Channels
// past the second keep the zero that read put there.
void TestSignal::chordFrame()
{
    const auto beats = (double) position / sampleRate * settings.bpm / 60.0;
    const auto bar = (int) std::floor (beats / 4.0);
    const auto secondsIntoBar = (beats - bar * 4.0) * 60.0 / settings.bpm;
    const auto barSeconds = 4.0 * 60.0 / settings.bpm;

    // Soft attack, a slow fall to a sustain, and a short release before the next chord.
    const auto attack = juce::jmin (1.0, secondsIntoBar / 0.03);
    const auto sustain = 0.6 + 0.4 * std::exp (-secondsIntoBar / 0.8);
    const auto release = juce::jlimit (0.0, 1.0, (barSeconds - secondsIntoBar) / 0.05);
    const auto envelope = attack * sustain * release;

    const auto& notes = progression[bar % 4];
    double left = 0.0, right = 0.0;

    for (int v = 0; v < voicesPerChord; ++v)
    {
        for (int d = 0; d < 2; ++d)
        {
            // The phase carries over a chord change: a new note only alters the increment, so the
            // wave is not restarted.
            auto& phase = sawPhases[(size_t) (v * 2 + d)];
            const auto detuneCents = d == 0 ? -7.0 : 7.0;
            const auto increment = noteToHz (notes[v]) * std::pow (2.0, detuneCents / 1200.0) / sampleRate;
            const auto value = bandLimitedSaw (phase, increment);

            // One saw of each pair leans left, the other right, for some width.
            (d == 0 ? left : right) += 0.65 * value;
            (d == 0 ? right : left) += 0.35 * value;

            phase += increment;
            phase -= std::floor (phase);
        }
    }

    const auto scale = (double) gain * envelope;

    // Each of four voices adds at most 0.65 + 0.35 to a side, so left / 4 stays within 1; the mono
    // sum can reach 8. tanh rounds off the peaks.
    if (numChannels == 1)
    {
        frame[0] = (float) (scale * std::tanh ((left + right) / 8.0));
    }
    else
    {
        frame[0] = (float) (scale * std::tanh (left / 4.0));
        frame[1] = (float) (scale * std::tanh (right / 4.0));
    }
}

// Turns the position into a sixteenth step and restarts an instrument's counter when its pattern
// strikes: at 120 bpm there are 8 steps a second, so 1.25 s is step 10, a kick. A counter stays at
// -1, and its instrument silent, until the first strike.
void TestSignal::beatFrame()
{
    const auto sixteenths = (double) position / sampleRate * settings.bpm / 15.0;
    const auto stepIndex = (int) std::floor (sixteenths);

    // Strikes happen only on the first sample of a step; without this test the counters would be
    // reset on every sample of it.
    if (stepIndex != lastStep)
    {
        lastStep = stepIndex;
        const auto s = stepIndex % 16;

        if (kickSteps[s])
            sinceKick = 0;

        if (snareSteps[s])
            sinceSnare = 0;

        if (hatSteps[s])
        {
            sinceHat = 0;
            hatDecay = s == 15 ? 0.12 : 0.03; // the last sixteenth is an open hat
        }
    }

    const auto seconds = [this] (juce::int64 since) { return (double) since / sampleRate; };

    double common = 0.0;

    if (sinceKick >= 0)
    {
        const auto t = seconds (sinceKick);
        // Pitch falls from 150 Hz to 50 Hz; the phase is the integral of that glide.
        const auto phase = twoPi * (50.0 * t + 100.0 * 0.03 * (1.0 - std::exp (-t / 0.03)));
        common += 0.9 * std::sin (phase) * std::exp (-t / 0.25);
        ++sinceKick;
    }

    double snareTone = 0.0;

    if (sinceSnare >= 0)
    {
        const auto t = seconds (sinceSnare);
        snareTone = std::exp (-t / 0.12);
        common += 0.3 * std::sin (twoPi * 185.0 * t) * std::exp (-t / 0.08);
        ++sinceSnare;
    }

    double hatLevel = 0.0;

    if (sinceHat >= 0)
    {
        hatLevel = std::exp (-seconds (sinceHat) / hatDecay);
        ++sinceHat;
    }

    // Noise is drawn on every sample, even before the first snare, so the random sequence depends
    // only on the position. Snare and hat share the same draw.
    for (int c = 0; c < numChannels; ++c)
    {
        const auto white = noise[(size_t) c].nextFloat() * 2.0f - 1.0f;
        const auto bright = white - previousNoise[(size_t) c]; // a first difference: a cheap high-pass
        previousNoise[(size_t) c] = white;

        const auto value = common + 0.45 * snareTone * white + 0.25 * hatLevel * bright;
        frame[(size_t) c] = (float) ((double) gain * std::tanh (value));
    }
}

void TestSignal::grooveFrame()
{
    chordFrame();
    // beatFrame overwrites frame, so the chord is set aside first.
    std::copy (frame.begin(), frame.end(), chordPart.begin());
    beatFrame();

    for (size_t c = 0; c < frame.size(); ++c)
        frame[c] = 0.5f * chordPart[c] + 0.6f * frame[c];
}
