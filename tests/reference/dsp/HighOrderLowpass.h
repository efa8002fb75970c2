#pragma once

#include "tests/reference/dsp/FilterDesignType.h"
#include "tests/reference/dsp/FilterSection.h"

#include <array>
#include <vector>

namespace reference
{
// A high-order IIR lowpass that designs itself from rate, band edges and tolerances, then
// filters one channel, one 32-bit sample at a time, with 64-bit sections and state.
struct HighOrderLowpass
{
    double sampleRate = 48000.0;
    FilterDesignType designType = FilterDesignType::Butterworth;
    double passbandFrequency = 20000.0;
    double stopbandFrequency = 22000.0;
    double passbandRippleDb = -1.0;
    double stopbandAttenuationDb = -120.0;
    std::vector<FilterSection> sections;
    std::vector<std::array<double, 2>> state;

    // Rebuilds the cascade from the six design fields and clears the state. Allocates:
    // call only while preparing.
    void design();

    // The cascade for the design fields as they stand; changes nothing. A specification outside
    // 0 < passband < stopband < rate / 2, -300 dB < attenuation < ripple < 0 dB gives a single
    // pass-through section, and the order is limited to 256.
    std::vector<FilterSection> computeSections() const;

    // Runs the cascade; returns 0 while no sections are designed.
    float processSample (float x) noexcept;
};
} // namespace reference
