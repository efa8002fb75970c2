#include "tests/reference/processor/VerlanoAudioProcessor.h"

#include <cmath>

namespace reference
{
namespace
{
template <typename Value>
void clearIfNotFinite (Value& value) noexcept
{
    if (! std::isfinite (value))
        value = Value (0);
}
} // namespace

// Input that is not a number (or infinite) reaches the envelope, the random generator's rate
// and so its phases, its lowpass, the sweep, the DC blocker and the lamp smoothers, and would
// stay there for good. Checked once per chunk, never per sample; finite states are left
// exactly as they are. The phaser channels clear their own states.
void VerlanoAudioProcessor::recoverFromNonFiniteState() noexcept
{
    clearIfNotFinite (envelopeFollower.envelope);

    for (auto* oscillator : { &lfoOscillator, &rndOscillator })
    {
        clearIfNotFinite (oscillator->left.phase);
        clearIfNotFinite (oscillator->right.phase);
        clearIfNotFinite (oscillator->left.heldRandom);
        clearIfNotFinite (oscillator->right.heldRandom);
    }

    for (auto& z : rndFilterState)
        clearIfNotFinite (z);

    for (auto& s : modulationSmoother.state)
        clearIfNotFinite (s);

    for (auto& s : dcBlocker.state)
        clearIfNotFinite (s);

    for (auto& smoother : meterSmoothers)
        clearIfNotFinite (smoother.state[0]);
}
} // namespace reference
