#pragma once

#include "tests/reference/dsp/BiquadCoefficientSet.h"
#include "tests/reference/dsp/BiquadType.h"

namespace reference
{
// Second-order bilinear-transform designs in tangent form, cheap enough to recompute per sample.
struct BiquadCoefficients
{
    double inverseSampleRate = static_cast<double> (1.0f / 44100.0f);
    BiquadType type = BiquadType::Lowpass;

    // Overwrites result in full; frequency in Hz, gainDb in dB (ignored by the first four types,
    // q ignored by the shelves).
    void compute (BiquadCoefficientSet& result, float frequency, float q, float gainDb) const noexcept;
};
} // namespace reference
