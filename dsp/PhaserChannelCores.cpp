#include "dsp/PhaserChannel.h"

#include "dsp/FastTanh.h"
#include "dsp/PhaserChannelCores.h"
#include "dsp/SimdLanes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

// The per-input-sample frame shared by the four cores, on lanes: two channels side by side in
// one instruction stream, or one channel alone. Values of the stages are held in stage pairs,
// lanes 0 and 1 carrying stage 2m + 1 of the first and second channel, lanes 2 and 3 stage
// 2m + 2; values that belong to no stage run as (first, second, first, second). Every lane sees
// the operations, in the same order, that its channel alone would: the results do not depend
// on the company a channel keeps. The stage count is a template argument, so every loop over
// stages has a constant trip count and unrolls into straight-line code.
//
// The delay-free loop is solved through the open chain: for a coefficient G with
// h = (1 - G) / (1 + G), the chain without feedback gives q_i = h * q_(i-1) - 2 * s_i / (1 + G),
// and the loop closes as y_j = q_j - k * h^(j-1) * q_N / (1 + k * h^(N-1)). y2 needs its own
// chain in g2, y3..yN share one chain in b. Everything that depends only on the coefficients is
// formed once per input sample.

namespace
{
using simd::Double2;
using simd::Float4;

#define VERLANO_UNROLL _Pragma ("GCC unroll 8")

// Both channels' cascade in lanes for the length of one call, written back after it. The
// designs in use have 6 sections (two-fold oversampling) or 1 (none), which get a cascade of
// their own length, unrolled; others up to 16 sections loop over their count, and longer ones
// take SeparateCascades below.
constexpr size_t maxLaneSections = 16;

template <size_t fixedCount>
struct LaneCascade
{
    static constexpr size_t capacity = fixedCount != 0 ? fixedCount : maxLaneSections;

    size_t count = 0;
    Double2 b0[capacity], b1[capacity], b2[capacity], a1[capacity], a2[capacity];
    Double2 s1[capacity], s2[capacity];

    size_t sections() const noexcept { return fixedCount != 0 ? fixedCount : count; }

    static bool fits (const HighOrderLowpass& first, const HighOrderLowpass& second) noexcept
    {
        const size_t n = first.sections.size();
        return n == second.sections.size() && (fixedCount != 0 ? n == fixedCount : n <= maxLaneSections)
               && first.state.size() >= n && second.state.size() >= n;
    }

    void gather (const HighOrderLowpass& first, const HighOrderLowpass& second) noexcept
    {
        count = first.sections.size();

        for (size_t i = 0; i < sections(); ++i)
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
        for (size_t i = 0; i < sections(); ++i)
        {
            second.state[i] = { s1[i].template get<1>(), s2[i].template get<1>() };
            first.state[i] = { s1[i].template get<0>(), s2[i].template get<0>() };
        }
    }

    // Transposed direct form II, section by section, from section `from` on.
    Double2 run (Double2 y, size_t from) noexcept
    {
        const size_t n = sections();
        VERLANO_UNROLL
        for (size_t i = from; i < n; ++i)
        {
            const Double2 out = b0[i] * y + s1[i];
            s1[i] = b1[i] * y + s2[i] - a1[i] * out;
            s2[i] = b2[i] * y - a2[i] * out;
            y = out;
        }
        return y;
    }

    // A cascade with no sections gives 0, as HighOrderLowpass::processSample does.
    Double2 process (Double2 y) noexcept
    {
        return sections() == 0 ? Double2::broadcast (0.0) : run (y, 0);
    }

    // The same for an input of exactly 0, whose products in the first section add nothing.
    Double2 processZero() noexcept
    {
        if (sections() == 0)
            return Double2::broadcast (0.0);

        const Double2 first = s1[0];
        s1[0] = s2[0] - a1[0] * first;
        s2[0] = Double2::broadcast (0.0) - a2[0] * first;
        return run (first, 1);
    }
};

// The resampling filters of both channels, gathered into lanes. The designs in use come with
// their oversampling factor: 6 sections with two-fold, 1 without; a factor known here lets the
// sub-samples unroll.
template <size_t fixedCount>
struct GatheredCascades
{
    static constexpr uint32_t fixedFactor = fixedCount == 6 ? 2 : (fixedCount == 1 ? 1 : 0);

    LaneCascade<fixedCount> up, down;

    static bool fit (const PhaserChannel& first, const PhaserChannel& second) noexcept
    {
        return (fixedFactor == 0 || first.oversamplingFactor == fixedFactor)
               && LaneCascade<fixedCount>::fits (first.upsamplingFilter, second.upsamplingFilter)
               && LaneCascade<fixedCount>::fits (first.downsamplingFilter, second.downsamplingFilter);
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

    Float4 upsample (Float4 x) noexcept { return simd::toFloatPair (up.process (simd::lowToDouble (x))); }
    Float4 upsampleZero() noexcept { return simd::toFloatPair (up.processZero()); }
    Float4 downsample (Float4 x) noexcept { return simd::toFloatPair (down.process (simd::lowToDouble (x))); }
};

// Cascades of any length, run by each channel's own filters.
struct SeparateCascades
{
    static constexpr uint32_t fixedFactor = 0;

    PhaserChannel& first;
    PhaserChannel& second;

    SeparateCascades (PhaserChannel& a, PhaserChannel& b) noexcept : first (a), second (b) {}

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

// The sum of terms[0 .. count - 1] as a balanced tree, so that its chain of dependent additions
// is log2 (count) long.
template <int count>
Float4 treeSum (const Float4* terms) noexcept
{
    if constexpr (count == 1)
        return terms[0];
    else
        return treeSum<count / 2> (terms) + treeSum<count - count / 2> (terms + count / 2);
}

// The coefficients of one input sample, formed before its sub-samples run, for stages held in
// pairs: lanes 0 and 1 carry stage 2m + 1 of the two channels, lanes 2 and 3 stage 2m + 2.
//
// With h = (1 - G) / (1 + G) and c = 2 / (1 + G), the open chain q_i = h q_(i-1) - c s_i gives
// each q_j = h^j u - c * sum over i <= j of h^(j-i) s_i, which is formed here as such a sum:
// its terms are independent, so a sub-sample waits for a short tree of additions instead of a
// chain of N multiply-subtract steps. y3..yN use the chain in b, y2 its own chain in g2, of which
// only q2 and qN are needed.
template <int N>
struct Coefficients
{
    static constexpr int pairs = N / 2;

    Float4 oneMinusG1, onePlusG1;

    // State renewal: lp = e - (e - s) f with f = 1 / (1 + g); then d = C (2 lp - s), which is
    // (2 C (1 - f)) e + (C (2 f - 1)) s; the bias D enters in the saturation. Stage pair 0 has g1
    // and g2, the others b.
    Float4 inputGain[2], stateGain[2];
    Float4 wetGain, dryGain;

    // N = 2: y2 as its expanded quotient.
    Float4 numeratorU, twiceOneMinusG2, twiceOnePlusG2, denominator;

    // N > 2, the chain in b: chainU[m] = (h^(2m+1), h^(2m+2)), chainS[k + 1] = (-c h^k, -c h^(k+1))
    // for k = -1 .. N - 2 with h^-1 read as 0, so that pair m of q is
    // chainU[m] u + sum over i = 1 .. 2m + 2 of chainS[2m + 1 - i + 1] s_i. Pair 0 is not needed.
    Float4 chainU[pairs];
    Float4 chainS[N];

    // The chain in g2: (q2, qN) = g2U u + sum over i of g2S[i - 1] s_i.
    Float4 g2U;
    Float4 g2S[N];

    // y2 = q2 - loop2 qN; y_j = r_j - k h^(j-1) / (1 + k h^(N-1)) r_N for 2 < j < N, and
    // y_N = r_N / (1 + k h^(N-1)): loopB[m] holds the factors of pair m.
    Float4 loop2;
    Float4 loopB[pairs];

    // Inlined, as is outputs below, so that no call makes the compiler read the cascades afresh.
    [[gnu::always_inline]] Coefficients (Float4 g1, Float4 g2, Float4 b, Float4 k, Float4 m, Float4 p, Float4 drive) noexcept
    {
        const Float4 one = Float4::broadcast (1.0f);
        const Float4 two = Float4::broadcast (2.0f);

        oneMinusG1 = one - g1;
        onePlusG1 = one + g1;

        const Float4 factor1 = one / onePlusG1;
        const Float4 factor2 = one / (one + g2);
        const Float4 factorB = one / (one + b);
        const auto inputGainOf = [&] (Float4 f) { return two * drive * (one - f); };
        const auto stateGainOf = [&] (Float4 f) { return drive * (two * f - one); };
        inputGain[0] = simd::lowHalves (inputGainOf (factor1), inputGainOf (factor2));
        stateGain[0] = simd::lowHalves (stateGainOf (factor1), stateGainOf (factor2));
        inputGain[1] = inputGainOf (factorB);
        stateGain[1] = stateGainOf (factorB);

        wetGain = p * m;
        dryGain = one - m;

        if constexpr (N == 2)
        {
            const Float4 oneMinusG2 = one - g2;
            const Float4 onePlusG2 = one + g2;
            numeratorU = oneMinusG2 * oneMinusG2;
            twiceOneMinusG2 = two * oneMinusG2;
            twiceOnePlusG2 = two * onePlusG2;
            denominator = onePlusG2 * onePlusG2 + k * oneMinusG2 * onePlusG2;
        }
        else
        {
            // The two chains side by side: lanes 0 and 1 hold the chain in b, lanes 2 and 3 the
            // chain in g2, one value per channel. h = (1 - G) / (1 + G), and the terms -c h^i.
            const Float4 zero = Float4::broadcast (0.0f);
            const Float4 g = simd::lowHalves (b, g2);
            const Float4 factor = simd::lowHalves (factorB, factor2);
            const Float4 h = (one - g) * factor;
            const Float4 negativeC = zero - two * factor;

            Float4 powers[N + 1], terms[N];
            powers[0] = one;
            VERLANO_UNROLL
            for (int i = 1; i <= N; ++i)
                powers[i] = powers[i - 1] * h;
            VERLANO_UNROLL
            for (int i = 0; i < N; ++i)
                terms[i] = negativeC * powers[i];

            VERLANO_UNROLL
            for (int i = 0; i < pairs; ++i)
                chainU[i] = simd::lowHalves (powers[2 * i + 1], powers[2 * i + 2]);
            chainS[0] = simd::lowHalves (zero, terms[0]);
            VERLANO_UNROLL
            for (int i = 1; i < N; ++i)
                chainS[i] = simd::lowHalves (terms[i - 1], terms[i]);

            g2U = simd::highHalves (powers[2], powers[N]);
            VERLANO_UNROLL
            for (int i = 1; i <= N; ++i)
                g2S[i - 1] = simd::highHalves (i <= 2 ? terms[2 - i] : zero, terms[N - i]);

            // 1 / (1 + k h^(N-1)) for both chains, then their factors.
            const Float4 reciprocal = one / (one + k * powers[N - 1]);
            const Float4 first = k * powers[1] * reciprocal;
            loop2 = simd::highHalves (first, first);

            Float4 loop[N];
            VERLANO_UNROLL
            for (int i = 2; i < N - 1; ++i)
                loop[i] = k * powers[i] * reciprocal;
            loop[N - 1] = reciprocal;
            loop[0] = loop[1] = zero;
            VERLANO_UNROLL
            for (int i = 0; i < pairs; ++i)
                loopB[i] = simd::lowHalves (loop[2 * i], loop[2 * i + 1]);
        }
    }

    // Pair m of the chain in b.
    template <int m>
    Float4 chainPair (Float4 u, const Float4* single) const noexcept
    {
        Float4 terms[2 * m + 3];
        terms[0] = chainU[m] * u;
        VERLANO_UNROLL
        for (int i = 0; i < 2 * m + 2; ++i)
            terms[i + 1] = chainS[2 * m + 1 - i] * single[i];
        return treeSum<2 * m + 3> (terms);
    }

    // Pairs 1 .. pairs - 1.
    template <int... before>
    void chainPairs (std::integer_sequence<int, before...>, Float4 u, const Float4* single, Float4* r) const noexcept
    {
        ((r[before + 1] = chainPair<before + 1> (u, single)), ...);
    }

    // The outputs of all stages, in pairs, from u (in all lanes per channel) and the old states.
    [[gnu::always_inline]] void outputs (Float4 u, const Float4* s, Float4* y) const noexcept
    {
        const Float4 two = Float4::broadcast (2.0f);

        // Each state alone, in (a, b, a, b).
        Float4 single[N];
        VERLANO_UNROLL
        for (int i = 0; i < pairs; ++i)
        {
            single[2 * i] = simd::lowHalves (s[i], s[i]);
            single[2 * i + 1] = simd::highHalves (s[i], s[i]);
        }

        const Float4 y1 = (oneMinusG1 * u - two * single[0]) / onePlusG1;

        if constexpr (N == 2)
        {
            const Float4 y2 = (numeratorU * u - twiceOneMinusG2 * single[0] - twiceOnePlusG2 * single[1]) / denominator;
            y[0] = simd::lowHalves (y1, y2);
        }
        else
        {
            Float4 q2Terms[N + 1];
            q2Terms[0] = g2U * u;
            VERLANO_UNROLL
            for (int i = 0; i < N; ++i)
                q2Terms[i + 1] = g2S[i] * single[i];
            const Float4 q = treeSum<N + 1> (q2Terms);
            const Float4 y2 = q - loop2 * simd::highHalves (q, q);

            Float4 r[pairs];
            chainPairs (std::make_integer_sequence<int, pairs - 1>(), u, single, r);

            const Float4 last = simd::highHalves (r[pairs - 1], r[pairs - 1]);

            y[0] = simd::lowHalves (y1, y2);
            VERLANO_UNROLL
            for (int m = 1; m < pairs - 1; ++m)
                y[m] = r[m] - loopB[m] * last;
            y[pairs - 1] = simd::outerHalves (r[pairs - 1] - loopB[pairs - 1] * last, r[pairs - 1] * loopB[pairs - 1]);
        }
    }
};

// The settings and states of both channels in lanes, for the length of one call: states and
// outputs in stage pairs, lanes (first, second) of stage 2m + 1, then of stage 2m + 2.
template <int N>
struct LaneFrame
{
    static constexpr int K = stretchExponentOf (N);
    static constexpr int pairs = N / 2;

    PhaserChannel& first;
    PhaserChannel& second;
    uint32_t factor;
    Float4 scaledFactor, maxCoefficient, tapDivisor, drive;

    // The saturation B (tanh (C q + D) - A), evaluated as t / (1 / G + (T / G) t) + B (T - A) with
    // t = tanh (C q), T = tanh (D) and G = B (1 - T^2): the same function, but rounded relative to
    // the state rather than to D. Written as it stands, C q + D rounds to a step of D's size, so
    // a small state can come back up to twice as large, and a loop with strong feedback rings on
    // that excess for ever.
    Float4 inverseGain, biasOverGain, saturationAtZero;
    bool zeroStaysZero;
    Float4 w[pairs];
    Float4 stateLanes[pairs];
    Float4 outputLanes[pairs];

    // 2^(-K t) and 2^(K t) for the stretch last seen, carried over from the channels' last call;
    // a settled stretch costs no powers.
    float lastStretch[2];
    Float4 spreadDown, spreadUp;

    static Float4 stagePair (const float* a, const float* b, int m) noexcept
    {
        return Float4::quad (a[2 * m], b[2 * m], a[2 * m + 1], b[2 * m + 1]);
    }

    LaneFrame (PhaserChannel& a, PhaserChannel& b) noexcept
        : first (a), second (b), factor (a.oversamplingFactor)
    {
        scaledFactor = Float4::broadcast (static_cast<float> (factor));
        maxCoefficient = Float4::pair (a.maxCoefficient, b.maxCoefficient);
        drive = Float4::pair (a.saturationDrive, b.saturationDrive);

        formSaturation (a);
        formSaturation (b);
        inverseGain = Float4::pair (a.saturationInverseGain, b.saturationInverseGain);
        biasOverGain = Float4::pair (a.saturationBiasOverGain, b.saturationBiasOverGain);
        saturationAtZero = Float4::pair (a.saturationAtZero, b.saturationAtZero);
        zeroStaysZero = a.saturationAtZero == 0.0f && b.saturationAtZero == 0.0f;

        float weightSum[2] = {};
        for (int i = 0; i < N; ++i)
        {
            weightSum[0] += a.tapWeights[i];
            weightSum[1] += b.tapWeights[i];
        }
        tapDivisor = Float4::pair (weightSum[0] >= 0.1f ? weightSum[0] : 1.0f, weightSum[1] >= 0.1f ? weightSum[1] : 1.0f);

        // A spread formed for another stage count is no spread for this one.
        const auto keptStretch = [] (const PhaserChannel& c)
        {
            return c.spreadExponent == K ? c.spreadStretch : std::numeric_limits<float>::quiet_NaN();
        };
        lastStretch[0] = keptStretch (a);
        lastStretch[1] = keptStretch (b);
        spreadDown = Float4::pair (a.spreadDown, b.spreadDown);
        spreadUp = Float4::pair (a.spreadUp, b.spreadUp);

        VERLANO_UNROLL
        for (int m = 0; m < pairs; ++m)
        {
            w[m] = stagePair (a.tapWeights, b.tapWeights, m);
            stateLanes[m] = stagePair (a.stageStates, b.stageStates, m);
            outputLanes[m] = stagePair (a.stageOutputs, b.stageOutputs, m);
        }
    }

    // The saturation's terms, formed again only when its settings have changed since.
    static void formSaturation (PhaserChannel& c) noexcept
    {
        const float settings[3] = { c.saturationBias, c.saturationOffset, c.saturationMakeup };

        if (std::equal (std::begin (settings), std::end (settings), std::begin (c.saturationFormedFrom)))
            return;

        std::copy (std::begin (settings), std::end (settings), std::begin (c.saturationFormedFrom));

        // T by the library's tanh, as the offset A is made, so that B (T - A) is exactly 0.
        const float t = std::tanh (c.saturationBias);
        const float gain = c.saturationMakeup * (1.0f - t * t);
        const bool none = gain == 0.0f;
        c.saturationInverseGain = none ? std::numeric_limits<float>::infinity() : 1.0f / gain;
        c.saturationBiasOverGain = none ? 0.0f : t / gain;
        c.saturationAtZero = c.saturationMakeup * (t - c.saturationOffset);
    }

    // Second first, so that a channel running alone keeps its own lane 0 values.
    void scatter() const noexcept
    {
        for (int m = 0; m < pairs; ++m)
        {
            float states[4], outputs[4];
            stateLanes[m].store (states);
            outputLanes[m].store (outputs);

            second.stageStates[2 * m] = states[1];
            second.stageStates[2 * m + 1] = states[3];
            second.stageOutputs[2 * m] = outputs[1];
            second.stageOutputs[2 * m + 1] = outputs[3];
            first.stageStates[2 * m] = states[0];
            first.stageStates[2 * m + 1] = states[2];
            first.stageOutputs[2 * m] = outputs[0];
            first.stageOutputs[2 * m + 1] = outputs[2];
        }

        for (auto [channel, lane] : { std::pair { &second, 1 }, std::pair { &first, 0 } })
        {
            float down[4], up[4];
            spreadDown.store (down);
            spreadUp.store (up);
            channel->spreadStretch = lastStretch[lane];
            channel->spreadExponent = K;
            channel->spreadDown = down[lane];
            channel->spreadUp = up[lane];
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

    // The new state from t = tanh (C q).
    [[gnu::always_inline]] Float4 saturate (Float4 t) const noexcept
    {
        const Float4 state = t / (inverseGain + biasOverGain * t);
        return zeroStaysZero ? state : state + saturationAtZero;
    }

    static void storeSubSample (float* const* subSamples, uint32_t j, Float4 filtered) noexcept
    {
        subSamples[0][j] = filtered.template get<0>();
        subSamples[1][j] = filtered.template get<1>();
    }

    // One input sample; the spread powers must be current for its stretch. lastSubSamples, when
    // given, receives the filtered sub-samples of each lane.
    template <typename Cascades>
    Float4 run (Cascades& cascades, Float4 x, Float4 b, Float4 k, Float4 m, Float4 p, float* const* lastSubSamples) noexcept
    {
        const Float4 g1 = spreadCoefficient (spreadDown, b);
        const Float4 g2 = spreadCoefficient (spreadUp, b);
        const Coefficients<N> c (g1, g2, b, k, m, p, drive);

        // Locals for the sub-samples, which the compiler may keep in registers: the stores of the
        // sub-samples below could otherwise alias the members.
        Float4 s[pairs], y[pairs];
        VERLANO_UNROLL
        for (int i = 0; i < pairs; ++i)
        {
            s[i] = stateLanes[i];
            y[i] = outputLanes[i];
        }

        Float4 result = Float4::broadcast (0.0f);

        const uint32_t subSamples = Cascades::fixedFactor != 0 ? Cascades::fixedFactor : factor;
        Float4 kept[Cascades::fixedFactor != 0 ? Cascades::fixedFactor : 1];

        VERLANO_UNROLL
        for (uint32_t j = 0; j < subSamples; ++j)
        {
            const Float4 u = j == 0 ? cascades.upsample (scaledFactor * x) : cascades.upsampleZero();

            c.outputs (u, s, y);

            // Stage i takes u, or the output of the stage before it: the feedback enters the
            // outputs only, and stage 2's state follows y1 itself.
            Float4 driven[pairs];
            VERLANO_UNROLL
            for (int i = 0; i < pairs; ++i)
            {
                const Float4 e = i == 0 ? simd::lowHalves (u, y[0]) : simd::middleHalves (y[i - 1], y[i]);
                const int gains = i == 0 ? 0 : 1;
                driven[i] = c.inputGain[gains] * e + c.stateGain[gains] * s[i];
            }

            Float4 taps[pairs];
            VERLANO_UNROLL
            for (int i = 0; i < pairs; ++i)
                taps[i] = w[i] * y[i];
            const Float4 tapSum = treeSum<pairs> (taps);
            const Float4 wet = (tapSum + simd::highHalves (tapSum, tapSum)) / tapDivisor;
            const Float4 mixed = wet * c.wetGain + c.dryGain * u;

            VERLANO_UNROLL
            for (int i = 0; i < pairs; ++i)
                s[i] = saturate (simd::tanh (driven[i]));

            const Float4 filtered = cascades.downsample (mixed);

            if (j == 0)
                result = filtered;

            // Kept until the loop ends when the factor is fixed: a float stored through a
            // pointer might be any vector of the cascades, which would then be read afresh.
            if constexpr (Cascades::fixedFactor != 0)
                kept[j] = filtered;
            else if (lastSubSamples != nullptr)
                storeSubSample (lastSubSamples, j, filtered);
        }

        if constexpr (Cascades::fixedFactor != 0)
            if (lastSubSamples != nullptr)
                for (uint32_t j = 0; j < Cascades::fixedFactor; ++j)
                    storeSubSample (lastSubSamples, j, kept[j]);

        VERLANO_UNROLL
        for (int i = 0; i < pairs; ++i)
        {
            stateLanes[i] = s[i];
            outputLanes[i] = y[i];
        }

        return result;
    }
};

template <int N, typename Cascades>
void runLanes (PhaserChannel& first, PhaserChannel& second, Cascades& cascades, const float* const inputs[2],
               float* const outputs[2], const float* const frequencies[2], int32_t count) noexcept
{
    LaneFrame<N> frame (first, second);

    const bool alone = &first == &second;
    const bool subSamplesFit = first.subSamples.size() >= frame.factor && second.subSamples.size() >= frame.factor;
    float* const lastSubSamples[2] = { first.subSamples.data(), second.subSamples.data() };

    const Float4 rate = Float4::pair (first.oversampledRate, second.oversampledRate);
    const Float4 piLanes = Float4::broadcast (std::numbers::pi_v<float>);

    const auto runSample = [&] (int32_t i, Float4 k, Float4 m, Float4 p)
    {
        const Float4 x = Float4::pair (inputs[0][i], inputs[1][i]);
        const Float4 b = Float4::pair (frequencies[0][i], frequencies[1][i]) * piLanes / rate;

        // Only the last input sample's sub-samples stay in the channels, as after count single calls.
        const bool last = i == count - 1 && subSamplesFit;
        const Float4 y = frame.run (cascades, x, b, k, m, p, last ? lastSubSamples : nullptr);

        // Each output sample after its input sample has been read: outputs may be the inputs.
        outputs[0][i] = y.template get<0>();
        if (! alone)
            outputs[1][i] = y.template get<1>();
    };

    // Controls at rest hold their targets in every sample, so they are read once.
    const auto resting = [] (const PhaserChannel& c)
    {
        return ! (c.feedback.active || c.stretch.active || c.mix.active || c.polarity.active);
    };

    if (resting (first) && resting (second))
    {
        const Float4 k = Float4::pair (first.feedback.target, second.feedback.target);
        const Float4 m = Float4::pair (first.mix.target, second.mix.target);
        const Float4 p = Float4::pair (first.polarity.target, second.polarity.target);
        frame.updateSpread (first.stretch.target, second.stretch.target);

        for (int32_t i = 0; i < count; ++i)
            runSample (i, k, m, p);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
        {
            frame.updateSpread (first.stretch.buffer[i], second.stretch.buffer[i]);
            runSample (i, Float4::pair (first.feedback.buffer[i], second.feedback.buffer[i]),
                       Float4::pair (first.mix.buffer[i], second.mix.buffer[i]),
                       Float4::pair (first.polarity.buffer[i], second.polarity.buffer[i]));
        }
    }

    frame.scatter();
}

// Runs the cascades in whichever of their forms fits.
template <typename Run>
void withCascades (PhaserChannel& first, PhaserChannel& second, Run&& run) noexcept
{
    if (GatheredCascades<6>::fit (first, second))
    {
        GatheredCascades<6> cascades (first, second);
        run (cascades);
        cascades.scatter (first, second);
    }
    else if (GatheredCascades<1>::fit (first, second))
    {
        GatheredCascades<1> cascades (first, second);
        run (cascades);
        cascades.scatter (first, second);
    }
    else if (GatheredCascades<0>::fit (first, second))
    {
        GatheredCascades<0> cascades (first, second);
        run (cascades);
        cascades.scatter (first, second);
    }
    else
    {
        SeparateCascades cascades (first, second);
        run (cascades);
    }
}

template <int N>
void runWithCascades (PhaserChannel& first, PhaserChannel& second, const float* const inputs[2], float* const outputs[2],
                      const float* const frequencies[2], int32_t count) noexcept
{
    withCascades (first, second, [&] (auto& cascades)
    {
        runLanes<N> (first, second, cascades, inputs, outputs, frequencies, count);
    });
}

// One input sample of one channel with the given controls, through the same lanes.
template <int N>
float runOneSample (PhaserChannel& channel, float x, float b, float k, float t, float m, float p) noexcept
{
    LaneFrame<N> frame (channel, channel);
    frame.updateSpread (t, t);

    float* const lastSubSamples[2] = { channel.subSamples.data(), channel.subSamples.data() };
    float* const* last = channel.subSamples.size() >= frame.factor ? lastSubSamples : nullptr;

    const Float4 xLanes = Float4::broadcast (x);
    const Float4 bLanes = Float4::broadcast (b);
    const Float4 kLanes = Float4::broadcast (k);
    const Float4 mLanes = Float4::broadcast (m);
    const Float4 pLanes = Float4::broadcast (p);
    Float4 y;

    withCascades (channel, channel, [&] (auto& cascades)
    {
        y = frame.run (cascades, xLanes, bLanes, kLanes, mLanes, pLanes, last);
    });

    frame.scatter();
    return y.get<0>();
}

#undef VERLANO_UNROLL
} // namespace

void runStageCores (PhaserChannel& first, PhaserChannel& second, const float* const inputs[2], float* const outputs[2],
                    const float* const frequencies[2], int32_t count) noexcept
{
    switch (stageCountOf (first.stageSelector))
    {
        case 2:  runWithCascades<2> (first, second, inputs, outputs, frequencies, count); break;
        case 4:  runWithCascades<4> (first, second, inputs, outputs, frequencies, count); break;
        case 6:  runWithCascades<6> (first, second, inputs, outputs, frequencies, count); break;
        default: runWithCascades<8> (first, second, inputs, outputs, frequencies, count); break;
    }
}

float PhaserChannel::processSample2Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<2> (*this, x, b, k, t, m, p);
}

float PhaserChannel::processSample4Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<4> (*this, x, b, k, t, m, p);
}

float PhaserChannel::processSample6Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<6> (*this, x, b, k, t, m, p);
}

float PhaserChannel::processSample8Stages (float x, float b, float k, float t, float m, float p) noexcept
{
    return runOneSample<8> (*this, x, b, k, t, m, p);
}
