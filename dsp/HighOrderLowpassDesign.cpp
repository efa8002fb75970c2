/*
 * Defines the lowpass's computeSections, which returns an empty list.
 */
#include "dsp/HighOrderLowpass.h"

std::vector<FilterSection> HighOrderLowpass::computeSections() const
{
    return {};
}
