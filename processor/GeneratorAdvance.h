#pragma once

#include "dsp/BlockRoutines.h"
#include "dsp/StereoModOscillator.h"
#include "processor/BlockSettings.h"
#include "processor/BlockWorkBuffers.h"

#include <cstdint>

// How a chunk moves the random generator and the LFO on, up to the waveforms they render: the
// same in the processor and in its straightforward model (reference/), which differ in how they
// bring a tempo phase into 0 .. 1 (`wrap`) and in all that follows.

namespace generator_advance
{
// Synced, the tempo rate is the target of both channels' rates, and the host's position sets
// their phase while it plays and says where it is.
template <float (*wrap) (float) noexcept>
void followTempo (StereoModOscillator& oscillator, const BlockSettings& settings, float rateHz, float tempoPhase) noexcept
{
    oscillator.left.frequency.setTarget (rateHz);
    oscillator.right.frequency.setTarget (rateHz);

    if (settings.hostIsPlaying && settings.hasPpqPosition)
    {
        const float p = wrap (tempoPhase);
        oscillator.left.phase = p;
        oscillator.right.phase = p;
    }
}

inline void advanceWithOwnFrequencies (StereoModOscillator& oscillator, int32_t n) noexcept
{
    oscillator.width.process (n);
    oscillator.left.frequency.process (n);
    oscillator.left.advance (oscillator.left.frequency.buffer, n);
    oscillator.right.frequency.process (n);
    oscillator.right.advance (oscillator.right.frequency.buffer, n);
}

// The width is a phase offset of the right channel, 0 to half a cycle.
inline void offsetRightPhase (StereoModOscillator& oscillator, int32_t n) noexcept
{
    addBuffers (oscillator.right.phaseBuffer, oscillator.width.buffer, oscillator.right.phaseBuffer, n);
}
} // namespace generator_advance

template <float (*wrap) (float) noexcept>
void advanceRandomGenerator (StereoModOscillator& generator, BlockWorkBuffers& work, const BlockSettings& settings,
                             int32_t n) noexcept
{
    using namespace generator_advance;

    if (settings.rndSync)
    {
        followTempo<wrap> (generator, settings, settings.rndTempoRateHz, settings.rndTempoPhase);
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
}

template <float (*wrap) (float) noexcept>
void advanceLfo (StereoModOscillator& generator, const BlockSettings& settings, int32_t n) noexcept
{
    using namespace generator_advance;

    if (settings.lfoSync)
        followTempo<wrap> (generator, settings, settings.lfoTempoRateHz, settings.lfoTempoPhase);

    advanceWithOwnFrequencies (generator, n);
    offsetRightPhase (generator, n);
}
