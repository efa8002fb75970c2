#include "reference/processor/VerlanoAudioProcessor.h"

#include "dsp/BlockRoutines.h"
#include "processor/BlockSettings.h"
#include "processor/BlockWorkBuffers.h"
#include "processor/CurveTables.h"
#include "processor/LookupCurve.h"
#include "reference/dsp/StereoModOscillator.h"
#include "reference/processor/OnePoleLowpass.h"

#include <algorithm>
#include <cmath>

namespace reference
{
namespace
{
// The fractional part, brought into 0..1 for negative positions too.
float wrapPhase (float phase) noexcept
{
    return std::fmod (std::fmod (phase, 1.0f) + 1.0f, 1.0f);
}

void setFrequencyTargetsForTempo (StereoModOscillator& oscillator, float hz) noexcept
{
    oscillator.left.frequency.setTarget (hz);
    oscillator.right.frequency.setTarget (hz);
}

void setPhases (StereoModOscillator& oscillator, float tempoPhase) noexcept
{
    const float p = wrapPhase (tempoPhase);
    oscillator.left.phase = p;
    oscillator.right.phase = p;
}

void advanceWithOwnFrequencies (StereoModOscillator& oscillator, int32_t n) noexcept
{
    oscillator.width.process (n);
    oscillator.left.frequency.process (n);
    oscillator.left.advance (oscillator.left.frequency.buffer, n);
    oscillator.right.frequency.process (n);
    oscillator.right.advance (oscillator.right.frequency.buffer, n);
}

// The width is a phase offset of the right channel, 0 to half a cycle.
void offsetRightPhase (StereoModOscillator& oscillator, int32_t n) noexcept
{
    addBuffers (oscillator.right.phaseBuffer, oscillator.width.buffer, oscillator.right.phaseBuffer, n);
}
} // namespace

void VerlanoAudioProcessor::runRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept
{
    auto& generator = rndOscillator;
    float* const signal[2] = { work.rndSignal[0], work.rndSignal[1] };

    if (settings.rndSync)
    {
        setFrequencyTargetsForTempo (generator, settings.rndTempoRateHz);

        if (settings.hostIsPlaying && settings.hasPpqPosition)
            setPhases (generator, settings.rndTempoPhase);

        advanceWithOwnFrequencies (generator, n);
    }
    else
    {
        // Free running, the envelope's rate share goes on top of the smoothed rate; the
        // smoothers' own buffers stay as they are.
        generator.width.process (n);

        generator.left.frequency.process (n);
        addBuffers (generator.left.frequency.buffer, work.rndRateOffset, work.rndFrequency[0], n);
        generator.left.advance (work.rndFrequency[0], n);

        generator.right.frequency.process (n);
        addBuffers (generator.right.frequency.buffer, work.rndRateOffset, work.rndFrequency[1], n);
        generator.right.advance (work.rndFrequency[1], n);
    }

    offsetRightPhase (generator, n);
    const auto waveform = settings.rndWave ? ModWaveform::Triangle : ModWaveform::RandomStep;
    render (generator, signal, waveform, waveform, n);

    if (settings.rndStopped)
    {
        std::fill_n (signal[0], n, 1.0f);
        std::fill_n (signal[1], n, 1.0f);
    }

    addBuffers (work.envelopeSignal, rndAmount.buffer, work.rndDepth, n);
    clipBuffer (work.rndDepth, 0.0f, 1.0f, work.rndDepth, n);

    rndFilterCutoff.process (n);
    rndFilterQ.process (n);
    rndFilterGain.process (n);

    // Coefficients for every sample, so that the filter follows its smoothed cutoff and Q
    // without steps; section and state in 64 bits.
    BiquadCoefficientSet k;

    for (int c = 0; c < 2; ++c)
    {
        double z1 = rndFilterState[c];
        double z2 = rndFilterState[2 + c];
        float* s = signal[c];

        for (int32_t i = 0; i < n; ++i)
        {
            rndFilter.compute (k, rndFilterCutoff.buffer[i], rndFilterQ.buffer[i], rndFilterGain.buffer[i]);

            const double x = static_cast<double> (s[i]);
            const double y = k.b0 * x + z1;
            z1 = k.b1 * x + z2 - k.a1 * y;
            z2 = k.b2 * x - k.a2 * y;
            s[i] = static_cast<float> (y);
        }

        rndFilterState[c] = z1;
        rndFilterState[2 + c] = z2;
    }

    std::copy_n (signal[0], n, work.rndDisplay);
    multiplyStereo (signal, work.rndDepth, signal, n);
}

void VerlanoAudioProcessor::runLfo (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept
{
    auto& generator = lfoOscillator;
    float* const signal[2] = { work.lfoSignal[0], work.lfoSignal[1] };

    if (settings.lfoSync)
    {
        setFrequencyTargetsForTempo (generator, settings.lfoTempoRateHz);

        if (settings.hostIsPlaying && settings.hasPpqPosition)
            setPhases (generator, settings.lfoTempoPhase);
    }

    advanceWithOwnFrequencies (generator, n);
    offsetRightPhase (generator, n);
    render (generator, signal, ModWaveform::Triangle, ModWaveform::Triangle, n);

    // tanh (k x) / tanh (k) keeps the peaks at +-1: nearly the plain triangle at the smallest
    // drive, nearly a square at the largest. The drive never reaches 0.
    std::copy_n (lfoShape.buffer, n, work.lfoDrive);
    multiplyStereo (signal, lfoShape.buffer, signal, n);

    for (auto* s : signal)
        for (int32_t i = 0; i < n; ++i)
            s[i] = std::tanh (s[i]);

    for (int32_t i = 0; i < n; ++i)
        work.lfoDrive[i] = std::tanh (work.lfoDrive[i]);

    for (auto* s : signal)
        for (int32_t i = 0; i < n; ++i)
            s[i] = s[i] / work.lfoDrive[i];

    std::copy_n (signal[0], n, work.lfoDisplay);
    multiplyStereo (signal, lfoAmount.buffer, signal, n);
}

void VerlanoAudioProcessor::formSweep (BlockWorkBuffers& work, int32_t n) noexcept
{
    // The LFO through the 200 Hz smoother, plus the random modulation, halved and limited, moved
    // by the centre, limited again and mapped to Hz. The random signal is smoothed by its own
    // lowpass only.
    for (int c = 0; c < 2; ++c)
    {
        float* s = work.lfoSignal[c];

        smooth (modulationSmoother, c, s, n);
        addBuffers (s, work.rndSignal[c], s, n);
        scaleBuffer (s, 0.5f, s, n);
        clipBuffer (s, -1.0f, 1.0f, s, n);
        addBuffers (s, mainFrequency.buffer, s, n);
        clipBuffer (s, 0.0f, 1.0f, s, n);

        for (int32_t i = 0; i < n; ++i)
            s[i] = lookupCurve (frequencyCurve, s[i]);
    }
}
} // namespace reference
