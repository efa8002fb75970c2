/*
 * Clamps a scale, testing for NaN first because both range comparisons are false for it.
 */
#include "editor/StoredScale.h"

#include <cmath>

double limitStoredScale (double storedScale) noexcept
{
    if (std::isnan (storedScale))
        return 1.0;

    if (storedScale < 0.5)
        return 0.5;

    if (storedScale > 1.0)
        return 1.0;

    return storedScale;
}
