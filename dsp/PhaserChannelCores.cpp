#include "dsp/PhaserChannel.h"

#include "dsp/FastTanh.h"
#include "dsp/PhaserChannelLanes.h"
#include "dsp/SimdLanes.h"

#include <cmath>
#include <limits>
#include <type_traits>

// The per-input-sample frame shared by the four cores, on lanes: lane 0 is the first channel,
// lane 1 the second, and lanes 2 and 3 repeat them. Two channels thus cost one instruction
// stream, and every lane sees the operations, in the same order, that one channel alone would:
// the results do not depend on the company a channel keeps. The stage count is a template
// argument, so every loop over stages has a constant trip count and unrolls into straight-line
// code.
//
// The delay-free loop is solved through the open chain: for a coefficient G with
// h = (1 - G) / (1 + G), the chain without feedback gives q_i = h * q_(i-1) - 2 * s_i / (1 + G),
// and the loop closes as y_j = q_j - k * h^(j-1) * q_N / (1 + k * h^(N-1)). y2 needs its own
// chain in g2, y3..yN share one chain in b, so a sub-sample costs O(N) rather than the O(N^2) of
// the expanded quotients. Everything that depends only on the coefficients is formed once per
// input sample.

namespace
{
using simd::Double2;
using simd::Float4;

#define VERLANO_UNROLL _Pragma ("GCC unroll 8")

constexpr float pi = 3.14159265358979f;

// Both channels' cascade in lanes for the length of one call, written back after it. The
// designs in use have up to 8 sections; longer cascades take SeparateCascades below.
constexpr size_t maxLaneSections = 16;

struct LaneCascade
{
    size_t count = 0;
    Double2 b0[maxLaneSections], b1[maxLaneSections], b2[maxLaneSections], a1[maxLaneSections], a2[maxLaneSections];
    Double2 s1[maxLaneSections], s2[maxLaneSections];

    static bool fits (const HighOrderLowpass& first, const HighOrderLowpass& second) noexcept
    {
        return first.sections.size() == second.sections.size() && first.sections.size() <= maxLaneSections
               && first.state.size() >= first.sections.size() && second.state.size() >= second.sections.size();
    }

    void gather (const HighOrderLowpass& first, const HighOrderLowpass& second) noexcept
    {
        count = first.sections.size();

        for (size_t i = 0; i < count; ++i)
        {
            const auto& f = first.sections[i];
            const auto& s = second.sections[i];
            b0[i] = Double2::pair (f.b0, s.b0);
            b1[i] = Double2::pair (f.b1, s.b1);
            b2[i] = Double2::pair (f.b2, s.b2);
            a1[i] = Double2::pair (f.a1, s.a1);
            a2[i] = Double2::pair (f.a2, s.a2);
            s1[i] = Double2::pair (first.state[i][0], second.state[i][0]);
            s2[i] = Double2::pair (first.state[i][1], second.state[i][1]);
        }
    }

    void scatter (HighOrderLowpass& first, HighOrderLowpass& second) const noexcept
    {
        for (size_t i = 0; i < count; ++i)
        {
            second.state[i] = { s1[i].get<1>(), s2[i].get<1>() };
            first.state[i] = { s1[i].get<0>(), s2[i].get<0>() };
        }
    }

    // Transposed direct form II, section by section.
    Double2 process (Double2 y) noexcept
    {
        for (size_t i = 0; i < count; ++i)
        {
            const Double2 out = b0[i] * y + s1[i];
            s1[i] = b1[i] * y + s2[i] - a1[i] * out;
            s2[i] = b2[i] * y - a2[i] * out;
            y = out;
        }
        return y;
    }

    // The same for an input of exactly 0, whose products in the first section add nothing.
    Double2 processZero() noexcept
    {
        if (count == 0)
            return Double2::broadcast (0.0);

        const Double2 first = s1[0];
        s1[0] = s2[0] - a1[0] * first;
        s2[0] = Double2::broadcast (0.0) - a2[0] * first;

        Double2 y = first;
        for (size_t i = 1; i < count; ++i)
        {
            const Double2 out = b0[i] * y + s1[i];
            s1[i] = b1[i] * y + s2[i] - a1[i] * out;
            s2[i] = b2[i] * y - a2[i] * out;
            y = out;
        }
        return y;
    }
};

// The resampling filters of both channels, gathered into lanes.
struct GatheredCascades
{
    LaneCascade up, down;

    static bool fit (const PhaserChannel& first, const PhaserChannel& second) noexcept
    {
        return LaneCascade::fits (first.upsamplingFilter, second.upsamplingFilter)
               && LaneCascade::fits (first.downsamplingFilter, second.downsamplingFilter);
    }

    GatheredCascades (const PhaserChannel& first, const PhaserChannel& second) noexcept
    {
        up.gather (first.upsamplingFilter, second.upsamplingFilter);
        down.gather (first.downsamplingFilter, second.downsamplingFilter);
    }

    void scatter (PhaserChannel& first, PhaserChannel& second) const noexcept
    {
        up.scatter (first.upsamplingFilter, second.upsamplingFilter);
        down.scatter (first.downsamplingFilter, second.downsamplingFilter);
    }

    // A cascade with no sections gives 0, as HighOrderLowpass::processSample does.
    Float4 upsample (Float4 x) noexcept
    {
        return up.count == 0 ? Float4::broadcast (0.0f) : simd::toFloatPair (up.process (simd::lowToDouble (x)));
    }

    Float4 upsampleZero() noexcept { return simd::toFloatPair (up.processZero()); }

    Float4 downsample (Float4 x) noexcept
    {
        return down.count == 0 ? Float4::broadcast (0.0f) : simd::toFloatPair (down.process (simd::lowToDouble (x)));
    }
};

// Cascades of any length, run by each channel's own filters.
struct SeparateCascades
{
    PhaserChannel& first;
    PhaserChannel& second;

    SeparateCascades (PhaserChannel& a, PhaserChannel& b) noexcept : first (a), second (b) {}

    void scatter (PhaserChannel&, PhaserChannel&) const noexcept {}

    static Float4 run (HighOrderLowpass& a, HighOrderLowpass& b, Float4 x) noexcept
    {
        const float y0 = a.processSample (x.get<0>());
        const float y1 = &a == &b ? y0 : b.processSample (x.get<1>());
        return Float4::pair (y0, y1);
    }

    Float4 upsample (Float4 x) noexcept { return run (first.upsamplingFilter, second.upsamplingFilter, x); }
    Float4 upsampleZero() noexcept { return upsample (Float4::broadcast (0.0f)); }
    Float4 downsample (Float4 x) noexcept { return run (first.downsamplingFilter, second.downsamplingFilter, x); }
};

// The coefficients of one input sample, formed before its sub-samples run. The chain terms of
// y2..yN: for N = 2 the expanded quotient of y2, otherwise one open chain in g2 and one in b.
template <int N>
struct Coefficients
{
    Float4 oneMinusG1, onePlusG1;
    Float4 stateFactor[N];
    Float4 dryGain;

    // N = 2
    Float4 numeratorU, oneMinusG2, onePlusG2, denominator;

    // N > 2; loopB[j - 1] = k * h^(j-1) / (1 + k * h^(N-1)) for 2 <= j < N, and the last entry
    // is the plain 1 / (1 + k * h^(N-1)) of y_N.
    Float4 h2, c2, loop2;
    Float4 hB, cB, loopB[N];

    static void loopTerms (Float4 h, Float4 k, Float4* loop, int first) noexcept
    {
        Float4 powers[N];
        powers[0] = Float4::broadcast (1.0f);
        VERLANO_UNROLL
        for (int i = 1; i < N; ++i)
            powers[i] = powers[i - 1] * h;

        const Float4 reciprocal = Float4::broadcast (1.0f) / (Float4::broadcast (1.0f) + k * powers[N - 1]);
        VERLANO_UNROLL
        for (int i = first; i < N - 1; ++i)
            loop[i] = k * powers[i] * reciprocal;
        loop[N - 1] = reciprocal;
    }

    Coefficients (Float4 g1, Float4 g2, Float4 b, Float4 k, Float4 m) noexcept
    {
        const Float4 one = Float4::broadcast (1.0f);
        const Float4 two = Float4::broadcast (2.0f);

        oneMinusG1 = one - g1;
        onePlusG1 = one + g1;

        if constexpr (N == 2)
        {
            numeratorU = (one - g2) * (one - g2);
            oneMinusG2 = one - g2;
            onePlusG2 = one + g2;
            denominator = onePlusG2 * onePlusG2 + k * oneMinusG2 * onePlusG2;
        }
        else
        {
            h2 = (one - g2) / (one + g2);
            c2 = two / (one + g2);
            hB = (one - b) / (one + b);
            cB = two / (one + b);

            Float4 loop[N];
            loopTerms (h2, k, loop, 1);
            loop2 = loop[1];
            loopTerms (hB, k, loopB, 2);
        }

        // Stage i renews its state from lp = e - (e - s_i) / (1 + g_i); the factor is taken once here.
        stateFactor[0] = one / onePlusG1;
        stateFactor[1] = one / (one + g2);
        VERLANO_UNROLL
        for (int i = 2; i < N; ++i)
            stateFactor[i] = one / (one + b);

        dryGain = one - m;
    }

    void outputs (Float4 u, const Float4* s, Float4* y) const noexcept
    {
        const Float4 two = Float4::broadcast (2.0f);

        if constexpr (N == 2)
        {
            y[1] = (numeratorU * u - two * oneMinusG2 * s[0] - two * onePlusG2 * s[1]) / denominator;
        }
        else
        {
            Float4 q = h2 * u - c2 * s[0];
            const Float4 q2 = h2 * q - c2 * s[1];
            q = q2;
            VERLANO_UNROLL
            for (int i = 2; i < N; ++i)
                q = h2 * q - c2 * s[i];
            y[1] = q2 - loop2 * q;

            Float4 r[N];
            r[0] = hB * u - cB * s[0];
            VERLANO_UNROLL
            for (int i = 1; i < N; ++i)
                r[i] = hB * r[i - 1] - cB * s[i];

            VERLANO_UNROLL
            for (int i = 2; i < N - 1; ++i)
                y[i] = r[i] - loopB[i] * r[N - 1];
            y[N - 1] = r[N - 1] * loopB[N - 1];
        }
    }
};

// The settings and states of both channels in lanes, for the length of one call.
template <int N, int K>
struct LaneFrame
{
    PhaserChannel& first;
    PhaserChannel& second;
    uint32_t factor;
    Float4 scaledFactor, maxCoefficient, tapDivisor, drive, bias, offset, makeup;
    Float4 w[N];
    Float4 s[N];
    Float4 y[N];

    // 2^(-K t) and 2^(K t) for the stretch last seen; a settled stretch costs no powers.
    float lastStretch[2] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN() };
    Float4 spreadDown = Float4::broadcast (1.0f);
    Float4 spreadUp = Float4::broadcast (1.0f);

    LaneFrame (PhaserChannel& a, PhaserChannel& b) noexcept
        : first (a), second (b), factor (a.oversamplingFactor)
    {
        scaledFactor = Float4::broadcast (static_cast<float> (factor));
        maxCoefficient = Float4::pair (a.maxCoefficient, b.maxCoefficient);
        drive = Float4::pair (a.saturationDrive, b.saturationDrive);
        bias = Float4::pair (a.saturationBias, b.saturationBias);
        offset = Float4::pair (a.saturationOffset, b.saturationOffset);
        makeup = Float4::pair (a.saturationMakeup, b.saturationMakeup);

        Float4 weightSum = Float4::broadcast (0.0f);
        VERLANO_UNROLL
        for (int i = 0; i < N; ++i)
        {
            w[i] = Float4::pair (a.tapWeights[i], b.tapWeights[i]);
            weightSum = weightSum + w[i];
            s[i] = Float4::pair (a.stageStates[i], b.stageStates[i]);
            y[i] = Float4::pair (a.stageOutputs[i], b.stageOutputs[i]);
        }
        tapDivisor = simd::select (weightSum >= Float4::broadcast (0.1f), weightSum, Float4::broadcast (1.0f));
    }

    // Second first, so that a channel running alone keeps its own lane 0 values.
    void scatter() const noexcept
    {
        VERLANO_UNROLL
        for (int i = 0; i < N; ++i)
        {
            second.stageStates[i] = s[i].template get<1>();
            second.stageOutputs[i] = y[i].template get<1>();
            first.stageStates[i] = s[i].template get<0>();
            first.stageOutputs[i] = y[i].template get<0>();
        }
    }

    Float4 spreadCoefficient (Float4 spread, Float4 b) const noexcept
    {
        // std::min (spread * b, cap): the product comes back when either is not a number.
        return simd::min (maxCoefficient, spread * b);
    }

    void updateSpread (float t0, float t1) noexcept
    {
        if (t0 == lastStretch[0] && t1 == lastStretch[1])
            return;

        lastStretch[0] = t0;
        lastStretch[1] = t1;
        spreadDown = Float4::pair (std::exp2 (-K * t0), std::exp2 (-K * t1));
        spreadUp = Float4::pair (std::exp2 (K * t0), std::exp2 (K * t1));
    }

    // One input sample; the spread powers must be current for its stretch. lastSubSamples, when
    // given, receives the filtered sub-samples of each lane.
    template <typename Cascades>
    Float4 run (Cascades& cascades, Float4 x, Float4 b, Float4 k, Float4 m, Float4 p, float* const* lastSubSamples) noexcept
    {
        const Float4 g1 = spreadCoefficient (spreadDown, b);
        const Float4 g2 = spreadCoefficient (spreadUp, b);
        const Coefficients<N> c (g1, g2, b, k, m);

        const Float4 two = Float4::broadcast (2.0f);
        Float4 result = Float4::broadcast (0.0f);

        for (uint32_t j = 0; j < factor; ++j)
        {
            const Float4 u = j == 0 ? cascades.upsample (scaledFactor * x) : cascades.upsampleZero();

            y[0] = (c.oneMinusG1 * u - two * s[0]) / c.onePlusG1;
            c.outputs (u, s, y);

            // The feedback enters the outputs only: stage 2's state follows y1 itself.
            Float4 drivenStates[N];
            VERLANO_UNROLL
            for (int i = 0; i < N; ++i)
            {
                const Float4 e = i == 0 ? u : y[i - 1];
                const Float4 lp = e - (e - s[i]) * c.stateFactor[i];
                drivenStates[i] = drive * (two * lp - s[i]) + bias;
            }

            Float4 weighted = Float4::broadcast (0.0f);
            VERLANO_UNROLL
            for (int i = 0; i < N; ++i)
                weighted = weighted + w[i] * y[i];
            const Float4 wet = weighted / tapDivisor;
            const Float4 mixed = wet * p * m + c.dryGain * u;

            // Two stages per tanh: lanes 0 and 1 carry stage i, lanes 2 and 3 stage i + 1.
            VERLANO_UNROLL
            for (int i = 0; i < N; i += 2)
            {
                const Float4 both = simd::tanh (simd::lowHalves (drivenStates[i], drivenStates[i + 1]));
                const Float4 saturated = makeup * (both - offset);
                s[i] = simd::lowHalves (saturated, saturated);
                s[i + 1] = simd::highHalves (saturated, saturated);
            }

            const Float4 filtered = cascades.downsample (mixed);

            if (j == 0)
                result = filtered;

            if (lastSubSamples != nullptr)
            {
                lastSubSamples[0][j] = filtered.template get<0>();
                lastSubSamples[1][j] = filtered.template get<1>();
            }
        }

        return result;
    }
};

template <int N, int K, typename Cascades>
void runLanes (PhaserChannel& first, PhaserChannel& second, Cascades& cascades, const float* const inputs[2],
               float* const outputs[2], const float* const frequencies[2], int32_t count) noexcept
{
    LaneFrame<N, K> frame (first, second);

    const bool alone = &first == &second;
    const bool subSamplesFit = first.subSamples.size() >= frame.factor && second.subSamples.size() >= frame.factor;
    float* const lastSubSamples[2] = { first.subSamples.data(), second.subSamples.data() };

    const Float4 rate = Float4::pair (first.oversampledRate, second.oversampledRate);
    const Float4 piLanes = Float4::broadcast (pi);

    for (int32_t i = 0; i < count; ++i)
    {
        const Float4 x = Float4::pair (inputs[0][i], inputs[1][i]);
        const Float4 b = Float4::pair (frequencies[0][i], frequencies[1][i]) * piLanes / rate;
        const Float4 k = Float4::pair (first.feedback.buffer[i], second.feedback.buffer[i]);
        const Float4 m = Float4::pair (first.mix.buffer[i], second.mix.buffer[i]);
        const Float4 p = Float4::pair (first.polarity.buffer[i], second.polarity.buffer[i]);
        frame.updateSpread (first.stretch.buffer[i], second.stretch.buffer[i]);

        // Only the last input sample's sub-samples stay in the channels, as after count single calls.
        const bool last = i == count - 1 && subSamplesFit;
        const Float4 y = frame.run (cascades, x, b, k, m, p, last ? lastSubSamples : nullptr);

        // Each output sample after its input sample has been read: outputs may be the inputs.
        outputs[0][i] = y.template get<0>();
        if (! alone)
            outputs[1][i] = y.template get<1>();
    }

    cascades.scatter (first, second);
    frame.scatter();
}

template <int N, int K>
void runWithCascades (PhaserChannel& first, PhaserChannel& second, const float* const inputs[2], float* const outputs[2],
                      const float* const frequencies[2], int32_t count) noexcept
{
    if (GatheredCascades::fit (first, second))
    {
        GatheredCascades cascades (first, second);
        runLanes<N, K> (first, second, cascades, inputs, outputs, frequencies, count);
    }
    else
    {
        SeparateCascades cascades (first, second);
        runLanes<N, K> (first, second, cascades, inputs, outputs, frequencies, count);
    }
}

// One input sample of one channel with the given controls, through the same lanes.
template <int N, int K>
float runOneSample (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept
{
    LaneFrame<N, K> frame (channel, channel);
    frame.updateSpread (t, t);

    float* const lastSubSamples[2] = { channel.subSamples.data(), channel.subSamples.data() };
    float* const* last = channel.subSamples.size() >= frame.factor ? lastSubSamples : nullptr;

    const Float4 xLanes = Float4::broadcast (x);
    const Float4 bLanes = Float4::broadcast (b);
    const Float4 kLanes = Float4::broadcast (k);
    const Float4 mLanes = Float4::broadcast (m);
    const Float4 pLanes = Float4::broadcast (p);
    Float4 y;

    if (GatheredCascades::fit (channel, channel))
    {
        GatheredCascades cascades (channel, channel);
        y = frame.run (cascades, xLanes, bLanes, kLanes, mLanes, pLanes, last);
        cascades.scatter (channel, channel);
    }
    else
    {
        SeparateCascades cascades (channel, channel);
        y = frame.run (cascades, xLanes, bLanes, kLanes, mLanes, pLanes, last);
    }

    frame.scatter();
    return y.get<0>();
}

#undef VERLANO_UNROLL
} // namespace

int32_t stageCountOf (int32_t stageSelector) noexcept
{
    switch (stageSelector)
    {
        case 0:  return 2;
        case 1:  return 4;
        case 2:  return 6;
        default: return 8;
    }
}

void runStageCores (PhaserChannel& first, PhaserChannel& second, const float* const inputs[2], float* const outputs[2],
                    const float* const frequencies[2], int32_t count) noexcept
{
    switch (stageCountOf (first.stageSelector))
    {
        case 2:  runWithCascades<2, 1> (first, second, inputs, outputs, frequencies, count); break;
        case 4:  runWithCascades<4, 4> (first, second, inputs, outputs, frequencies, count); break;
        case 6:  runWithCascades<6, 6> (first, second, inputs, outputs, frequencies, count); break;
        default: runWithCascades<8, 8> (first, second, inputs, outputs, frequencies, count); break;
    }
}

float PhaserChannel::processSample2Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<2, 1> (*this, x, b, k, t, m, p);
}

float PhaserChannel::processSample4Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<4, 4> (*this, x, b, k, t, m, p);
}

float PhaserChannel::processSample6Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<6, 6> (*this, x, b, k, t, m, p);
}

float PhaserChannel::processSample8Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<8, 8> (*this, x, b, k, t, m, p);
}
