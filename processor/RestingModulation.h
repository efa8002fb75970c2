#pragma once

#include "dsp/BiquadCoefficientSet.h"
#include "dsp/BiquadType.h"

#include <limits>

// What the modulation works out from controls at rest, kept from chunk to chunk until they move:
// the tanh of the LFO's shaping drive and the random lowpass's coefficients. Both are plain
// functions of the values they are kept with, so a kept result is the one a fresh computation
// would give. NaN matches no control, so the first chunk always computes.
struct RestingModulation
{
    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();

    float lfoDrive = unset;
    float lfoDriveTanh = 0.0f;

    float rndFilterCutoff = unset;
    float rndFilterQ = unset;
    float rndFilterGain = unset;
    double rndFilterInverseRate = 0.0;
    BiquadType rndFilterType = BiquadType::Lowpass;
    BiquadCoefficientSet rndFilterCoefficients;
};
