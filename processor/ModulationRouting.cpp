#include "processor/VerlanoAudioProcessor.h"

#include "dsp/BlockRoutines.h"
#include "dsp/FastTanh.h"
#include "dsp/SimdLanes.h"
#include "processor/BlockSettings.h"
#include "processor/BlockWorkBuffers.h"
#include "processor/CurveTables.h"
#include "processor/GeneratorAdvance.h"
#include "processor/LookupCurve.h"
#include "processor/WrapPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
// The last one to three values of a chunk in the lanes of a vector, the other lanes at `fill`,
// and back: element by element, since a library copy costs more than the values themselves
// when a host sends a handful of samples per block.
simd::Float4 firstLanes (const float* values, int32_t count, float fill) noexcept
{
    return simd::Float4::quad (values[0], count > 1 ? values[1] : fill, count > 2 ? values[2] : fill, fill);
}

void storeFirstLanes (const float* lanes, int32_t count, float* destination) noexcept
{
    destination[0] = lanes[0];
    if (count > 1)
        destination[1] = lanes[1];
    if (count > 2)
        destination[2] = lanes[2];
}

bool sameBits (float a, float b) noexcept
{
    return std::bit_cast<uint32_t> (a) == std::bit_cast<uint32_t> (b);
}
} // namespace

void VerlanoAudioProcessor::runEnvelopeFollower (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept
{
    // Followed in the display signal itself, which is the envelope as the routing takes it: the
    // routing leaves it alone and writes the depth share into envelopeSignal.
    const float* const held[2] = { work.heldInput[0], work.heldInput[1] };
    sumStereo (held, work.envDisplay, n);

    envelopeFollower.process (work.envDisplay, n);

    // The stored envelope stays unflipped.
    if (settings.envFlip)
        subtractFromScalar (work.envDisplay, 1.0f, work.envDisplay, n);
}

void VerlanoAudioProcessor::routeEnvelope (BlockWorkBuffers& work, int32_t n) noexcept
{
    // Up to 20 Hz of extra random rate, then the envelope's share of the random depth.
    multiplyBuffers (work.envDisplay, envToRndRate.buffer, work.rndRateOffset, n);
    clipBuffer (work.rndRateOffset, 0.0f, 1.0f, work.rndRateOffset, n);
    scaleBuffer (work.rndRateOffset, 20.0f, work.rndRateOffset, n);

    multiplyBuffers (work.envDisplay, envToRndAmount.buffer, work.envelopeSignal, n);
}

void VerlanoAudioProcessor::runRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept
{
    advanceRandomGenerator<wrapPhase> (rndOscillator, work, settings, n);

    float* const signal[2] = { work.rndSignal[0], work.rndSignal[1] };
    const auto waveform = settings.rndWave ? ModWaveform::Triangle : ModWaveform::RandomStep;
    rndOscillator.render (signal, waveform, waveform, n);

    finishRandomGenerator (work, settings, n);
}

void VerlanoAudioProcessor::finishRandomGenerator (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept
{
    if (settings.rndStopped)
    {
        std::fill_n (work.rndSignal[0], n, 1.0f);
        std::fill_n (work.rndSignal[1], n, 1.0f);
    }

    addBuffers (work.envelopeSignal, rndAmount.buffer, work.rndDepth, n);
    clipBuffer (work.rndDepth, 0.0f, 1.0f, work.rndDepth, n);

    // The lowpass itself runs in smoothModulation, beside the LFO's smoother.
    rndFilterCutoff.process (n);
    rndFilterQ.process (n);
    rndFilterGain.process (n);
}

void VerlanoAudioProcessor::runLfo (BlockWorkBuffers& work, const BlockSettings& settings, int32_t n) noexcept
{
    advanceLfo<wrapPhase> (lfoOscillator, settings, n);

    float* const signal[2] = { work.lfoSignal[0], work.lfoSignal[1] };
    lfoOscillator.render (signal, ModWaveform::Triangle, ModWaveform::Triangle, n);

    // tanh (k x) / tanh (k) keeps the peaks at +-1: nearly the plain triangle at the smallest
    // drive, nearly a square at the largest. The drive never reaches 0; resting, it holds its
    // target in every sample, and one tanh serves every chunk until the target moves.
    if (lfoShape.active)
    {
        for (int32_t i = 0; i < n; ++i)
            work.lfoDrive[i] = std::tanh (lfoShape.buffer[i]);
    }
    else
    {
        if (! sameBits (lfoShape.target, resting.lfoDrive))
        {
            resting.lfoDrive = lfoShape.target;
            resting.lfoDriveTanh = std::tanh (resting.lfoDrive);
        }

        std::fill_n (work.lfoDrive, n, resting.lfoDriveTanh);
    }

    // One pass, four samples at a time: shaped, shown (left) before its depth, then the depth.
    using simd::Float4;
    const auto shape = [] (float* s, const float* drive, const float* driveTanh, const float* depth, float* display)
    {
        const Float4 shaped = simd::tanh (Float4::load (s) * Float4::load (drive)) / Float4::load (driveTanh);
        if (display != nullptr)
            shaped.store (display);
        (shaped * Float4::load (depth)).store (s);
    };

    for (int c = 0; c < 2; ++c)
    {
        float* s = signal[c];
        float* display = c == 0 ? work.lfoDisplay : nullptr;

        int32_t i = 0;
        for (; i + 4 <= n; i += 4)
            shape (s + i, lfoShape.buffer + i, work.lfoDrive + i, lfoAmount.buffer + i, display != nullptr ? display + i : nullptr);

        if (const int32_t rest = n - i; rest > 0)
        {
            // The last one to three samples, the lanes beyond them on values that divide safely.
            float lanes[4][4];
            float shown[4];
            firstLanes (s + i, rest, 0.0f).store (lanes[0]);
            firstLanes (lfoShape.buffer + i, rest, 1.0f).store (lanes[1]);
            firstLanes (work.lfoDrive + i, rest, 1.0f).store (lanes[2]);
            firstLanes (lfoAmount.buffer + i, rest, 0.0f).store (lanes[3]);
            shape (lanes[0], lanes[1], lanes[2], lanes[3], shown);
            storeFirstLanes (lanes[0], rest, s + i);
            if (display != nullptr)
                storeFirstLanes (shown, rest, display + i);
        }
    }
}

void VerlanoAudioProcessor::smoothModulation (BlockWorkBuffers& work, int32_t n) noexcept
{
    // The random generator's lowpass, with coefficients that follow the smoothed cutoff and Q
    // without steps, the same for both channels: once per sample while the smoothers glide,
    // once for as long as they rest. Both channels' sections side by side, in 64 bits; beside
    // them, in the same pass, the LFO's 200 Hz smoother, another recursion of its own.
    using simd::Double2;
    Double2 z1 = Double2::pair (rndFilterState[0], rndFilterState[1]);
    Double2 z2 = Double2::pair (rndFilterState[2], rndFilterState[3]);

    float* const random[2] = { work.rndSignal[0], work.rndSignal[1] };
    float* const lfo[2] = { work.lfoSignal[0], work.lfoSignal[1] };
    float s0 = modulationSmoother.state[0];
    float s1 = modulationSmoother.state[1];
    const float a = modulationSmoother.coefficient;

    const auto step = [&] (int32_t i, const BiquadCoefficientSet& k)
    {
        const Double2 x = Double2::pair (static_cast<double> (random[0][i]), static_cast<double> (random[1][i]));
        const Double2 y = Double2::broadcast (k.b0) * x + z1;
        z1 = Double2::broadcast (k.b1) * x + z2 - Double2::broadcast (k.a1) * y;
        z2 = Double2::broadcast (k.b2) * x - Double2::broadcast (k.a2) * y;

        // Shown before its depth.
        const float left = static_cast<float> (y.get<0>());
        const float right = static_cast<float> (y.get<1>());
        work.rndDisplay[i] = left;
        random[0][i] = left * work.rndDepth[i];
        random[1][i] = right * work.rndDepth[i];

        s0 = s0 + (lfo[0][i] - s0) * a;
        s1 = s1 + (lfo[1][i] - s1) * a;
        lfo[0][i] = s0;
        lfo[1][i] = s1;
    };

    if (! rndFilterCutoff.active && ! rndFilterQ.active && ! rndFilterGain.active)
    {
        const float cutoff = rndFilterCutoff.buffer[0];
        const float q = rndFilterQ.buffer[0];
        const float gain = rndFilterGain.buffer[0];

        if (! (sameBits (cutoff, resting.rndFilterCutoff) && sameBits (q, resting.rndFilterQ)
               && sameBits (gain, resting.rndFilterGain) && rndFilter.inverseSampleRate == resting.rndFilterInverseRate
               && rndFilter.type == resting.rndFilterType))
        {
            rndFilter.compute (resting.rndFilterCoefficients, cutoff, q, gain);
            resting.rndFilterCutoff = cutoff;
            resting.rndFilterQ = q;
            resting.rndFilterGain = gain;
            resting.rndFilterInverseRate = rndFilter.inverseSampleRate;
            resting.rndFilterType = rndFilter.type;
        }

        const BiquadCoefficientSet k = resting.rndFilterCoefficients;
        for (int32_t i = 0; i < n; ++i)
            step (i, k);
    }
    else
    {
        BiquadCoefficientSet k;
        for (int32_t i = 0; i < n; ++i)
        {
            rndFilter.compute (k, rndFilterCutoff.buffer[i], rndFilterQ.buffer[i], rndFilterGain.buffer[i]);
            step (i, k);
        }
    }

    rndFilterState[0] = z1.get<0>();
    rndFilterState[1] = z1.get<1>();
    rndFilterState[2] = z2.get<0>();
    rndFilterState[3] = z2.get<1>();
    modulationSmoother.state[0] = s0;
    modulationSmoother.state[1] = s1;
}

void VerlanoAudioProcessor::formSweep (BlockWorkBuffers& work, int32_t n) noexcept
{
    // The LFO through the 200 Hz smoother, plus the random modulation through its own lowpass
    // and depth, halved and limited, moved by the centre, limited again and mapped to Hz.
    smoothModulation (work, n);

    // One pass, four samples at a time: the steps of the block routines, in their order.
    using simd::Float4;
    const auto clip = [] (Float4 x, float lo, float hi)
    {
        const Float4 high = Float4::broadcast (hi);
        const Float4 low = Float4::broadcast (lo);
        return simd::select (high < x, high, simd::select (x < low, low, x));
    };

    const auto sweepAt = [&] (const float* s, const float* r, const float* centre)
    {
        const Float4 sweep = clip (Float4::broadcast (0.5f) * (Float4::load (s) + Float4::load (r)), -1.0f, 1.0f);
        return lookupCurve (frequencyCurve, clip (sweep + Float4::load (centre), 0.0f, 1.0f));
    };

    for (int c = 0; c < 2; ++c)
    {
        float* s = work.lfoSignal[c];
        const float* r = work.rndSignal[c];

        int32_t i = 0;
        for (; i + 4 <= n; i += 4)
            sweepAt (s + i, r + i, mainFrequency.buffer + i).store (s + i);

        if (const int32_t rest = n - i; rest > 0)
        {
            float lanes[3][4];
            firstLanes (s + i, rest, 0.0f).store (lanes[0]);
            firstLanes (r + i, rest, 0.0f).store (lanes[1]);
            firstLanes (mainFrequency.buffer + i, rest, 0.0f).store (lanes[2]);
            sweepAt (lanes[0], lanes[1], lanes[2]).store (lanes[0]);
            storeFirstLanes (lanes[0], rest, s + i);
        }
    }
}
