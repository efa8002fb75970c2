#pragma once

namespace reference
{
// One section of a HighOrderLowpass cascade: (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// a0 is always 1 and never read; a first-order section has b2 = a2 = 0.
struct FilterSection
{
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
};
} // namespace reference
