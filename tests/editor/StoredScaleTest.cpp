/*
 * Checks against a table of exact results that limitStoredScale keeps scales from 0.5 to 1.0 and
 * moves the rest to the nearer end.
 */
#include "editor/StoredScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct LimitCase
{
    double stored;
    double expected;
};

TEST (StoredScale, KeepsScalesTheWindowSupportsAndLimitsTheRest)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    // NaN fails every ordered comparison, so it needs its own row: it must come out as 1.0.
    const LimitCase cases[] = {
        { 0.5, 0.5 },
        { 0.69921875, 0.69921875 },
        { 1.0, 1.0 },
        { 0.4999, 0.5 },
        { 0.0, 0.5 },
        { -0.0, 0.5 },
        { -3.0, 0.5 },
        { -infinity, 0.5 },
        { 1.0001, 1.0 },
        { 7.5, 1.0 },
        { infinity, 1.0 },
        { std::numeric_limits<double>::quiet_NaN(), 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (limitStoredScale (c.stored), c.expected) << "stored " << c.stored;
}
} // namespace
