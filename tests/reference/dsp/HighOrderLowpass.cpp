#include "tests/reference/dsp/HighOrderLowpass.h"

namespace reference
{
void HighOrderLowpass::design()
{
    sections = computeSections();
    state.resize (sections.size());
    for (auto& pair : state)
        pair = { 0.0, 0.0 };
}

float HighOrderLowpass::processSample (float x) noexcept
{
    // With no sections there is no filter, and the output is silence rather than the input.
    if (sections.empty())
        return 0.0f;

    double y = x;
    auto* s = state.data();
    for (const auto& section : sections)
    {
        const double out = section.b0 * y + (*s)[0];
        (*s)[0] = section.b1 * y + (*s)[1] - section.a1 * out;
        (*s)[1] = section.b2 * y - section.a2 * out;
        y = out;
        ++s;
    }
    return static_cast<float> (y);
}
} // namespace reference
