#pragma once

// The sample rates this host renders at. One range for --rate and for an input file's header,
// so a file is taken at exactly the rates the option would be.
namespace SampleRateRange
{
constexpr double lowest = 1000.0;
constexpr double highest = 1536000.0;

// False for NaN as well.
constexpr bool contains (double rate)
{
    return rate >= lowest && rate <= highest;
}
} // namespace SampleRateRange
