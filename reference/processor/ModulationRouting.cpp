#include "reference/processor/VerlanoAudioProcessor.h"

#include "dsp/BlockRoutines.h"
#include "processor/BlockSettings.h"
#include "processor/BlockWorkBuffers.h"
#include "processor/CurveTables.h"
#include "processor/GeneratorAdvance.h"
#include "processor/LookupCurve.h"
#include "reference/dsp/StereoModOscillator.h"
#include "reference/processor/OnePoleLowpass.h"

#include <algorithm>
#include <cmath>

namespace reference
{
namespace
{
// The fractional part of a tempo phase, brought into 0..1 for negative positions too.
float wrapPhase (float phase) noexcept
{
    return std::fmod (std::fmod (phase, 1.0f) + 1.0f, 1.0f);
}
} // namespace

void VerlanoAudioProcessor::runRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept
{
    advanceRandomGenerator<wrapPhase> (rndOscillator, work, settings, n);

    float* const signal[2] = { work.rndSignal[0], work.rndSignal[1] };
    const auto waveform = settings.rndWave ? ModWaveform::Triangle : ModWaveform::RandomStep;
    render (rndOscillator, signal, waveform, waveform, n);

    finishRandomGenerator (work, settings, n);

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
    advanceLfo<wrapPhase> (lfoOscillator, settings, n);

    float* const signal[2] = { work.lfoSignal[0], work.lfoSignal[1] };
    render (lfoOscillator, signal, ModWaveform::Triangle, ModWaveform::Triangle, n);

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
