#pragma once

#include "dsp/HighOrderLowpass.h"
#include "dsp/SmoothedParameter.h"

#include <cstdint>
#include <limits>
#include <vector>

// One audio channel of the phaser: the input is oversampled to 88200 Hz or more, run through
// 2, 4, 6 or 8 first-order all-pass stages whose feedback loop is solved per sub-sample without
// a unit delay, mixed with the dry signal under a polarity, filtered and decimated again.
struct PhaserChannel
{
    PhaserChannel();
    ~PhaserChannel();

    PhaserChannel (const PhaserChannel&) = delete;
    PhaserChannel& operator= (const PhaserChannel&) = delete;

    float oversampledRate = 44100.0f;
    SmoothedParameter feedback;
    SmoothedParameter stretch;
    SmoothedParameter mix;
    SmoothedParameter polarity;
    int32_t stageSelector = 2;
    uint32_t oversamplingFactor = 1;
    float maxCoefficient = 1.5707964f;
    float defaultTapWeights[8] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };
    const float* tapWeights = defaultTapWeights;
    float stageOutputs[8] = {};
    float stageStates[8] = {};
    HighOrderLowpass upsamplingFilter;
    HighOrderLowpass downsamplingFilter;
    std::vector<float> subSamples;
    float saturationBias = 0.0f;
    float saturationOffset = 0.0f;
    float saturationDrive = 1.0f;
    float saturationMakeup = 1.0f;

    // Not part of the channel's settings or signal state: the stage spread 2^(-K t) and 2^(K t)
    // as last formed, with the stretch t and the stage count's exponent K it was formed for, so
    // that a call on a resting stretch forms no powers.
    float spreadStretch = std::numeric_limits<float>::quiet_NaN();
    int32_t spreadExponent = 0;
    float spreadDown = 1.0f;
    float spreadUp = 1.0f;

    // Likewise the terms in which the stage cores evaluate the saturation, with the bias, offset
    // and makeup they were formed from.
    float saturationFormedFrom[3] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::quiet_NaN() };
    float saturationInverseGain = 1.0f;
    float saturationBiasOverGain = 0.0f;
    float saturationAtZero = 0.0f;

    // rate: the positive, finite rate at which process will be called. Allocates.
    void prepare (float rate);

    // Frequencies in Hz; count at most maxBlockSize; output may be the input. A NaN or infinity
    // that reaches the stages or filters spoils the rest of this call only: the channel then
    // clears its stage and filter states, so the next call starts afresh.
    void process (const float* input, float* output, const float* frequencies, int32_t count) noexcept;

    // Clears the stage and filter states when any of them is not finite; process calls it last.
    void recoverFromNonFiniteState() noexcept;

    // One input sample through the core of each stage count (b: base coefficient, k: feedback,
    // t: stretch, m: mix, p: polarity), as process runs them, and processPhaserPair for two
    // channels at once.
    float processSample2Stages (float x, float b, float k, float t, float m, float p) noexcept;
    float processSample4Stages (float x, float b, float k, float t, float m, float p) noexcept;
    float processSample6Stages (float x, float b, float k, float t, float m, float p) noexcept;
    float processSample8Stages (float x, float b, float k, float t, float m, float p) noexcept;
};
