#include "reference/dsp/PhaserChannel.h"

#include "dsp/StageCounts.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace reference
{
// The per-input-sample frame shared by the four cores. The stage count is a template argument,
// so every loop over stages below has a constant trip count and is unrolled into straight-line
// code with no indexing at run time.
//
// The delay-free loop is solved through the open chain: for a coefficient G with
// h = (1 - G) / (1 + G), the chain without feedback gives q_i = h * q_(i-1) - 2 * s_i / (1 + G),
// and the loop closes as y_j = q_j - k * h^(j-1) * q_N / (1 + k * h^(N-1)). y2 needs its own
// chain in g2, y3..yN share one chain in b, so a sub-sample costs O(N) rather than the O(N^2) of
// the expanded quotients. Everything that depends only on the coefficients is formed once per
// input sample.

namespace
{
#define VERLANO_UNROLL _Pragma ("GCC unroll 8")

// y2 of the two-stage core, as its expanded quotient.
struct TwoStageOutputs
{
    float numeratorU, oneMinusG2, onePlusG2, denominator;

    TwoStageOutputs (float g2, float, float k) noexcept
        : numeratorU ((1.0f - g2) * (1.0f - g2)),
          oneMinusG2 (1.0f - g2),
          onePlusG2 (1.0f + g2),
          denominator (onePlusG2 * onePlusG2 + k * oneMinusG2 * onePlusG2)
    {
    }

    void compute (float u, const float* s, float* y) const noexcept
    {
        y[1] = (numeratorU * u - 2.0f * oneMinusG2 * s[0] - 2.0f * onePlusG2 * s[1]) / denominator;
    }
};

// y2..yN of N stages through the open chain: one chain in g2 for y2, one in b for y3..yN.
template <int N>
struct FeedbackOutputs
{
    float h2, c2, loop2;
    float hB, cB, loopB[N];

    // loop[j - 1] = k * h^(j-1) / (1 + k * h^(N-1)) for 2 <= j < N; the last entry is the
    // plain 1 / (1 + k * h^(N-1)) of y_N.
    static void loopTerms (float h, float k, float* loop, int first) noexcept
    {
        float powers[N];
        powers[0] = 1.0f;
        VERLANO_UNROLL
        for (int i = 1; i < N; ++i)
            powers[i] = powers[i - 1] * h;

        const float reciprocal = 1.0f / (1.0f + k * powers[N - 1]);
        VERLANO_UNROLL
        for (int i = first; i < N - 1; ++i)
            loop[i] = k * powers[i] * reciprocal;
        loop[N - 1] = reciprocal;
    }

    FeedbackOutputs (float g2, float b, float k) noexcept
    {
        h2 = (1.0f - g2) / (1.0f + g2);
        c2 = 2.0f / (1.0f + g2);
        hB = (1.0f - b) / (1.0f + b);
        cB = 2.0f / (1.0f + b);

        float loop[N];
        loopTerms (h2, k, loop, 1);
        loop2 = loop[1];
        loopTerms (hB, k, loopB, 2);
    }

    void compute (float u, const float* s, float* y) const noexcept
    {
        float q = h2 * u - c2 * s[0];
        const float q2 = h2 * q - c2 * s[1];
        q = q2;
        VERLANO_UNROLL
        for (int i = 2; i < N; ++i)
            q = h2 * q - c2 * s[i];
        y[1] = q2 - loop2 * q;

        float r[N];
        r[0] = hB * u - cB * s[0];
        VERLANO_UNROLL
        for (int i = 1; i < N; ++i)
            r[i] = hB * r[i - 1] - cB * s[i];

        VERLANO_UNROLL
        for (int i = 2; i < N - 1; ++i)
            y[i] = r[i] - loopB[i] * r[N - 1];
        y[N - 1] = r[N - 1] * loopB[N - 1];
    }
};

template <int N>
using StageOutputs = std::conditional_t<N == 2, TwoStageOutputs, FeedbackOutputs<N>>;

template <int N>
float processFrame (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept
{
    static_assert (N >= 2 && N <= 8);
    constexpr int K = stretchExponentOf (N);

    const float g1 = std::min (std::exp2 (-K * t) * b, channel.maxCoefficient);
    const float g2 = std::min (std::exp2 (K * t) * b, channel.maxCoefficient);

    const float oneMinusG1 = 1.0f - g1;
    const float onePlusG1 = 1.0f + g1;
    const StageOutputs<N> outputs (g2, b, k);

    // Stage i renews its state from lp = e - (e - s_i) / (1 + g_i); the factor is taken once here.
    float stateFactor[N];
    stateFactor[0] = 1.0f / onePlusG1;
    stateFactor[1] = 1.0f / (1.0f + g2);
    VERLANO_UNROLL
    for (int i = 2; i < N; ++i)
        stateFactor[i] = 1.0f / (1.0f + b);

    const float* w = channel.tapWeights;
    float weightSum = 0.0f;
    VERLANO_UNROLL
    for (int i = 0; i < N; ++i)
        weightSum += w[i];
    const float tapDivisor = weightSum >= 0.1f ? weightSum : 1.0f;

    const float dryGain = 1.0f - m;
    const float drive = channel.saturationDrive;

    // B (tanh (C q + D) - A) = B (1 - T^2) tanh (C q) / (1 + T tanh (C q)) + B (T - A), T = tanh (D):
    // rounded relative to the state, so that a small state never comes back larger than it was.
    const float biasTanh = std::tanh (channel.saturationBias);
    const float saturationGain = channel.saturationMakeup * (1.0f - biasTanh * biasTanh);
    const float saturationAtZero = channel.saturationMakeup * (biasTanh - channel.saturationOffset);

    float s[N];
    VERLANO_UNROLL
    for (int i = 0; i < N; ++i)
        s[i] = channel.stageStates[i];

    float y[N] = {};
    const uint32_t factor = channel.oversamplingFactor;
    float* subSamples = channel.subSamples.data();

    for (uint32_t j = 0; j < factor; ++j)
    {
        const float u = channel.upsamplingFilter.processSample (j == 0 ? static_cast<float> (factor) * x : 0.0f);

        y[0] = (oneMinusG1 * u - 2.0f * s[0]) / onePlusG1;
        outputs.compute (u, s, y);

        // The feedback enters the outputs only: stage 2's state follows y1 itself.
        float drivenStates[N];
        VERLANO_UNROLL
        for (int i = 0; i < N; ++i)
        {
            const float e = i == 0 ? u : y[i - 1];
            const float lp = e - (e - s[i]) * stateFactor[i];
            drivenStates[i] = drive * (2.0f * lp - s[i]);
        }

        float weighted = 0.0f;
        VERLANO_UNROLL
        for (int i = 0; i < N; ++i)
            weighted += w[i] * y[i];
        const float wet = weighted / tapDivisor;
        const float mixed = wet * p * m + dryGain * u;

        // Last, since nothing above depends on them and every library call spills the live
        // registers: the saturated states.
        VERLANO_UNROLL
        for (int i = 0; i < N; ++i)
        {
            const float tanhOfState = std::tanh (drivenStates[i]);
            s[i] = saturationGain * tanhOfState / (1.0f + biasTanh * tanhOfState) + saturationAtZero;
        }

        subSamples[j] = channel.downsamplingFilter.processSample (mixed);
    }

    VERLANO_UNROLL
    for (int i = 0; i < N; ++i)
    {
        channel.stageStates[i] = s[i];
        channel.stageOutputs[i] = y[i];
    }

    return subSamples[0];
}

#undef VERLANO_UNROLL
} // namespace

float processSample2Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept
{
    return processFrame<2> (channel, x, b, k, t, m, p);
}

float processSample4Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept
{
    return processFrame<4> (channel, x, b, k, t, m, p);
}

float processSample6Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept
{
    return processFrame<6> (channel, x, b, k, t, m, p);
}

float processSample8Stages (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept
{
    return processFrame<8> (channel, x, b, k, t, m, p);
}
} // namespace reference
