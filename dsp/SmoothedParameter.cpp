#include "dsp/SmoothedParameter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float arrivalDistance = 1.0e-4f;

void fill (float* buffer, float value) noexcept
{
    std::fill (buffer, buffer + maxBlockSize, value);
}
} // namespace

void SmoothedParameter::setTarget (float newTarget) noexcept
{
    if (std::abs (target - newTarget) > arrivalDistance)
    {
        target = newTarget;
        active = true;
    }
}

void SmoothedParameter::prepare (float rate) noexcept
{
    sampleRate = rate;

    coefficient = 1.0f - std::exp (-6.2831855f * smoothingHz / rate);
    if (coefficient < 0.0f)
        coefficient = 0.0f;
    if (coefficient > 1.0f)
        coefficient = 1.0f;

    current = target;
    fill (buffer, target);
}

void SmoothedParameter::glide (int32_t count) noexcept
{
    // A 32-bit glide can stall short of its target once each step falls below half an ulp of
    // the current value; a step that moves nothing ends the glide just as arrival does, except
    // with a zero coefficient, where standing still is the intended behaviour.
    const bool arrived = std::abs (target - current) < arrivalDistance;
    const bool stalled = coefficient > 0.0f && (target - current) * coefficient + current == current;

    if (arrived || stalled)
    {
        current = target;
        active = false;
        fill (buffer, target);
        return;
    }

    for (int32_t i = 0; i < count; ++i)
    {
        current = (target - current) * coefficient + current;
        buffer[i] = current;
    }
}
