/*
 * Fills a left and a right modulation buffer with one rendered waveform per channel, then mixes
 * the two by width when both are RandomStep. The blend works in place on values already rendered,
 * so render calls it last. Any other pair of waveforms leaves the rendered values as they are.
 */
#include "dsp/StereoModOscillator.h"

#include "dsp/BlockRoutines.h"
#include "dsp/RenderWaveform.h"

#include <algorithm>
#include <iterator>

namespace
{
void initialise (SmoothedParameter& smoother) noexcept
{
    smoother.sampleRate = 44100.0f;
    smoother.smoothingHz = 5.0f;
    // While this is zero, glide keeps current where it stands; prepare computes the real value and
    // jumps to the target.
    smoother.coefficient = 0.0f;
    smoother.target = 0.0f;
    smoother.current = 0.0f;
    smoother.active = false;
    std::fill (std::begin (smoother.buffer), std::end (smoother.buffer), 0.0f);
}

void initialise (PhaseGenerator& generator) noexcept
{
    generator.inverseSampleRate = 1.0f / 44100.0f;
    initialise (generator.frequency);
    generator.phase = 0.0f;
    std::fill (std::begin (generator.phaseBuffer), std::end (generator.phaseBuffer), 0.0f);
    generator.heldRandom = 0.0f;
    std::fill (std::begin (generator.randomBuffer), std::end (generator.randomBuffer), 0.0f);
}
} // namespace

StereoModOscillator::StereoModOscillator() noexcept
{
    initialise (left);
    initialise (right);
    initialise (width);
}

void StereoModOscillator::render (float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight, int32_t numSamples) noexcept
{
    renderWaveform (left, outputs[0], waveformLeft, numSamples);
    renderWaveform (right, outputs[1], waveformRight, numSamples);
    blendWidth (outputs, waveformLeft, waveformRight, numSamples);
}

void StereoModOscillator::blendWidth (float* const* outputs, ModWaveform waveformLeft, ModWaveform waveformRight, int32_t numSamples) noexcept
{
    if (waveformLeft != ModWaveform::RandomStep || waveformRight != ModWaveform::RandomStep)
        return;

    // Each channel becomes 2w * own + (1 - 2w) * 0.70710677 * (L + R): at w = 0 both carry the
    // mono sum at the level of two independent values, at w = 0.5 each keeps its own.
    float ownShare[maxBlockSize];
    float sharedSum[maxBlockSize];
    float sumShare[maxBlockSize];

    // For w = 0.25 both shares are 0.5: L = 0.8 and R = 0.2 give a scaled sum of 0.7071, so the
    // outputs become about 0.754 and 0.454.
    scaleBuffer (width.buffer, 2.0f, ownShare, numSamples);
    subtractFromScalar (ownShare, 1.0f, sumShare, numSamples);

    // Taken before multiplyStereo overwrites outputs; summing afterwards would mix in channels
    // already scaled by 2w.
    addBuffers (outputs[0], outputs[1], sharedSum, numSamples);
    scaleBuffer (sharedSum, 0.70710677f, sharedSum, numSamples);
    multiplyBuffers (sharedSum, sumShare, sharedSum, numSamples);

    multiplyStereo (outputs, ownShare, outputs, numSamples);
    addToStereo (outputs, sharedSum, outputs, numSamples);
}
